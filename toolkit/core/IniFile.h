// An INI file as the platform's profile functions read and write it: "[section]" lines,
// "key=value" lines and ";" comments. Values are bytes (UTF-8 in practice), never converted.
//
// Every line that a change does not touch comes back as it was read: unknown sections and keys,
// comments, blank lines, their order, the line ends (LF, CR LF or CR alone) and a leading UTF-8
// byte order mark. Sections and keys are matched without regard to the case of A-Z (other bytes
// must match exactly), with white space around them left out, as are the spaces around a value;
// a value enclosed in a pair of double or single quotes is read without them.
//
// A line that is neither blank, a comment, a section nor a key=value line (a typing slip in a
// hand-edited file) means nothing and is kept as it stands, as are the keys around it. Bytes
// that are no text at all (a control byte other than TAB, as binary garbage has) are read as an
// empty file, and its Text() is then that of a proper file holding only what was set since.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(std::string_view bytes);

    // Whether the bytes read were no text (and so were read as an empty file).
    bool IsBroken() const { return m_broken; }

    // The value of the key's first line in a section of that name; none when there is none.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Whether Set can write these so that Get reads the same back: the names not empty and
    // without control bytes, the section without "]", the key without "=" and not starting with
    // ";" or "[", the value without control bytes other than TAB.
    static bool CanHold(std::string_view section, std::string_view key, std::string_view value);
    // Changes the value of the key's first line in place (its spelling of the key kept), or adds
    // the key after the last key of the first section of that name, or adds the section at the
    // end. False, and nothing changed, when CanHold is false.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // A key as Get finds it: its section's and its own name as the line spells them (trimmed),
    // and its value as Get reads it.
    struct Key {
        std::string section;
        std::string key;
        std::string value;
    };
    // Every key Get can find, each once (its first line, as Get reads it), in the order of the
    // file; keys before the first section belong to none and are left out. One pass.
    std::vector<Key> Keys() const;
    // Adds each of keys the file has no line of yet (nor one added before it), exactly where Set
    // would have added them one after the other, in one pass over the file however many there
    // are; a key CanHold refuses is passed over. The indexes of those added, in order.
    std::vector<std::size_t> AddMissing(const std::vector<Key>& keys);

    // Removes every line of the key in sections of that name.
    void Remove(std::string_view section, std::string_view key);
    // Removes every section of that name with all of its lines.
    void RemoveSection(std::string_view section);

    // The file's bytes.
    std::string Text() const;

private:
    struct Line {
        std::string text; // without its line end
        std::string end;  // "\n", "\r\n", "\r", or empty for a last line without one
    };

    // Removes the lines of sections of that name whose key keyMatches, or all of them (none given).
    void RemoveLines(std::string_view section, const std::function<bool(std::string_view)>& keyMatches);

    std::vector<Line> m_lines;
    std::string m_bom;
    std::string m_newline = "\n"; // the first line end of the file, for lines added
    bool m_broken = false;
};
