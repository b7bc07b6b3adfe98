// Merging conflict copies of the weights and the settings: what comes over, what is kept, the
// one-pass merges against setting each day or key one after the other, the limits of what the
// program reads, and the merge of a file under the folder's lock.
#include "DayLogTestSupport.h"

#include "daylog/DataMerge.h"
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "toolkit/core/IniFile.h"
#include "toolkit/core/ProfileFile.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace daylogtest {
namespace {

// Month and day get no leading zero, so 5 March 2026 would read "2026-3-5"; the dates in these
// tests have two digits in both.
std::vector<std::string> Dates(const std::vector<int>& days)
{
    std::vector<std::string> dates;
    for (const int day : days) {
        int y = 0, m = 0, d = 0;
        OverviewDateOfDayNumber(day, y, m, d);
        dates.push_back(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
    }
    return dates;
}

TEST(DataMergeRules, WeightsOnlyInTheCopyComeOverAndTheFilesWeightsStay)
{
    const std::string file = "date,weight_kg\n2026-12-10,82.5\n2026-12-14,81.0\n";
    const std::string copy =
        "date,weight_kg\r\n2026-12-12,82.0\r\n2026-12-14,80.5\r\n2026-12-10,82.5\r\n2026-12-20,80.0\r\n";
    const CWeightMerge merge = WeightMergeBytes(file, copy);
    EXPECT_EQ(merge.bytes, "date,weight_kg\n2026-12-10,82.5\n2026-12-12,82.0\n2026-12-14,81.0\n2026-12-20,80.0\n");
    EXPECT_EQ(Dates(merge.added), (std::vector<std::string>{"2026-12-12", "2026-12-20"}));
    EXPECT_EQ(merge.addedTenths, (std::vector<int>{820, 800}));
    ASSERT_EQ(merge.differing.size(), 1U);
    EXPECT_EQ(Dates({merge.differing[0].day}), std::vector<std::string>{"2026-12-14"});
    EXPECT_EQ(merge.differing[0].mine, 810);
    EXPECT_EQ(merge.differing[0].theirs, 805);
    // Nothing new: the bytes stay as they were, however the file was written.
    const CWeightMerge again = WeightMergeBytes("date,weight_kg\r\n2026-12-10, 82.50\r\n", "2026-12-10,82.5\n");
    EXPECT_FALSE(again.Changed());
    EXPECT_EQ(again.bytes, "date,weight_kg\r\n2026-12-10, 82.50\r\n");
}

TEST(DataMergeRules, SettingsOnlyInTheCopyAreAdded)
{
    const std::string file = "[Persoon]\r\nLengte=180\r\n; eigen opmerking\r\n";
    const std::string copy = "\xEF\xBB\xBF[Persoon]\nLengte=175\nStreefgewicht = \"75,0\"\n[Overzicht]\nPeriode=8\n";
    // Lengte keeps the file's 180. Streefgewicht loses its spaces and quotes and goes after the
    // section's last key, before the comment; the new section follows at the end after an empty
    // line.
    const CSettingsMerge merge = SettingsMergeBytes(file, copy);
    EXPECT_EQ(merge.bytes,
              "[Persoon]\r\nLengte=180\r\nStreefgewicht=75,0\r\n; eigen opmerking\r\n\r\n[Overzicht]\r\nPeriode=8\r\n");
    EXPECT_EQ(merge.added, (std::vector<std::string>{"Persoon/Streefgewicht", "Overzicht/Periode"}));
    // Merging the same copy again adds nothing, so a repeated merge does no harm.
    EXPECT_FALSE(SettingsMergeBytes(merge.bytes, copy).Changed());
    EXPECT_EQ(SettingsMergeBytes(file, "[Persoon]\nLENGTE=1\n").bytes, file) << "keys match without case";
}

// The one-pass merges put every day and key exactly where setting them one after the other
// would have, on files of every shape: days out of order and twice, notes, keys before any
// section, sections of one name twice, names in other cases, all kinds of line ends.
TEST(DataMergeRules, OnePassMergesAgreeWithSettingEachInTurn)
{
    std::mt19937 random(29);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const ends[] = {"\n", "\r\n", "\r"};
    const auto weights = [&] {
        std::string text = pick(3) ? "date,weight_kg\n" : "";
        for (int lines = pick(12); lines > 0; --lines) {
            CString line;
            if (pick(6) == 0)
                line = pick(2) ? "een notitie" : "";
            else
                line.Format("2026-01-%02d,%d.%d", 1 + pick(20), 60 + pick(3), pick(10));
            text += line.Str() + (pick(5) ? "\n" : "\r\n");
        }
        return text;
    };
    const auto settings = [&] {
        const char* const sections[] = {"Persoon", "persoon", "Overzicht", "Venster"};
        const char* const keys[] = {"Lengte", "LENGTE", "Periode", "x", "Breedte"};
        std::string text;
        for (int lines = pick(10); lines > 0; --lines) {
            switch (pick(6)) {
            case 0:
                text += std::string("[") + sections[pick(4)] + "]";
                break;
            case 1:
                text += pick(2) ? "; opmerking" : "";
                break;
            default:
                text += std::string(keys[pick(5)]) + (pick(2) ? "=" : " = ") + (pick(3) ? "1" : "\" twee \"");
            }
            text += ends[pick(3)];
        }
        if (!text.empty() && pick(3) == 0)
            text.pop_back(); // a last line without its line end (or a CR LF cut to a CR)
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string file = weights(), copy = weights();
        CWeightFile expected(file);
        std::map<int, int> held;
        for (const CWeighing& w : expected.Weighings())
            held.emplace(w.day, w.tenths);
        bool any = false;
        for (const CWeighing& w : CWeightFile(copy).Weighings())
            if (!held.count(w.day))
                any = expected.Set(w) || any;
        ASSERT_EQ(WeightMergeBytes(file, copy).bytes, any ? expected.Text() : file) << file << "\n--\n" << copy;

        const std::string ini = settings(), other = settings();
        CIniFile sequential(ini);
        bool set = false;
        for (const CIniFile::Key& key : CIniFile(other).Keys())
            if (!sequential.Get(key.section, key.key))
                set = sequential.Set(key.section, key.key, key.value) || set;
        ASSERT_EQ(SettingsMergeBytes(ini, other).bytes, set ? sequential.Text() : ini) << ini << "\n--\n" << other;
    }
}

// A merge whose result the program would not read back is refused: the bytes stay the file's.
TEST(DataMergeRules, AResultLargerThanIsReadIsRefused)
{
    // Twenty years of weighings in the file, and a copy of other days that fills the rest.
    std::string file = "date,weight_kg\n", copy = "date,weight_kg\n";
    const int first = OverviewDayNumber(1900, 1, 1);
    for (int day = first; file.size() < kWeightFileMaxBytes / 2 + 64; ++day)
        file += WeightLineOf({day, 800}) + "\n";
    for (int day = first + 1000000; copy.size() < kWeightFileMaxBytes / 2; ++day)
        copy += WeightLineOf({day, 810}) + "\n";
    const CWeightMerge weights = WeightMergeBytes(file, copy);
    EXPECT_TRUE(weights.tooLarge);
    EXPECT_FALSE(weights.Changed());
    EXPECT_EQ(weights.bytes, file);
    EXPECT_FALSE(WeightMergeBytes(file, copy.substr(0, copy.size() / 2)).tooLarge);

    std::string ini = "[Persoon]\nLengte=180\n", more = "[Lijst]\n";
    for (int key = 0; ini.size() < kProfileFileMaxBytes / 2; ++key)
        ini += "eigen" + std::to_string(key) + "=1\n";
    for (int key = 0; more.size() < kProfileFileMaxBytes / 2 + 64; ++key)
        more += "kopie" + std::to_string(key) + "=1\n";
    const CSettingsMerge settings = SettingsMergeBytes(ini, more);
    EXPECT_TRUE(settings.tooLarge);
    EXPECT_FALSE(settings.Changed());
    EXPECT_EQ(settings.bytes, ini);
}

using DataMergeFileTest = DayLogTest;

// The file is merged outside the lock and written under it; a change another copy of the
// program made in between is merged again, not lost; a refusal or nothing new writes nothing.
TEST_F(DataMergeFileTest, MergesWhatTheFileHoldsUnderTheLock)
{
    const fs::path weights = dir / "minvaro-gewicht.csv";
    WriteBytes(weights, "date,weight_kg\n2026-12-10,82.5\n");
    const std::string copy = "date,weight_kg\n2026-12-12,82.0\n";
    int runs = 0;
    const CFileResult result = DataMergeFile(CString(weights.string()), CString(log.string()), kWeightFileMaxBytes,
                                             [&](const std::string& old) -> std::optional<std::string> {
                                                 // Another copy weighs the 11th while the first merge runs.
                                                 if (++runs == 1)
                                                     WriteBytes(weights, old + "2026-12-11,82.2\n");
                                                 return WeightMergeBytes(old, copy).bytes;
                                             });
    EXPECT_EQ(result, CFileResult{});
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ReadBytes(weights), "date,weight_kg\n2026-12-10,82.5\n2026-12-11,82.2\n2026-12-12,82.0\n");

    struct stat before {};
    ASSERT_EQ(::stat(weights.c_str(), &before), 0);
    for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional(ReadBytes(weights))})
        EXPECT_EQ(DataMergeFile(CString(weights.string()), CString(log.string()), kWeightFileMaxBytes,
                                [&](const std::string&) { return answer; }),
                  CFileResult{});
    struct stat after {};
    ASSERT_EQ(::stat(weights.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "nothing was written";

    WriteBytes(weights, std::string(64, 'x'));
    EXPECT_EQ(DataMergeFile(CString(weights.string()), CString(log.string()), 32,
                            [](const std::string& old) { return old + "y"; }),
              (CFileResult{FileProblem::LogUnreadable, EFBIG}));
    EXPECT_EQ(ReadBytes(weights), std::string(64, 'x'));
}

} // namespace
} // namespace daylogtest
