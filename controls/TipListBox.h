// A list box that shows a small tip beside the pointer for the item the mouse rests on, and
// beside the row for the item selected with the keys, after the same delay. What an item's tip
// says is its owner's business: a callback turns an item index into the text. The tip hides
// while a message box or a menu is open, and does not show over one.
#pragma once

#include "ToolTip2.h"

#include "toolkit/Controls.h"

// The tip text of a list item (-1 for no item): lines separated by LF, empty for no tip.
using TipTextCallback = CString (*)(int item);

class CTipListBox : public CListBox {
public:
    // Creates the hidden tip window.
    CTipListBox();
    ~CTipListBox() override;

    void SetTipCallback(TipTextCallback callback) { m_tipCallback = callback; }
    TipTextCallback GetTipCallback() const { return m_tipCallback; }
    void ShowItemTip(LPCTSTR text);
    // Shows the current tip text 20 pixels right of the pointer.
    void PlaceTip();

    CToolTip2& GetTip() { return m_tip; }
    int GetLastItem() const { return m_lastItem; }

    // The timer that shows the selected item's tip once the keys have rested.
    static constexpr UINT_PTR kKeyTipTimer = 1;

protected:
    const CMessageTable& GetMessageMap() const override;
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnMouseHover(WPARAM, LPARAM point);
    LRESULT OnKeyDown(WPARAM key, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnKillFocus(CWnd*);

private:
    void TrackHoverAndLeave();
    void HideTip();
    static void OnModalOpened(void* self);

    TipTextCallback m_tipCallback = nullptr;
    CToolTip2 m_tip;
    CString m_tipText;
    int m_lastItem = -1;
    BOOL m_isTracking = FALSE;
    bool m_keyTip = false; // the tip shown is the keys' (beside the row), not the mouse's
};
