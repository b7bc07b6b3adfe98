#include "ReportPages.h"

#include "controls/DayChart.h"
#include "controls/WeightChart.h"

#include <algorithm>
#include <string>

namespace {

// The face every report is set in: shipped with the program's packages (fonts-dejavu-core), and
// found by the font mapper under another name where it is missing.
constexpr const char* kFace = "DejaVu Sans";

// The page's margins and the columns of the weeks, in 1/96 inch.
constexpr int kMargin = 50;         // about 13 mm
constexpr int kRowIndent = 24;      // a day's rows under its date
constexpr int kPointsRight = 310;   // from the margin: the right edge of the points
constexpr int kPointsWidth = 56;    // the points' column, left of that edge
constexpr int kDetailLeft = 322;    // from the margin: where "van 40 ..." starts
constexpr int kFactValueLeft = 230; // from the margin: a fact's value beside its label
constexpr int kHeadHeight = 28;     // the running head and the room under it
constexpr int kFootHeight = 24;     // "pagina 2 van 5" and the room above it
constexpr int kWeekSpace = 12;      // above a week's heading

constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kQuiet = RGB(90, 90, 90); // the running head, the foot, the legends

constexpr UINT kWrap = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kOneLine = DT_SINGLELINE | DT_TOP | DT_NOPREFIX;

void MakeFont(CFont& font, int height, int weight = FW_NORMAL, bool italic = false)
{
    font.CreateFont(-height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFace);
}

// Text that wraps within width: a word wider than the column on its own (a description typed
// without spaces) is broken where it reaches the edge, rather than cut off there. Never inside a
// character of UTF-8 text.
CString Breakable(CDC& dc, const CString& text, int width)
{
    if (dc.GetTextExtent(text).cx <= width)
        return text;
    const std::string& bytes = text.Str();
    std::string result;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find(' ', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string word = bytes.substr(start, end - start);
        while (!word.empty() && dc.GetTextExtent(CString(word)).cx > width) {
            std::size_t fits = 1;
            for (std::size_t at = 1; at < word.size(); ++at) {
                const bool inCharacter = (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80;
                if (inCharacter)
                    continue;
                if (dc.GetTextExtent(CString(word.substr(0, at))).cx > width)
                    break;
                fits = at;
            }
            result += word.substr(0, fits) + "\n";
            word.erase(0, fits);
        }
        result += word;
        if (end < bytes.size())
            result += ' ';
        start = end + 1;
    }
    return CString(result);
}

// The height of text wrapped within width, in the font selected.
int WrappedHeight(CDC& dc, const CString& text, int width)
{
    CRect box(0, 0, std::max(1, width), 0);
    return dc.DrawText(text.IsEmpty() ? CString(" ") : Breakable(dc, text, width), &box, kWrap | DT_CALCRECT);
}

// Draws text wrapped in a column from left to right, starting at top; its height.
int DrawWrapped(CDC& dc, const CString& text, int left, int top, int right)
{
    CRect box(left, top, right, top + 10000);
    const int height = WrappedHeight(dc, text, right - left);
    box.bottom = top + height;
    dc.DrawText(Breakable(dc, text, right - left), &box, kWrap);
    return height;
}

void DrawRight(CDC& dc, const CString& text, int right, int top, int height)
{
    CRect box(right - 400, top, right, top + height);
    dc.DrawText(text, &box, kOneLine | DT_RIGHT);
}

const char* const kPointsLegend = "Staven: punten per gelogde dag, rood boven het budget van de dag. Lijnen: zwart "
                                  "het budget, groen het gemiddelde van de periode (gem.), oranje het gemiddelde van "
                                  "de week.";
const char* const kWeightLegend = "Stippen: de wegingen. Oranje lijn: de trend (een gladgestreken gemiddelde).";
const char* const kWeightGoalLegend =
    "Stippen: de wegingen. Oranje lijn: de trend (een gladgestreken gemiddelde). Groene lijn: het streefgewicht.";

} // namespace

CReportPages::CReportPages(const CReport& report, int width, int height)
    : m_report(report), m_width(width), m_height(height)
{
    MakeFont(m_title, 22, FW_BOLD);
    MakeFont(m_heading, 15, FW_BOLD);
    MakeFont(m_body, 12);
    MakeFont(m_bold, 12, FW_BOLD);
    MakeFont(m_italic, 12, FW_NORMAL, true);
    MakeFont(m_small, 10);
    MakeFont(m_chart, 11);
    m_withRows = std::any_of(report.lines.begin(), report.lines.end(),
                             [](const CReportLine& line) { return line.kind == ReportLineKind::Row; });

    // The weeks from page 2 on, line after line, as far as each page goes.
    CDC measure;
    const int top = kMargin + kHeadHeight;
    const int bottom = m_height - kMargin - kFootHeight;
    const std::vector<CReportLine>& lines = m_report.lines;
    std::vector<int> heights(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        heights[i] = LineHeight(measure, lines[i]);
    int y = bottom; // no page yet
    int lastDay = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CReportLine& line = lines[i];
        if (line.kind == ReportLineKind::Day)
            lastDay = static_cast<int>(i);
        const bool startsWeek = line.kind == ReportLineKind::Week;
        int need = heights[i] + (startsWeek && y > top ? kWeekSpace : 0);
        // A heading, or a day with rows, stays with the line after it.
        const bool keepWithNext = (startsWeek || (line.kind == ReportLineKind::Day && i + 1 < lines.size() &&
                                                  lines[i + 1].kind == ReportLineKind::Row)) &&
                                  i + 1 < lines.size();
        const int together = need + (keepWithNext ? heights[i + 1] : 0);
        if (y + together > bottom && y > top) {
            m_pages.emplace_back();
            y = top;
            need = heights[i];
            // Rows that go on from the page before are under their day, named again.
            if (line.kind == ReportLineKind::Row && lastDay >= 0) {
                const int dayHeight = heights[static_cast<std::size_t>(lastDay)];
                m_pages.back().push_back({lastDay, y, dayHeight, true});
                y += dayHeight;
            }
        }
        if (startsWeek && y > top)
            y += kWeekSpace;
        m_pages.back().push_back({static_cast<int>(i), y, heights[i], false});
        y += heights[i];
    }
}

int CReportPages::LineHeight(CDC& dc, const CReportLine& line)
{
    const int left = kMargin;
    const int right = m_width - kMargin;
    switch (line.kind) {
    case ReportLineKind::Week: {
        dc.SelectObject(&m_heading);
        return WrappedHeight(dc, line.text, right - left) + 4;
    }
    case ReportLineKind::Row: {
        dc.SelectObject(&m_body);
        // The description wraps before the points.
        return WrappedHeight(dc, line.text, kPointsRight - kPointsWidth - kRowIndent) + 1;
    }
    case ReportLineKind::Day:
    case ReportLineKind::WeekTotal: {
        dc.SelectObject(&m_body);
        const int detail = WrappedHeight(dc, line.detail, right - (left + kDetailLeft));
        dc.SelectObject(line.kind == ReportLineKind::Day && !m_withRows ? &m_body : &m_bold);
        const int text = WrappedHeight(dc, line.text + " (vervolg)", kPointsRight - kPointsWidth);
        return std::max(detail, text) + (line.kind == ReportLineKind::WeekTotal ? 6 : 3);
    }
    case ReportLineKind::Note:
        dc.SelectObject(&m_italic);
        return WrappedHeight(dc, line.text, right - left) + 3;
    }
    return 0;
}

void CReportPages::DrawPage(CDC& dc, int page)
{
    CFont* oldFont = dc.SelectObject(&m_body);
    dc.SetBkMode(TRANSPARENT);
    if (page <= 1) {
        DrawFirstPage(dc);
    } else if (page <= PageCount()) {
        dc.SelectObject(&m_small);
        dc.SetTextColor(kQuiet);
        CRect head(kMargin, kMargin, m_width - kMargin, kMargin + kHeadHeight);
        dc.DrawText(m_report.runningHead, &head, kOneLine | DT_LEFT);
        CRect rule(kMargin, kMargin + kHeadHeight - 10, m_width - kMargin, kMargin + kHeadHeight - 9);
        dc.FillSolidRect(&rule, RGB(160, 160, 160));
        for (const CPlaced& placed : m_pages[static_cast<std::size_t>(page - 2)])
            DrawLine(dc, m_report.lines[static_cast<std::size_t>(placed.line)], placed);
    }
    DrawFoot(dc, page);
    dc.SelectObject(oldFont);
}

void CReportPages::DrawFirstPage(CDC& dc)
{
    const int left = kMargin;
    const int right = m_width - kMargin;
    const int bottom = m_height - kMargin - kFootHeight;
    int y = kMargin;

    dc.SetTextColor(kText);
    dc.SelectObject(&m_title);
    y += DrawWrapped(dc, m_report.title, left, y, right) + 4;
    dc.SelectObject(&m_heading);
    y += DrawWrapped(dc, m_report.period, left, y, right) + 2;
    dc.SelectObject(&m_small);
    dc.SetTextColor(kQuiet);
    y += DrawWrapped(dc, m_report.made, left, y, right) + 14;

    dc.SetTextColor(kText);
    for (const CReportFact& fact : m_report.facts) {
        dc.SelectObject(&m_bold);
        const int label = DrawWrapped(dc, fact.label, left, y, left + kFactValueLeft - 8);
        dc.SelectObject(&m_body);
        const int value = DrawWrapped(dc, fact.value, left + kFactValueLeft, y, right);
        y += std::max(label, value) + 4;
    }
    if (!m_report.note.IsEmpty()) {
        dc.SelectObject(&m_bold);
        y += 6 + DrawWrapped(dc, m_report.note, left, y + 6, right);
    }
    y += 14;

    // The two charts share what is left, the points a little more; each with its heading above
    // and its legend below.
    // The goal is drawn among weighings; without any the chart says so, with nothing across it.
    const bool goal = m_report.goalTenths > 0 && !m_report.weights.empty();
    dc.SelectObject(&m_heading);
    const int headingHeight = WrappedHeight(dc, "Punten per dag", right - left) + 4;
    dc.SelectObject(&m_small);
    const int pointsLegend = WrappedHeight(dc, kPointsLegend, right - left) + 4;
    const int weightLegend = WrappedHeight(dc, goal ? kWeightGoalLegend : kWeightLegend, right - left) + 4;
    const int room = std::max(240, bottom - y - 2 * headingHeight - pointsLegend - weightLegend - 16);
    const int pointsHeight = room * 55 / 100;
    const int weightHeight = room - pointsHeight;

    const auto heading = [&](const char* text) {
        dc.SelectObject(&m_heading);
        dc.SetTextColor(kText);
        y += DrawWrapped(dc, text, left, y, right) + 4;
    };
    const auto legend = [&](const char* text) {
        dc.SelectObject(&m_small);
        dc.SetTextColor(kQuiet);
        y += DrawWrapped(dc, text, left, y + 2, right) + 4;
    };

    heading("Punten per dag");
    CDayChart points;
    points.SetData(m_report.points);
    dc.SelectObject(&m_chart);
    points.Paint(dc, CRect(left, y, right, y + pointsHeight));
    y += pointsHeight;
    legend(kPointsLegend);
    y += 16;

    heading("Gewicht in kg");
    CWeightChart weight;
    weight.SetData(m_report.weights, m_report.points.first, m_report.points.last);
    weight.SetGoal(goal ? m_report.goalTenths : 0);
    dc.SelectObject(&m_chart);
    weight.Paint(dc, CRect(left, y, right, y + weightHeight));
    y += weightHeight;
    legend(goal ? kWeightGoalLegend : kWeightLegend);
}

void CReportPages::DrawLine(CDC& dc, const CReportLine& line, const CPlaced& placed)
{
    const int left = kMargin;
    const int right = m_width - kMargin;
    const COLORREF over = CDayChart::Colors(true).over;
    const int y = placed.top;
    switch (line.kind) {
    case ReportLineKind::Week:
        dc.SelectObject(&m_heading);
        dc.SetTextColor(kText);
        DrawWrapped(dc, line.text, left, y, right);
        return;
    case ReportLineKind::Row:
        dc.SelectObject(&m_body);
        dc.SetTextColor(kText);
        DrawWrapped(dc, line.text, left + kRowIndent, y, left + kPointsRight - kPointsWidth);
        DrawRight(dc, line.points, left + kPointsRight, y, placed.height);
        return;
    case ReportLineKind::Day:
    case ReportLineKind::WeekTotal: {
        const bool day = line.kind == ReportLineKind::Day;
        if (!day) {
            // The week's total under a rule, as a sum is written.
            CRect rule(left, y + 1, left + kPointsRight, y + 2);
            dc.FillSolidRect(&rule, RGB(160, 160, 160));
        }
        const int top = day ? y : y + 4;
        // With every row, a day's line stands out above its rows.
        dc.SelectObject(day && !m_withRows ? &m_body : &m_bold);
        dc.SetTextColor(kText);
        DrawWrapped(dc, placed.continued ? line.text + " (vervolg)" : line.text, left, top,
                    left + kPointsRight - kPointsWidth);
        if (placed.continued)
            return;
        dc.SetTextColor(line.over ? over : kText);
        DrawRight(dc, line.points, left + kPointsRight, top, placed.height);
        dc.SelectObject(&m_body);
        DrawWrapped(dc, line.detail, left + kDetailLeft, top, right);
        dc.SetTextColor(kText);
        return;
    }
    case ReportLineKind::Note:
        dc.SelectObject(&m_italic);
        dc.SetTextColor(kText);
        DrawWrapped(dc, line.text, left, y, right);
        return;
    }
}

void CReportPages::DrawFoot(CDC& dc, int page)
{
    dc.SelectObject(&m_small);
    dc.SetTextColor(kQuiet);
    CString text;
    text.Format("pagina %d van %d", page, PageCount());
    CRect foot(kMargin, m_height - kMargin - 12, m_width - kMargin, m_height - kMargin + 4);
    dc.DrawText(text, &foot, kOneLine | DT_RIGHT);
    dc.DrawText("Minvaro", &foot, kOneLine | DT_LEFT);
    dc.SetTextColor(kText);
}

int ReportPrint(CPageDC& dc, const CReport& report, int fromPage, int toPage)
{
    CReportPages pages(report, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    const int first = fromPage > 0 ? std::min(fromPage, pages.PageCount()) : 1;
    const int last = toPage > 0 ? std::clamp(toPage, first, pages.PageCount()) : pages.PageCount();
    if (dc.StartDoc(report.runningHead) <= 0)
        return 0;
    for (int page = first; page <= last; ++page) {
        if (dc.StartPage() <= 0) {
            dc.AbortDoc();
            return 0;
        }
        pages.DrawPage(dc, page);
        if (dc.EndPage() <= 0) {
            dc.AbortDoc();
            return 0;
        }
    }
    return dc.EndDoc() > 0 ? pages.PageCount() : 0;
}
