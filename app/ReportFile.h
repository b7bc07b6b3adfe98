// A report's data read from the data folder, and the report saved as a PDF: the same for the
// window ("PDF bewaren...") and the command line (--report).
#pragma once

#include "daylog/FileResult.h"
#include "daylog/Report.h"
#include "toolkit/core/CString.h"

#include <vector>

// The data folder's files a report is read from.
struct CReportSources {
    CString logPath;
    CString weightPath;
    CString settingsPath;
};

// Reads what the report of first to last (day numbers, both included) needs as it is now (the
// log's days of the period, the weighings, and from the settings the budgets and the goal) and
// works it out, made on today. LogUnreadable, with the errno, when the log is there but cannot
// be read; a missing log has no days. A weight file that cannot be read is said in the report;
// settings that cannot be read give the diet's budget and no goal, as everywhere in the program.
CFileResult ReportRead(const CReportSources& sources, int first, int last, bool rows, int today, CReport& report);

// The report as a PDF of A4 pages at target: refused before anything is made when target is one
// of the data folder's files, by whatever name or link (ExportOverDataFile, as the CSV export);
// made whole in memory, then put in place in one step (FileReplace), so that a failure leaves
// what was there. NotWritten with the errno when it could not be made (EIO) or written. Its
// number of pages in *pages, where asked.
CFileResult ReportSavePdf(const CString& target, const CReport& report, const std::vector<CString>& dataFiles,
                          int* pages = nullptr);
