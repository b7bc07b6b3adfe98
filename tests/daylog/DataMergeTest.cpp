// Merging conflict copies of the weights and the settings: what comes over, what is kept.
#include "daylog/DataMerge.h"
#include "daylog/Overview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // The 14th is in both with different weights, so the file's 81.0 stays and the day is
    // reported. The 10th is equal and goes unreported. The 12th and 20th are new and are put in by
    // date, with the file's line ends and not the copy's.
    const CWeightMerge merge = WeightMergeBytes(file, copy);
    EXPECT_EQ(merge.bytes, "date,weight_kg\n2026-12-10,82.5\n2026-12-12,82.0\n2026-12-14,81.0\n2026-12-20,80.0\n");
    EXPECT_EQ(Dates(merge.added), (std::vector<std::string>{"2026-12-12", "2026-12-20"}));
    EXPECT_EQ(Dates(merge.differing), std::vector<std::string>{"2026-12-14"});
    // Nothing new: the bytes stay as they were, however the file was written.
    const CWeightMerge again = WeightMergeBytes("date,weight_kg\r\n2026-12-10, 82.50\r\n", "2026-12-10,82.5\n");
    // 82.50 and 82.5 count as the same weight, and the copy may lack the heading.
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

} // namespace
