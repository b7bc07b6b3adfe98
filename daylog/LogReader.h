// Reads the day log: the entries saved for one day, and the average points per logged day.
// The reader never changes the log. A missing log is an empty log; a log that is there but
// cannot be read yields nothing and is reported by Problem() (LogUnreadable, with the errno), so
// a read error is never mistaken for the end of the log. The reader shows and prints nothing:
// telling the user is the caller's part.
//
// A day's section is read exactly as far as the writer replaces it (see LogFormat.h): from the
// header to the next line that starts with "[", lines read whole whatever their length. Every
// line in it that holds a double quote is an entry, also the first one when no total line
// stands there, and also after an empty line; other lines are not shown, and the writer keeps
// them.
#pragma once

#include "FileResult.h"
#include "LogFormat.h"
#include "toolkit/core/CString.h"

#include <cstddef>
#include <cstdio>
#include <vector>

class COftenEaten;

class CLogReader {
public:
    CLogReader() = default;
    virtual ~CLogReader();
    CLogReader(const CLogReader&) = delete;
    CLogReader& operator=(const CLogReader&) = delete;

    void SetPath(const CString& path);
    // Finds the day's section. False when the day has no section, or when the log could not be
    // read (then Failed() tells so, and Problem() what failed).
    bool FindDay(const CString& key);
    // The day's next entry, after FindDay returned true; false when the entries have ended, and
    // also when no log is open (no FindDay yet, or it found no log to open): then Problem() is
    // LogNotOpened.
    bool ReadEntry(CString& description, double& points);
    // The whole day as FindDay found it (empty when it has no section or the log could not be
    // read); its section's version is Section().
    bool ReadDay(const CString& key, CLogDay& day);
    // The mean of the day totals in the log; 0 when there are none or the log could not be read.
    // In the same pass, often (when given) is filled with the log's days and their foods; it is
    // left empty when the log could not be read.
    double AveragePoints(COftenEaten* often = nullptr);
    // Whether the last FindDay, ReadEntry or AveragePoints failed, and what failed.
    bool Failed() const { return m_problem.Failed(); }
    const CFileResult& Problem() const { return m_problem; }
    // The section FindDay found, as it stood; a writer later compares it with the log's section
    // of the day to tell whether somebody else changed the day in between.
    const CLogSectionText& Section() const { return m_section; }

private:
    void Unreadable(int error);

    FILE* m_file = nullptr;
    CString m_path;
    // The day, read in full by FindDay so that a read error inside the day is found before any
    // entry is handed out.
    CLogDay m_day;
    std::size_t m_nextEntry = 0;
    CLogSectionText m_section;
    CFileResult m_problem;
};
