/*
 * Turns the text of a meals file into recipes and edits that text in place, so that lines it can't
 * use survive a change. Scan cuts the bytes into sections and fills the meals from them; lookups
 * use that result, and Set and Remove splice the bytes and scan again, which makes earlier
 * pointers and section offsets stale. Points are counted in whole hundredths, so that sums and
 * comparisons carry no binary rounding. The free functions build on this to find cycles, carry new
 * points into meals that hold other meals, save recipes together with the food catalogue under the
 * log's lock, and merge two copies.
 */
#include "MealFile.h"

#include "AtomicFile.h"
#include "FolderLock.h"
#include "LogFormat.h"
#include "Portion.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Read in any case, but written back in exactly this spelling.
constexpr std::string_view kPortionsKey = "Porties";

// Plain comparison, independent of the locale and defined for bytes above 127, which std::isdigit
// is not when char is signed.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Changes ASCII letters and leaves other bytes alone, so the bytes of an accented letter pass
// through unharmed.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name a header line gives: between its first "[" and a last "]", trimmed.
std::string_view HeaderName(std::string_view line)
{
    std::string_view name = AfxTrim(line);
    // Drops the "[" without looking at it, so the caller must pass a line that trims to something
    // starting with "[". A missing "]" is accepted: "[Soep" and "[ Soep ]" both give "Soep".
    name.remove_prefix(1);
    if (!name.empty() && name.back() == ']')
        name.remove_suffix(1);
    return AfxTrim(name);
}

// "Porties=4" (the key in any case, blanks around the "="): true for such a line, with the
// portions, or 0 when the value is no whole number of 1 to 100.
bool IsPortionsLine(std::string_view trimmed, int& portions)
{
    if (trimmed.size() < kPortionsKey.size() || !std::equal(kPortionsKey.begin(), kPortionsKey.end(), trimmed.begin(),
                                                            [](char a, char b) { return Lower(a) == Lower(b); }))
        return false;
    std::string_view rest = AfxTrim(trimmed.substr(kPortionsKey.size()));
    if (rest.empty() || rest.front() != '=')
        return false;
    rest = AfxTrim(rest.substr(1));
    // From here on the line counts as a portions line even if its value is useless: "Porties=" and
    // "Porties=250" both return true with portions 0, which later code treats as a recipe that
    // can't be divided.
    portions = 0;
    // At most three digits, so the sum below can't overflow; a sign or a decimal comma fails the
    // digit test.
    if (rest.empty() || rest.size() > 3 || !std::all_of(rest.begin(), rest.end(), IsDigit))
        return true;
    int value = 0;
    for (const char c : rest)
        value = value * 10 + (c - '0');
    if (value >= kMealMinPortions && value <= kMealMaxPortions)
        portions = value;
    return true;
}

// Hundredths divided by a whole number, a half up.
long Divided(long hundredths, int by)
{
    // Adding half the divisor before dividing rounds in whole numbers: 250 over 4 is (500 + 4) / 8
    // = 63, and 100 over 3 is (200 + 3) / 6 = 33. A divisor of 0, from an unusable portions line,
    // gives 0 instead of a division by zero.
    return by <= 0 ? 0 : (2 * hundredths + by) / (2L * by);
}

// An amount of a food that is no whole number of quarters: two decimals with a comma, no
// trailing zeros ("0,67", "0,1"); more decimals where two would read as nothing.
CString AmountText(double amount)
{
    CString text;
    text.Format(amount >= 0.005 ? "%.2f" : "%.4f", amount);
    std::string s = text.Str();
    // Stops at the decimal point at the latest, because both formats write one: "0.10" becomes
    // "0.1", while "2.00" becomes "2." and loses its point in the next step.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    std::replace(s.begin(), s.end(), '.', ',');
    return CString(std::move(s));
}

CString Utf8(const CString& text)
{
    return CString(AfxToUtf8(text.View()));
}

} // namespace

// Puts the key before the typed text and runs the file's own line parser, so input and file accept
// the same values. On false, portions keeps what it held.
bool MealParsePortions(std::string_view text, int& portions)
{
    int value = 0;
    if (!IsPortionsLine(std::string(kPortionsKey) + "=" + std::string(AfxTrim(text)), value) || value == 0)
        return false;
    portions = value;
    return true;
}

// ---- the points rule --------------------------------------------------------------------------

long MealHundredths(double points)
{
    // Rounds instead of truncating, since a product such as 0.29 * 100 comes out just under 29 and
    // a cast would give 28.
    return std::lround(LogPointsAsWritten(points) * 100);
}

// Rounds each row before adding, so the total is the sum of the points as they are written, not of
// hidden decimals.
long MealTotalHundredths(const CMeal& meal)
{
    long sum = 0;
    for (const CLogRow& row : meal.ingredients)
        sum += MealHundredths(row.points);
    return sum;
}

// Divides the finished total once, so there is a single rounding. A meal with portions 0 gives 0.
long MealPortionHundredths(const CMeal& meal)
{
    return Divided(MealTotalHundredths(meal), meal.portions);
}

// ---- the ingredients as rows of their own ------------------------------------------------------

std::vector<CLogRow> MealLooseRows(const CMeal& meal)
{
    std::vector<CLogRow> rows;
    // Portions may be 0 after an unusable portions line; without this return the remainder below
    // would divide by zero.
    if (meal.portions < kMealMinPortions)
        return rows;
    for (const CLogRow& row : meal.ingredients) {
        const CPortion portion = PortionOfDescription(row.description.View());
        // Each row is rounded by itself, so the rows together can differ from
        // MealPortionHundredths: two rows of 5 hundredths over 2 portions become 3 each, 6
        // together, while the meal's portion is 5.
        const double points = static_cast<double>(Divided(MealHundredths(row.points), meal.portions)) / 100;
        CString description;
        // 8 quarters over 4 portions leave no remainder and stay quarters, namely 2; 8 over 3 do
        // leave one and are written as the decimal amount "0,67".
        if (portion.quarters % meal.portions == 0)
            description = PortionDescription({portion.quarters / meal.portions, portion.food});
        else
            description = AmountText(static_cast<double>(portion.quarters) / kPortionQuartersPerOne / meal.portions) +
                          " x " + portion.food;
        rows.push_back({description, points});
    }
    return rows;
}

// ---- meals in meals ---------------------------------------------------------------------------

CString MealIngredientFood(const CString& description)
{
    return PortionOfDescription(description.View()).food;
}

// Case counts and blanks are not trimmed. The conversion is needed because one file can hold names
// in two encodings: new rows are written in UTF-8, while untouched lines keep their old bytes.
bool MealSameName(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // Two texts in UTF-8 are the same name only byte for byte; the food list asks this of every
    // food it shows, so nothing is converted then.
    if (a.empty() || b.empty() || (AfxIsUtf8(a) && AfxIsUtf8(b)))
        return false;
    return AfxToUtf8(a) == AfxToUtf8(b);
}

// Searches depth first for a way from the meal back to itself and returns the names along it, or
// an empty list when there is none. With A holding B, B holding C and C holding A, the result is
// A, B, C, A. The search starts from the meal as passed, so an edited recipe can be checked before
// it is stored.
std::vector<CString> MealCycle(const std::vector<CMeal>& recipes, const CMeal& meal)
{
    std::vector<CString> chain{meal.name};
    std::vector<const CMeal*> seen;
    const std::function<bool(const CMeal&)> holds = [&](const CMeal& outer) {
        for (const CLogRow& row : outer.ingredients) {
            const CString food = MealIngredientFood(row.description);
            if (MealSameName(food.View(), meal.name.View())) {
                chain.push_back(meal.name);
                return true;
            }
            const auto inner = std::find_if(recipes.begin(), recipes.end(), [&](const CMeal& r) {
                return MealSameName(r.name.View(), food.View()) && !MealSameName(r.name.View(), meal.name.View());
            });
            // A recipe already visited is skipped: either it was searched in vain, or it is still
            // on the chain, and entering it again would recurse without end when other meals form
            // a cycle among themselves.
            if (inner == recipes.end() || std::find(seen.begin(), seen.end(), &*inner) != seen.end())
                continue;
            seen.push_back(&*inner);
            chain.push_back(inner->name);
            if (holds(*inner))
                return true;
            // A dead end is taken off again, so the chain holds just the path that leads back.
            chain.pop_back();
        }
        return false;
    };
    if (!holds(meal))
        chain.clear();
    return chain;
}

// ---- the file ---------------------------------------------------------------------------------

namespace {

// Calls fn(text, begin, next) for each line of bytes[from, to): its text without the line end,
// where it starts, and where the next one starts.
template <class F>
void ForEachLine(std::string_view bytes, std::size_t from, std::size_t to, F&& fn)
{
    for (std::size_t at = from; at < to;) {
        const std::size_t lf = bytes.find('\n', at);
        // The last line may lack a line feed; it then ends at `to`, and so does the walk.
        const std::size_t next = lf == std::string_view::npos || lf >= to ? to : lf + 1;
        std::size_t textEnd = lf == std::string_view::npos || lf >= to ? to : lf;
        // A CR is cut off only when a line feed follows it, and the first test keeps an empty line
        // from looking at the byte before its start. "abc\r\n" at 0 gives the text "abc", begin 0
        // and next 5.
        if (textEnd > at && textEnd < next && bytes[textEnd - 1] == '\r')
            --textEnd;
        fn(bytes.substr(at, textEnd - at), at, next);
        at = next;
    }
}

} // namespace

CMealFile::CMealFile(std::string_view bytes) : m_bytes(bytes)
{
    Scan();
}

// Rebuilds sections, meals and unread line numbers from the bytes. Nothing here fails: a line that
// can't be used is noted by its number, counted from 1, up to kMealUnreadLinesKept of them.
void CMealFile::Scan()
{
    m_sections.clear();
    m_meals.clear();
    m_unread.clear();
    CMeal meal;
    bool portionsSeen = false;
    std::size_t number = 0;
    const auto unread = [&] {
        if (m_unread.size() < kMealUnreadLinesKept)
            m_unread.push_back(number);
    };
    const auto close = [&](std::size_t end) {
        if (m_sections.empty())
            return;
        m_sections.back().end = end;
        // A repeated or nameless section keeps its place in the file but yields no meal.
        if (m_sections.back().first)
            m_meals.push_back(std::move(meal));
    };
    ForEachLine(m_bytes, 0, m_bytes.size(), [&](std::string_view text, std::size_t begin, std::size_t next) {
        ++number;
        // The mark is cut from the text alone; begin stays 0, so the first section's range still
        // covers it and rewriting that section under the same name keeps it.
        if (begin == 0 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        if (LogEndsSection(text)) {
            // Must come before the duplicate test: it puts the previous meal into m_meals, where a
            // second header of the same name has to find it.
            close(begin);
            const std::string_view name = HeaderName(text);
            const bool first = !name.empty() && std::none_of(m_meals.begin(), m_meals.end(), [&](const CMeal& m) {
                return MealSameName(m.name.View(), name);
            });
            m_sections.push_back({begin, next, next, first});
            // One portion is the value for a section without a portions line. The assignment also
            // refills the meal that close may have moved from.
            meal = {CString(name), 1, {}};
            portionsSeen = false;
            if (!first)
                unread();
            return;
        }
        const std::string_view trimmed = AfxTrim(text);
        if (trimmed.empty())
            return;
        // Lines before the first header, or under a header that yielded no meal, belong to no
        // recipe.
        if (m_sections.empty() || !m_sections.back().first) {
            unread();
            return;
        }
        int portions = 0;
        // The first portions line counts, usable or not; a later one is tried as an entry like
        // other lines.
        if (!portionsSeen && IsPortionsLine(trimmed, portions)) {
            portionsSeen = true;
            meal.portions = portions;
            return;
        }
        CLogRow row;
        if (LogClassify(text, false) == LogSectionLine::Entry && LogRowOfEntry(text, row)) {
            meal.ingredients.push_back(std::move(row));
            return;
        }
        unread();
    });
    close(m_bytes.size());
}

// The pointer leads into m_meals and goes stale at the next Set or Remove; null when no meal has
// the name.
const CMeal* CMealFile::Find(std::string_view name) const
{
    const auto it =
        std::find_if(m_meals.begin(), m_meals.end(), [&](const CMeal& m) { return MealSameName(m.name.View(), name); });
    return it == m_meals.end() ? nullptr : &*it;
}

std::string_view CMealFile::NameOf(const CSection& section) const
{
    std::string_view header = std::string_view(m_bytes).substr(section.begin, section.bodyBegin - section.begin);
    if (section.begin == 0 && header.starts_with(kByteOrderMark))
        header.remove_prefix(kByteOrderMark.size());
    return HeaderName(header);
}

// Finds sections that yielded a meal, so its answer agrees with Find. An empty name gives null.
const CMealFile::CSection* CMealFile::SectionOf(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (const CSection& section : m_sections)
        if (section.first && MealSameName(NameOf(section), name))
            return &section;
    return nullptr;
}

std::string CMealFile::SectionText(std::string_view name) const
{
    const CSection* section = SectionOf(name);
    if (!section)
        return {};
    std::string text = m_bytes.substr(section->begin, section->end - section->begin);
    // A last section without a line end gets one here, so that another section can be put directly
    // after it.
    if (!text.ends_with('\n'))
        text += "\r\n";
    return text;
}

// Builds the section as header, portions line, rows and then, when an old section is given, the
// leftover lines of that one. It reads m_bytes at the old section's offsets, so it must run before
// those bytes are changed.
std::string CMealFile::NewSectionText(const CMeal& meal, const CSection* old) const
{
    std::string text;
    // Compares bytes, not MealSameName: an identical name keeps the old header line with its
    // spacing, while a name in another encoding gets a fresh header in UTF-8.
    if (old && NameOf(*old) == meal.name.View()) {
        text = m_bytes.substr(old->begin, old->bodyBegin - old->begin);
        if (!text.ends_with('\n'))
            text += "\r\n";
    } else {
        text = "[" + AfxToUtf8(meal.name.View()) + "]\r\n";
    }
    text += std::string(kPortionsKey) + "=" + std::to_string(meal.portions) + "\r\n";
    for (const CLogRow& row : meal.ingredients)
        text += LogEntryLine(Utf8(row.description), row.points).View();
    if (!old)
        return text;
    // What the reading could not use, and empty lines, stay: after the rows, in their order.
    bool portionsSeen = false;
    // Repeats the tests of Scan in the same order, so that exactly the lines Scan took into the
    // meal are dropped. If the two drifted apart, a row would be doubled or a remark lost.
    ForEachLine(m_bytes, old->bodyBegin, old->end, [&](std::string_view line, std::size_t begin, std::size_t next) {
        const std::string_view trimmed = AfxTrim(line);
        int portions = 0;
        if (!trimmed.empty() && !portionsSeen && IsPortionsLine(trimmed, portions)) {
            portionsSeen = true;
            return;
        }
        CLogRow row;
        if (!trimmed.empty() && LogClassify(line, false) == LogSectionLine::Entry && LogRowOfEntry(line, row))
            return;
        text.append(m_bytes, begin, next - begin);
    });
    // A section that ended the file without a line end keeps that shape.
    if (old->end == m_bytes.size() && !m_bytes.ends_with('\n') && text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    return text;
}

// Without a section to replace, the meal goes to the end of the file; otherwise it takes the old
// section's place. If `replacing` isn't found, the meal's own name is tried, so no second section
// of that name appears.
void CMealFile::Set(const CMeal& meal, std::string_view replacing)
{
    const CSection* old = SectionOf(replacing.empty() ? meal.name.View() : replacing);
    if (!old)
        old = SectionOf(meal.name.View());
    if (!old) {
        if (!m_bytes.empty() && !m_bytes.ends_with('\n'))
            m_bytes += "\r\n";
        m_bytes += NewSectionText(meal, nullptr);
        Scan();
        return;
    }
    // A rename can land on a name that another section already has. That section is removed,
    // leaving the renamed meal as the one of that name.
    const CSection* other = SectionOf(meal.name.View());
    if (other == old)
        other = nullptr;
    const std::string text = NewSectionText(meal, old);
    // With the replaced section at 100 to 150 and the other at 200 to 250, the other is erased
    // first; with the other at 20 to 60, the replacement comes first. Either way the offsets still
    // to be used lie before the change.
    const CSection replaced = *old;
    std::optional<CSection> gone;
    if (other)
        gone = *other;
    // The later one first, so that the earlier one's place still holds.
    if (gone && gone->begin > replaced.begin)
        m_bytes.erase(gone->begin, gone->end - gone->begin);
    m_bytes.replace(replaced.begin, replaced.end - replaced.begin, text);
    if (gone && gone->begin < replaced.begin)
        m_bytes.erase(gone->begin, gone->end - gone->begin);
    Scan();
}

// Removes one section. If a later section repeats the name, the new scan finds it first and it
// becomes the meal.
bool CMealFile::Remove(std::string_view name)
{
    const CSection* section = SectionOf(name);
    if (!section)
        return false;
    m_bytes.erase(section->begin, section->end - section->begin);
    Scan();
    return true;
}

// Brings the points of rows that name the changed meal up to date, then those of the meals holding
// these, and so on. Returns the names of the meals it altered, in that order and without the
// changed meal itself.
std::vector<CString> CMealFile::FollowMeal(std::string_view changed)
{
    const auto holds = [](const CMeal& meal, std::string_view name) {
        return std::any_of(meal.ingredients.begin(), meal.ingredients.end(), [&](const CLogRow& row) {
            return MealSameName(MealIngredientFood(row.description).View(), name);
        });
    };
    // The meals that hold the changed one, directly or through others.
    std::vector<CString> waiting;
    // The list grows while it is walked: round 0 looks for holders of the changed meal, round i
    // for holders of waiting[i - 1]. The name is copied because push_back can move the list's
    // elements.
    for (std::size_t i = 0; i <= waiting.size(); ++i) {
        const CString inner = i == 0 ? CString(changed) : waiting[i - 1];
        for (const CMeal& meal : m_meals) {
            const bool known = MealSameName(meal.name.View(), changed) ||
                               std::any_of(waiting.begin(), waiting.end(),
                                           [&](const CString& w) { return MealSameName(w.View(), meal.name.View()); });
            if (!known && meal.portions >= kMealMinPortions && holds(meal, inner.View()))
                waiting.push_back(meal.name);
        }
    }
    // Each once, after every meal of those it holds: a meal's points are then final when the
    // meals that hold it take them.
    std::vector<CString> done;
    // If soup holds bread and a menu holds both, a change of bread leaves the menu waiting until
    // soup is done. Meals that hold each other never become ready; a full pass without progress
    // then ends the loop and they keep their points.
    for (bool progress = true; progress && !waiting.empty();) {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            const CMeal* meal = Find(it->View());
            const bool ready = meal && std::none_of(waiting.begin(), waiting.end(), [&](const CString& w) {
                                   return !MealSameName(w.View(), meal->name.View()) && holds(*meal, w.View());
                               });
            if (!ready)
                continue;
            // Worked on as a copy, since Set rebuilds m_meals and would pull the recipe away from
            // under the loop.
            CMeal now = *meal;
            bool touched = false;
            for (CLogRow& row : now.ingredients) {
                const CPortion amount = PortionOfDescription(row.description.View());
                const CMeal* inner = Find(amount.food.View());
                if (!inner || inner->portions < kMealMinPortions || MealSameName(inner->name.View(), now.name.View()))
                    continue;
                // Rows of other meals keep their points, even where these differ from that meal's
                // recipe; the change didn't come from there.
                const bool followed = MealSameName(inner->name.View(), changed) ||
                                      std::any_of(done.begin(), done.end(), [&](const CString& d) {
                                          return MealSameName(d.View(), inner->name.View());
                                      });
                if (!followed)
                    continue;
                const double points =
                    PortionPoints(static_cast<double>(MealPortionHundredths(*inner)) / 100, amount.quarters);
                // Compared in hundredths, so a difference too small to be written doesn't rewrite
                // the section or pass on to further meals.
                if (MealHundredths(points) != MealHundredths(row.points)) {
                    row.points = points;
                    touched = true;
                }
            }
            const CString name = now.name;
            waiting.erase(it);
            if (touched) {
                Set(now);
                done.push_back(name);
            }
            progress = true;
            // The erase and Set have made the iterator and the recipe pointers stale, so the
            // search for a ready meal starts afresh.
            break;
        }
    }
    return done;
}

// Goes through an empty file object, so the text matches what Set would append to a real file.
std::string MealSectionText(const CMeal& meal)
{
    CMealFile file;
    file.Set(meal);
    return file.Text();
}

// A missing file is a success that gives no meals, told apart through `missing`. On another read
// error `file` keeps its former contents.
CFileResult MealReadFile(const CString& path, CMealFile& file, bool* missing)
{
    std::string bytes;
    if (missing)
        *missing = false;
    if (!FileReadWhole(path, bytes, kMealFileMaxBytes)) {
        if (errno != ENOENT)
            return {FileProblem::NotRead, errno, path};
        if (missing)
            *missing = true;
        bytes.clear();
    }
    file = CMealFile(bytes);
    return {};
}

// ---- one change of a meal -------------------------------------------------------------------

namespace {

// The file's bytes; a missing file is an empty one.
bool ReadOrMissing(const CString& path, std::size_t maxBytes, std::string& bytes, bool& missing)
{
    missing = false;
    if (FileReadWhole(path, bytes, maxBytes))
        return true;
    if (errno != ENOENT)
        return false;
    bytes.clear();
    missing = true;
    return true;
}

} // namespace

// Locks the log's folder, reads both files, lets `change` work out new contents from what it is
// handed, and writes what differs. Reading under the lock means that another copy's save can't
// slip in between the read and the write.
CFileResult MealChangeUnderLock(const CString& mealsPath, const CString& cataloguePath, const CString& logPath,
                                std::size_t catalogueMaxBytes,
                                const std::function<std::optional<CMealFiles>(const CMealFiles& old)>& change,
                                bool* catalogueChanged)
{
    if (catalogueChanged)
        *catalogueChanged = false;
    const std::string log = FileFollowLinks(logPath.Str());
    CFolderLock lock;
    if (const CFileResult locked = lock.Acquire(FileDirectoryOf(log), FileBaseNameOf(log)); locked.Failed())
        return locked;
    // Acquire can succeed without a lock where the file system offers none. Leftovers then stay,
    // since one of them may be the temporary file of a save still running elsewhere.
    if (lock.Locked()) {
        FileRemoveLeftovers(FileFollowLinks(mealsPath.Str()));
        FileRemoveLeftovers(FileFollowLinks(cataloguePath.Str()));
    }
    CMealFiles old;
    bool mealsMissing = false;
    bool catalogueMissing = false;
    if (!ReadOrMissing(mealsPath, kMealFileMaxBytes, old.meals, mealsMissing))
        return {FileProblem::NotRead, errno, mealsPath};
    if (!ReadOrMissing(cataloguePath, catalogueMaxBytes, old.catalogue, catalogueMissing))
        return {FileProblem::NotRead, errno, cataloguePath};
    const std::optional<CMealFiles> now = change(old);
    // No value means the caller gave up: nothing is written, and the result is not a failure.
    if (!now)
        return {};
    const bool catalogueWritten = now->catalogue != old.catalogue;
    // The catalogue goes first and the meals second. The two replacements are not one step, so a
    // failure of the second has to undo the first.
    if (catalogueWritten) {
        if (const CFileResult written = FileReplace(cataloguePath, now->catalogue); written.Failed())
            return {written.problem, written.error, cataloguePath};
    }
    if (now->meals != old.meals) {
        if (const CFileResult written = FileReplace(mealsPath, now->meals); written.Failed()) {
            if (catalogueWritten) {
                // The food alone would be a meal without its recipe, or the old recipe with the
                // new points: the database goes back to what it was.
                const bool undone = catalogueMissing ? ::unlink(FileFollowLinks(cataloguePath.Str()).c_str()) == 0
                                                     : !FileReplace(cataloguePath, old.catalogue).Failed();
                // Set just when the undo failed too, which tells the caller that the catalogue on
                // disk has changed although the save failed.
                if (!undone && catalogueChanged)
                    *catalogueChanged = true;
            }
            // The error was stored when the replacement failed, so calls made during the undo
            // can't overwrite it.
            return {written.problem, written.error, mealsPath};
        }
    }
    return {};
}

// ---- a sync tool's conflict copy ----------------------------------------------------------------

CMealMerge MealMergeBytes(std::string_view file, std::string_view copy)
{
    // The file takes precedence: meals only the copy has are appended as whole sections, byte for
    // byte, and meals that differ are listed by name without being changed.
    const CMealFile mine(file);
    const CMealFile theirs(copy);
    CMealMerge merge;
    std::string added;
    for (const CMeal& meal : theirs.Meals()) {
        const CMeal* held = mine.Find(meal.name.View());
        if (!held) {
            if (std::any_of(merge.added.begin(), merge.added.end(),
                            [&](const CString& name) { return MealSameName(name.View(), meal.name.View()); }))
                continue;
            merge.added.push_back(meal.name);
            added += theirs.SectionText(meal.name.View());
            continue;
        }
        // The order of the ingredients counts: the same rows in another order make the meal a
        // differing one.
        const bool same = held->portions == meal.portions &&
                          std::equal(held->ingredients.begin(), held->ingredients.end(), meal.ingredients.begin(),
                                     meal.ingredients.end(), [](const CLogRow& a, const CLogRow& b) {
                                         return MealSameName(a.description.View(), b.description.View()) &&
                                                MealHundredths(a.points) == MealHundredths(b.points);
                                     });
        if (!same)
            merge.differing.push_back(held->name);
    }
    // Starts as the unchanged file, which is also the result when nothing is added or the merged
    // text would exceed the size limit. In the latter case `added` still lists the names, so
    // tooLarge must be looked at first.
    merge.bytes = file;
    if (added.empty())
        return merge;
    std::string bytes(file);
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += "\r\n";
    bytes += added;
    merge.tooLarge = bytes.size() > kMealFileMaxBytes;
    if (!merge.tooLarge)
        merge.bytes = std::move(bytes);
    return merge;
}
