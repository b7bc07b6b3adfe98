// The conflict copies that sync tools leave beside a data file when two computers changed it
// while apart, recognised by name so that each can be offered for merging:
//   Syncthing           NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT (DEVICE: 7 letters or digits)
//   Nextcloud, ownCloud NAME (conflicted copy YYYY-MM-DD HHMMSS).EXT
//                       NAME_conflict-YYYYMMDD-HHMMSS.EXT
//   Dropbox             NAME (WHO's conflicted copy YYYY-MM-DD).EXT
// where NAME.EXT is the data file's name. Nothing else counts: a copy already merged (with
// ".samengevoegd" after its name), a backup, the program's own temporary files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Whether `name` (without a folder) is a conflict copy of the data file named `dataName`.
bool FileIsConflictCopyOf(std::string_view name, std::string_view dataName);

struct CConflictCopy {
    std::string path;     // the copy, with its folder
    std::string dataName; // the data file it is a copy of
};

// The regular files in `folder` that are conflict copies of one of the data files named, in
// the order of their names.
std::vector<CConflictCopy> FileConflictCopies(const std::string& folder, const std::vector<std::string>& dataNames);

// Renames a merged copy to its name and ".samengevoegd" (or ".samengevoegd-2", "-3"... where
// that is taken: never over another file) and syncs its folder, so that the copy is not
// offered again. The new path, or empty with errno.
std::string FileMarkMerged(const std::string& path);

// Tests: when set, called with the copy's path just before FileMarkMerged renames it, to see
// that the merge is in place by then.
std::function<void(const std::string&)>& FileMarkMergedSeam();

// What a merged copy's name ends with.
inline constexpr std::string_view kMergedSuffix = ".samengevoegd";
