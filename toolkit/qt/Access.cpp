// Screen readers and the keyboard: what Qt's accessibility (AT-SPI on the desktop) is told of
// the layer's windows, and the ring that shows which control has the keyboard focus.
#include "Glue.h"

#include "../Desktop.h"
#include "../core/Seams.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTreeWidget>
#include <QWindow>

namespace {

// What the program announces (AfxAnnounce) is said by a notification that shows: a screen
// reader speaks a notification as it shows, wherever the focus is, and one in a status bar
// without naming its role (Orca: onShowingChanged, isStatusBarNotification). The bar is the
// application's, beside its windows rather than in one: a reader speaks a dialog's name and
// texts before anything new inside it. Neither is a widget: nothing to see, click or focus.
const char* const kAnnouncementBar = "afxAnnouncements";
const char* const kAnnouncement = "afxAnnouncement";

QObject* AnnouncementBar(bool make)
{
    auto* bar = qApp->findChild<QObject*>(QLatin1String(kAnnouncementBar), Qt::FindDirectChildrenOnly);
    if (!bar && make) {
        bar = new QObject(qApp);
        bar->setObjectName(QLatin1String(kAnnouncementBar));
        (new QObject(bar))->setObjectName(QLatin1String(kAnnouncement));
    }
    return bar;
}

QObject* Announcement(QObject* bar)
{
    return bar ? bar->findChild<QObject*>(QLatin1String(kAnnouncement), Qt::FindDirectChildrenOnly) : nullptr;
}

// The bar, and in it the notification, named by what it says last; shown from its first
// announcement on.
class AnnouncementAccessible : public QAccessibleObject {
public:
    AnnouncementAccessible(QObject* object, bool bar) : QAccessibleObject(object), m_bar(bar) {}

    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar ? static_cast<QObject*>(qApp) : object()->parent());
    }
    int childCount() const override { return m_bar ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return m_bar && index == 0 ? QAccessible::queryAccessibleInterface(Announcement(object())) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return m_bar && child && child->object() == Announcement(object()) ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        return !m_bar && t == QAccessible::Name ? object()->property("afxSaid").toString() : QString();
    }
    QAccessible::Role role() const override { return m_bar ? QAccessible::StatusBar : QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_bar && text(QAccessible::Name).isEmpty();
        state.readOnly = true;
        return state;
    }

private:
    bool m_bar;
};

// The handle of exactly this widget, not of an ancestor.
HWND OwnHandle(QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    HWND h = w ? AfxHandleOf(w) : nullptr;
    return h && h->widget == w ? h : nullptr;
}

// A dialog reads as a dialog named by its caption (a plain top-level widget reads as a "filler")
// and offers only its controls that are shown: a control hidden for good is not there for the
// user, and the focus ring is not a control.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Shown() const
    {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !w->isHidden() && OwnHandle(w))
                shown.append(w);
        }
        return shown;
    }
};

// A static that acts on a click, offered as a link: its press action clicks it.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Link) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (HWND h = OwnHandle(object()))
            AfxNotifyParent(h, STN_CLICKED);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// The application as Qt describes it, with its popup menus among its windows: Qt leaves popups
// out of the application's children, so while a menu is open a screen reader that walks the
// program finds no menu. A menu shown without an owner widget names the application as its
// parent, so it is offered there.
class ApplicationAccessible : public QAccessibleObject {
public:
    ApplicationAccessible() : QAccessibleObject(qApp) {}

    QWindow* window() const override { return nullptr; }
    int childCount() const override { return static_cast<int>(Children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(Children().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int index) const override
    {
        const QObjectList children = Children();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return QAccessible::queryAccessibleInterface(popup);
        if (QWindow* window = QGuiApplication::focusWindow())
            return window->accessibleRoot();
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QGuiApplication::applicationName();
        if (t == QAccessible::Description)
            return QCoreApplication::applicationFilePath();
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

private:
    static QObjectList Children()
    {
        QObjectList children;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->type() == Qt::Popup || w->type() == Qt::Desktop)
                continue;
            if (QAccessibleInterface* root = w->accessibleRoot(); root && root->object())
                children.append(root->object());
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible() && !w->parentWidget())
                children.append(w);
        if (QObject* bar = AnnouncementBar(false))
            children.append(bar);
        return children;
    }
};

// A date field: its value is the date, in words ("zondag 12 mei 2002", also the description, as
// the field shows no weekday), and its text is the date as the field shows it. Qt's own spin box
// offers a number as the value, which a date has not: a reader said 0.
class DateAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DateAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return InWords();
        if (type == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return InWords();
        return QAccessibleWidget::text(type);
    }

    // The text is the field's, where the caret and the selection are. Qt describes the field
    // inside a spin box as nothing of its own, so it is read here.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Field()->hasSelectedText()) {
            *start = Field()->selectionStart();
            *end = *start + static_cast<int>(Field()->selectedText().size());
        }
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { Field()->setSelection(start, end - start); }
    void removeSelection(int) override { Field()->deselect(); }
    void setSelection(int, int start, int end) override { Field()->setSelection(start, end - start); }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Field()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = std::max(offset, characterCount());
        return QString();
    }

private:
    QString InWords() const
    {
        const auto* edit = static_cast<const QDateTimeEdit*>(widget());
        return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(edit->date(), QStringLiteral("dddd d MMMM yyyy"));
    }
    QLineEdit* Field() const { return static_cast<const QDateTimeEdit*>(widget())->findChild<QLineEdit*>(); }
};

// A label whose text another control's content makes (a total, of a list's rows), and says so:
// it is then no plain label that a reader reads out whenever it reads the window (Orca reads a
// dialog's labels that name nothing with its name).
class ControlledAccessible : public QAccessibleWidget {
public:
    explicit ControlledAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        HWND h = OwnHandle(object());
        QAccessibleInterface* controller =
            h && h->accessibleController ? QAccessible::queryAccessibleInterface(h->accessibleController) : nullptr;
        if (controller && (match & QAccessible::Controlled))
            found.append({controller, QAccessible::Controlled});
        return found;
    }
};

QAccessibleInterface* Describe(const QString&, QObject* object)
{
    if (object && object == qApp)
        return new ApplicationAccessible;
    if (QObject* bar = object ? AnnouncementBar(false) : nullptr; bar && (object == bar || object == Announcement(bar)))
        return new AnnouncementAccessible(object, object == bar);
    HWND h = OwnHandle(object);
    if (!h)
        return nullptr; // Qt's own description
    if (h->kind == WndKind::Dialog)
        return new DialogAccessible(h->widget);
    if (h->accessibleLink)
        return new LinkAccessible(h->widget);
    if (h->kind == WndKind::DateTime)
        return new DateAccessible(h->widget);
    if (h->accessibleController)
        return new ControlledAccessible(h->widget);
    return nullptr;
}

// A ring of the highlight colour around the focused control of a dialog. Qt's styles show the
// focus of some controls faintly and of flat buttons and statics not at all; the ring shows it
// the same way on every control. It lies just outside the control, above its neighbours, and
// lets the mouse through.
class FocusRing : public QWidget {
public:
    static constexpr int kWidth = 2;

    explicit FocusRing(QWidget* dialog) : QWidget(dialog)
    {
        setObjectName(QStringLiteral("afxFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void Follow(QWidget* target)
    {
        if (m_target)
            m_target->removeEventFilter(this);
        m_target = target;
        if (!target) {
            hide();
            return;
        }
        target->installEventFilter(this);
        Place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Place();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
    }

private:
    void Place()
    {
        if (!m_target || m_target->isHidden()) {
            hide();
            return;
        }
        setGeometry(m_target->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
        setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth))));
        show();
        raise();
    }

    QPointer<QWidget> m_target;
};

FocusRing* RingOf(QWidget* dialog, bool make)
{
    auto* ring = dialog->findChild<FocusRing*>(QStringLiteral("afxFocusRing"), Qt::FindDirectChildrenOnly);
    if (!ring && make)
        ring = new FocusRing(dialog);
    return ring;
}

// The ring goes to the control that has the focus now, in whichever dialog it is, and leaves
// the control that had it.
void ShowFocus(QWidget* before, QWidget* now)
{
    auto dialogOf = [](QWidget* w) -> std::pair<QWidget*, QWidget*> {
        HWND h = w ? AfxHandleOf(w) : nullptr;
        HWND parent = h ? AfxParentOf(h) : nullptr;
        if (!parent || parent->kind != WndKind::Dialog || !parent->widget)
            return {nullptr, nullptr};
        return {parent->widget, h->widget};
    };
    const auto [oldDialog, oldControl] = dialogOf(before);
    if (oldDialog)
        if (FocusRing* ring = RingOf(oldDialog, false))
            ring->Follow(nullptr);
    const auto [dialog, control] = dialogOf(now);
    if (dialog)
        RingOf(dialog, true)->Follow(control);
}

} // namespace

namespace {
void (*g_accessibilityHook)(QObject*, int) = nullptr;

void Tell(QObject* object, QAccessible::Event type)
{
    if (g_accessibilityHook)
        g_accessibilityHook(object, type);
    QAccessibleEvent told(object, type);
    QAccessible::updateAccessibility(&told);
}

// What is announced while a message is handled is said once the program waits again, as one
// utterance: a second notification shown at once would cut the first short, and a reader that
// reads the name late would read the last one twice. While none of our windows is active (a
// window or box of ours has just closed, and the one below it is not active yet; at the start)
// the texts wait a little for one, and are said once the reader has read it.
struct PendingAnnouncement {
    QStringList texts;
    bool queued = false;
    std::optional<QDeadlineTimer> waiting;
};
PendingAnnouncement g_pending;
constexpr int kAnnouncementWaitMs = 5000;

void Say(const QString& text)
{
    const bool made = !AnnouncementBar(false);
    QObject* bar = AnnouncementBar(true);
    QObject* note = Announcement(bar);
    if (made)
        Tell(bar, QAccessible::ObjectCreated);
    // Hidden and shown again, for readers that keep what they were told of its state.
    else if (!note->property("afxSaid").toString().isEmpty())
        Tell(note, QAccessible::ObjectHide);
    note->setProperty("afxSaid", text);
    Tell(note, QAccessible::NameChanged);
    Tell(note, QAccessible::ObjectShow);
}

bool OursActive()
{
    QWidget* window = QApplication::activeWindow();
    return window && window->isVisible() && AfxOwnHandleOf(window);
}

void SayPending()
{
    g_pending.queued = false;
    if (g_pending.waiting && g_pending.waiting->hasExpired())
        g_pending = {};
    if (g_pending.texts.isEmpty())
        return;
    if (!OursActive()) {
        if (!g_pending.waiting)
            g_pending.waiting = QDeadlineTimer(kAnnouncementWaitMs);
        return;
    }
    const QStringList texts = std::exchange(g_pending, {}).texts;
    QString text;
    for (const QString& part : texts) {
        if (!text.isEmpty())
            text += text.back().isPunct() ? QStringLiteral(" ") : QStringLiteral(". ");
        text += part;
    }
    Say(text);
}

void QueueSayPending()
{
    if (g_pending.queued)
        return;
    g_pending.queued = true;
    QMetaObject::invokeMethod(qApp, &SayPending, Qt::QueuedConnection);
}

// A window that becomes active is read first: the queued call comes after Qt has told of it.
// (Called when the focus window changes, and when the focus widget does, which is what a window
// of ours shows first on becoming active where the platform has no focus window to change.)
void WindowActivated()
{
    if (g_pending.waiting && OursActive())
        QueueSayPending();
}
} // namespace

void AfxAnnounce(const CString& text)
{
    if (auto& seam = AfxGetSeams().announce)
        return seam(text);
    const QString said = AfxToScreen(text.View()).simplified();
    if (said.isEmpty() || !qApp)
        return;
    if (g_pending.waiting && g_pending.waiting->hasExpired())
        g_pending = {};
    if (!g_pending.texts.contains(said))
        g_pending.texts.append(said);
    QueueSayPending();
}

void AfxSetAccessibilityHook(void (*hook)(QObject*, int))
{
    g_accessibilityHook = hook;
}

void AfxTellAccessibility(QWidget* widget, int event)
{
    if (!widget)
        return;
    Tell(widget, static_cast<QAccessible::Event>(event));
}

void AfxDescribeAgain(QWidget* widget)
{
    if (QAccessibleInterface* before = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
}

void AfxStartAccessibility()
{
    QAccessible::installFactory(&Describe);
    // Qt's own description of the application, if something asked for it already, gives way.
    if (QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        app && !dynamic_cast<ApplicationAccessible*>(app))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &ShowFocus);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &WindowActivated);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &WindowActivated);
}

void CWnd::SetAccessibleName(LPCTSTR name)
{
    if (!m_hWnd || !m_hWnd->widget)
        return;
    m_hWnd->fixedAccessibleName = true;
    m_hWnd->widget->setAccessibleName(AfxToScreen(name ? name : ""));
}

void CWnd::SetAccessibleDescription(LPCTSTR text)
{
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->setAccessibleDescription(AfxToScreen(text ? text : ""));
}

void CWnd::SetAccessibleLabel(CWnd* label)
{
    auto* l = label && label->m_hWnd ? qobject_cast<QLabel*>(label->m_hWnd->widget.data()) : nullptr;
    if (l && m_hWnd && m_hWnd->widget)
        l->setBuddy(m_hWnd->widget);
}

void CWnd::SetAccessibleLink()
{
    if (!m_hWnd || !m_hWnd->widget || m_hWnd->accessibleLink)
        return;
    m_hWnd->accessibleLink = true;
    // Qt describes a widget once, when it is first asked (as early as the widget's making), and
    // keeps that description: the static's gives way to the link's.
    if (QAccessibleInterface* before = QAccessible::queryAccessibleInterface(m_hWnd->widget))
        if (before->role() != QAccessible::Link)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
}

void CWnd::SetAccessibleController(CWnd* controller)
{
    if (!m_hWnd || !m_hWnd->widget || !controller || !controller->m_hWnd || !controller->m_hWnd->widget)
        return;
    m_hWnd->accessibleController = controller->m_hWnd->widget;
    AfxDescribeAgain(m_hWnd->widget);
}

void CListBox::SetItemAccessibleDescription(int index, LPCTSTR text)
{
    auto* list = m_hWnd ? qobject_cast<QListWidget*>(m_hWnd->widget.data()) : nullptr;
    if (QListWidgetItem* item = list ? list->item(index) : nullptr)
        item->setData(Qt::AccessibleDescriptionRole, AfxToScreen(text ? text : ""));
}

void CListCtrl::SetItemAccessibleText(int item, int subItem, LPCTSTR text)
{
    auto* tree = m_hWnd ? qobject_cast<QTreeWidget*>(m_hWnd->widget.data()) : nullptr;
    QTreeWidgetItem* row = tree && item >= 0 && item < tree->topLevelItemCount() ? tree->topLevelItem(item) : nullptr;
    if (row && subItem >= 0 && subItem < tree->columnCount())
        row->setData(subItem, Qt::AccessibleTextRole, AfxToScreen(text ? text : ""));
}
