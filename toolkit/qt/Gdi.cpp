// Device contexts, fonts and system colours on QPainter, QFont and QPalette.
#include "Glue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <cstring>
#include <map>

QFont AfxFontOf(HFONT f) { return f ? f->font : QApplication::font(); }

namespace {

QFont FromLogFont(const LOGFONT& lf)
{
    QFont font = QApplication::font();
    if (lf.lfFaceName[0])
        font.setFamily(QString::fromLatin1(lf.lfFaceName));
    if (lf.lfHeight != 0)
        font.setPixelSize(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    font.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    font.setStrikeOut(lf.lfStrikeOut);
    return font;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QPainter* Painter(void* p) { return static_cast<QPainter*>(p); }

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return FALSE;
    DeleteObject();
    m_hObject = new HFONT__{FromLogFont(*lf), *lf};
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    delete m_hObject;
    m_hObject = nullptr;
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* lf) const
{
    if (!m_hObject || !lf)
        return 0;
    *lf = m_hObject->logFont;
    return static_cast<int>(sizeof(LOGFONT));
}

CFont* CFont::FromHandle(HFONT h)
{
    if (!h)
        return nullptr;
    // Stand-ins that do not own the font, one per handle, as long as the program runs.
    static std::map<HFONT, std::unique_ptr<CFont>> standIns;
    auto& slot = standIns[h];
    if (!slot) {
        slot = std::make_unique<CFont>();
        slot->m_hObject = h;
    }
    return slot.get();
}

COLORREF GetSysColor(int index)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case COLOR_BTNFACE:
        return FromQColor(pal.color(QPalette::Button));
    case COLOR_WINDOW:
        return FromQColor(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
        return FromQColor(pal.color(QPalette::WindowText));
    case COLOR_INFOBK:
        return FromQColor(pal.color(QPalette::ToolTipBase));
    case COLOR_INFOTEXT:
        return FromQColor(pal.color(QPalette::ToolTipText));
    default:
        return 0;
    }
}

CDC::~CDC() = default;

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    if (!m_painter || !icon)
        return FALSE;
    Painter(m_painter)->drawPixmap(x, y, icon->icon.pixmap(icon->width, icon->height));
    return TRUE;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (m_painter && rect)
        Painter(m_painter)->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), ToQColor(color));
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF before = m_textColor;
    m_textColor = color;
    if (m_painter)
        Painter(m_painter)->setPen(ToQColor(color));
    return before;
}

int CDC::SetBkMode(int mode)
{
    const int before = m_bkMode;
    m_bkMode = mode;
    if (m_painter)
        Painter(m_painter)->setBackgroundMode(mode == TRANSPARENT ? Qt::TransparentMode : Qt::OpaqueMode);
    return before;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* before = m_selected;
    m_selected = font;
    if (m_painter && font && font->m_hObject)
        Painter(m_painter)->setFont(font->m_hObject->font);
    return before;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    QFont font = m_selected && m_selected->m_hObject ? m_selected->m_hObject->font
                 : m_hWnd && m_hWnd->widget     ? m_hWnd->widget->font()
                                                : QApplication::font();
    const QFontMetrics fm(font);
    return {fm.horizontalAdvance(AfxToScreen(text.View())), fm.height()};
}

CPaintDC::CPaintDC(CWnd* wnd)
{
    m_hWnd = wnd ? wnd->m_hWnd : nullptr;
    if (m_hWnd && m_hWnd->client) {
        auto* p = new QPainter(m_hWnd->client);
        p->setFont(m_hWnd->widget->font());
        m_painter = p;
    }
}

CPaintDC::~CPaintDC() { delete Painter(m_painter); }

CClientDC::CClientDC(CWnd* wnd) { m_hWnd = wnd ? wnd->m_hWnd : nullptr; }
