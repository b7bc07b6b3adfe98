// "Rapport" (Ctrl+P in the main window and in the overview): the report of a period for a
// dietitian or a coach. The period (from, to: the overview's period when opened from it, else
// the one the overview would open with), whether every day's rows go with it ("Met alle
// regels"), and where it goes: "PDF bewaren..." (a file dialog; never over a data file) or
// "Afdrukken..." (the desktop's print dialog). The report is read from the files as they are
// when it is made. What the period holds is said under it, what was done below the buttons.
#pragma once

#include "ReportFile.h"

#include "daylog/LogDays.h"
#include "daylog/Overview.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"
#include "toolkit/core/Time.h"

#include <optional>
#include <vector>

class CReportDlg : public CDialog {
public:
    // dataFiles: the data folder's files, which the PDF never replaces. period: the days to
    // start with; none for the overview's opening period.
    CReportDlg(CReportSources sources, std::vector<CString> dataFiles, std::optional<COverviewSpan> period = {},
               CWnd* parent = nullptr);

    // The period as chosen, day numbers.
    COverviewSpan Period() const { return {m_first, m_last}; }
    void SetPeriod(int first, int last);

    // "PDF bewaren...": the report where the user chooses, as a PDF.
    void OnSavePdf();
    // "Afdrukken...": the report on the printer the user chooses.
    void OnPrint();

    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
    CButton m_rows;

    // The keys of the window's menu items: Ctrl+S saves the PDF, Ctrl+P prints.
    static constexpr UINT IDM_SAVE_PDF = 0x0010;
    static constexpr UINT IDM_PRINT = 0x0020;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Return presses the button that has the focus, else saves the PDF.
    void OnOK() override;
    const CMessageTable& GetMessageMap() const override;

    void OnFromChange(NMHDR* header, LRESULT* result);
    void OnToChange(NMHDR* header, LRESULT* result);
    void OnSysCommand(UINT id, LPARAM lParam);

private:
    // The report of the period as the files hold it now; false (and the user told) when the log
    // cannot be read.
    bool MakeReport(CReport& report);
    void ShowSummary();
    void ShowDone(const CString& text);

    CReportSources m_sources;
    std::vector<CString> m_dataFiles;
    std::optional<COverviewSpan> m_given;
    std::vector<CLogDatedDay> m_days; // read at the opening, for what the period holds
    bool m_readFailed = false;
    int m_first = 0, m_last = 0;
};
