// Drawing: device contexts over the platform's painter, fonts and brushes.
#pragma once

#include "core/CString.h"
#include "core/Color.h"
#include "core/Types.h"

class CWnd;

struct LOGFONT {
    LONG lfHeight = 0; // negative: character height in pixels
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 400;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont() { DeleteObject(); }
    BOOL CreateFontIndirect(const LOGFONT* lf);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    BOOL DeleteObject();
    int GetLogFont(LOGFONT* lf) const;
    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }
    // A stand-in object for a font handle the caller does not own.
    static CFont* FromHandle(HFONT h);

    HFONT m_hObject = nullptr;
};

// The description of a font handle: copies its LOGFONT into object and returns the bytes
// copied, or without object the bytes needed; 0 when the handle is no font (any more).
int GetObject(HFONT font, int size, void* object);

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// The desktop's colours, from its palette: COLOR_BTNFACE is a dialog's face (the palette's window
// colour) and COLOR_WINDOWTEXT the text on it; COLOR_WINDOW is the background of lists, fields and
// charts; COLOR_HOTLIGHT a link; COLOR_HIGHLIGHT the selection and the focus.
enum : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_BTNFACE = 15,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
};
COLORREF GetSysColor(int index);
// The palette's colour of a link that has been opened, which has no system colour of its own.
COLORREF AfxGetVisitedLinkColor();

// Text drawing formats.
enum : UINT {
    DT_LEFT = 0x0000,
    DT_TOP = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040,
    DT_NOCLIP = 0x0100,
    DT_EXTERNALLEADING = 0x0200,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};
enum : UINT { TA_LEFT = 0, TA_TOP = 0 };
enum : int { PS_SOLID = 0 };
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };
// Font request values that leave the choice to the font mapper.
enum : BYTE {
    ANSI_CHARSET = 0,
    OUT_DEFAULT_PRECIS = 0,
    CLIP_DEFAULT_PRECIS = 0,
    DEFAULT_QUALITY = 0,
    DEFAULT_PITCH = 0,
    FF_DONTCARE = 0,
};

// Stock objects.
enum : int { BLACK_BRUSH = 4, NULL_BRUSH = 5, BLACK_PEN = 7, ANSI_VAR_FONT = 12, DEFAULT_GUI_FONT = 17 };
HFONT AfxGetStockFont(int index);

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
};

// A brush or pen of one drawing; stock ones (hollow brush, black pen) exist for the whole run.
class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;
    BOOL CreateSolidBrush(COLORREF color)
    {
        m_color = color, m_null = false, m_valid = true;
        return TRUE;
    }
    static CBrush* Stock(int index);
    // A brush's handle is the brush object itself; colour requests hand brushes back by handle.
    HBRUSH GetSafeHandle() const { return reinterpret_cast<HBRUSH>(const_cast<CBrush*>(this)); }
    operator HBRUSH() const { return GetSafeHandle(); }
    static CBrush* FromHandle(HBRUSH h) { return reinterpret_cast<CBrush*>(h); }
    COLORREF m_color = 0;
    bool m_null = false;
    bool m_valid = false;
};

inline HBRUSH GetStockBrush(int index)
{
    const CBrush* brush = CBrush::Stock(index);
    return brush ? brush->GetSafeHandle() : nullptr;
}

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;
    BOOL CreatePen(int, int width, COLORREF color)
    {
        m_width = width, m_color = color, m_valid = true;
        return TRUE;
    }
    static CPen* Stock(int index);
    int m_width = 0;
    COLORREF m_color = 0;
    bool m_valid = false;
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    BOOL DrawIcon(int x, int y, HICON icon);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillRect(LPCRECT rect, CBrush* brush);
    // The outline in the selected pen, the inside in the selected brush; right and bottom
    // edges excluded, as on the platform.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Polygon(const POINT* points, int count);
    // Lines from point to point in the selected pen, smoothed; nothing is filled.
    BOOL Polyline(const POINT* points, int count);
    // The ellipse inside the rectangle: outline in the selected pen, inside in the selected brush.
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL TextOut(int x, int y, const CString& text);
    // Draws text into a rectangle, or with DT_CALCRECT only measures it: the rectangle's right
    // and bottom edges are set to the text's extent. Returns the text's height.
    int DrawText(const CString& text, LPRECT rect, UINT format);

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    UINT SetTextAlign(UINT align)
    {
        const UINT before = m_textAlign;
        m_textAlign = align;
        return before;
    }
    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);
    CPen* SelectObject(CPen* pen);
    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(TEXTMETRIC* tm) const;

    // Whether the context draws on paper (a page of a PDF or the printer): what is drawn then is
    // for a white sheet, whatever the desktop's colours.
    BOOL IsPrinting() const { return m_bPrinting; }
    BOOL m_bPrinting = FALSE;

protected:
    // Drawing reaches the screen only while the window handles its paint event; outside it a
    // context only measures, and drawing asks for a repaint instead.
    void Begin(HWND wnd);
    void End();

    void* m_painter = nullptr; // the layer's painter while painting
    CFont* m_selected = nullptr;
    CBrush* m_brush = nullptr;
    CPen* m_pen = nullptr;
    COLORREF m_textColor = 0;
    int m_bkMode = OPAQUE;
    UINT m_textAlign = 0;
    HWND m_hWnd = nullptr;
    bool m_drewOutsidePaint = false;
};

// The context to paint a window with while it handles WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
};

// A context of a window's client area. While the window handles WM_PAINT it draws; at any other
// time it measures, and anything drawn makes the window repaint itself.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
};

// A context over a picture in memory, width by height pixels, white at first: to draw away from
// any window, and to look at what was drawn.
class CImageDC : public CDC {
public:
    CImageDC(int width, int height);
    ~CImageDC() override;
    COLORREF GetPixel(int x, int y) const;

private:
    void* m_image = nullptr;
};

// A context of a whole window, or with no window of the screen, for measuring.
class CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};
