/*
 * Reads and edits sectioned key=value text while leaving the lines it does not touch as they were.
 * The constructor cuts the bytes into lines that keep their own line ends, and Text joins them
 * again. No index is kept between calls: lookups and changes run Parse over the lines in order, so
 * the line text is the only record of sections and keys. Names match without regard to ASCII case,
 * and where a key occurs twice in a section, Get, Set and Keys all go by the first.
 */
#include "IniFile.h"

#include "CString.h"

#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// TAB counts as ordinary text. LF and CR do not, so a name or value that passes HasControl cannot
// spill into a second line.
bool IsControl(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

bool HasControl(std::string_view text)
{
    for (const char c : text)
        if (IsControl(c))
            return true;
    return false;
}

// Only a to z change. The bytes of accented letters stay as they are, so "É" and "é" are different
// names.
char FoldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// Other is a line such as "[abc" without its "]", or a word without "=": lookups pass over it.
enum class Kind { Blank, Comment, Section, Key, Other };

// The views point into the line that was parsed, so they are good only until that line is changed
// or moved.
struct Parsed {
    Kind kind;
    std::string_view name;  // a section's or a key's, trimmed
    std::string_view value; // a key's, trimmed
};

Parsed Parse(std::string_view line)
{
    const std::string_view text = AfxTrim(line);
    if (text.empty())
        return {Kind::Blank, {}, {}};
    if (text[0] == ';')
        return {Kind::Comment, {}, {}};
    if (text[0] == '[') {
        // What follows the "]" is no part of the name.
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return {Kind::Other, {}, {}};
        return {Kind::Section, AfxTrim(text.substr(1, close - 1)), {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {Kind::Other, {}, {}};
    // The first "=" divides the line: "a = b=c" gives the name "a" and the value "b=c". A value
    // may therefore hold "=", but a key may not.
    return {Kind::Key, AfxTrim(text.substr(0, equals)), AfxTrim(text.substr(equals + 1))};
}

// The length test keeps a lone quote character from counting as both the opening and the closing
// one.
bool IsQuoted(std::string_view value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// A value as it goes into the file: in quotes where reading would otherwise take its spaces or
// its own quotes away.
std::string Written(std::string_view value)
{
    // A value of 'x' with its single quotes is written as "'x'"; reading strips just the outer
    // pair, so the inner quotes survive.
    if (AfxTrim(value).size() != value.size() || IsQuoted(value))
        return '"' + std::string(value) + '"';
    return std::string(value);
}

// A section's name as names are matched, for looking it up.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

// A key of a section, as keys are matched.
std::string FoldedKey(std::string_view section, std::string_view key)
{
    return Folded(section) + '\n' + Folded(key); // no name holds a line end
}

} // namespace

CIniFile::CIniFile(std::string_view bytes)
{
    // Left in place, the mark would stand before a "[" on the first line and hide that section
    // header from Parse.
    if (bytes.starts_with(kByteOrderMark)) {
        m_bom = kByteOrderMark;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    bool newlineSeen = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line{std::string(bytes.substr(pos, end - pos)), {}};
        if (end < bytes.size()) {
            // CR LF is one line end of two bytes; a CR or an LF by itself is one of a single byte.
            const std::size_t length = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
            line.end = length == 2 ? "\r\n" : bytes[end] == '\r' ? "\r" : "\n";
            // Lines added later end the way the first line does, even if the file mixes its line
            // ends.
            if (!newlineSeen)
                m_newline = line.end;
            newlineSeen = true;
            end += length;
        }
        // One control character rejects the whole text: lines already read are dropped, and the
        // flag is set after the reset, which would otherwise overwrite it.
        if (HasControl(line.text)) {
            *this = CIniFile();
            m_broken = true;
            return;
        }
        m_lines.push_back(std::move(line));
        pos = end;
    }
}

// Sections that share a name are searched as if they were one, and the first matching key wins. A
// key with nothing after its "=" gives an empty string; nullopt means that no such key was found.
std::optional<std::string> CIniFile::Get(std::string_view section, std::string_view key) const
{
    section = AfxTrim(section);
    key = AfxTrim(key);
    bool inSection = false; // keys before the first section belong to none
    for (const Line& line : m_lines) {
        const Parsed parsed = Parse(line.text);
        if (parsed.kind == Kind::Section)
            inSection = SameName(parsed.name, section);
        else if (inSection && parsed.kind == Kind::Key && SameName(parsed.name, key))
            return std::string(IsQuoted(parsed.value) ? parsed.value.substr(1, parsed.value.size() - 2) : parsed.value);
    }
    return std::nullopt;
}

// Accepts just what Parse would read back as the same key: a "]" would cut the section name short,
// an "=" the key, and a leading ";" or "[" would turn the line into a comment or a header. Control
// characters are looked for before trimming, since AfxTrim would take a line end off unnoticed.
bool CIniFile::CanHold(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view name = AfxTrim(section);
    const std::string_view keyName = AfxTrim(key);
    return !name.empty() && !HasControl(section) && section.find(']') == std::string_view::npos && !keyName.empty() &&
           !HasControl(key) && key.find('=') == std::string_view::npos && keyName[0] != ';' && keyName[0] != '[' &&
           !HasControl(value);
}

bool CIniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    if (!CanHold(section, key, value))
        return false;
    section = AfxTrim(section);
    key = AfxTrim(key);
    const std::string written = Written(value);

    // An existing key is replaced in whichever section of that name it is found, but a new one
    // goes into the first, so the scan has to run to the end before anything is inserted.
    enum { Before, InFirst, PastFirst } first = Before; // the first section of that name
    std::size_t after = 0;                              // the line the key would follow in it
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed parsed = Parse(m_lines[i].text);
        if (parsed.kind == Kind::Section) {
            if (first == InFirst)
                first = PastFirst;
            inSection = SameName(parsed.name, section);
            if (inSection && first == Before) {
                first = InFirst;
                after = i;
            }
        } else if (inSection && parsed.kind == Kind::Key) {
            if (SameName(parsed.name, key)) {
                // The line's own spelling of the key and its spaces up to the value stay.
                std::string& text = m_lines[i].text;
                // This is the same "=" at which Parse divided the line. From "Key =  1 " and the
                // value 2 comes "Key =  2": spaces after the old value go with it.
                std::size_t start = text.find('=') + 1;
                while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
                    ++start;
                text.replace(start, std::string::npos, written);
                return true;
            }
            // Only keys move the place, so a new key lands straight after the last one and ahead
            // of blank lines or comments that come before the next header.
            if (first == InFirst)
                after = i;
        }
    }

    Line added{std::string(key) + '=' + written, m_newline};
    if (first != Before) {
        // The file's last line may have no line end; without one, the new key would run on in the
        // same line.
        if (m_lines[after].end.empty())
            m_lines[after].end = m_newline;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, std::move(added));
        return true;
    }
    if (!m_lines.empty()) {
        if (m_lines.back().end.empty())
            m_lines.back().end = m_newline;
        // A blank line sets the new section apart, unless one is already there or the file is
        // empty.
        if (Parse(m_lines.back().text).kind != Kind::Blank)
            m_lines.push_back({std::string(), m_newline});
    }
    m_lines.push_back({'[' + std::string(section) + ']', m_newline});
    m_lines.push_back(std::move(added));
    return true;
}

// Lists what Get would find: the first of equal keys, its value without quotes, and the names as
// the file spells them.
std::vector<CIniFile::Key> CIniFile::Keys() const
{
    std::vector<Key> keys;
    std::unordered_set<std::string> seen;
    std::string_view section;
    bool inSection = false;
    for (const Line& line : m_lines) {
        const Parsed parsed = Parse(line.text);
        if (parsed.kind == Kind::Section) {
            section = parsed.name;
            inSection = true;
        } else if (inSection && parsed.kind == Kind::Key && seen.insert(FoldedKey(section, parsed.name)).second) {
            const std::string_view value =
                IsQuoted(parsed.value) ? parsed.value.substr(1, parsed.value.size() - 2) : parsed.value;
            keys.push_back({std::string(section), std::string(parsed.name), std::string(value)});
        }
    }
    return keys;
}

// Works like Set for each key not yet there, but with one scan of the file and one rebuild.
// Returns the positions in keys of those added, in rising order; keys that are already held or
// that CanHold refuses are left out.
std::vector<std::size_t> CIniFile::AddMissing(const std::vector<Key>& keys)
{
    // What the file holds, and for each section name where Set would add a key to it: after the
    // last key (or the header) of the first section of that name.
    std::unordered_set<std::string> held;
    std::unordered_map<std::string, std::size_t> after;
    std::string current;
    bool inSection = false;
    bool inFirst = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed parsed = Parse(m_lines[i].text);
        if (parsed.kind == Kind::Section) {
            current = Folded(parsed.name);
            inSection = true;
            // emplace fails for a repeated name, so a later section of that name adds to held but
            // does not move the insertion place.
            inFirst = after.emplace(current, i).second;
        } else if (inSection && parsed.kind == Kind::Key) {
            held.insert(current + '\n' + Folded(parsed.name));
            if (inFirst)
                after[current] = i;
        }
    }

    // The lines to add after a line of the file, and the sections to add at the end (in the
    // order they first come), each with its keys in order.
    std::unordered_map<std::size_t, std::vector<Line>> insertions;
    std::vector<std::pair<std::string, std::vector<Line>>> appended;
    std::unordered_map<std::string, std::size_t> appendedAt;
    std::vector<std::size_t> added;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string_view section = AfxTrim(keys[k].section);
        const std::string_view key = AfxTrim(keys[k].key);
        // Inserting into held also catches a key given twice in the list: the second one is
        // skipped. CanHold must come first, so that a refused key is not recorded as held.
        if (!CanHold(keys[k].section, keys[k].key, keys[k].value) || !held.insert(FoldedKey(section, key)).second)
            continue;
        added.push_back(k);
        Line line{std::string(key) + '=' + Written(keys[k].value), m_newline};
        const std::string folded = Folded(section);
        if (const auto found = after.find(folded); found != after.end()) {
            insertions[found->second].push_back(std::move(line));
            continue;
        }
        // An index rather than a pointer, because appended may move its elements as it grows. The
        // first spelling of a new section's name becomes its header.
        const auto [at, isNew] = appendedAt.emplace(folded, appended.size());
        if (isNew)
            appended.push_back({std::string(section), {}});
        appended[at->second].second.push_back(std::move(line));
    }
    if (added.empty())
        return added;

    std::vector<Line> lines;
    lines.reserve(m_lines.size() + keys.size() + 3 * appended.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Insertions are keyed by the old line numbers, so lines added earlier in this loop do not
        // shift later places. From here on m_lines holds moved-out lines until it is replaced
        // below.
        lines.push_back(std::move(m_lines[i]));
        if (const auto found = insertions.find(i); found != insertions.end()) {
            if (lines.back().end.empty())
                lines.back().end = m_newline;
            for (Line& line : found->second)
                lines.push_back(std::move(line));
        }
    }
    for (auto& [section, sectionLines] : appended) {
        if (!lines.empty()) {
            if (lines.back().end.empty())
                lines.back().end = m_newline;
            if (Parse(lines.back().text).kind != Kind::Blank)
                lines.push_back({std::string(), m_newline});
        }
        lines.push_back({'[' + section + ']', m_newline});
        for (Line& line : sectionLines)
            lines.push_back(std::move(line));
    }
    m_lines = std::move(lines);
    return added;
}

// Takes out every line with that key in all sections of that name; if just the first went, Get
// would find the next one.
void CIniFile::Remove(std::string_view section, std::string_view key)
{
    key = AfxTrim(key);
    RemoveLines(section, [key](const std::string_view keyName) { return SameName(keyName, key); });
}

void CIniFile::RemoveSection(std::string_view section)
{
    RemoveLines(section, {});
}

// An empty keyMatches means the whole section: its header, keys, comments and blank lines up to
// the next header. Otherwise only matching key lines go, and a section left without keys keeps its
// header.
void CIniFile::RemoveLines(std::string_view section, const std::function<bool(std::string_view)>& keyMatches)
{
    section = AfxTrim(section);
    bool inSection = false;
    std::vector<Line> kept;
    kept.reserve(m_lines.size());
    for (Line& line : m_lines) {
        const Parsed parsed = Parse(line.text);
        if (parsed.kind == Kind::Section)
            inSection = SameName(parsed.name, section);
        // Decided before the line is moved, because parsed.name points into its text.
        const bool remove = inSection && (!keyMatches || (parsed.kind == Kind::Key && keyMatches(parsed.name)));
        if (!remove)
            kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
}

// Each line brings its own line end, so a text that was read without being rejected and not
// changed comes back byte for byte, including its byte order mark and a last line without an end.
std::string CIniFile::Text() const
{
    std::string text = m_bom;
    for (const Line& line : m_lines)
        text.append(line.text).append(line.end);
    return text;
}
