// The clipboard on Qt's: open and close only keep the platform's order of calls; the data
// goes to and comes from QClipboard at once.
#include "../Clipboard.h"

#include "Glue.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// One flag for the whole program, since OpenClipboard ignores its window: a second open fails,
// even from the same window, until CloseClipboard clears it.
bool s_open = false;

// Null unless the clipboard is open and a GUI application exists; the cast also gives null before
// any application is made. Callers turn null into FALSE.
QClipboard* OpenOnes()
{
    return s_open && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                  : nullptr;
}

// Both formats count as the same text: CF_UNICODETEXT also passes through a CString, not wide
// characters.
bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

} // namespace

BOOL OpenClipboard(HWND)
{
    if (s_open || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FALSE;
    s_open = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!s_open)
        return FALSE;
    s_open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    QClipboard* clipboard = OpenOnes();
    if (!clipboard)
        return FALSE;
    clipboard->clear();
    return TRUE;
}

BOOL SetClipboardData(UINT format, const CString& text)
{
    QClipboard* clipboard = OpenOnes();
    if (!clipboard || !IsText(format))
        return FALSE;
    // setText replaces the whole content, so a second call overwrites the first, whichever format
    // it names.
    clipboard->setText(AfxToScreen(text.View()));
    return TRUE;
}

BOOL GetClipboardData(UINT format, CString& text)
{
    QClipboard* clipboard = OpenOnes();
    if (!clipboard || !IsText(format))
        return FALSE;
    // On each failure the caller's text stays as it was.
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText())
        return FALSE;
    text = CString(AfxFromScreen(data->text()));
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    // Works without OpenClipboard, so it checks for the application itself instead of using
    // OpenOnes.
    if (!IsText(format) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FALSE;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() ? TRUE : FALSE;
}
