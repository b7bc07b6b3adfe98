/*
 * Gathers the log, the weighings and the settings into one CReport, and turns such a report into a
 * PDF on disk. ReportRead does the reading and leaves the working out to ReportOf; ReportSavePdf
 * draws the pages in memory with ReportPrint and then replaces the target. The two share no state,
 * so a report read once can be saved more than once.
 */
#include "ReportFile.h"

#include "ReportPages.h"

#include "daylog/AtomicFile.h"
#include "daylog/Budget.h"
#include "daylog/Export.h"
#include "daylog/LogDays.h"
#include "daylog/WeightFile.h"
#include "daylog/WeightTrend.h"
#include "planner/Settings.h"
#include "toolkit/Print.h"
#include "toolkit/core/IniFile.h"
#include "toolkit/core/ProfileFile.h"

#include <cerrno>
#include <optional>
#include <string>

CFileResult ReportRead(const CReportSources& sources, int first, int last, bool rows, int today, CReport& report)
{
    std::vector<CLogDatedDay> days;
    if (CFileResult read = LogReadDaysBetween(sources.logPath, first, last, days); read.Failed())
        return read;

    CReportRequest request;
    request.first = first;
    request.last = last;
    request.rows = rows;
    request.today = today;
    CBudgetHistory budgets;
    std::string settings;
    if (!sources.settingsPath.IsEmpty() && AfxReadProfileFile(sources.settingsPath, settings)) {
        budgets = BudgetHistoryOfSettings(settings, kSettingsBudgetSection);
        const std::optional<std::string> goal = CIniFile(settings).Get(kSettingsWeightSection, kSettingsGoalKey);
        int tenths = 0;
        if (goal && WeightParseInput(*goal, tenths) == WeightInputError::None)
            request.goalTenths = tenths;
    }
    // Unlike the log, a failed read here does not stop the report: it only sets a flag in the
    // request.
    CWeightFile weights;
    if (!sources.weightPath.IsEmpty())
        request.weightsUnreadable = WeightReadFile(sources.weightPath, weights).Failed();
    report = ReportOf(days, budgets, WeightTrendOf(weights.Weighings()), request);
    return {};
}

CFileResult ReportSavePdf(const CString& target, const CReport& report, const std::vector<CString>& dataFiles,
                          int* pages)
{
    if (CFileResult refused = ExportTargetIn(target, dataFiles); refused.Failed())
        return refused;
    CPageDC pdf;
    const int printed = pdf.CreatePdf() ? ReportPrint(pdf, report) : 0;
    // One test covers both failures: CreatePdf not succeeding, and ReportPrint returning 0.
    if (printed == 0)
        return {FileProblem::NotWritten, EIO};
    // Set before the write, so the count is there even when FileReplace then fails.
    if (pages)
        *pages = printed;
    return FileReplace(target, pdf.GetPdfBytes());
}
