// What the layer takes from the desktop: its fonts and metrics, and notice of their changes;
// and what it tells the desktop's screen reader.
#pragma once

#include "Gdi.h"
#include "core/CString.h"
#include "core/Types.h"

class CWnd;

// The desktop's metrics of window frames, menus and status bars, and their fonts.
struct NONCLIENTMETRICS {
    UINT cbSize = 0;
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
static_assert(sizeof(LOGFONT) == 60 && sizeof(NONCLIENTMETRICS) == 340, "the records keep the platform's sizes");

enum : UINT { SPI_GETNONCLIENTMETRICS = 0x0029, SPI_SETNONCLIENTMETRICS = 0x002A, SPI_GETMOUSEHOVERTIME = 0x0066 };

// Reads a desktop setting. SPI_GETNONCLIENTMETRICS fills the NONCLIENTMETRICS that param
// points to, whose cbSize and the size argument must both be its size; SPI_GETMOUSEHOVERTIME
// the UINT it points to with the milliseconds the mouse rests before a hover notice. FALSE when the setting
// cannot be read (no desktop yet, an unknown action, wrong sizes).
BOOL SystemParametersInfo(UINT action, UINT size, void* param, UINT winIni);

// When the desktop's font or colours change, every top-level and popup window of the layer
// receives WM_SETTINGCHANGE (wParam SPI_SETNONCLIENTMETRICS for a font, 0 for colours), sent once
// the change has been applied, so that the settings read from then on are the new ones.

// Whether a modifier key (VK_SHIFT, VK_CONTROL, VK_MENU) is down during the input being
// handled: negative when it is, as the high bit says on the platform; 0 for any other key.
SHORT GetKeyState(int virtualKey);

// The name a screen reader reads for a window that draws its text itself.
void AfxSetAccessibleName(CWnd* wnd, const CString& name);

// Has the desktop's screen reader say text now, without moving the focus: for a change that it
// would not hear by itself (a screen reader speaks a change of a control's text only for the
// control with the focus), such as a total that changes, the day now shown, or a refusal that
// only beeps. What is announced while one message is handled is said as one utterance once it
// has been handled, in order and each text once. While none of the program's windows is active
// (at the start, or just after one of its windows or boxes closed) the texts wait a few seconds
// for one to become active, and are said after it; later they are dropped.
void AfxAnnounce(const CString& text);
