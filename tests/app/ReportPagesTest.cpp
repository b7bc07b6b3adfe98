// The report set on pages: every line once and in order, within the room between the running
// head and the foot; a week's heading, or a day with rows after it, never the last of a page; a
// day whose rows go on over a page named again at the top of the next; the pages counted.
#include "app/ReportPages.h"
#include "support/Support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Weeks of days with many rows, and a description long enough to wrap.
CReport ManyRows(int weeks, int rowsPerDay)
{
    CReport report;
    report.title = "Minvaro: rapport";
    report.runningHead = "Minvaro: rapport 01-01-2027 t/m 31-01-2027";
    for (int w = 0; w < weeks; ++w) {
        report.lines.push_back({ReportLineKind::Week, "Week", {}, {}, false});
        for (int d = 0; d < 7; ++d) {
            report.lines.push_back({ReportLineKind::Day, "ma 04-01-2027", "40.00", "van 40", false});
            for (int r = 0; r < rowsPerDay; ++r)
                report.lines.push_back({ReportLineKind::Row,
                                        r == 0 ? CString("Een omschrijving die zo lang is dat ze op twee regels komt, "
                                                         "zoals een eigen gerecht met alles erop en eraan")
                                               : CString("Brood"),
                                        "1.00",
                                        {},
                                        false});
        }
        report.lines.push_back({ReportLineKind::WeekTotal, "Totaal van de week", "280.00", "van 280", false});
    }
    return report;
}

TEST(ReportPages, EveryLineOnceInOrderWithHeadingsAndDaysKeptWithWhatFollows)
{
    const CReport report = ManyRows(6, 9);
    const CReportPages pages(report, kReportPageWidth, kReportPageHeight);
    const auto& linePages = pages.LinePages();
    ASSERT_GT(linePages.size(), 3u);
    EXPECT_EQ(pages.PageCount(), 1 + static_cast<int>(linePages.size()));

    int next = 0, continued = 0;
    for (std::size_t p = 0; p < linePages.size(); ++p) {
        const auto& page = linePages[p];
        ASSERT_FALSE(page.empty());
        int bottom = 0;
        for (std::size_t i = 0; i < page.size(); ++i) {
            const CReportPages::CPlaced& placed = page[i];
            EXPECT_GE(placed.top, bottom) << "page " << p + 2 << ", line " << i;
            bottom = placed.top + placed.height;
            if (placed.continued) {
                // Named again: the day of the rows that follow, at the top of the page.
                EXPECT_EQ(i, 0u);
                EXPECT_EQ(report.lines[static_cast<std::size_t>(placed.line)].kind, ReportLineKind::Day);
                ASSERT_LT(i + 1, page.size());
                EXPECT_EQ(report.lines[static_cast<std::size_t>(page[i + 1].line)].kind, ReportLineKind::Row);
                ++continued;
                continue;
            }
            EXPECT_EQ(placed.line, next++);
        }
        EXPECT_LE(bottom, kReportPageHeight - 50 - 24) << "page " << p + 2 << " reaches into its foot";
        const ReportLineKind last = report.lines[static_cast<std::size_t>(page.back().line)].kind;
        if (p + 1 < linePages.size()) {
            EXPECT_NE(last, ReportLineKind::Week) << "page " << p + 2;
            EXPECT_NE(last, ReportLineKind::Day) << "page " << p + 2;
        }
    }
    EXPECT_EQ(next, static_cast<int>(report.lines.size()));
    EXPECT_GT(continued, 0) << "with days of 9 rows some go on over a page";
}

// A description typed without spaces is broken at the column's edge, not cut off there: its row
// is as high as the lines it takes.
TEST(ReportPages, AWordWiderThanItsColumnTakesMoreLines)
{
    CReport report;
    report.lines = {{ReportLineKind::Week, "Week", {}, {}, false},
                    {ReportLineKind::Day, "wo 06-01-2027", "15.00", "van 40", false},
                    {ReportLineKind::Row, "Brood", "1.00", {}, false},
                    {ReportLineKind::Row, CString(std::string(90, 'a')), "1.00", {}, false}};
    const CReportPages pages(report, kReportPageWidth, kReportPageHeight);
    ASSERT_EQ(pages.LinePages().size(), 1u);
    const auto& page = pages.LinePages()[0];
    EXPECT_GE(page[3].height, 2 * page[2].height - 2);
}

TEST(ReportPages, AReportWithoutWeeksIsOnePage)
{
    CReport report;
    report.note = "Geen dagen gelogd in deze periode.";
    EXPECT_EQ(CReportPages(report, kReportPageWidth, kReportPageHeight).PageCount(), 1);
}

} // namespace
