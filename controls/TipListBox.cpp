#include "TipListBox.h"

CTipListBox::CTipListBox()
{
    m_tip.Create(this);
}

CTipListBox::~CTipListBox() = default;

const CMessageTable& CTipListBox::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CListBox::GetMessageMap())
                                           .On(WM_MOUSEMOVE, &CTipListBox::OnMouseMove)
                                           .On(WM_MOUSELEAVE, &CTipListBox::OnMouseLeave)
                                           .On(WM_MOUSEHOVER, &CTipListBox::OnMouseHover);
    return table;
}

void CTipListBox::TrackHoverAndLeave()
{
    TRACKMOUSEEVENT tme;
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 0; // the desktop's usual delay
    _TrackMouseEvent(&tme);
}

void CTipListBox::OnMouseMove(UINT, CPoint)
{
    if (!m_isTracking) {
        m_isTracking = TRUE;
        TrackHoverAndLeave();
    }
    Default(); // selecting with the mouse works as usual
}

LRESULT CTipListBox::OnMouseHover(WPARAM, LPARAM point)
{
    TrackHoverAndLeave(); // one notice per request: ask for the next pause too

    // The nearest item, also below the last one; whether the point is on it does not matter.
    BOOL outside = FALSE;
    const UINT nearest =
        ItemFromPoint(CPoint(LOWORD(static_cast<WPARAM>(point)), HIWORD(static_cast<WPARAM>(point))), outside);
    const int item = nearest == 0xFFFF ? -1 : static_cast<int>(nearest); // an empty list has none
    if (item == m_lastItem)
        return 0; // the tip stays where it first appeared
    m_lastItem = item;
    if (m_tipCallback)
        ShowItemTip(m_tipCallback(item));
    return 0;
}

LRESULT CTipListBox::OnMouseLeave(WPARAM, LPARAM)
{
    m_isTracking = FALSE;
    m_lastItem = -1; // coming back to the same item shows its tip again
    m_tip.Hide();
    return 0;
}

void CTipListBox::ShowItemTip(LPCTSTR text)
{
    m_tipText = text;
    PlaceTip();
}

void CTipListBox::PlaceTip()
{
    m_tip.Hide();
    POINT pointer;
    GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    m_tip.SetText(m_tipText);
    m_tip.Show(CPoint(pointer.x + 20, pointer.y));
}
