// Private to the layer: what a window handle is on Qt, and the glue that turns Qt events into
// messages. Nothing outside toolkit/ includes this.
#pragma once

#include "../Controls.h"
#include "../Gdi.h"
#include "../Resources.h"
#include "../Wnd.h"

#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QApplication;
class QPainter;
class QTranslator;

#include <map>
#include <memory>
#include <string>
#include <vector>

class MessageFilter;

enum class WndKind { Generic, Dialog, Popup, Button, GroupBox, Static, Edit, ListBox, ListView, DateTime, CheckBox };

struct MenuItem {
    UINT flags;
    UINT_PTR id;
    std::string text;
};
struct HMENU__ {
    std::vector<MenuItem> items;
};

struct HICON__ {
    QIcon icon;
    int width = 32;
    int height = 32;
    Qt::CursorShape cursor = Qt::ArrowCursor; // when used as a pointer
};

struct HFONT__ {
    QFont font;
    LOGFONT logFont;
};

struct HWND__ {
    QPointer<QWidget> widget;
    QWidget* client = nullptr; // the client area: coordinates, painting
    WndKind kind = WndKind::Generic;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CWnd* permanent = nullptr;
    std::unique_ptr<CWnd> temporary;
    MessageFilter* filter = nullptr;
    std::string text;  // the window text's bytes as last set by program
    QString shownText; // how those bytes were shown
    HICON icons[2] = {nullptr, nullptr};
    HICON buttonImage = nullptr;
    HFONT font = nullptr;
    std::unique_ptr<HMENU__> systemMenu;
    std::map<UINT_PTR, int> timers; // timer id -> Qt timer id
    HWND owner = nullptr;           // for popups: the window that owns them
    bool inPaint = false;           // handling a Qt paint event now
    QPainter* painter = nullptr;    // the painter of that paint event, once a context made one
    bool trackHover = false;
    bool trackLeave = false;
    int hoverDelay = 0;
    int hoverTimer = 0; // Qt timer id
    bool cursorSet = false;
    bool fixedAccessibleName = false; // named by SetAccessibleName, not by its text
    bool accessibleLink = false;
    QPointer<QWidget> accessibleController; // the control whose content this window's follows
    // A dialog made from a template: the template, and its dialog base units in pixels (the
    // average character width and the character height of its font); a control made from a
    // template item: the item.
    const DialogTemplate* dialogTemplate = nullptr;
    QSize dialogBase;
    const DialogItem* templateItem = nullptr;
};

// The handle of a widget made by the layer, or of the nearest ancestor that has one.
HWND AfxHandleOf(const QWidget* widget);
// The handle of this very widget, if the layer made one for it.
HWND AfxOwnHandleOf(const QWidget* widget);
// Makes a handle for a widget; client is where client coordinates and painting are.
HWND AfxAttachHandle(QWidget* widget, QWidget* client, WndKind kind, int id, DWORD style, DWORD exStyle);
HWND AfxParentOf(HWND h);

// a * b / c rounded to the nearest, as dialog units become pixels.
inline int AfxMulDiv(int a, int b, int c)
{
    return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c);
}
// Texts of statics, buttons and drawn text: "&&" is an ampersand, a single "&" marks the
// mnemonic and is not shown.
QString AfxWithoutPrefix(const QString& text);

// Bytes to screen text and back (see Encoding.h).
QString AfxToScreen(std::string_view bytes);
std::string AfxFromScreen(const QString& text);

// Paths are bytes up to the system call; Qt takes a path as text, and a name that is no UTF-8
// comes back as another name. Where a path must pass through Qt it goes as a file URL, which
// carries any byte percent-encoded.
QByteArray AfxFileUrl(std::string_view path);

// Qt's own texts in Dutch, installed at start-up; null where Qt's translations are missing.
extern QPointer<QTranslator> g_qtDutch;

// The class procedure of a window: what a control does with a message by itself.
LRESULT AfxClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// Runs a message through the window's path synchronously.
LRESULT AfxSendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// The next window of the pre-translation walk: the parent, or a popup's owner.
HWND AfxWalkParentOf(HWND h);
// The pre-translation walk from msg->hwnd up to its top-level window.
BOOL AfxPreTranslate(MSG* msg);
// Sends a notification (WM_COMMAND with a code) from a control to its parent.
void AfxNotifyParent(HWND h, UINT code);
// A window is going: messages being handled for it no longer name it.
void AfxForgetHandleInMessages(HWND h);

// The application object of the layer, which keeps the record of each input event's delivery.
QApplication* AfxMakeApplication(int& argc, char** argv);
// Whether the pre-translation walk is still to run for the input event being delivered; the
// first caller is told yes and the walk counts as done (see Events.cpp).
bool AfxFirstWalkOfInput();
// Sends an event again to its receiver for the widget's own behaviour, within its delivery.
void AfxResendEvent(QObject* receiver, QEvent* event);
// The modifier keys of the input event being handled now.
Qt::KeyboardModifiers AfxInputModifiers();

// Lets the program end with the desktop session: SIGTERM, SIGHUP, SIGINT and the session
// manager's request to save become WM_ENDSESSION to the main window (see Session.cpp).
void AfxEndWithTheSession(QObject& app);

// Shows a window's text (shownText) the way its kind shows it, and names it for screen readers.
void AfxShowWindowText(HWND h);
// The system menu's Move and Size (see MoveSize.cpp); whether the window waits for the mouse
// or the keys to move or size it now.
void AfxStartMoveSize(HWND top, bool size);
bool AfxInMoveSizeMode();
// A top-level window's system menu, at a screen point or at the window's corner.
void AfxTrackSystemMenu(HWND top, POINT at);
void AfxTrackSystemMenuAtWindow(HWND top);

// Creates the widget of one template item as a child of the dialog.
HWND AfxCreateControl(HWND dialog, const DialogItem& item, const QFont& font, int baseX, int baseY);
// A template item's rectangle in pixels, at a dialog's base units.
QRect AfxTemplateRect(const DialogItem& item, QSize base);
// The dialog manager's part in a change of the desktop's font: the dialog's font, base units and
// size follow it, its controls are put back at their template rectangles in the new units and
// given the new font (WM_SETFONT), and the dialog is sent WM_SIZE for its size now.
void AfxDialogFontChanged(HWND dialog);
// Puts the controls of a resizable dialog where its template's layout puts them for the
// dialog's size now.
void AfxLayOutDialog(HWND dialog);
// A label whose text has a mnemonic ("&Streefgewicht") gives the focus to the control after it,
// as the dialog manager does: that control becomes the label's buddy, and the label underlines
// its letter.
void AfxSetLabelBuddy(HWND label, HWND control);
bool AfxHasMnemonic(const QString& text);
LRESULT AfxControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

// Screen readers and the keyboard (see Access.cpp): our dialogs read as dialogs, their hidden
// controls are not offered, links can be pressed, and a ring shows the focused control.
void AfxStartAccessibility();
// Forgets how a widget was described, so that the next question describes it anew (Qt keeps the
// first description, made as early as the widget's making).
void AfxDescribeAgain(QWidget* widget);
// Tells screen readers of a change to a widget (a QAccessible::Event). Offscreen, where Qt tells
// nobody, a test hears it through the hook.
void AfxTellAccessibility(QWidget* widget, int event);
void AfxSetAccessibilityHook(void (*hook)(QObject* object, int event));
// A control with WS_TABSTOP takes the focus by Tab and by a click; one without only by a click,
// and statics and group boxes not at all unless they are tab stops.
void AfxApplyTabStop(HWND h);

// The Qt event behind the message being handled now, if any, and the default processing of it.
struct CurrentMessage {
    CurrentMessage(HWND h, UINT m, WPARAM w, LPARAM l, POINT at, QObject* r = nullptr, QEvent* e = nullptr)
        : hwnd(h), message(m), wParam(w), lParam(l), receiver(r), event(e), pt(at)
    {
    }
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    QObject* receiver;
    QEvent* event;
    bool explicitDefault = false; // Default() was called
    bool defaultDone = false;
    bool deferDefault = false; // let Qt go on with the event after the path
    // The cursor position of the message (GetMessagePos). Reading it from the window system is a
    // round trip to the X server, too dear for every event and every message sent, so it is read
    // only when asked for: a message sent while another is handled shares that one's position,
    // and an event that carries none (a paint, a focus change) leaves it unread until then.
    POINT pt;
    bool ptRead = true;
    CurrentMessage* sentWithin = nullptr;
};
CurrentMessage* AfxCurrentMessage();
// The cursor position of a message being handled, read now if it was not yet.
POINT AfxMessagePos(CurrentMessage& cm);

class MessageFilter : public QObject {
public:
    explicit MessageFilter(HWND h, QObject* parent) : QObject(parent), m_h(h) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs the Qt's own handling of an event now, bypassing this filter.
    void RunDefault(QObject* receiver, QEvent* event);
    HWND Handle() const { return m_h; }
    void Detach() { m_h = nullptr; }

protected:
    void timerEvent(QTimerEvent* event) override;
    // Messages from the layer's own queue (posted messages, timers, hover): the pre-translation
    // walk, then dispatch.
    void DeliverQueued(UINT message, WPARAM wParam, LPARAM lParam);
    void customEvent(QEvent* event) override;

public:
    bool Translate(QObject* watched, QEvent* event, MSG& msg);

private:
    HWND m_h;
    QEvent* m_passThrough = nullptr;
};

QFont AfxFontOf(HFONT f);
// A font handle that holds this very Qt font, for the whole run.
HFONT AfxLastingFont(const QFont& font);
// A Qt font described as GetObject describes a font: the character height in pixels, and so on.
LOGFONT AfxLogFontOf(const QFont& font);
// Whether a handle is a font that exists now.
bool AfxIsFont(HFONT f);
