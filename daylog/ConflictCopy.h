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
#include <sys/stat.h>
#include <vector>

// Whether `name` (without a folder) is a conflict copy of the data file named `dataName`.
bool FileIsConflictCopyOf(std::string_view name, std::string_view dataName);

struct CConflictCopy {
    std::string path;     // the copy, with its folder
    std::string dataName; // the data file it is a copy of
};

// The regular files in `folder` that are conflict copies of one of the data files named, in
// the order of their names. Links are not followed: a sync tool carries a symbolic link over as
// a link, so another device could name one like a copy and point it at any file of this
// computer, which a merge would then copy into the synced data file. A link, a folder, a pipe
// or anything else that is no regular file in the folder itself is passed over.
std::vector<CConflictCopy> FileConflictCopies(const std::string& folder, const std::vector<std::string>& dataNames);

// Opens a copy found in the data folder (a conflict copy, rows a session's end kept) for
// reading, only when the name is a regular file itself: without following a link, without
// waiting on a pipe, and checked on what was opened, so that a link or a pipe put in its place
// after the folder was looked at is refused too. The descriptor (close-on-exec), with `opened`
// its status; -1 with errno (EINVAL for anything that is no regular file, a link included).
int FileOpenCopy(const std::string& path, struct stat& opened);

// Renames a merged copy to its name and ".samengevoegd" (or ".samengevoegd-2", "-3"... where
// that is taken: never over another file) and syncs its folder, so that the copy is not
// offered again. With `opened`, only while the name is still that regular file (EINVAL when it
// is not). The new path, or empty with errno.
std::string FileMarkMerged(const std::string& path, const struct stat* opened = nullptr);

// Tests: when set, called with the copy's path just before FileMarkMerged renames it, to see
// that the merge is in place by then.
std::function<void(const std::string&)>& FileMarkMergedSeam();

// What a merged copy's name ends with.
inline constexpr std::string_view kMergedSuffix = ".samengevoegd";
