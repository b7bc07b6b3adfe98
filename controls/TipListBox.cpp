#include "TipListBox.h"

#include "toolkit/Desktop.h"
#include "toolkit/core/Seams.h"

CTipListBox::CTipListBox()
{
    m_tip.Create(this);
    AfxAddModalListener(this, &CTipListBox::OnModalOpened);
}

CTipListBox::~CTipListBox()
{
    AfxRemoveModalListener(this);
}

const CMessageTable& CTipListBox::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CListBox::GetMessageMap())
                                           .On(WM_MOUSEMOVE, &CTipListBox::OnMouseMove)
                                           .On(WM_MOUSELEAVE, &CTipListBox::OnMouseLeave)
                                           .On(WM_MOUSEHOVER, &CTipListBox::OnMouseHover)
                                           .On(WM_KEYDOWN, &CTipListBox::OnKeyDown)
                                           .On(WM_TIMER, &CTipListBox::OnTimer)
                                           .On(WM_KILLFOCUS, &CTipListBox::OnKillFocus);
    return table;
}

void CTipListBox::OnModalOpened(void* self)
{
    // The box or menu takes the user's attention, and a tip drawn over it would hide part of it.
    // The item stays the last one, so that resting on it again does not bring the tip back.
    static_cast<CTipListBox*>(self)->HideTip();
}

void CTipListBox::HideTip()
{
    if (m_hWnd)
        KillTimer(kKeyTipTimer);
    m_tip.Hide();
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
    if (AfxIsModalOpen())
        return 0;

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
    m_keyTip = false;
    m_tip.Hide();
    POINT pointer;
    GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    m_tip.SetText(m_tipText);
    m_tip.Show(CPoint(pointer.x + 20, pointer.y));
}

LRESULT CTipListBox::OnKeyDown(WPARAM, LPARAM)
{
    const int before = GetCurSel();
    const LRESULT result = Default(); // the keys move the selection as usual
    if (!m_hWnd || GetCurSel() == before)
        return result;
    // A keyboard user gets the tip of the item the keys chose, once they rest as long as the
    // mouse must.
    m_tip.Hide();
    UINT delay = 0;
    if (!SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &delay, 0) || delay == 0)
        delay = 700;
    SetTimer(kKeyTipTimer, delay);
    return result;
}

void CTipListBox::OnTimer(UINT_PTR id)
{
    if (id != kKeyTipTimer)
        return;
    KillTimer(kKeyTipTimer);
    const CWnd* focus = GetFocus();
    const int item = GetCurSel();
    if (!m_tipCallback || item < 0 || AfxIsModalOpen() || !focus || focus->m_hWnd != m_hWnd)
        return;
    CRect row;
    CRect client;
    if (GetItemRect(item, &row) <= 0)
        return;
    GetClientRect(&client);
    // Beside the row, at the list's right edge, where it covers no other item.
    m_tipText = m_tipCallback(item);
    m_tip.Hide();
    m_tip.SetText(m_tipText);
    m_keyTip = m_tip.Show(CPoint(client.right, row.top)) != FALSE;
}

void CTipListBox::OnKillFocus(CWnd*)
{
    // A tip the keys showed goes with the focus; the mouse's goes when the mouse leaves.
    if (m_hWnd)
        KillTimer(kKeyTipTimer);
    if (m_keyTip)
        m_tip.Hide();
    Default();
}
