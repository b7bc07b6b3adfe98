/*
 * Lets the user pick a span of days and turns the diary of those days into a report, saved as PDF
 * or printed. The span lives in m_first and m_last as day numbers, both ends included; the date
 * fields mirror it, and their change handlers read a field back, keep the span in order and
 * refresh the summary. Saving and printing both go through MakeReport, which reads the sources
 * anew, so m_days serves only the opening period and the summary's count. The buttons, the
 * window's menu, the Ctrl keys and Return share OnSavePdf and OnPrint.
 */
#include "ReportDlg.h"

#include "OverviewDlg.h"
#include "ReportPages.h"

#include "daylog/Export.h"
#include "planner/DateWords.h"
#include "planner/Messages.h"
#include "toolkit/Desktop.h"
#include "toolkit/FileDialog.h"
#include "toolkit/Print.h"

#include <algorithm>
#include <utility>

namespace {

// The way back from DayNumberOf, which drops the hour, so a day number survives the trip through a
// date field unchanged.
CTime NoonOf(int dayNumber)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    // Noon, so that no change of daylight saving time moves the date.
    return CTime(year, month, day, 12, 0, 0);
}

int DayNumberOf(const CTime& time)
{
    return OverviewDayNumber(time.GetYear(), time.GetMonth(), time.GetDay());
}

// Asked afresh at each call: a window left open past midnight gives the report the new date.
int Today()
{
    return DayNumberOf(CTime::GetCurrentTime());
}

// Year first and padded with zeros, so that file names sort by date: 4 January 2027 becomes
// "2027-01-04".
CString IsoDate(int dayNumber)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    CString text;
    text.Format("%04d-%02d-%02d", year, month, day);
    return text;
}

CString PagesText(int pages)
{
    CString text;
    text.Format(pages == 1 ? "%d pagina" : "%d pagina's", pages);
    return text;
}

} // namespace

// Without a period, OnInitDialog works one out from the log and the period kept for the overview.
CReportDlg::CReportDlg(CReportSources sources, std::vector<CString> dataFiles, std::optional<COverviewSpan> period,
                       CWnd* parent)
    : CDialog(IDD_REPORT, parent), m_sources(std::move(sources)), m_dataFiles(std::move(dataFiles)), m_given(period)
{
}

const CMessageTable& CReportDlg::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CDialog::GetMessageMap())
                                           .On(WM_SYSCOMMAND, &CReportDlg::OnSysCommand)
                                           .OnCommand(BN_CLICKED, IDC_REPORT_PDF, &CReportDlg::OnSavePdf)
                                           .OnCommand(BN_CLICKED, IDC_REPORT_PRINT, &CReportDlg::OnPrint)
                                           .OnNotify(DTN_DATETIMECHANGE, IDC_REPORT_FROM, &CReportDlg::OnFromChange)
                                           .OnNotify(DTN_DATETIMECHANGE, IDC_REPORT_TO, &CReportDlg::OnToChange);
    return table;
}

void CReportDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_REPORT_FROM, m_from);
    DDX_Control(dx, IDC_REPORT_TO, m_to);
    DDX_Control(dx, IDC_REPORT_ROWS, m_rows);
}

BOOL CReportDlg::OnInitDialog()
{
    // Comes first, as it runs the DoDataExchange that ties m_from, m_to and m_rows to their
    // controls.
    CDialog::OnInitDialog();
    // Dates the Dutch way, as the report writes them.
    m_from.SetFormat("dd'-'MM'-'yyyy");
    m_to.SetFormat("dd'-'MM'-'yyyy");
    m_from.SetAccessibleName("Van");
    m_to.SetAccessibleName("Tot en met");
    m_rows.SetAccessibleName("Met alle regels");
    m_rows.SetAccessibleDescription("Elke dag met alles wat je die dag at, niet alleen het totaal.");
    if (CWnd* pdf = GetDlgItem(IDC_REPORT_PDF)) {
        pdf->SetAccessibleName("PDF bewaren");
        pdf->SetAccessibleDescription("Het rapport als PDF-bestand bewaren, om te mailen of later af te drukken.");
    }
    if (CWnd* print = GetDlgItem(IDC_REPORT_PRINT)) {
        print->SetAccessibleName("Afdrukken");
        print->SetAccessibleDescription("Het rapport op de printer afdrukken.");
    }
    // The window's menu has both, with their keys.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_SAVE_PDF, "PDF &bewaren...\tCtrl+S");
        menu->AppendMenu(MF_STRING, IDM_PRINT, "Af&drukken...\tCtrl+P");
    }

    // One pass over the log for what each period holds; the report reads it again when made.
    m_readFailed = LogReadAllDays(m_sources.logPath, m_days).Failed();
    // Whatever a failed read left behind is dropped, so that the period below falls back on today
    // instead of half a log.
    if (m_readFailed)
        m_days.clear();
    COverviewSpan period;
    if (m_given) {
        period = *m_given;
    } else {
        const int today = Today();
        // Taking the front as the earliest day and the back as the latest relies on m_days being
        // in date order. An empty log makes both today.
        const int earliest =
            m_days.empty() ? today : OverviewDayNumber(m_days.front().year, m_days.front().month, m_days.front().day);
        const int latest =
            m_days.empty() ? today : OverviewDayNumber(m_days.back().year, m_days.back().month, m_days.back().day);
        period = OverviewPeriodSpan(COverviewDlg::OpeningPeriod(m_days, today), today, earliest, latest);
    }
    SetPeriod(period.first, period.last);
    m_from.SetFocus();
    // FALSE keeps the focus just set; TRUE would let the dialog put it on its own first control.
    return FALSE;
}

// Keeps m_first <= m_last, which the day count in ShowSummary needs: an end before the start is
// raised to it, so 100 to 90 becomes the single day 100.
void CReportDlg::SetPeriod(int first, int last)
{
    m_first = first;
    m_last = std::max(first, last);
    m_from.SetTime(NoonOf(m_first));
    m_to.SetTime(NoonOf(m_last));
    ShowSummary();
}

void CReportDlg::OnFromChange(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    CTime from;
    m_from.GetTime(from);
    m_first = DayNumberOf(from);
    // A period runs forwards: the end follows a start moved past it.
    if (m_last < m_first) {
        m_last = m_first;
        m_to.SetTime(NoonOf(m_last));
    }
    ShowSummary();
}

void CReportDlg::OnToChange(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    CTime to;
    m_to.GetTime(to);
    m_last = DayNumberOf(to);
    // The mirror of OnFromChange: the field just changed wins and the start gives way. With 10 to
    // 20 shown, an end moved to 5 leaves 5 to 5.
    if (m_last < m_first) {
        m_first = m_last;
        m_from.SetTime(NoonOf(m_first));
    }
    ShowSummary();
}

void CReportDlg::ShowSummary()
{
    const auto logged = std::count_if(m_days.begin(), m_days.end(), [this](const CLogDatedDay& day) {
        const int number = OverviewDayNumber(day.year, day.month, day.day);
        return number >= m_first && number <= m_last;
    });
    // Both ends count, so 10 to 16 is 7 days.
    const int span = m_last - m_first + 1;
    CString text;
    if (m_readFailed)
        text = "De log kon niet gelezen worden.";
    else if (logged == 0)
        text.Format("%d %s, geen ervan gelogd: het rapport zegt dat.", span, span == 1 ? "dag" : "dagen");
    else
        text.Format("%d %s, waarvan %d gelogd.", span, span == 1 ? "dag" : "dagen", static_cast<int>(logged));
    SetDlgItemText(IDC_REPORT_SUMMARY, text);
    // A screen reader hears each day in words, as the main window's date.
    m_from.SetAccessibleDescription("De eerste dag van het rapport: " + DateInWords(NoonOf(m_first)));
    m_to.SetAccessibleDescription("De laatste dag van het rapport: " + DateInWords(NoonOf(m_last)));
    // A message about an earlier save or print no longer fits the period shown, so each change
    // wipes it.
    ShowDone("");
}

void CReportDlg::ShowDone(const CString& text)
{
    SetDlgItemText(IDC_REPORT_DONE, text);
    // An empty text only clears the line, and the screen reader stays quiet.
    if (!text.IsEmpty())
        AfxAnnounce(text);
}

// Reads the log for the period and the check box as they stand now. A failure has already been
// told to the user when this returns false, so callers just stop.
bool CReportDlg::MakeReport(CReport& report)
{
    const CFileResult read = ReportRead(m_sources, m_first, m_last, m_rows.GetCheck() == BST_CHECKED, Today(), report);
    if (read.Failed())
        AfxMessageBox(LogProblemText(read), MB_OK | MB_ICONEXCLAMATION);
    return !read.Failed();
}

void CReportDlg::OnSavePdf()
{
    const CString proposed = "minvaro-rapport-" + IsoDate(m_first) + "-" + IsoDate(m_last) + ".pdf";
    CFileDialog dialog(FALSE, "pdf", proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "PDF-bestanden (*.pdf)|*.pdf|Alle bestanden (*)|*||", this);
    dialog.m_title = "Rapport bewaren als PDF";
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // Made only after a file is chosen, so a cancelled dialog costs no reading.
    CReport report;
    if (!MakeReport(report))
        return;
    int pages = 0;
    if (const CFileResult saved = ReportSavePdf(path, report, m_dataFiles, &pages); saved.Failed()) {
        AfxMessageBox(ReportProblemText(path, saved), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only the file's name is shown: "/a/b/x.pdf" gives "x.pdf". Without a slash ReverseFind gives
    // -1, and Mid(0) keeps the whole text.
    ShowDone("Bewaard: " + path.Mid(path.ReverseFind('/') + 1) + " (" + PagesText(pages) + ").");
}

void CReportDlg::OnPrint()
{
    // Unlike in OnSavePdf, the report comes before the dialog, which needs its page count as the
    // upper limit.
    CReport report;
    if (!MakeReport(report))
        return;
    CPrintDialog dialog(this);
    dialog.m_title = "Rapport afdrukken";
    // The pages as A4 has them, for a choice of pages; the printer's paper may give a few more.
    const CReportPages pages(report, kReportPageWidth, kReportPageHeight);
    dialog.m_pd.nMinPage = 1;
    // The field is a 16-bit WORD: without the cap, 65537 pages would wrap round to 1.
    dialog.m_pd.nMaxPage = static_cast<WORD>(std::min(pages.PageCount(), 0xFFFF));
    if (dialog.DoModal() != IDOK)
        return;
    // Printed into a file, the pages would replace whatever it was: never one of the data files.
    if (!dialog.GetFileName().IsEmpty()) {
        if (const CFileResult refused = ExportTargetIn(dialog.GetFileName(), m_dataFiles); refused.Failed()) {
            AfxMessageBox(ReportProblemText(dialog.GetFileName(), refused), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    CPageDC printer;
    // The order matters: ReportPrint runs only once the printer's context exists. Page numbers 0
    // and 0 are passed when no range was chosen, and a result of 0 counts as not printed.
    if (!dialog.CreatePrinterDC(printer) || ReportPrint(printer, report, dialog.PrintRange() ? dialog.GetFromPage() : 0,
                                                        dialog.PrintRange() ? dialog.GetToPage() : 0) == 0) {
        AfxMessageBox(ReportNotPrintedText(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowDone("Naar de printer gestuurd.");
}

void CReportDlg::OnSysCommand(UINT id, LPARAM)
{
    // The system uses the low four bits of a WM_SYSCOMMAND id for itself, so they are masked off:
    // 0x0012 compares as 0x0010. A menu id of this window must therefore have those bits clear to
    // match.
    switch (id & 0xFFF0) {
    case IDM_SAVE_PDF:
        OnSavePdf();
        return;
    case IDM_PRINT:
        OnPrint();
        return;
    default:
        Default(); // the desktop's own items are the layer's
    }
}

BOOL CReportDlg::PreTranslateMessage(MSG* msg)
{
    // Alt must be up, as AltGr arrives as Ctrl with Alt and may be typing a character. Returning
    // TRUE keeps a handled key from the focused control.
    if (msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        if (msg->wParam == 'S') {
            OnSavePdf();
            return TRUE;
        }
        if (msg->wParam == 'P') {
            OnPrint();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// Return acts on the button that has the focus, and saves the PDF from anywhere else. The base
// OnOK is not called, so the window stays open after a save or a print and can show its message.
void CReportDlg::OnOK()
{
    const CWnd* focus = GetFocus();
    const CWnd* print = GetDlgItem(IDC_REPORT_PRINT);
    const CWnd* close = GetDlgItem(IDCANCEL);
    if (focus && print && focus->m_hWnd == print->m_hWnd)
        OnPrint();
    else if (focus && close && focus->m_hWnd == close->m_hWnd)
        EndDialog(IDCANCEL);
    else
        OnSavePdf();
}
