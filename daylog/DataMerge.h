// Merging a sync tool's conflict copy of the weights (minvaro-gewicht.csv) and of the settings
// (minvaro.ini) into the file, bytes in and bytes out, so that nothing either computer wrote is
// lost without a word:
//   - weights: a day only in the copy is added (in date order, as a weighing is set); a day in
//     both with another weight keeps the file's weight, and is named so that the user can look;
//   - settings: a key only in the copy is added (after its section's last key, or in its section
//     added at the end); a key in both keeps the file's value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CWeightMerge {
    std::string bytes;
    std::vector<int> added;     // day numbers (OverviewDayNumber) of the weighings added
    std::vector<int> differing; // days weighed in both with another weight: the file's is kept
    bool Changed() const { return !added.empty(); }
};

CWeightMerge WeightMergeBytes(std::string_view file, std::string_view copy);

struct CSettingsMerge {
    std::string bytes;
    std::vector<std::string> added; // "section/key" of each key added
    bool Changed() const { return !added.empty(); }
};

CSettingsMerge SettingsMergeBytes(std::string_view file, std::string_view copy);
