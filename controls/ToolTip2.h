// The item tip of a list box: a plain popup with a framed box of text lines in the desktop's
// tooltip colours, placed relative to a point in its owner's client area.
#pragma once

#include "toolkit/Gdi.h"
#include "toolkit/Wnd.h"

class CToolTip2 : public CWnd {
public:
    CToolTip2() = default;
    // Window first, then the font it paints with.
    ~CToolTip2() override { DestroyWindow(); }

    // Creates the font (the desktop's tip font, which it follows) and the hidden window. The
    // anchor is in owner's client coordinates.
    BOOL Create(CWnd* owner);
    // Lines are separated by LF; trailing white space is dropped.
    void SetText(CString text);
    const CString& GetText() const { return m_text; }
    // FALSE, doing nothing, when there is no text or the tip is showing already.
    BOOL Show(POINT anchor);
    void Hide();
    BOOL IsShown() const { return m_isShown; }
    const CFont& GetTipFont() const { return m_tipFont; }
    // Measures, paints, sizes and places the tip with its top-left corner one pixel right of
    // and below the anchor, and shows it without taking the activation. The tip stays in the
    // work area of the monitor the pointer was on when it was shown: where it would cross the
    // right edge it goes left of the pointer instead, and it moves up from the bottom edge.
    void DrawAt(POINT anchor);
    // Line k (from 0) of text into line; FALSE, with the whole text in line, when the text has
    // fewer lines. A text has one line more than it has LF characters.
    static BOOL GetLine(const CString& text, CString& line, int k);

protected:
    const CMessageTable& GetMessageMap() const override;
    void OnPaint();
    void KeepBesidePointer(CRect& tip) const;
    void OnSettingChange(UINT flags, const char* section);

private:
    void CreateTipFont();
    CString m_text;
    CWnd* m_owner = nullptr;
    BOOL m_isShown = FALSE;
    POINT m_anchor;
    POINT m_pointer; // where the pointer was when the tip was shown
    CFont m_tipFont;
};
