// Merging a sync tool's conflict copy of the weights (minvaro-gewicht.csv) and of the settings
// (minvaro.ini) into the file, bytes in and bytes out, so that nothing either computer wrote is
// lost without a word:
//   - weights: a day only in the copy is added (in date order, as a weighing is set); a day in
//     both with another weight keeps the file's weight, and is named so that the user can look;
//   - settings: a key only in the copy is added (after its section's last key, or in its section
//     added at the end); a key in both keeps the file's value.
// Each takes time in proportion to the two files (one pass over each, the days or keys looked up
// by hash). A merge whose result would be larger than the program reads of such a file is
// refused (tooLarge): its bytes are then the file's, unchanged, as the file could not be read
// afterwards and what it held would be out of sight.
#pragma once

#include "FileResult.h"
#include "toolkit/core/CString.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CWeightMerge {
    // A day weighed in both with another weight: the file's is kept.
    struct Differing {
        int day = 0;    // OverviewDayNumber
        int mine = 0;   // the file's weight, in tenths of a kilogram
        int theirs = 0; // the copy's
        bool operator==(const Differing&) const = default;
    };
    std::string bytes;
    std::vector<int> added;           // day numbers (OverviewDayNumber) of the weighings added
    std::vector<int> addedTenths;     // their weights, in the same order
    std::vector<Differing> differing; // in date order
    bool tooLarge = false;            // the result would pass kWeightFileMaxBytes
    bool Changed() const { return !added.empty() && !tooLarge; }
};

CWeightMerge WeightMergeBytes(std::string_view file, std::string_view copy);

struct CSettingsMerge {
    std::string bytes;
    std::vector<std::string> added; // "section/key" of each key added
    bool tooLarge = false;          // the result would pass kProfileFileMaxBytes
    bool Changed() const { return !added.empty() && !tooLarge; }
};

CSettingsMerge SettingsMergeBytes(std::string_view file, std::string_view copy);

// A merge of a data file's bytes (as they stand now) with what a copy brings: the new bytes, the
// same bytes when there is nothing new, or none when the merge is refused.
using DataMergeFunction = std::function<std::optional<std::string>(const std::string& file)>;

// Merges into the data file at `path` under the data folder's lock, the one a day's save takes
// (from logPath, the day log): the file is read and merged first without the lock; under it the
// file is read again and, when it is still what was merged, replaced by the result in one checked
// step (FileReplace); when it changed meanwhile, it is merged again there. So the lock is held
// for a read and the replacement, not for the merge. A missing file counts as an empty one;
// nothing is written when the merge changes nothing or is refused (`merge` may run twice, and
// its last run is the one that counts). maxBytes is the most the program reads of such a file:
// a larger one fails as LogUnreadable with EFBIG, as one that cannot be read; otherwise Busy,
// NotLocked, NotWritten.
CFileResult DataMergeFile(const CString& path, const CString& logPath, std::size_t maxBytes,
                          const DataMergeFunction& merge);
