// Device contexts, fonts, brushes, pens and system colours on QPainter, QFont and QPalette.
#include "Glue.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

// Fonts here are handles that pair the QFont to draw with and the LOGFONT to report, and each
// handle made here is entered in one set of live fonts, so that a stale one can be recognised. A
// window's context borrows the painter of the running paint event in Begin and gives its state
// back in End. Without a painter the drawing calls only note that something was drawn, and End
// asks for a repaint instead. Selected fonts, brushes, pens and the text colour stay in the
// context and reach the painter when something is drawn. An image context owns its painter and its
// image.
QFont AfxFontOf(HFONT f)
{
    return f ? f->font : QApplication::font();
}

LOGFONT AfxLogFontOf(const QFont& font)
{
    LOGFONT lf;
    // Negative, as FromLogFont takes a negative height for the character height: a font of 16
    // pixels is described as -16 and becomes 16 pixels again. QFontInfo gives pixels even for a
    // font that was set in points.
    lf.lfHeight = -QFontInfo(font).pixelSize(); // the character height
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = 1; // DEFAULT_CHARSET
    const QByteArray face = font.family().toUtf8();
    // One byte less than the field at most, so that a long family name leaves room for the closing
    // zero.
    std::memcpy(lf.lfFaceName, face.constData(), std::min<std::size_t>(face.size(), sizeof lf.lfFaceName - 1));
    return lf;
}

namespace {

// The fonts that exist now, so that a handle can be told from one that was deleted or never was.
// Never destroyed: fonts of static objects are deleted at exit, after any static set would be.
std::set<const HFONT__*>& LiveFonts()
{
    static auto* fonts = new std::set<const HFONT__*>;
    return *fonts;
}

// Starts from the application's font, so an empty face name keeps its family and a height of 0
// keeps its size.
QFont FromLogFont(const LOGFONT& lf)
{
    QFont font = QApplication::font();
    if (lf.lfFaceName[0])
        font.setFamily(QString::fromLatin1(lf.lfFaceName));
    if (lf.lfHeight < 0) {
        font.setPixelSize(-lf.lfHeight); // the character height
    } else if (lf.lfHeight > 0) {
        // The cell height: find the character height that gives it.
        font.setPixelSize(lf.lfHeight);
        // The cell is taller than the characters, roughly in proportion, so one correction is
        // enough. If 20 is asked and 20 pixels give a cell of 25, the size becomes 20 * 20 / 25 =
        // 16. At least 1, as Qt refuses a pixel size of 0.
        const int cell = QFontMetrics(font).height();
        if (cell > lf.lfHeight)
            font.setPixelSize(std::max(1, lf.lfHeight * lf.lfHeight / cell));
    }
    // Only two weights are drawn: 600 and up is bold, the rest normal. The weight asked for
    // survives in the handle's LOGFONT.
    font.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    font.setStrikeOut(lf.lfStrikeOut);
    return font;
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A COLORREF has no room for alpha, so a translucent palette colour comes out opaque.
COLORREF FromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// The contexts keep their painter as an untyped pointer, so nothing but a QPainter may ever be
// stored in m_painter.
QPainter* Painter(void* p)
{
    return static_cast<QPainter*>(p);
}

} // namespace

// ---- fonts --------------------------------------------------------------------------------

BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return FALSE;
    // The object owns one font at most: a handle taken from it earlier is dead from here on. A
    // null description returns before this and leaves the old font in place.
    DeleteObject();
    // The description is kept as it was given, so GetLogFont and GetObject report what was asked
    // for and not what Qt made of it.
    m_hObject = new HFONT__{FromLogFont(*lf), *lf};
    LiveFonts().insert(m_hObject);
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName)
{
    LOGFONT lf;
    lf.lfHeight = height, lf.lfWidth = width, lf.lfEscapement = escapement, lf.lfOrientation = orientation;
    lf.lfWeight = weight, lf.lfItalic = italic, lf.lfUnderline = underline, lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet, lf.lfOutPrecision = outPrecision, lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality, lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Out of the set before it is freed, so that AfxIsFont does not vouch for freed memory.
    LiveFonts().erase(m_hObject);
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
    // Stand-ins that do not own the font, one per handle, as long as the program runs. Never
    // destroyed, as a stand-in's destructor would delete a font that is not its own.
    static auto* standIns = new std::map<HFONT, std::unique_ptr<CFont>>;
    auto& slot = (*standIns)[h];
    if (!slot) {
        slot = std::make_unique<CFont>();
        slot->m_hObject = h;
    }
    return slot.get();
}

// Each of the two indices gets its own handle, though both hold the same system font.
HFONT AfxGetStockFont(int index)
{
    if (index != DEFAULT_GUI_FONT && index != ANSI_VAR_FONT)
        return nullptr;
    // Never destroyed, like every font that may be drawn with until exit.
    static auto* stock = new std::map<int, std::unique_ptr<HFONT__>>;
    auto& slot = (*stock)[index];
    if (!slot) {
        const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        slot = std::make_unique<HFONT__>(HFONT__{font, AfxLogFontOf(font)});
        LiveFonts().insert(slot.get());
    }
    return slot.get();
}

HFONT AfxLastingFont(const QFont& font)
{
    // Never destroyed, as above; one handle per font.
    static auto* lasting = new std::map<QString, std::unique_ptr<HFONT__>>;
    // The key is Qt's text of the font's attributes, so equal fonts share one handle and repeated
    // calls do not make the map grow.
    auto& slot = (*lasting)[font.key()];
    if (!slot) {
        slot = std::make_unique<HFONT__>(HFONT__{font, AfxLogFontOf(font)});
        LiveFonts().insert(slot.get());
    }
    return slot.get();
}

// Looks up the address without reading through it, so a handle already deleted may be asked about.
bool AfxIsFont(HFONT f)
{
    return f && LiveFonts().count(f);
}

int GetObject(HFONT font, int size, void* object)
{
    // Tested before the handle is read. After that a null object asks for the size needed, and a
    // buffer that is too small gets nothing rather than part of the description.
    if (!AfxIsFont(font))
        return 0;
    if (!object)
        return static_cast<int>(sizeof(LOGFONT));
    if (size < static_cast<int>(sizeof(LOGFONT)))
        return 0;
    std::memcpy(object, &font->logFont, sizeof(LOGFONT));
    return static_cast<int>(sizeof(LOGFONT));
}

CBrush* CBrush::Stock(int index)
{
    static CBrush black(RGB(0, 0, 0));
    static CBrush hollow;
    // Valid but null: a brush that may be selected and paints nothing, so what lies under a shape
    // stays visible.
    hollow.m_null = true, hollow.m_valid = true;
    return index == BLACK_BRUSH ? &black : index == NULL_BRUSH ? &hollow : nullptr;
}

CPen* CPen::Stock(int index)
{
    // Width 0 is drawn one pixel wide, as the drawing calls raise it to 1.
    static CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    return index == BLACK_PEN ? &black : nullptr;
}

COLORREF GetSysColor(int index)
{
    // Read anew at each call, so a change of theme shows at the next one; a colour kept by the
    // caller does not follow.
    const QPalette pal = QApplication::palette();
    switch (index) {
    case COLOR_BTNFACE:
        // The face of a dialog, which Qt paints in the window colour; its button colour is only
        // the buttons' own, which a dark theme may give another grey.
        return FromQColor(pal.color(QPalette::Window));
    case COLOR_WINDOW:
        return FromQColor(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
        return FromQColor(pal.color(QPalette::WindowText));
    case COLOR_HIGHLIGHT:
        return FromQColor(pal.color(QPalette::Highlight));
    case COLOR_HOTLIGHT:
        return FromQColor(pal.color(QPalette::Link));
    case COLOR_INFOBK:
        return FromQColor(pal.color(QPalette::ToolTipBase));
    case COLOR_INFOTEXT:
        return FromQColor(pal.color(QPalette::ToolTipText));
    default:
        // Also the value of black, so a caller cannot tell an unknown index from a black one.
        return 0;
    }
}

COLORREF AfxGetVisitedLinkColor()
{
    return FromQColor(QApplication::palette().color(QPalette::LinkVisited));
}

// ---- device contexts ----------------------------------------------------------------------

void CDC::Begin(HWND wnd)
{
    m_hWnd = wnd;
    // Painting is possible only while the window handles its paint event; the contexts made
    // then share that event's painter.
    if (m_hWnd && m_hWnd->widget && m_hWnd->inPaint) {
        // Made by the first context of the paint event and left in the handle for the next ones;
        // End does not delete it.
        if (!m_hWnd->painter)
            m_hWnd->painter = new QPainter(m_hWnd->client);
        m_painter = m_hWnd->painter;
        // Paired with the restore in End. Saved states form a stack, so contexts that share a
        // painter must end in the reverse order of their making.
        Painter(m_painter)->save();
        Painter(m_painter)->setFont(m_hWnd->widget->font());
        Painter(m_painter)->setPen(Qt::black);
    }
}

void CDC::End()
{
    // What was drawn outside a paint event is not kept anywhere: the update makes Qt send a paint
    // event, in which the window draws its present state.
    if (m_painter)
        Painter(m_painter)->restore();
    else if (m_drewOutsidePaint && m_hWnd && m_hWnd->client)
        m_hWnd->client->update();
    // A second End then finds no painter and cannot restore a state that belongs to another
    // context.
    m_painter = nullptr;
}

CDC::~CDC() = default;

namespace {

// The selected font comes first, then the window's, then the application's. Measuring and drawing
// both ask here, so that a measured text fits when it is drawn.
QFont CurrentFont(CFont* selected, HWND wnd, bool paper = false)
{
    QFont font = selected && selected->m_hObject ? selected->m_hObject->font
                 : wnd && wnd->widget            ? wnd->widget->font()
                                                 : QApplication::font();
    // On paper without ligatures: a PDF reader would find "ﬁ" where "fi" was written, and a
    // search for "Kipfilet" would miss it. Latin needs no shaping to be read.
    if (paper)
        font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    if (!icon)
        return FALSE;
    // Reported as a success, since the repaint that End asks for takes the place of this drawing.
    if (!m_painter)
        return m_drewOutsidePaint = true, TRUE;
    Painter(m_painter)->drawPixmap(x, y, icon->icon.pixmap(icon->width, icon->height));
    return TRUE;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!rect)
        return;
    if (!m_painter) {
        m_drewOutsidePaint = true;
        return;
    }
    // Right and bottom are just outside the rectangle: from left 10 to right 30 it is 20 pixels
    // wide and fills columns 10 to 29.
    Painter(m_painter)->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                                 ToQColor(color));
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (brush && brush->m_valid && !brush->m_null)
        FillSolidRect(rect, brush->m_color);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_painter)
        return m_drewOutsidePaint = true, TRUE;
    QPainter* p = Painter(m_painter);
    const QRect inside(left, top, right - left, bottom - top);
    // With no brush selected the inside is white; with a null brush it keeps what was there.
    if (!m_brush || (m_brush->m_valid && !m_brush->m_null))
        p->fillRect(inside, m_brush ? ToQColor(m_brush->m_color) : QColor(Qt::white));
    QPen pen(m_pen ? ToQColor(m_pen->m_color) : QColor(Qt::black));
    pen.setWidth(m_pen ? std::max(1, m_pen->m_width) : 1);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // Qt's outline of one pixel reaches one pixel past the width given. From 0 to 10 the width
    // passed is 9, which puts the lines on columns 0 and 9, within the filled area.
    p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    if (!m_painter)
        return m_drewOutsidePaint = true, TRUE;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    QPainter* p = Painter(m_painter);
    p->setPen(QPen(m_pen ? ToQColor(m_pen->m_color) : QColor(Qt::black)));
    p->setBrush(!m_brush          ? QBrush(Qt::white)
                : m_brush->m_null ? QBrush(Qt::NoBrush)
                                  : QBrush(ToQColor(m_brush->m_color)));
    p->drawPolygon(polygon);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    if (!m_painter)
        return m_drewOutsidePaint = true, TRUE;
    QPolygon line;
    line.reserve(count);
    for (int i = 0; i < count; ++i)
        line << QPoint(points[i].x, points[i].y);
    QPainter* p = Painter(m_painter);
    QPen pen(m_pen ? ToQColor(m_pen->m_color) : QColor(Qt::black));
    pen.setWidth(m_pen ? std::max(1, m_pen->m_width) : 1);
    pen.setJoinStyle(Qt::RoundJoin);
    // Other contexts may share this painter, so the smoothing is undone afterwards; otherwise
    // later rectangles and text would get it too.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawPolyline(line);
    p->restore();
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_painter)
        return m_drewOutsidePaint = true, TRUE;
    QPainter* p = Painter(m_painter);
    p->setPen(QPen(m_pen ? ToQColor(m_pen->m_color) : QColor(Qt::black)));
    p->setBrush(!m_brush          ? QBrush(Qt::white)
                : m_brush->m_null ? QBrush(Qt::NoBrush)
                                  : QBrush(ToQColor(m_brush->m_color)));
    // One less in width and height for the outline, as in Rectangle.
    p->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    if (!m_painter)
        return m_drewOutsidePaint = true, TRUE;
    QPainter* p = Painter(m_painter);
    p->setFont(CurrentFont(m_selected, m_hWnd, m_bPrinting));
    p->setPen(ToQColor(m_textColor));
    // The caller's y is the top of the text and Qt's is the baseline: with y 10 and an ascent of
    // 12 the text is drawn at 22.
    p->drawText(QPoint(x, y + QFontMetrics(p->font()).ascent()), AfxToScreen(text.View()));
    return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    if (!rect)
        return 0;
    const QFont font = CurrentFont(m_selected, m_hWnd, m_bPrinting);
    // Without DT_NOPREFIX "&Open" is measured and drawn as "Open".
    const QString shown =
        (format & DT_NOPREFIX) ? AfxToScreen(text.View()) : AfxWithoutPrefix(AfxToScreen(text.View()));
    int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical centring and bottom alignment count for a single line only; text of more lines
    // starts at the top.
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine | ((format & DT_VCENTER)  ? Qt::AlignVCenter
                                       : (format & DT_BOTTOM) ? Qt::AlignBottom
                                                              : Qt::AlignTop);
    else
        flags |= Qt::AlignTop;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    const QRect area(rect->left, rect->top, rect->right - rect->left, std::max(0, rect->bottom - rect->top));
    const QFontMetrics fm(font);
    if (format & DT_CALCRECT) {
        // Only the width limits the text here: the height of 1 << 20 is more than it will need, so
        // the box found is its full height.
        const QRect box =
            fm.boundingRect(QRect(area.left(), area.top(), std::max(0, area.width()), 1 << 20), flags, shown);
        rect->right = rect->left + box.width();
        // Empty text still takes one line, so that a layout built on this height does not
        // collapse. Left and top are left as they were.
        rect->bottom = rect->top + (shown.isEmpty() ? fm.height() : box.height());
        return rect->bottom - rect->top;
    }
    // The caller still gets the height the text takes, so positions worked out from it are right
    // without a painter too.
    if (!m_painter) {
        m_drewOutsidePaint = true;
        return fm.boundingRect(area, flags, shown).height();
    }
    QPainter* p = Painter(m_painter);
    p->setFont(font);
    p->setPen(ToQColor(m_textColor));
    QRect drawn;
    // Qt reports in drawn the box the text took, which may differ from the area given.
    p->drawText(area, flags | ((format & DT_NOCLIP) ? Qt::TextDontClip : 0), shown, &drawn);
    return drawn.height();
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF before = m_textColor;
    m_textColor = color;
    return before;
}

int CDC::SetBkMode(int mode)
{
    const int before = m_bkMode;
    m_bkMode = mode;
    return before;
}

// The context does not own what is selected: the font must live as long as it is selected here.
// Null may come back when nothing was selected, and selecting that null again returns to the
// window's font. Brushes and pens work alike, with white and black as their defaults.
CFont* CDC::SelectObject(CFont* font)
{
    CFont* before = m_selected;
    m_selected = font;
    return before;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* before = m_brush;
    m_brush = brush;
    return before;
}

CPen* CDC::SelectObject(CPen* pen)
{
    CPen* before = m_pen;
    m_pen = pen;
    return before;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    const QFontMetrics fm(CurrentFont(m_selected, m_hWnd, m_bPrinting));
    // The height is that of a line whatever the text, so empty text is 0 wide but not 0 high. An
    // ampersand counts in the width here, unlike in DrawText without DT_NOPREFIX.
    return {fm.horizontalAdvance(AfxToScreen(text.View())), fm.height()};
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm)
        return FALSE;
    const QFont font = CurrentFont(m_selected, m_hWnd, m_bPrinting);
    const QFontMetrics fm(font);
    tm->tmHeight = fm.height();
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    // A font set in points has -1 as its pixel size, so its real size is asked for. The internal
    // leading is what the line has above that: a height of 19 with an em of 16 gives 3.
    const int em = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    tm->tmInternalLeading = std::max(0, fm.height() - em);
    tm->tmExternalLeading = std::max(0, fm.leading());
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* wnd)
{
    Begin(wnd ? wnd->m_hWnd : nullptr);
}

CPaintDC::~CPaintDC()
{
    End();
}

CClientDC::CClientDC(CWnd* wnd)
{
    // Gets the same painter as a CPaintDC while the window handles a paint event; at other times
    // drawing on it leads only to a repaint.
    Begin(wnd ? wnd->m_hWnd : nullptr);
}

CClientDC::~CClientDC()
{
    End();
}

CImageDC::CImageDC(int width, int height)
{
    // At least 1 by 1, as Qt cannot paint on an empty image.
    auto* image = new QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image->fill(Qt::white);
    m_image = image;
    auto* painter = new QPainter(image);
    painter->setFont(QApplication::font());
    painter->setPen(Qt::black);
    m_painter = painter;
}

CImageDC::~CImageDC()
{
    // The painter goes first: it is still active on the image, which must outlive it.
    delete Painter(m_painter);
    m_painter = nullptr;
    delete static_cast<QImage*>(m_image);
}

COLORREF CImageDC::GetPixel(int x, int y) const
{
    const QImage* image = static_cast<const QImage*>(m_image);
    // Tested against the image's real size, which is 1 where a width or height of 0 was asked for.
    if (x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return static_cast<COLORREF>(-1); // CLR_INVALID
    return FromQColor(image->pixelColor(x, y));
}
