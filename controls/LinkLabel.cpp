#include "LinkLabel.h"

#include "toolkit/core/Seams.h"

#include <utility>

namespace {

constexpr UINT kHoverCheckMs = 100;
constexpr UINT_PTR kToolId = 1;

} // namespace

CLinkLabel::CLinkLabel()
    : m_linkColor(0), m_visitedColor(0), m_hotColor(kHotColor), m_isHot(FALSE), m_isVisited(FALSE), m_underlineMode(-1),
      m_fitToText(TRUE), m_handCursor(nullptr), m_timerId(100)
{
}

CLinkLabel::~CLinkLabel() = default;

const CMessageTable& CLinkLabel::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CStatic::GetMessageMap())
                                           .OnReflectCtlColor(&CLinkLabel::CtlColor)
                                           .On(WM_SETCURSOR, &CLinkLabel::OnSetCursor)
                                           .On(WM_MOUSEMOVE, &CLinkLabel::OnMouseMove)
                                           .On(WM_TIMER, &CLinkLabel::OnTimer)
                                           .OnReflectCommand(STN_CLICKED, &CLinkLabel::OnLinkClicked)
                                           .On(WM_ERASEBKGND, &CLinkLabel::OnEraseBkgnd)
                                           .On(WM_SETFONT, &CLinkLabel::OnSetFont);
    return table;
}

void CLinkLabel::PreSubclassWindow()
{
    ModifyStyle(0, SS_NOTIFY); // without it a static does not report clicks
    // A keyboard user reaches the link with Tab and opens it with Return or Space; a screen
    // reader offers it as a link that can be pressed, and says where it leads.
    ModifyStyle(0, WS_TABSTOP);
    SetAccessibleLink();

    CString caption;
    GetWindowText(caption);
    if (m_url.IsEmpty())
        m_url = caption;
    if (caption.IsEmpty())
        SetWindowText(m_url);

    // The window keeps the font it has until the mouse comes over it.
    MakeFonts(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));

    FitToText();
    LoadHandCursor();
    SetUnderlineMode(-1);

    if (m_toolTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, m_url, &client, kToolId);
    }
    SetAccessibleDescription(m_url);
    CStatic::PreSubclassWindow();
}

// The two fonts are the given font with and without underline.
void CLinkLabel::MakeFonts(HFONT font)
{
    if (!font)
        font = AfxGetStockFont(DEFAULT_GUI_FONT);
    if (!font)
        font = AfxGetStockFont(ANSI_VAR_FONT);
    LOGFONT lf;
    if (GetObject(font, sizeof lf, &lf)) {
        m_plainFont.CreateFontIndirect(&lf);
        lf.lfUnderline = 1;
        m_underlinedFont.CreateFontIndirect(&lf);
    }
}

// The label sets its own two fonts as the mouse comes and goes; any other font (the dialog's,
// when the desktop's font changed) becomes the new pair, and the label fits its text again.
LRESULT CLinkLabel::OnSetFont(WPARAM wParam, LPARAM)
{
    const auto font = reinterpret_cast<HFONT>(wParam);
    if (font && (font == m_plainFont.GetSafeHandle() || font == m_underlinedFont.GetSafeHandle()))
        return Default();
    MakeFonts(font);
    const bool underlined = m_underlineMode == 1 || (m_underlineMode == -1 && m_isHot);
    SetFont(underlined ? &m_underlinedFont : &m_plainFont, TRUE);
    FitToText();
    if (m_toolTip.m_hWnd) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.SetToolRect(this, kToolId, &client);
    }
    return 0;
}

BOOL CLinkLabel::DestroyWindow()
{
    KillTimer(m_timerId);
    return CStatic::DestroyWindow();
}

BOOL CLinkLabel::PreTranslateMessage(MSG* msg)
{
    // The tool is not hooked into the label's messages, so the tooltip learns of the mouse here.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(msg);
    // Return and Space open the link, before the dialog takes Return for its default button.
    // A key held down opens it once.
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE)) {
        if (!(msg->lParam & 0x40000000))
            OnLinkClicked();
        return TRUE;
    }
    return CStatic::PreTranslateMessage(msg);
}

void CLinkLabel::SetURL(CString url)
{
    m_url = std::move(url);
    if (m_hWnd) {
        FitToText();
        m_toolTip.UpdateTipText(m_url, this, kToolId);
        SetAccessibleDescription(m_url);
    }
}

void CLinkLabel::MarkVisited(BOOL visited)
{
    m_isVisited = visited;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CLinkLabel::SetUnderlineMode(int mode)
{
    if (mode == m_underlineMode)
        return;
    if (m_hWnd) {
        SetFont(mode == 1 ? &m_underlinedFont : &m_plainFont, TRUE);
        Invalidate(TRUE);
    }
    m_underlineMode = mode;
}

void CLinkLabel::FitToText()
{
    if (!m_hWnd || !m_fitToText)
        return;
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    if (CWnd* parent = GetParent()) {
        parent->ScreenToClient(&window);
        parent->ScreenToClient(&client);
    }

    // Measured underlined, the widest the caption gets; what the window has beyond its client
    // area (a border) stays.
    CString caption;
    GetWindowText(caption);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_underlinedFont);
    const CSize text = dc.GetTextExtent(caption);
    dc.SelectObject(oldFont);
    const int width = text.cx + (window.Width() - client.Width());
    const int height = text.cy + (window.Height() - client.Height());

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        const int inward = (window.Height() - height) / 2;
        window.top += inward;
        window.bottom -= inward;
    } else {
        window.bottom = window.top + height;
    }
    if (style & SS_CENTER) {
        const int inward = (window.Width() - width) / 2;
        window.left += inward;
        window.right -= inward;
    } else if (style & SS_RIGHT) {
        window.left = window.right - width;
    } else {
        window.right = window.left + width;
    }
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(), SWP_NOZORDER);
}

void CLinkLabel::LoadHandCursor()
{
    if (!m_handCursor)
        m_handCursor = AfxLoadHandCursor(); // lasts for the whole run, so the label keeps no copy
}

// ---- hover --------------------------------------------------------------------------------

void CLinkLabel::OnMouseMove(UINT, CPoint)
{
    if (!m_isHot) {
        m_isHot = TRUE;
        if (m_underlineMode == -1)
            SetFont(&m_underlinedFont, TRUE);
        Invalidate(TRUE);
        // A fast mouse leaves without a last move over the label, so the label looks for itself.
        SetTimer(m_timerId, kHoverCheckMs);
    }
    Default();
}

void CLinkLabel::OnTimer(UINT_PTR)
{
    const DWORD pos = GetMessagePos();
    CPoint point(GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos)));
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        m_isHot = FALSE;
        KillTimer(m_timerId);
        if (m_underlineMode != 1)
            SetFont(&m_plainFont, TRUE);
        Invalidate(TRUE);
    }
    Default();
}

// ---- painting -----------------------------------------------------------------------------

BOOL CLinkLabel::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CBrush face(GetSysColor(COLOR_BTNFACE));
    dc->FillRect(&client, &face);
    return TRUE;
}

void CLinkLabel::PickColors()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    m_linkColor = AfxReadableColor(GetSysColor(COLOR_HOTLIGHT), face);
    m_visitedColor = AfxReadableColor(AfxGetVisitedLinkColor(), face);
    m_hotColor = AfxReadableColor(kHotColor, face);
}

HBRUSH CLinkLabel::CtlColor(CDC* dc, UINT)
{
    PickColors();
    dc->SetTextColor(m_isHot ? m_hotColor : m_isVisited ? m_visitedColor : m_linkColor);
    dc->SetBkMode(TRANSPARENT);
    return GetStockBrush(NULL_BRUSH); // the face colour of the erase shows through
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_handCursor)
        return FALSE; // the pointer keeps the shape it has
    SetCursor(m_handCursor);
    return TRUE;
}

// ---- opening ------------------------------------------------------------------------------

void CLinkLabel::OnLinkClicked()
{
    m_isHot = FALSE; // the hover timer runs on; the next move over the label makes it hot again
    const int result = OpenLink(m_url, SW_SHOW);
    m_isVisited = result > 32;
    if (m_isVisited) {
        MarkVisited(TRUE);
    } else {
        MessageBeep(MB_ICONEXCLAMATION);
        ShowOpenError(result);
    }
}

int CLinkLabel::OpenLink(LPCTSTR url, int showCmd)
{
    const auto shell = reinterpret_cast<UINT_PTR>(ShellExecute(nullptr, "open", url, nullptr, nullptr, showCmd));
    if (shell > 32)
        return static_cast<int>(shell);
    const int shellError = static_cast<int>(shell);

    // No handler for the target: hand it to the program that opens web pages. Its failures
    // report the shell's error, which says what went wrong with the target.
    CString type;
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", type) != ERROR_SUCCESS)
        return shellError;
    CString command;
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, type + "\\shell\\open\\command", command) != ERROR_SUCCESS)
        return shellError;

    // The target takes the place of the placeholder and of all that follows it, as one
    // argument of its own: nothing in it is ever read as part of the command.
    int placeholder = command.Find("\"%1\"");
    if (placeholder < 0)
        placeholder = command.Find("%1");
    if (placeholder >= 0)
        command = command.Left(placeholder);
    return static_cast<int>(WinExec(command, url, showCmd));
}

LONG CLinkLabel::ReadRegistryDefault(HKEY root, LPCTSTR subKey, CString& value)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyEx(root, subKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS)
        return result;
    // A value that does not fit is a failed read, never a cut one.
    char data[260];
    LONG size = sizeof data;
    result = RegQueryValue(key, nullptr, data, &size);
    if (result == ERROR_SUCCESS)
        value = CString(data);
    RegCloseKey(key);
    return result;
}

void CLinkLabel::ShowOpenError(int code)
{
    CString explanation;
    switch (code) {
    case 0:
        explanation = "The operating system is out\nof memory or resources.";
        break;
    case SE_ERR_FNF:
        explanation = "The specified file was not found.";
        break;
    case SE_ERR_PNF:
        explanation = "The specified path was not found.";
        break;
    case SE_ERR_ACCESSDENIED:
        explanation = "The operating system denied\naccess to the specified file.";
        break;
    case SE_ERR_OOM:
        explanation = "There was not enough memory to complete the operation.";
        break;
    case ERROR_BAD_FORMAT:
        explanation = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
        break;
    case SE_ERR_SHARE:
        explanation = "A sharing violation occurred. ";
        break;
    case SE_ERR_ASSOCINCOMPLETE:
        explanation = "The filename association is\nincomplete or invalid.";
        break;
    case SE_ERR_DDETIMEOUT:
        explanation = "The DDE transaction could not\nbe completed because the request timed out.";
        break;
    case SE_ERR_DDEFAIL:
        explanation = "The DDE transaction failed.";
        break;
    case SE_ERR_DDEBUSY:
        explanation =
            "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
        break;
    case SE_ERR_NOASSOC:
        explanation = "There is no application associated\nwith the given filename extension.";
        break;
    case SE_ERR_DLLNOTFOUND:
        explanation = "The specified dynamic-link library was not found.";
        break;
    default:
        explanation.Format("Unknown Error (%d) occurred.", code);
        break;
    }
    AfxMessageBox("Unable to open hyperlink:\n\n" + explanation, MB_ICONEXCLAMATION | MB_OK);
}
