// What a file operation of the day log or the data folder came to: nothing failed, or what
// failed and the system's error number. The file code reports this way only; it shows nothing
// and holds no texts for the user, so that a window (planner/Messages.h), the command line, a
// drill and a test each say it their own way.
#pragma once

#include "toolkit/core/CString.h"

#include <utility>

enum class FileProblem {
    None,
    LogUnreadable,      // the day log is there but cannot be read (opened, or read to its end)
    LogNotSaved,        // the new day log could not be made, written, synced or put in place
    LogNotOpened,       // an entry was asked of the reader while it had no log open
    Busy,               // another process kept the data folder's lock longer than a save waits
    NotLocked,          // the data folder could not be opened or locked
    NotWritten,         // a whole file (a replacement, rows kept beside the log) could not be written
    NotRead,            // a whole file (the weights) is there but could not be read
    ExportOverDataFile, // the export's target is one of the data folder's files (named in file)
};

struct CFileResult {
    CFileResult() = default;
    CFileResult(FileProblem problem, int error = 0, CString file = {})
        : problem(problem), error(error), file(std::move(file))
    {
    }

    FileProblem problem = FileProblem::None;
    // The errno of the call that failed; 0 where the system gave none (a pipe where the log
    // should be, an export refused before anything was tried).
    int error = 0;
    // The file the problem is about, where the caller cannot know it: the data file an export's
    // target names.
    CString file;

    bool Failed() const { return problem != FileProblem::None; }
    bool operator==(const CFileResult&) const = default;
};
