#include "LogReader.h"

#include "LogFormat.h"
#include "OftenEaten.h"

#include <cerrno>

CLogReader::~CLogReader()
{
    if (m_file)
        std::fclose(m_file);
}

void CLogReader::SetPath(const CString& path)
{
    m_path = path;
}

void CLogReader::Unreadable(int error)
{
    m_problem = {FileProblem::LogUnreadable, error};
}

bool CLogReader::FindDay(const CString& key)
{
    m_problem = {};
    m_day = {};
    m_section = {};
    m_nextEntry = 0;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    switch (LogOpenForReading(m_path, m_file)) {
    case LogOpen::Opened:
        break;
    case LogOpen::Missing:
        return false;
    case LogOpen::Unreadable:
        Unreadable(errno);
        return false;
    }

    CLogLineReader in(m_file);
    CLogLine line;
    for (;;) {
        const auto result = in.Next(line);
        if (result == CLogLineReader::End)
            return false;
        if (result == CLogLineReader::Error) {
            Unreadable(in.ErrorNumber());
            return false;
        }
        if (LogIsHeaderOf(line, key.View()))
            break;
    }
    // The section runs to the next header, as far as the writer would replace it; the reader
    // shows every entry in it, also after an empty line or another stray line.
    m_section = {};
    m_section.Add(line);
    bool first = true;
    CLogLineReader::Result result;
    while ((result = in.Next(line)) == CLogLineReader::Line && !LogEndsSection(line)) {
        m_section.Add(line);
        if (LogClassify(line, first) == LogSectionLine::Entry) {
            CLogRow row;
            LogRowOfEntry(line.text, row);
            m_day.rows.push_back(std::move(row));
        }
        first = false;
    }
    if (result == CLogLineReader::Error) {
        m_day = {};
        m_section = {};
        Unreadable(in.ErrorNumber());
        return false;
    }
    return true;
}

bool CLogReader::ReadEntry(CString& description, double& points)
{
    if (!m_file) {
        m_problem = {FileProblem::LogNotOpened};
        return false;
    }
    if (m_nextEntry >= m_day.rows.size())
        return false;
    description = m_day.rows[m_nextEntry].description;
    points = m_day.rows[m_nextEntry].points;
    ++m_nextEntry;
    return true;
}

bool CLogReader::ReadDay(const CString& key, CLogDay& day)
{
    const bool found = FindDay(key);
    day = m_day;
    return found;
}

double CLogReader::AveragePoints(COftenEaten* often)
{
    m_problem = {};
    if (often)
        often->Clear();
    FILE* file = nullptr;
    switch (LogOpenForReading(m_path, file)) {
    case LogOpen::Opened:
        break;
    case LogOpen::Missing:
        return 0;
    case LogOpen::Unreadable:
        Unreadable(errno);
        return 0;
    }

    CLogLineReader in(file);
    CLogLine line;
    // Wide enough that totals near the largest double cannot add up to infinity.
    long double sum = 0;
    long count = 0;
    CLogLineReader::Result result;
    while ((result = in.Next(line)) == CLogLineReader::Line) {
        // A line with a double quote is never a total, and within a section it is an entry
        // wherever it stands (LogClassify); most lines are entries, so this is asked once.
        const bool quoted = !line.cut && line.text.find('"') != std::string_view::npos;
        double total = 0;
        if (!quoted && LogDayTotal(line, total)) {
            sum += total;
            ++count;
        }
        if (!often)
            continue;
        // The sections as FindDay reads them: a cut line is never a header nor an entry.
        if (LogEndsSection(line))
            often->OnHeader(line.cut ? std::string_view() : line.text);
        else if (quoted)
            often->OnEntry(line.text);
    }
    const int error = in.ErrorNumber();
    std::fclose(file);
    if (result == CLogLineReader::Error) {
        if (often)
            often->Clear();
        Unreadable(error);
        return 0;
    }
    if (often)
        often->Finish();
    return count > 0 ? static_cast<double>(sum / static_cast<long double>(count)) : 0;
}
