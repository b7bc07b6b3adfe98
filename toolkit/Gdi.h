// Drawing: device contexts over the platform's painter, fonts and brushes.
#pragma once

#include "CString.h"
#include "Types.h"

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
    BOOL DeleteObject();
    int GetLogFont(LOGFONT* lf) const;
    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }
    // A stand-in object for a font handle the caller does not own.
    static CFont* FromHandle(HFONT h);

    HFONT m_hObject = nullptr;
};

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { COLOR_BTNFACE = 15, COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24 };
COLORREF GetSysColor(int index);

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    BOOL DrawIcon(int x, int y, HICON icon);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    CFont* SelectObject(CFont* font);
    CSize GetTextExtent(const CString& text) const;

    // For the layer: the painter behind this context, or null for a measuring-only context.
    void* PainterForLayer() const { return m_painter; }

protected:
    void* m_painter = nullptr;   // the layer's painter
    void* m_ownedFont = nullptr; // the layer's font in use
    CFont* m_selected = nullptr;
    COLORREF m_textColor = 0;
    int m_bkMode = OPAQUE;
    HWND m_hWnd = nullptr;
    friend struct AfxDCAccess;
};

// The context to paint a window with while it handles WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
};

// A context of a window for measuring text outside painting.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
};
