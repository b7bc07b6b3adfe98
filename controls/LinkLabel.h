// A static text that behaves as a hyperlink: the palette's link colours, underlined and red under
// the mouse, each made dark or light enough to read on the dialog's face,
// a hand pointer, a tooltip with its target, and a click that hands the target to the desktop.
// It is a tab stop, and Return or Space opens it as a click does.
// It takes over a static of a dialog template when the dialog binds it.
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/Gdi.h"
#include "toolkit/Shell.h"

class CLinkLabel : public CStatic {
public:
    CLinkLabel();
    ~CLinkLabel() override;

    // The target handed to the desktop when the label is clicked; also the tooltip's text.
    void SetURL(CString url);
    const CString& GetURL() const { return m_url; }
    void MarkVisited(BOOL visited);
    // -1: underlined only while the mouse is over the label; 1: always; anything else: never.
    void SetUnderlineMode(int mode);
    // Resizes the window to its caption, keeping the edge or centre its alignment names.
    void FitToText();
    void LoadHandCursor();
    // Above 32 on success, else the shell's error code.
    int OpenLink(LPCTSTR url, int showCmd);
    // ERROR_SUCCESS with the key's default value in value; otherwise the registry's error, and
    // value is left alone.
    LONG ReadRegistryDefault(HKEY root, LPCTSTR subKey, CString& value);
    // Explains an open's error code in a message box; the caller has beeped already.
    void ShowOpenError(int code);

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL IsHot() const { return m_isHot; }
    BOOL IsVisited() const { return m_isVisited; }
    CToolTipCtrl& GetToolTip() { return m_toolTip; }

    // The colour under the mouse: red, made darker or lighter where the face needs it.
    static constexpr COLORREF kHotColor = RGB(255, 0, 0);

protected:
    void PreSubclassWindow() override;
    const CMessageTable& GetMessageMap() const override;

    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    // Takes the colours from the palette: a dark theme may change it while the label is shown.
    void PickColors();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnLinkClicked();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);

private:
    void MakeFonts(HFONT font);
    COLORREF m_linkColor;
    COLORREF m_visitedColor;
    COLORREF m_hotColor;
    BOOL m_isHot;
    BOOL m_isVisited;
    int m_underlineMode;
    BOOL m_fitToText;
    CString m_url;
    CFont m_underlinedFont;
    CFont m_plainFont;
    HCURSOR m_handCursor;
    CToolTipCtrl m_toolTip;
    UINT m_timerId;
};
