// The meals' recipes, minvaro-maaltijden.txt in the data folder, and the rules of a meal: its
// points, its ingredients eaten as rows of their own, and meals inside meals. No window code.
//
// The file is built on the day log's line rules (LogFormat.h), so that a person can read and mend
// it as the log:
//
//   [Ontbijt van mij]               a meal: its name between brackets, as its food is called in
//   Porties=2                       the food database; how many portions the ingredients make
//   \t"Appel"\t1.00                 one row per ingredient, as the log writes an entry: its
//   \t"2 x Bruin brood"\t3.00       description (an amount's prefix included) and its points
//
// UTF-8, CR LF; a file with bare LF (or a person's own spacing around the rows) reads the same.
// The name is what stands between the first "[" and a last "]" of a line whose trimmed form
// starts with "[" (so "[Soep [mager]]" is "Soep [mager]"), trimmed. A section without a Porties
// line makes one portion; a Porties line that is no whole number of 1 to 100 leaves the meal's
// portions unknown (0), so that nothing is scaled by a number nobody wrote.
//
// The file is kept as lines: a line the reading cannot use (before the first meal, a note, a row
// without quotes, a second Porties line, a second section of a name) stays as it stands, and only
// the section of a meal that is set or removed is written anew, its kept lines after its rows
// (as the day log's writer keeps such lines of a day it replaces). Every other byte stays.
#pragma once

#include "FileResult.h"
#include "LogDay.h"
#include "toolkit/core/CString.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Portions a meal may be cut into.
inline constexpr int kMealMinPortions = 1;
inline constexpr int kMealMaxPortions = 100;
// The largest recipe file that is read: a thousand meals of twenty rows take some 600 KB.
inline constexpr std::size_t kMealFileMaxBytes = std::size_t(4) << 20;

struct CMeal {
    CString name;                     // the food's description, as typed (UTF-8)
    int portions = 1;                 // 0 when the file's Porties line could not be read
    std::vector<CLogRow> ingredients; // as the log holds rows: "2 x Bruin brood", 3.00
    bool operator==(const CMeal&) const = default;
};

// Portions as typed: a whole number of 1 to 100, blanks around it allowed.
bool MealParsePortions(std::string_view text, int& portions);

// ---- the points rule --------------------------------------------------------------------------

// Points as a row writes them (two decimals), in hundredths.
long MealHundredths(double points);
// The sum of the ingredients' points as written.
long MealTotalHundredths(const CMeal& meal);
// One portion's points, the food's: the total divided by the portions, rounded to hundredths
// (a half up); 0 when the portions are unknown.
long MealPortionHundredths(const CMeal& meal);

// ---- the ingredients as rows of their own ------------------------------------------------------

// The meal's ingredients as rows for one portion of it: each row's amount and points divided by
// the portions. An amount that comes out as one the day list's amounts can be (0,25 to 20 in
// quarters) is written as such ("2 x Brood" of two portions is "Brood"); any other keeps the
// food's description with the amount in two decimals before it ("0,67 x Brood"), a row of its
// own. The points are the row's as written divided by the portions, rounded to hundredths. None
// when the portions are unknown.
std::vector<CLogRow> MealLooseRows(const CMeal& meal);

// ---- meals in meals ---------------------------------------------------------------------------

// The food an ingredient row is of, without its amount ("2 x Lasagne" is "Lasagne").
CString MealIngredientFood(const CString& description);
// Whether two names are one meal's: equal as UTF-8 text (a food database in Windows-1252 holds
// the name in its own bytes).
bool MealSameName(std::string_view a, std::string_view b);

// The chain of meals by which `meal` would hold itself, from it back to it ("Lunch", "Soep",
// "Lunch"), with `recipes` for the other meals (the meal's own recipe there, if any, is taken as
// given here); empty when it does not.
std::vector<CString> MealCycle(const std::vector<CMeal>& recipes, const CMeal& meal);

// ---- the file ---------------------------------------------------------------------------------

class CMealFile {
public:
    CMealFile() = default;
    explicit CMealFile(std::string_view bytes);

    // The meals, the first section of each name, in file order.
    const std::vector<CMeal>& Meals() const { return m_meals; }
    // The meal of that name (MealSameName), or none.
    const CMeal* Find(std::string_view name) const;
    // The lines (counted from 1; the first kMealUnreadLinesKept of them) the reading could not
    // use: not empty, in no section or in a section neither its Porties line nor a row, or in a
    // second section of a name. They are kept.
    const std::vector<std::size_t>& UnreadLines() const { return m_unread; }
    // The lines of the meal's section as they stand, each with its line end (CR LF for a last
    // line without one); empty when there is none.
    std::string SectionText(std::string_view name) const;

    // The meal's section becomes its recipe: the section of `replacing` (the name it had; empty:
    // its own name) where it stands, or a new one at the end. Its header stays as it was written
    // when the name is the same; renamed onto another meal's name, that meal's section goes.
    void Set(const CMeal& meal, std::string_view replacing = {});
    // Takes the meal's section out, kept lines and all; false when there is none.
    bool Remove(std::string_view name);
    // After `changed` was set: every meal that holds it as an ingredient, directly or through
    // others, gets those rows' points anew (their amount of the new portion's points), each after
    // the meals it holds. The meals so changed, in that order; a meal of unknown portions, and
    // meals that hold each other already (a hand edit), are left as they are.
    std::vector<CString> FollowMeal(std::string_view changed);

    // The file as it is written.
    const std::string& Text() const { return m_bytes; }

private:
    struct CSection {
        std::size_t begin = 0;     // its header line
        std::size_t bodyBegin = 0; // the line after its header
        std::size_t end = 0;       // after its last line
        bool first = true;         // the first section of its name: its meal counts
    };
    void Scan();
    const CSection* SectionOf(std::string_view name) const;
    std::string_view NameOf(const CSection& section) const;
    std::string NewSectionText(const CMeal& meal, const CSection* old) const;

    std::string m_bytes;
    std::vector<CSection> m_sections;
    std::vector<CMeal> m_meals; // of the first sections, in order
    std::vector<std::size_t> m_unread;
};

// How many unread lines a CMealFile names.
inline constexpr std::size_t kMealUnreadLinesKept = 1000;

// A meal's lines as the program writes them, each with its CR LF.
std::string MealSectionText(const CMeal& meal);

// Reads the recipe file; a missing file is an empty one (and sets *missing when asked). NotRead
// with the errno when it is there but cannot be read: no permission, a folder or a pipe in its
// place (EISDIR, EINVAL), larger than kMealFileMaxBytes (EFBIG), an I/O error.
CFileResult MealReadFile(const CString& path, CMealFile& file, bool* missing = nullptr);

// ---- one change of a meal -------------------------------------------------------------------

// A meal's food and its recipe change together: under the data folder's lock (the one a day's
// save takes, from logPath, the day log), both files are read again, `change` gives their new
// bytes (none: nothing is written; either may be returned unchanged), and the food database is
// replaced first, then the recipe file, each in one checked step (FileReplace: owner kept, a
// file the user may not write never replaced). When the recipe file cannot be written, the food
// database is put back as it was, so that the two do not tell different stories. A missing file
// is an empty one; one that is there but cannot be read is never written (NotRead, with `file`
// the one that could not be read). What failed: the lock (Busy, NotLocked), a read (NotRead), a
// replacement (NotWritten, `file` the one not written). When the food database stayed changed
// all the same (its old bytes could not be put back), *catalogueChanged says so.
struct CMealFiles {
    std::string meals;
    std::string catalogue;
};
CFileResult MealChangeUnderLock(const CString& mealsPath, const CString& cataloguePath, const CString& logPath,
                                std::size_t catalogueMaxBytes,
                                const std::function<std::optional<CMealFiles>(const CMealFiles& old)>& change,
                                bool* catalogueChanged = nullptr);

// ---- a sync tool's conflict copy ----------------------------------------------------------------

// Merging another version of the recipe file into the file, bytes in and bytes out: a meal only
// in the copy is added (its section as the copy has it, at the end); a meal in both with other
// ingredients or portions keeps the file's, and is named. Refused (tooLarge: the bytes are the
// file's) when the result would pass kMealFileMaxBytes.
struct CMealMerge {
    std::string bytes;
    std::vector<CString> added;     // the names, in the copy's order
    std::vector<CString> differing; // in the copy's order
    bool tooLarge = false;
    bool Changed() const { return !added.empty() && !tooLarge; }
};
CMealMerge MealMergeBytes(std::string_view file, std::string_view copy);
