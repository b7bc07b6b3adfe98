// Merging another version of the day log (a sync tool's conflict copy, the log of an old
// computer) into the log, so that no entry of either is lost:
//   - a day only in the copy is added, as the writer appends a new day, in date order;
//   - a day whose rows the log already holds (the same day, or fewer rows of it) is left as it is;
//   - a day that differs gets the log's rows, then each row of the copy that the log does not
//     hold, counted as a multiset (a food eaten twice in one and once in the other is there
//     twice); the section is written as a save writes it: header, total, entries, its other
//     lines after them as they stood, each row's points as written and the total their sum.
// Every other byte of the log stays as it was. Days are told apart as the reader tells them
// (LogHeaderKey): only the first section of a day counts, in the log and in the copy. A row is
// the same in both when its description reads the same (UTF-8 or Windows-1252 alike) and its
// points as shown (two decimals) are equal.
// Rows taken from the copy are written in the log's encoding where the log has one (its
// descriptions outside ASCII), so that a Windows-1252 copy does not garble a UTF-8 log nor the
// other way round. Sections of the copy whose header is no date are not taken over.
//
// Both files are read line by line as the reader reads them, never whole: what the merge holds is
// a digest of each of the log's rows, the rows it takes from the copy, and a line's bound (see
// kLogHeldLineBytes), so that a copy of any size merges in memory that does not grow with it.
#pragma once

#include "FileResult.h"
#include "toolkit/core/CString.h"

#include <string>
#include <string_view>
#include <vector>

// One day the merge changed, for the summary.
struct CLogMergedDay {
    int year = 0, month = 0, day = 0;
    bool added = false;                    // the day was only in the copy; otherwise rows were added to it
    int rows = 0;                          // the day's rows taken from the copy
    std::vector<std::string> descriptions; // theirs, as written into the log
};

struct CLogMerge {
    std::string bytes;               // the merged log (LogMergeBytes only)
    std::vector<CLogMergedDay> days; // in date order; empty when the log already held everything
    bool Changed() const { return !days.empty(); }
};

// The merge of two logs' bytes, without any file.
CLogMerge LogMergeBytes(std::string_view log, std::string_view copy);

// Merges the copy at copyPath (links followed, as for a file the user names) into the log at
// logPath in one whole-file replacement under the data folder's lock, so that a save of another
// copy of the program is never lost. The files are read first without the lock; under it the
// log is only checked to be the one read (else read again there) and written, so that the lock
// is held about as long as a save holds it, whatever the size of the copy. Nothing is written
// when nothing changes. What failed: NotRead (with `file` the copy) when the copy cannot be
// read, LogUnreadable, Busy, NotLocked, or NotWritten (the log could not be replaced; it is
// then as it was). A missing log counts as an empty one; the copy is never changed.
CFileResult LogMergeFile(const CString& logPath, const CString& copyPath, CLogMerge& merge);
// The same with the copy already open (copyFd, read from its start and left open), as the
// window opens a copy it found in the data folder; copyPath only names it.
CFileResult LogMergeFile(const CString& logPath, int copyFd, const CString& copyPath, CLogMerge& merge);

// Whether two paths name the same file (after links), so that a log is never merged into itself.
bool LogIsSameFile(const CString& a, const CString& b);
