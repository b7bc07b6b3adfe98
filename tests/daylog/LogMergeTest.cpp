// Merging another version of the log: which rows each day gets, what stays byte for byte, both
// encodings, and the file step (one replacement, the copy untouched, its failures).
#include "DayLogTestSupport.h"

#include "daylog/LogMerge.h"
#include "daylog/LogReader.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace daylogtest {
namespace {

// The summary in one line per day, for comparing.
std::vector<std::string> Summary(const CLogMerge& merge)
{
    std::vector<std::string> lines;
    // The count at the end is the number of rows taken over from the copy, not the rows the day
    // ends up with: a day of three rows that gains three reads "2026-12-14 grown 3". Days the
    // merge leaves as they stand have no line here.
    for (const CLogMergedDay& day : merge.days) {
        CString line;
        line.Format("%04d-%02d-%02d %s %d", day.year, day.month, day.day, day.added ? "added" : "grown", day.rows);
        lines.push_back(line.Str());
    }
    return lines;
}

// One merge on plain strings: the two inputs, the exact bytes expected back and the expected
// Summary lines. An empty summary means that the copy brought nothing and that merged must equal
// log.
struct MergeCase {
    const char* name;
    std::string log;
    std::string copy;
    std::string merged;
    std::vector<std::string> summary;
};

// The bare LF is there to be kept: a merge that rewrote the line ends of text outside the changed
// days would fail the byte comparison.
const std::string kHead = "; my diary\n"; // a line before any section, with a bare LF

TEST(LogMergeRules, EachDayGetsTheRowsOfBoth)
{
    // In the multiset case the log's 12/14 holds Appel, Appel and Peer 2.00, and the copy Kaas,
    // three times Appel and Peer 2.50. Two Appels cancel out, and Peer differs in points, so Kaas,
    // one Appel and Peer 2.50 follow in the copy's order, with total 4.00 + 3.00 + 1.00 + 2.50 =
    // 10.50. In the case of a save's rounding, the total adds the points as written: 0.12 + 0.12 +
    // 1.00 = 1.24, where the unrounded points would give 1.25.
    const std::vector<MergeCase> cases = {
        {"a day only in the copy is appended as the writer writes it, days in date order",
         kHead + "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n",
         "[12/16/2026]\r\nTotaal=2.50\r\n\t\"Brood\"\t2.50\r\n[12/15/2026]\n\t\"Kaas\"\t3\n",
         kHead + "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n"
                 "[12/15/2026]\r\nTotaal=3.00\r\n\t\"Kaas\"\t3.00\r\n"
                 "[12/16/2026]\r\nTotaal=2.50\r\n\t\"Brood\"\t2.50\r\n",
         {"2026-12-15 added 1", "2026-12-16 added 1"}},
        {"a day the same in both, or with fewer rows in the copy, is left as it stands",
         kHead + "[12/14/2026]\nTotaal=99\n\t\"Appel\"\t1.00\n\t\"Peer\"\t2.00\n",
         "[12/14/2026]\r\nTotaal=3.00\r\n\t\"Peer\"\t2.00\r\n\t\"Appel\"\t1.0\r\n",
         kHead + "[12/14/2026]\nTotaal=99\n\t\"Appel\"\t1.00\n\t\"Peer\"\t2.00\n",
         {}},
        {"rows count as a multiset: the log's rows, then the copy's that the log does not hold",
         "[12/14/2026]\r\nTotaal=4.00\r\n\t\"Appel\"\t1.00\r\n\t\"Appel\"\t1.00\r\n\t\"Peer\"\t2.00\r\n"
         "[12/15/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n",
         "[12/14/2026]\r\nTotaal=4.00\r\n\t\"Kaas\"\t3.00\r\n\t\"Appel\"\t1.00\r\n\t\"Appel\"\t1.00\r\n"
         "\t\"Appel\"\t1.00\r\n\t\"Peer\"\t2.50\r\n"
         "[12/15/2026]\r\nTotaal=2.00\r\n\t\"Appel\"\t1.00\r\n\t\"Appel\"\t1.00\r\n",
         "[12/14/2026]\r\nTotaal=10.50\r\n\t\"Appel\"\t1.00\r\n\t\"Appel\"\t1.00\r\n\t\"Peer\"\t2.00\r\n"
         "\t\"Kaas\"\t3.00\r\n\t\"Appel\"\t1.00\r\n\t\"Peer\"\t2.50\r\n"
         "[12/15/2026]\r\nTotaal=2.00\r\n\t\"Appel\"\t1.00\r\n\t\"Appel\"\t1.00\r\n",
         {"2026-12-14 grown 3", "2026-12-15 grown 1"}},
        {"lines outside the merged day keep every byte; the day's other lines follow its entries",
         kHead + "[12/13/2026]\nTotaal=1\n\t\"Oud\"\t1\n\n[12/14/2026]\nTotaal=1.00\n\t\"Appel\"\t1.00\nopmerking\n"
                 "[12/15/2026]\nTotaal=0\n\t\"Later\"\t0",
         "[12/14/2026]\r\nTotaal=2.00\r\n\t\"Peer\"\t2.00\r\n",
         kHead + "[12/13/2026]\nTotaal=1\n\t\"Oud\"\t1\n\n[12/14/2026]\r\nTotaal=3.00\r\n\t\"Appel\"\t1.00\r\n"
                 "\t\"Peer\"\t2.00\r\nopmerking\n[12/15/2026]\nTotaal=0\n\t\"Later\"\t0",
         {"2026-12-14 grown 1"}},
        {"a log whose last line has no line end gets one before an appended day",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00",
         "[12/15/2026]\r\n\t\"Peer\"\t2\r\n",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n[12/15/2026]\r\nTotaal=2.00\r\n\t\"Peer\"\t2.00\r\n",
         {"2026-12-15 added 1"}},
        {"only the first section of a day counts, in the log and in the copy, as the window reads them",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n[12/14/2026]\r\nTotaal=2.00\r\n\t\"Peer\"\t2.00\r\n",
         "[12/14/2026]\r\n\t\"Appel\"\t1.00\r\n[12/14/2026]\r\n\t\"Kaas\"\t3.00\r\n",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n[12/14/2026]\r\nTotaal=2.00\r\n\t\"Peer\"\t2.00\r\n",
         {}},
        {"a malformed copy: its entries count, junk lines and sections that are no date do not",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n",
         "\t\"voor alles\"\t5\r\n[12/14/2026]\r\nrommel\r\n\t\"Peer\"\tgeen getal\r\nTotaal=7\r\n"
         "[13/45/2026]\r\n\t\"Weg\"\t1\r\n[notadate]\r\n\t\"Ook weg\"\t1\r\n[02/30/2026]\r\n\t\"Niet\"\t1\r\n"
         "[12/20/2026]\r\nTotaal=0.00\r\n",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n\t\"Peer\"\t0.00\r\n",
         {"2026-12-14 grown 1"}},
        {"a line over 64 KiB that starts with \"[\" ends a day, as for the reader; the rows after it stay out",
         "[01/04/2024]\r\nTotaal=2.25\r\n\t\"2 x Appel\"\t2.25\r\n[" + std::string(70000, 'y') +
             "]\r\n\t\"Kaas 48+\"\t1.00\r\n",
         "[01/04/2024]\r\nTotaal=1.00\r\n\t\"Brood\"\t1.00\r\n",
         "[01/04/2024]\r\nTotaal=3.25\r\n\t\"2 x Appel\"\t2.25\r\n\t\"Brood\"\t1.00\r\n[" + std::string(70000, 'y') +
             "]\r\n\t\"Kaas 48+\"\t1.00\r\n",
         {"2024-01-04 grown 1"}},
        {"the same in the copy: its long line ends the day there too, and what follows is no row of it",
         "[01/04/2024]\r\nTotaal=2.25\r\n\t\"2 x Appel\"\t2.25\r\n",
         "[01/04/2024]\r\n\t\"Brood\"\t1.00\r\n[" + std::string(70000, 'y') + "]\r\n\t\"Kaas 48+\"\t1.00\r\n",
         "[01/04/2024]\r\nTotaal=3.25\r\n\t\"2 x Appel\"\t2.25\r\n\t\"Brood\"\t1.00\r\n",
         {"2024-01-04 grown 1"}},
        {"a changed day is written as a save writes it: each row's points as written, the total their sum",
         "[12/14/2026]\r\nTotaal=0.25\r\n\t\"Snoepje\"\t0.125\r\n\t\"Snoepje\"\t0.125\r\n",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Brood\"\t1.00\r\n[12/15/"
         "2026]\r\n\t\"Drop\"\t0.125\r\n\t\"Drop\"\t0.125\r\n",
         "[12/14/2026]\r\nTotaal=1.24\r\n\t\"Snoepje\"\t0.12\r\n\t\"Snoepje\"\t0.12\r\n\t\"Brood\"\t1.00\r\n"
         "[12/15/2026]\r\nTotaal=0.24\r\n\t\"Drop\"\t0.12\r\n\t\"Drop\"\t0.12\r\n",
         {"2026-12-14 grown 1", "2026-12-15 added 2"}},
        {"a changed day's long lines stay after its entries, whole, also those read past in pieces",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n" + std::string(300000, 'z') + "\n\t\"Peer\"\t2\r\n[" +
             std::string(300000, 'y') + "\r\n\t\"Kaas 48+\"\t1.00\r\n",
         "[12/14/2026]\r\n\t\"Kaas\"\t3.00\r\n",
         "[12/14/2026]\r\nTotaal=6.00\r\n\t\"Appel\"\t1.00\r\n\t\"Peer\"\t2.00\r\n\t\"Kaas\"\t3.00\r\n" +
             std::string(300000, 'z') + "\n[" + std::string(300000, 'y') + "\r\n\t\"Kaas 48+\"\t1.00\r\n",
         {"2026-12-14 grown 1"}},
        {"into a missing or empty log every day of the copy is added",
         "",
         "[12/14/2026]\n\t\"Appel\"\t1\n",
         "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n",
         {"2026-12-14 added 1"}},
    };
    // Comparing all the bytes also covers what must stay untouched, such as the wrong "Totaal=99"
    // of a day that gains no rows: a total is worked out anew only for a day that is rewritten.
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CLogMerge merge = LogMergeBytes(c.log, c.copy);
        EXPECT_EQ(merge.bytes, c.merged);
        EXPECT_EQ(Summary(merge), c.summary);
        // Merging the same copy again finds nothing more to do.
        EXPECT_FALSE(LogMergeBytes(merge.bytes, c.copy).Changed());
    }
}

// "Crème" in either encoding is the same food; rows taken over come in the log's encoding, so
// that neither a UTF-8 nor a Windows-1252 log ends up with a garbled "é".
TEST(LogMergeRules, EncodingsMeetWithoutGarbling)
{
    // The same row in two encodings: "è" is the two bytes C3 A8 in UTF-8 and the single byte E8 in
    // Windows-1252. Matching rows by their raw bytes would take them for two foods.
    const std::string utf8Log = "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Cr\xc3\xa8me\"\t1.00\r\n";
    const std::string latinLog = "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Cr\xe8me\"\t1.00\r\n";
    const std::string latinCopy = "[12/14/2026]\r\n\t\"Cr\xe8me\"\t1.00\r\n\t\"Caf\xe9\"\t2.00\r\n";
    const std::string utf8Copy = "[12/14/2026]\r\n\t\"Cr\xc3\xa8me\"\t1.00\r\n\t\"Caf\xc3\xa9\"\t2.00\r\n"
                                 "\t\"\xe2\x82\xac 5 \xe2\x98\x95\"\t3.00\r\n"; // "€ 5 ☕": the cup has no 1252 byte
    // Crème matches the log's own row and is not taken over, so only Café is added and the total
    // is 1.00 + 2.00 = 3.00. Its "é" changes from E9 to C3 A9 on the way in.
    const CLogMerge intoUtf8 = LogMergeBytes(utf8Log, latinCopy);
    EXPECT_EQ(intoUtf8.bytes, "[12/14/2026]\r\nTotaal=3.00\r\n\t\"Cr\xc3\xa8me\"\t1.00\r\n\t\"Caf\xc3\xa9\"\t2.00\r\n");
    // Café fits Windows-1252 and goes in with E9. The row with the cup does not fit, so the whole
    // description keeps its UTF-8 bytes, the euro sign included, although that sign alone could be
    // converted. Losing the row or putting a substitute character in it would both fail here.
    const CLogMerge intoLatin = LogMergeBytes(latinLog, utf8Copy);
    EXPECT_EQ(intoLatin.bytes, "[12/14/2026]\r\nTotaal=6.00\r\n\t\"Cr\xe8me\"\t1.00\r\n\t\"Caf\xe9\"\t2.00\r\n"
                               "\t\"\xe2\x82\xac 5 \xe2\x98\x95\"\t3.00\r\n");
    // A log of plain ASCII has no encoding yet: the copy's bytes go in as they are.
    EXPECT_EQ(LogMergeBytes("", latinCopy).bytes,
              "[12/14/2026]\r\nTotaal=3.00\r\n\t\"Cr\xe8me\"\t1.00\r\n\t\"Caf\xe9\"\t2.00\r\n");
}

using LogMergeFileTest = DayLogTest;

// On logs of every shape, each day reads after the merge as the reader read it in the log, then
// each row the copy's version of it shows that the log's does not (a multiset), and a second
// merge changes nothing: sections twice, keys that are no date, junk and empty lines, lines
// longer than the reader holds (some of them starting with "["), LF and CR LF, no last line end.
TEST_F(LogMergeFileTest, EachDayReadsAsTheUnionOfBoth)
{
    // The fixed seed gives the same sequence of numbers on every run, so a failing round comes
    // back when the test is run again.
    std::mt19937 random(29);
    // Gives 0 up to and including n - 1; n must be above zero, as it is the divisor.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // With so few keys, foods and points, the two logs often share days and rows, and a day often
    // occurs twice in one log. "1.00" and "1" are the same points in different text, and "0.125"
    // is shown as 0.12, so rows must be matched by value as shown and not by their text.
    const char* const keys[] = {"12/14/2026", "12/15/2026", "01/04/2024", "notadate"};
    const char* const foods[] = {"Appel", "Brood", "2 x Kaas"};
    const char* const points[] = {"1.00", "0.125", "2.5", "1"};
    // Builds a log of 0 to 13 lines. Of the nine equally likely picks two give a header, one a
    // total, empty or remark line, one a very long line and the other five an entry. Nothing puts
    // a header first, so entries before any section occur too.
    const auto logOf = [&] {
        std::string text;
        for (int lines = pick(14); lines > 0; --lines) {
            switch (pick(9)) {
            case 0:
            case 1:
                text += std::string("[") + keys[pick(4)] + "]";
                break;
            case 2:
                // Half of these are a total, a quarter an empty line and a quarter a remark. They
                // can fall anywhere, so a total also turns up in the middle of a day, where it
                // does not count as one.
                text += pick(2) ? "Totaal=3.00" : pick(2) ? "" : "opmerking";
                break;
            case 3:
                // 70000 bytes is more than the reader holds of one line. Starting with "[" it
                // still has to end the day; starting with "x" it is just another line within it.
                text += (pick(2) ? "[" : "x") + std::string(70000, 'y');
                break;
            default:
                text += std::string("\t\"") + foods[pick(3)] + "\"\t" + points[pick(4)];
            }
            text += pick(3) ? "\r\n" : "\n";
        }
        // Takes off one byte only: a log ending in LF loses its line end, while one ending in CR
        // LF is left with a lone CR as its last byte. The check for empty comes first because
        // pop_back on an empty string is undefined.
        if (!text.empty() && pick(4) == 0)
            text.pop_back();
        return text;
    };
    // A day's rows as the reader shows them, each as its description and points shown.
    const auto day = [&](const std::string& bytes, const char* key) {
        // Each call overwrites the fixture's log file and reads it with a new reader, so nothing
        // is carried over from the bytes looked at before. The merge itself works on strings and
        // does not depend on what this file holds.
        WriteBytes(log, bytes);
        CLogReader reader;
        reader.SetPath(CString(log.string()));
        CLogDay found;
        reader.ReadDay(CString(key), found);
        std::vector<std::string> rows;
        for (const CLogRow& row : found.rows) {
            CString shown;
            // Points are compared as shown, with two decimals, because a rewritten day stores them
            // that way: a row of 0.125 comes back from the merged bytes as 0.12, and comparing the
            // numbers themselves would report a difference.
            shown.Format("%s|%.2f", row.description.GetString(), row.points);
            rows.push_back(shown.Str());
        }
        return rows;
    };
    for (int round = 0; round < 250; ++round) {
        const std::string mine = logOf(), theirs = logOf();
        const CLogMerge merge = LogMergeBytes(mine, theirs);
        // The fourth key, "notadate", is left out: the merge takes no rows from a section of the
        // copy that is no date, so the union does not hold for it.
        for (const char* key : {keys[0], keys[1], keys[2]}) {
            std::vector<std::string> expected = day(mine, key);
            // The log's rows that a row of the copy can still be matched with. Each match uses up
            // one of them, by erasing through the iterator; erasing by value would remove all
            // equal rows at once. With Appel once in the log and twice in the copy, the first is
            // matched and the second is appended.
            std::multiset<std::string> held(expected.begin(), expected.end());
            for (const std::string& row : day(theirs, key))
                if (const auto same = held.find(row); same != held.end())
                    held.erase(same);
                else
                    expected.push_back(row);
            // The order of the rows counts as well as their number. The logs in the message are
            // cut to 300 bytes, since a single line can be 70000 long.
            ASSERT_EQ(day(merge.bytes, key), expected) << key << " of\n"
                                                       << mine.substr(0, 300) << "\n--\n"
                                                       << theirs.substr(0, 300);
        }
        // The merged log can hold 0.12 where the copy still says 0.125; these must count as the
        // same row, or every further merge would add it again.
        ASSERT_FALSE(LogMergeBytes(merge.bytes, theirs).Changed());
    }
}

TEST_F(LogMergeFileTest, MergesInOneReplacementAndLeavesTheCopyAlone)
{
    const fs::path copy = dir / "minvaro.sync-conflict-20261214-101500-ABCDEFG.log";
    // Already in the form the writer uses, with a correct total, two decimals and CR LF, and of a
    // later date than the log's day. The expected log is therefore simply the old bytes followed
    // by these.
    const std::string copyBytes = "[12/15/2026]\r\nTotaal=2.00\r\n\t\"Peer\"\t2.00\r\n";
    WriteBytes(copy, copyBytes);
    WriteBytes(log, "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n");
    // A replacement is a new file, which gets its mode from the umask unless the old one is
    // carried over; 0640 differs from the usual 0644, so a lost mode shows.
    ASSERT_EQ(::chmod(log.c_str(), 0640), 0);
    CLogMerge merge;
    ASSERT_EQ(LogMergeFile(CString(log.string()), CString(copy.string()), merge), CFileResult{});
    EXPECT_EQ(ReadBytes(log), "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n" + copyBytes);
    EXPECT_EQ(merge.days.size(), 1U);
    EXPECT_EQ(ReadBytes(copy), copyBytes);
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary file stays";

    // Nothing new: the log is not written at all.
    const ino_t before = st.st_ino;
    // The inode number was taken after the first merge, which itself put a new file in place. The
    // same CLogMerge is passed again, so this call must also clear the day left in it by the
    // first.
    ASSERT_EQ(LogMergeFile(CString(log.string()), CString(copy.string()), merge), CFileResult{});
    EXPECT_FALSE(merge.Changed());
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, before);
}

// The files are read without the lock; a save another copy of the program makes before the lock
// is taken is merged too, read again under the lock, never written over.
TEST_F(LogMergeFileTest, ASaveBeforeTheLockIsKept)
{
    const fs::path copy = dir / "kopie.log";
    WriteBytes(copy, "[12/14/2026]\r\n\t\"Peer\"\t2.00\r\n");
    // The save made below is of 12/13, a day in neither of these files, so it can reach the result
    // only if the log is read again after that save.
    WriteBytes(log, "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n");
    int opened = 0;
    // The count goes up before Save is called, so a log read made by Save itself does not start
    // another save. The lambda holds a reference to a local variable and must not outlive this
    // test.
    LogReadSeam() = [&](FILE* stream) {
        // The save of another copy, once the first read has begun.
        if (++opened == 1) {
            EXPECT_TRUE(Save(log, "12/13/2026", {{"Brood", 1.5}}));
        }
        return stream;
    };
    CLogMerge merge;
    const CFileResult result = LogMergeFile(CString(log.string()), CString(copy.string()), merge);
    // Taken away before the next assertion, which leaves the test at once when it fails.
    LogReadSeam() = nullptr;
    ASSERT_EQ(result, CFileResult{});
    // 12/13 stays behind 12/14: the merge puts new days in date order but does not move a day that
    // the log already holds.
    EXPECT_EQ(ReadBytes(log), "[12/14/2026]\r\nTotaal=3.00\r\n\t\"Appel\"\t1.00\r\n\t\"Peer\"\t2.00\r\n"
                              "[12/13/2026]\r\nTotaal=1.50\r\n\t\"Brood\"\t1.50\r\n");
    EXPECT_GE(opened, 3) << "read again under the lock";
}

TEST_F(LogMergeFileTest, FailuresNameWhatFailedAndChangeNothing)
{
    const std::string logBytes = "[12/14/2026]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n";
    WriteBytes(log, logBytes);
    CLogMerge merge;
    const CString missing((dir / "weg.log").string());
    // The result carries the path of the copy, which tells the user which of the two files could
    // not be read.
    EXPECT_EQ(LogMergeFile(CString(log.string()), missing, merge),
              (CFileResult{FileProblem::NotRead, ENOENT, missing}));
    fs::create_directory(dir / "map.log");
    const CString folder((dir / "map.log").string());
    EXPECT_EQ(LogMergeFile(CString(log.string()), folder, merge), (CFileResult{FileProblem::NotRead, EISDIR, folder}));
    EXPECT_EQ(ReadBytes(log), logBytes);

    // A log that cannot be read is not replaced by the copy's days alone.
    const fs::path copy = dir / "kopie.log";
    // The copy is readable and has a day to add, so a merge that took the unreadable log for an
    // empty one would have something to write.
    WriteBytes(copy, "[12/15/2026]\r\n\t\"Peer\"\t2\r\n");
    const fs::path folderLog = dir / "sub" / "minvaro.log";
    // Makes a folder at the log's own path. Reading it fails whoever runs the test, whereas taking
    // away read permission would not stop root.
    fs::create_directories(folderLog);
    EXPECT_EQ(LogMergeFile(CString(folderLog.string()), CString(copy.string()), merge).problem,
              FileProblem::LogUnreadable);
    EXPECT_TRUE(fs::is_directory(folderLog));
    // A failed merge must not report days as merged, whatever the copy had to offer.
    EXPECT_FALSE(merge.Changed());

    EXPECT_TRUE(LogIsSameFile(CString(log.string()), CString(log.string())));
    // Two different paths that lead to one file count as the same, so the comparison cannot be one
    // of path text.
    fs::create_symlink(log, dir / "link.log");
    EXPECT_TRUE(LogIsSameFile(CString((dir / "link.log").string()), CString(log.string())));
    EXPECT_FALSE(LogIsSameFile(CString(copy.string()), CString(log.string())));
}

} // namespace
} // namespace daylogtest
