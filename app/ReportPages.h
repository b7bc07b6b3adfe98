// A report (daylog/Report.h) set on pages and drawn: page 1 with the title, the facts and the
// two charts, drawn by the windows' own chart code (controls/DayChart.h, controls/WeightChart.h,
// here without a window); then the weeks' lines flowing over as many pages as they need, with
// the report's running head above them; "pagina 2 van 5" at the foot of every page. A week's
// heading never ends a page, nor a day whose rows follow; a day whose rows go on over a page
// is named again at its top, "(vervolg)". Sizes are in the page's units (1/96 inch, CPageDC),
// so that the PDF and the printer's pages come out alike; the fonts are the report's own, the
// same on every desktop, so that the pages break at the same lines wherever it is made.
#pragma once

#include "daylog/Report.h"
#include "toolkit/Gdi.h"
#include "toolkit/Print.h"

#include <vector>

// A sheet of A4 in the page's units, as CPageDC has it for a PDF.
inline constexpr int kReportPageWidth = 793;
inline constexpr int kReportPageHeight = 1122;

class CReportPages {
public:
    // Lays the report out on pages of width by height units.
    CReportPages(const CReport& report, int width, int height);
    CReportPages(const CReportPages&) = delete;
    CReportPages& operator=(const CReportPages&) = delete;

    int PageCount() const { return 1 + static_cast<int>(m_pages.size()); }
    // Draws a page, 1 to PageCount(), into dc (StartPage done).
    void DrawPage(CDC& dc, int page);

    // A line of the weeks set on a page after the first: which one, where, and whether it is a
    // day named again above its rows that go on from the page before.
    struct CPlaced {
        int line = 0; // an index of the report's lines
        int top = 0, height = 0;
        bool continued = false;
    };
    // The lines of page 2 on, page by page.
    const std::vector<std::vector<CPlaced>>& LinePages() const { return m_pages; }

private:
    void DrawFirstPage(CDC& dc);
    void DrawLine(CDC& dc, const CReportLine& line, const CPlaced& placed);
    void DrawFoot(CDC& dc, int page);
    int LineHeight(CDC& dc, const CReportLine& line);

    const CReport& m_report;
    int m_width, m_height;
    CFont m_title, m_heading, m_body, m_bold, m_italic, m_small, m_chart;
    bool m_withRows = false; // the report holds the days' rows
    std::vector<std::vector<CPlaced>> m_pages;
};

// Prints the pages from to (1-based, both included; 0 and 0: every page) of the report into dc,
// a device context of pages made but not started: StartDoc with the report's running head as
// the document's name, the pages, EndDoc. The report's number of pages on the device's paper;
// 0 when the device failed (the document is then abandoned).
int ReportPrint(CPageDC& dc, const CReport& report, int fromPage = 0, int toPage = 0);
