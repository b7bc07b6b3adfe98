/*
 * Merges another copy's weighings or settings into the bytes of a data file, and runs such a merge
 * on the file itself. The two byte functions touch no disk; DataMergeFile reads, merges, takes the
 * lock, reads again and replaces the file only if the merge changed something.
 */
#include "DataMerge.h"

#include "AtomicFile.h"
#include "FolderLock.h"
#include "WeightFile.h"
#include "toolkit/core/IniFile.h"
#include "toolkit/core/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>

// The file wins: only days it lacks are added, and a day with another weight is just reported. If
// the file has day 5 at 800 and the copy has day 5 at 805 and day 6 at 798, day 6 is added and {5,
// 800, 805} goes to differing.
CWeightMerge WeightMergeBytes(std::string_view file, std::string_view copy)
{
    CWeightFile mine(file);
    std::unordered_map<int, int> held;
    for (const CWeighing& w : mine.Weighings())
        held.emplace(w.day, w.tenths);
    CWeightMerge merge;
    std::vector<CWeighing> added;
    for (const CWeighing& w : CWeightFile(copy).Weighings()) {
        const auto found = held.find(w.day);
        if (found == held.end()) {
            added.push_back(w);
            merge.added.push_back(w.day);
            merge.addedTenths.push_back(w.tenths);
        } else if (found->second != w.tenths) {
            merge.differing.push_back({w.day, found->second, w.tenths});
        }
    }
    // The file's own bytes stay the result when nothing is added or the merged text is too large.
    // In the latter case `added` is still filled, so tooLarge must be looked at first.
    merge.bytes = file;
    if (!added.empty()) {
        mine.AddDays(std::move(added));
        std::string bytes = mine.Text();
        merge.tooLarge = bytes.size() > kWeightFileMaxBytes;
        if (!merge.tooLarge)
            merge.bytes = std::move(bytes);
    }
    return merge;
}

CSettingsMerge SettingsMergeBytes(std::string_view file, std::string_view copy)
{
    CIniFile mine(file);
    const std::vector<CIniFile::Key> theirs = CIniFile(copy).Keys();
    CSettingsMerge merge;
    // AddMissing gives positions in `theirs`, which therefore has to stay unchanged until the
    // names are collected.
    for (const std::size_t added : mine.AddMissing(theirs))
        merge.added.push_back(theirs[added].section + "/" + theirs[added].key);
    merge.bytes = file;
    if (!merge.added.empty()) {
        std::string bytes = mine.Text();
        merge.tooLarge = bytes.size() > static_cast<std::size_t>(kProfileFileMaxBytes);
        if (!merge.tooLarge)
            merge.bytes = std::move(bytes);
    }
    return merge;
}

namespace {

// The file's bytes; a missing file is an empty one.
CFileResult ReadData(const CString& path, std::size_t maxBytes, std::string& bytes)
{
    if (!FileReadWhole(path, bytes, maxBytes) && errno != ENOENT)
        return {FileProblem::LogUnreadable, errno};
    return {};
}

} // namespace

CFileResult DataMergeFile(const CString& path, const CString& logPath, std::size_t maxBytes,
                          const DataMergeFunction& merge)
{
    // Links are resolved first, so that the replacement lands on the file a link points to and the
    // link itself survives.
    const CString target(FileFollowLinks(path.Str()));
    std::string before;
    if (const CFileResult read = ReadData(target, maxBytes, before); read.Failed())
        return read;
    // The merge may run a second time below, so a function that records its findings must
    // overwrite those of the first run, not add to them.
    std::optional<std::string> merged = merge(before);

    const std::string log = FileFollowLinks(logPath.Str());
    CFolderLock lock;
    if (const CFileResult locked = lock.Acquire(FileDirectoryOf(log), FileBaseNameOf(log)); locked.Failed())
        return locked;
    // Read again under the lock every change takes: a weighing or a setting another copy of the
    // program wrote meanwhile is not lost.
    std::string now;
    if (const CFileResult read = ReadData(target, maxBytes, now); read.Failed())
        return read;
    if (now != before)
        merged = merge(now);
    // No result from the merge counts as nothing to write, not as a failure.
    if (!merged || *merged == now)
        return {};
    return FileReplace(target, *merged);
}
