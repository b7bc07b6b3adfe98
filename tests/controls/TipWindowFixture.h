// A small dialog with a tip window that it feeds from its pre-translation, as the main dialog
// does, and the helpers the tip window's tests drive it with: the pointer moved through the
// layer (so the moves take the real path: Qt event, pre-translation walk, RelayEvent), relayed
// messages, and timer ticks sent as WM_TIMER.
#pragma once

#include "controls/TipWindow.h"
#include "support/Support.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum : int {
    kTipDialog = 1,
    kFirst = 10, // buttons
    kSecond = 11,
    kLabel = 12,    // a static text
    kOff = 13,      // a disabled button
    kInside = 14,   // a static text inside the group box, which comes after it in the template
    kGroup = 15,    // a group box
    kPlain = 16,    // a button without a tool
    kEdit = 17,     // an edit
    kWide = 18,     // a wide button near the dialog's bottom
    kStringOne = 1, // "Tekst uit de tabel"
    kStringTwo = 2, // "Eerste deel\rTweede deel"
    kNoString = 99,
};

// The tip window with its inner state and operations in reach of the tests.
class TipProbe : public CTipWindow {
public:
    // What a derived tip window may decide instead: where a tip goes and how large it is.
    std::function<CRect(CPoint pt, const CTipTool* pTool, LPCRECT pSize)> place;
    std::function<CRect(const CString& strText, int nWidth)> measure;

    CRect CalcTipPosition(CPoint pt, const CTipTool* pTool, LPCRECT pSize) override
    {
        return place ? place(pt, pTool, pSize) : CTipWindow::CalcTipPosition(pt, pTool, pSize);
    }
    CRect CalcTipRect(const CString& strText, int nWidth) override
    {
        return measure ? measure(strText, nWidth) : CTipWindow::CalcTipRect(strText, nWidth);
    }

    using CTipWindow::HitTest;
    using CTipWindow::m_bDismissed;
    using CTipWindow::m_bHasMore;
    using CTipWindow::m_bSecondPart;
    using CTipWindow::m_bSystemFont;
    using CTipWindow::m_crBack;
    using CTipWindow::m_crText;
    using CTipWindow::m_font;
    using CTipWindow::m_hWndPrevFocus;
    using CTipWindow::m_logFont;
    using CTipWindow::m_nElapsed;
    using CTipWindow::m_pCurrentTool;
    using CTipWindow::ToolFromPoint;
};

class TipTestDlg : public CDialog {
public:
    TipTestDlg() : CDialog(kTipDialog) {}

    TipProbe m_tips;
    bool relay = true;
    // Answers the tip window's text requests; records each request and its wParam.
    std::function<void(TOOLTIPTEXTA&)> answer;
    std::vector<TOOLTIPTEXTA> requests;
    std::vector<WPARAM> requestIds;
    // The wParam of each WM_SETTINGCHANGE the dialog received.
    std::vector<WPARAM> settingChanges;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

enum class TipState { Idle, Waiting, Showing, Stalled, Dismissed };
const char* Name(TipState state);
std::ostream& operator<<(std::ostream& out, TipState state);

class TipWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CWnd* Item(int id) const { return dlg->GetDlgItem(id); }
    // A screen point inside a control, dx and dy from its top-left corner.
    CPoint Inside(int id, int dx = 4, int dy = 4) const;
    // A screen point on the dialog where there is no control.
    CPoint EmptySpot() const;
    const CTipTool* ToolOf(int id) const;

    // The pointer moves there, and the move takes the real path to RelayEvent.
    void MoveMouse(CPoint screen);
    // The pointer moves there without a relayed move (as over windows not the dialog's).
    void PutPointer(CPoint screen);
    // A message relayed as the dialog relays it, at the pointer's position.
    void Relay(UINT message, WPARAM wParam = 0);
    void Tick(UINT_PTR id) { tips().SendMessage(WM_TIMER, id); }
    bool Running(UINT_PTR id) const;
    TipState State() const;
    bool Shown() const { return tips().IsWindowVisible(); }
    CRect TipRect() const;
    // Dismisses any tip and crosses a spot without a tool: back to Idle.
    void Reset();
    // Rests the pointer on a control and lets the delay end: the tip of that control shows.
    void ShowTipOf(int id);
    // The popup as it paints itself now.
    QImage Render();

    TipProbe& tips() const { return dlg->m_tips; }

    SeamRecorder seams;
    std::unique_ptr<TipTestDlg> dlg;
    static constexpr POINT kDialogAt{100, 100};
};
