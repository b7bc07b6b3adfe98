// One day's rows in two versions put together: what the union holds, in which order, and what
// each version loses when the other takes its place.
#include "daylog/DayMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a table of day pairs through LogMergeRows and LogRowsNotHeld, then checks the two functions
// against each other. RowsDay builds the input days from literal pairs, and Texts turns a
// resulting day back into strings, so that expectations are plain lists in which order and repeats
// count. The days exist in memory only; no log is read or written.
CLogDay RowsDay(const std::vector<std::pair<const char*, double>>& rows)
{
    CLogDay day;
    for (const auto& [description, points] : rows)
        day.rows.push_back({CString(description), points});
    return day;
}

std::vector<std::string> Texts(const CLogDay& day)
{
    std::vector<std::string> texts;
    for (const CLogRow& row : day.rows) {
        CString text;
        // Three decimals, one more than the merge compares: 0.501 and 0.499 count as the same
        // points, yet print differently, which shows that the base's row is the one kept.
        text.Format("%s=%.3f", row.description.GetString(), row.points);
        texts.push_back(text.Str());
    }
    return texts;
}

// Rows are matched one for one. With Appel, Kaas, Appel as base and Appel, Brood, Appel, Appel as
// other, two Appels pair off, so Brood and the third Appel follow the base's three rows.
TEST(DayMerge, TheUnionIsTheBaseThenWhatItDoesNotHoldAsAMultiset)
{
    const struct Case {
        const char* name;
        CLogDay base, other;
        // The rows of lostOfOther are also the tail of merged, after the base's own.
        std::vector<std::string> merged, lostOfOther, lostOfBase;
    } cases[] = {
        {"both empty", {}, {}, {}, {}, {}},
        {"the base empty (the day removed elsewhere): the other's rows",
         {},
         RowsDay({{"Appel", 0.5}}),
         {"Appel=0.500"},
         {"Appel=0.500"},
         {}},
        {"the other empty: the base as it is", RowsDay({{"Appel", 0.5}}), {}, {"Appel=0.500"}, {}, {"Appel=0.500"}},
        {"the same rows in another order add nothing",
         RowsDay({{"Appel", 0.5}, {"Peer", 1}}),
         RowsDay({{"Peer", 1}, {"Appel", 0.5}}),
         {"Appel=0.500", "Peer=1.000"},
         {},
         {}},
        {"a food twice in one and once in the other is there twice",
         RowsDay({{"Appel", 0.5}, {"Kaas", 2}, {"Appel", 0.5}}),
         RowsDay({{"Appel", 0.5}, {"Brood", 1}, {"Appel", 0.5}, {"Appel", 0.5}}),
         {"Appel=0.500", "Kaas=2.000", "Appel=0.500", "Brood=1.000", "Appel=0.500"},
         {"Brood=1.000", "Appel=0.500"},
         {"Kaas=2.000"}},
        {"points are the same at two decimals, as shown",
         RowsDay({{"Appel", 0.501}}),
         RowsDay({{"Appel", 0.499}, {"Appel", 0.52}}),
         {"Appel=0.501", "Appel=0.520"},
         {"Appel=0.520"},
         {}},
        {"other points are another row",
         RowsDay({{"Appel", 0.5}}),
         RowsDay({{"Appel", 1}}),
         {"Appel=0.500", "Appel=1.000"},
         {"Appel=1.000"},
         {"Appel=0.500"}},
        {"a description in Windows-1252 is the same as in UTF-8, and keeps its bytes",
         RowsDay({{"Cr\xE8me", 2}}),
         RowsDay({{"Cr\xC3\xA8me", 2}, {"Cr\xC3\xA8me", 2}}),
         {"Cr\xE8me=2.000", "Cr\xC3\xA8me=2.000"},
         {"Cr\xC3\xA8me=2.000"},
         {}},
        {"descriptions differ by case",
         RowsDay({{"appel", 0.5}}),
         RowsDay({{"Appel", 0.5}}),
         {"appel=0.500", "Appel=0.500"},
         {"Appel=0.500"},
         {"appel=0.500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Texts(LogMergeRows(c.base, c.other)), c.merged);
        // The order of the arguments matters: the result holds rows of the first day that the
        // second lacks.
        EXPECT_EQ(Texts(LogRowsNotHeld(c.other, c.base)), c.lostOfOther);
        EXPECT_EQ(Texts(LogRowsNotHeld(c.base, c.other)), c.lostOfBase);
        // Nothing of either is lost, and merging again adds nothing.
        const CLogDay merged = LogMergeRows(c.base, c.other);
        EXPECT_TRUE(LogRowsNotHeld(c.base, merged).IsEmpty());
        EXPECT_TRUE(LogRowsNotHeld(c.other, merged).IsEmpty());
        EXPECT_EQ(LogMergeRows(merged, c.other), merged);
        // Catches a row added once too often, which the checks for lost rows would let through; in
        // the Kaas case 3 + 2 = 5.
        EXPECT_EQ(merged.rows.size(), c.base.rows.size() + LogRowsNotHeld(c.other, c.base).rows.size());
    }
}

} // namespace
