// Saving one day's rows: the one save operation that the main window, the tests, the drills,
// the benchmark and the fuzzer all use, so that none of them drifts from the others.
//
// A day is written only where the caller's view of it is still true: the caller says what the
// day's section held when it last read it (CLogDayVersion), and the save, holding the writer's
// lock, compares that with the section now in the log. When they differ (another copy of the
// program saved the day meanwhile, or the caller's read had failed and the log now holds the
// day), nothing is written and the result says so; the caller decides with the user whether to
// save anyway, which is a save without a base.
#pragma once

#include "FileResult.h"
#include "LogDay.h"
#include "LogFormat.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Time.h"

#include <utility>
#include <vector>

// What a caller knows of a day's section in the log.
struct CLogDayVersion {
    enum class Kind {
        Unknown,   // the log could not be read: any section found now is news to the caller
        NoSection, // the day had no section
        Section,   // the day's section, as in `section`
    };
    Kind kind = Kind::Unknown;
    CLogSectionText section;

    static CLogDayVersion Of(const CLogSectionText& section)
    {
        return section.empty() ? CLogDayVersion{Kind::NoSection, {}} : CLogDayVersion{Kind::Section, section};
    }
};

enum class LogSaveResult {
    Saved,         // the day's section now holds the rows
    NothingToSave, // the day had no section and there are no rows: nothing was written
    Changed,       // the day's section is not what the base says: nothing was written
    Failed,        // the save failed (the outcome's problem says what); the log is as it was
};

// A save's result and, when it Failed, what failed: the writer's Problem() (see LogWriter.h).
struct CLogSaveOutcome {
    CLogSaveOutcome(LogSaveResult result, CFileResult problem = {}) : result(result), problem(std::move(problem)) {}

    LogSaveResult result;
    CFileResult problem;
    // Compared by its result alone, for the callers that need no more than that.
    bool operator==(LogSaveResult other) const { return result == other; }
};

// What a save does with a day that has no section in the log and gets no rows.
enum class LogEmptyDay {
    Skip,  // writes nothing (NothingToSave): the main window's way, for a day only looked at
    Write, // writes a section without entries, for drills and tests that want every kind of section
};

// Saves the day `key` into the log at `path` (see LogWriter.h for what the log goes through).
// With the version it was read from (`seen`), the day is written only if its section still is
// that version; without one, the day replaces whatever the log holds of it. On Saved,
// `written` (when given) is the version of the day's section as it now stands. Nothing is shown
// or printed: a failure is told by the caller, from the outcome's problem.
CLogSaveOutcome LogSaveDay(const CString& path, const CString& key, const CLogDay& day, const CLogDayVersion* seen,
                           CLogDayVersion* written = nullptr, LogEmptyDay emptyDay = LogEmptyDay::Skip);

// Rows that could not go into the log while nobody can be asked (the session ends, and the log
// holds another version of the day, or cannot be written) are kept as a day log of that one
// day beside the log (after links, where its saves go): "<log's name without .log> (niet
// opgeslagen YYYY-MM-DD HHMMSS).log", at the local time given. An existing file is never written
// over: the next second is taken instead. Nothing failed, with the file's path in `written`; or
// NotWritten with the errno when no such file could be made.
CFileResult LogSaveUnsavedDay(const CString& logPath, const CString& key, const CLogDay& day, const CTime& at,
                              CString& written);

// The files LogSaveUnsavedDay left beside the log, by name (and so by time); only regular files,
// as with conflict copies (ConflictCopy.h): a link of such a name is passed over.
std::vector<CString> LogUnsavedDays(const CString& logPath);
