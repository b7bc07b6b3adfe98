// The desktop's clipboard, as the program calls it: open it, empty it and put text on it, or
// read the text on it, then close it. Text goes in and out as the layer's bytes (UTF-8; other
// bytes are taken as Windows-1252, as on the screen); only text is known.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

enum : UINT { CF_TEXT = 1, CF_UNICODETEXT = 13 };

// Opens the clipboard for the window; FALSE while it is open already, or without a desktop.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Takes everything off the clipboard; the clipboard must be open.
BOOL EmptyClipboard();
// Puts text on the open clipboard (CF_UNICODETEXT or CF_TEXT, which are the same here).
BOOL SetClipboardData(UINT format, const CString& text);
// The text on the open clipboard; FALSE when it holds none.
BOOL GetClipboardData(UINT format, CString& text);
BOOL IsClipboardFormatAvailable(UINT format);
