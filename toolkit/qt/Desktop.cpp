// The desktop's settings from Qt's platform theme and style, and their changes as messages; the
// keys held down, the screen's size and the bell.
#include "Glue.h"

#include "../Desktop.h"
#include "../core/Seams.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <vector>

namespace {

// Tells the layer's top-level windows, after Qt has finished applying a change of the desktop's
// font or colours. Several changes in a row give one notice of each kind.
class SettingsWatcher : public QObject {
public:
    using QObject::QObject;

    // Installed on the application object, the filter sees the events of every object in the
    // program, so it first drops those not sent to the application itself. It returns false on
    // each path, so Qt still handles the change.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != qApp)
            return false;
        if (e->type() == QEvent::ApplicationFontChange)
            Schedule(m_fontPending, SPI_SETNONCLIENTMETRICS);
        else if (e->type() == QEvent::ApplicationPaletteChange)
            Schedule(m_colorsPending, 0);
        return false;
    }

private:
    // The notice is queued, so it goes out from the event loop after the current change is done.
    // Two font changes before the loop runs again give one WM_SETTINGCHANGE per window: the second
    // finds `pending` set and returns. The lambda may hold `pending` by reference because the flag
    // is a member of the watcher, which is also the call's context object: if the watcher goes,
    // the call is dropped.
    void Schedule(bool& pending, WPARAM what)
    {
        if (pending)
            return;
        pending = true;
        QMetaObject::invokeMethod(
            this,
            [&pending, what] {
                // Cleared before the sends, so that a change made while a window handles the
                // message schedules a new notice.
                pending = false;
                // A handler may destroy other windows while the list is walked; the QPointer of
                // such a window turns null and it is skipped.
                std::vector<QPointer<QWidget>> windows;
                for (QWidget* w : QApplication::topLevelWidgets())
                    windows.emplace_back(w);
                for (const QPointer<QWidget>& w : windows) {
                    HWND h = w ? AfxHandleOf(w) : nullptr;
                    if (h && h->widget == w)
                        AfxSendMessage(h, WM_SETTINGCHANGE, what, 0);
                }
            },
            Qt::QueuedConnection);
    }

    // One flag for each kind, so that a waiting font notice does not swallow a colour notice.
    bool m_fontPending = false;
    bool m_colorsPending = false;
};

void WatchSettings()
{
    auto* watcher = new SettingsWatcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace

// Qt calls this while the application object is constructed, so start-up code need not install the
// watcher itself.
Q_COREAPP_STARTUP_FUNCTION(WatchSettings)

BOOL SystemParametersInfo(UINT action, UINT size, void* param, UINT)
{
    if (action == SPI_GETMOUSEHOVERTIME && param && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The delay of the layer's hover notices (_TrackMouseEvent).
        *static_cast<UINT*>(param) =
            static_cast<UINT>(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
        return TRUE;
    }
    if (action != SPI_GETNONCLIENTMETRICS || !param || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return FALSE;
    auto* ncm = static_cast<NONCLIENTMETRICS*>(param);
    // The caller must fill in cbSize beforehand; on a mismatch the structure is left untouched.
    if (size != sizeof(NONCLIENTMETRICS) || ncm->cbSize != sizeof(NONCLIENTMETRICS))
        return FALSE;
    const QStyle* style = QApplication::style();
    ncm->iBorderWidth = 1;
    ncm->iScrollWidth = ncm->iScrollHeight = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    ncm->iCaptionWidth = ncm->iCaptionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
    ncm->lfCaptionFont = AfxLogFontOf(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    ncm->iSmCaptionWidth = ncm->iSmCaptionHeight = ncm->iCaptionHeight;
    ncm->lfSmCaptionFont = AfxLogFontOf(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    ncm->iMenuWidth = ncm->iMenuHeight = style->pixelMetric(QStyle::PM_SmallIconSize);
    ncm->lfMenuFont = AfxLogFontOf(QApplication::font("QMenu"));
    // The platform's status font is its tip font: the theme's tip font where it names one, else
    // the general font.
    ncm->lfStatusFont = AfxLogFontOf(QApplication::font("QTipLabel"));
    ncm->lfMessageFont = AfxLogFontOf(QApplication::font("QMessageBox"));
    return TRUE;
}

void AfxSetAccessibleName(CWnd* wnd, const CString& name)
{
    if (wnd && wnd->m_hWnd && wnd->m_hWnd->widget)
        wnd->m_hWnd->widget->setAccessibleName(AfxToScreen(name.View()));
}

// Only the three modifier keys are known; any other key reads as up. A held key gives 0x8000,
// negative as a SHORT, so both `< 0` and `& 0x8000` find it. The low toggle bit is never set.
SHORT GetKeyState(int virtualKey)
{
    const Qt::KeyboardModifiers mods = AfxInputModifiers();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT:
        down = mods & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = mods & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = mods & Qt::AltModifier;
        break;
    default:
        break;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

// Sizes are those of the primary screen, in Qt's device-independent pixels; without a screen, or
// for an unknown index, the answer is 0.
int GetSystemMetrics(int index)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
    case SM_CXSCREEN:
        return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen ? screen->geometry().height() : 0;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

// A seam that is set replaces the bell entirely and gets the type, which Qt's beep has no use for.
void MessageBeep(UINT type)
{
    if (auto& seam = AfxGetSeams().messageBeep)
        return seam(type);
    QApplication::beep();
}
