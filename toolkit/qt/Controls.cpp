// The standard controls on Qt widgets: creation from a template item, what each control does
// with a message by itself (its class procedure), and the notifications it sends its parent.
#include "Glue.h"

#include "../Dialog.h"
#include "../core/Seams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

Qt::KeyboardModifiers AfxInputModifiers();

namespace {

constexpr int kBytesRole = Qt::UserRole + 1;

QString ItemText(std::string_view bytes)
{
    return AfxToScreen(bytes);
}

QByteArray Bytes(std::string_view s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string BytesOf(const QListWidgetItem* item)
{
    const QByteArray b = item->data(kBytesRole).toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

std::string BytesOf(const QTreeWidgetItem* item, int col)
{
    const QByteArray b = item->data(col, kBytesRole).toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

LRESULT CopyOut(const std::string& bytes, WPARAM size, LPARAM buffer)
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), bytes.data(), n);
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return static_cast<LRESULT>(n);
}

const char* Text(LPARAM lp)
{
    return lp ? reinterpret_cast<const char*>(lp) : "";
}

// The window text as bytes: what the program set, unless the user has changed it since.
std::string CurrentText(HWND h)
{
    if (h->kind == WndKind::Edit) {
        const QString now = static_cast<QLineEdit*>(h->widget.data())->text();
        return now == h->shownText ? h->text : AfxFromScreen(now);
    }
    return h->text;
}

void ShowText(HWND h)
{
    QWidget* w = h->widget;
    const QString& t = h->shownText;
    switch (h->kind) {
    case WndKind::Dialog:
    case WndKind::Popup:
    case WndKind::Generic:
        w->setWindowTitle(t);
        break;
    case WndKind::Button:
        if (!(h->style & BS_ICON) || !h->buttonImage)
            static_cast<QPushButton*>(w)->setText(t);
        break;
    case WndKind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(t);
        break;
    case WndKind::Static:
        if ((h->style & 0x1F) != SS_ICON)
            static_cast<QLabel*>(w)->setText((h->style & SS_NOPREFIX) ? t : AfxWithoutPrefix(t));
        break;
    case WndKind::Edit:
        static_cast<QLineEdit*>(w)->setText(t);
        break;
    default:
        break;
    }
    if (!h->fixedAccessibleName)
        w->setAccessibleName(AfxWithoutPrefix(t));
}

QDateTime ToQt(const SYSTEMTIME& st)
{
    return QDateTime(QDate(st.wYear, st.wMonth, st.wDay), QTime(st.wHour, st.wMinute, st.wSecond));
}

SYSTEMTIME FromQt(const QDateTime& dt)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(dt.date().year());
    st.wMonth = static_cast<WORD>(dt.date().month());
    st.wDay = static_cast<WORD>(dt.date().day());
    st.wDayOfWeek = static_cast<WORD>(dt.date().dayOfWeek() % 7);
    st.wHour = static_cast<WORD>(dt.time().hour());
    st.wMinute = static_cast<WORD>(dt.time().minute());
    st.wSecond = static_cast<WORD>(dt.time().second());
    return st;
}

void TrackSystemMenu(HWND top, POINT at)
{
    CWnd* wnd = CWnd::FromHandle(top);
    CMenu* menu = wnd->GetSystemMenu(FALSE);
    if (!menu)
        return;
    if (const UINT cmd = menu->TrackPopupMenu(at))
        AfxSendMessage(top, WM_SYSCOMMAND, cmd, MAKELPARAM(at.x, at.y));
}

HWND TopLevelOf(HWND h)
{
    while (HWND p = AfxParentOf(h))
        h = p;
    return h;
}

// What the layer does for every kind of window.
LRESULT GenericProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    QWidget* w = h->widget;
    switch (message) {
    case WM_SETTEXT:
        h->text = Text(lParam);
        h->shownText = AfxToScreen(h->text);
        ShowText(h);
        return TRUE;
    case WM_GETTEXT:
        return CopyOut(CurrentText(h), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(CurrentText(h).size());
    case WM_SETICON: {
        const int which = wParam == ICON_BIG ? 1 : 0;
        HICON before = h->icons[which];
        h->icons[which] = reinterpret_cast<HICON>(lParam);
        QIcon combined;
        for (HICON icon : h->icons)
            if (icon)
                for (const QSize& size : icon->icon.availableSizes())
                    combined.addPixmap(icon->icon.pixmap(size));
        w->setWindowIcon(combined);
        return reinterpret_cast<LRESULT>(before);
    }
    case WM_SETFONT:
        // A handle that is no font (any more) gives the default font.
        h->font = AfxIsFont(reinterpret_cast<HFONT>(wParam)) ? reinterpret_cast<HFONT>(wParam) : nullptr;
        w->setFont(h->font ? AfxFontOf(h->font) : QFont());
        if (lParam)
            w->update();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(h->font);
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SETCURSOR:
        // The class's own pointer, unless the window chose one.
        if (h->cursorSet) {
            h->client->unsetCursor();
            h->cursorSet = false;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            AfxSendMessage(h, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            w->showMinimized();
            break;
        case SC_RESTORE:
            w->showNormal();
            break;
        case SC_MOVE:
            if (w->windowHandle())
                w->windowHandle()->startSystemMove();
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        if (h->kind == WndKind::Dialog) {
            CWnd* cancel = CWnd::FromHandle(h)->GetDlgItem(IDCANCEL);
            AfxSendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        } else {
            CWnd::FromHandle(h)->DestroyWindow();
        }
        return 0;
    case WM_CONTEXTMENU:
        if (w->isWindow() && (h->style & WS_SYSMENU)) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (lParam == -1) {
                const QPoint g = h->client->mapToGlobal(QPoint(0, 0));
                at = {g.x(), g.y()};
            }
            TrackSystemMenu(h, at);
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            AfxSendMessage(TopLevelOf(h), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    handled = false;
    return 0;
}

} // namespace

void AfxApplyTabStop(HWND h)
{
    if (!h || !h->widget || h->kind == WndKind::Dialog || h->kind == WndKind::Popup)
        return;
    const bool label = h->kind == WndKind::Static || h->kind == WndKind::GroupBox;
    h->widget->setFocusPolicy((h->style & WS_TABSTOP) ? Qt::StrongFocus : label ? Qt::NoFocus : Qt::ClickFocus);
}

void AfxTrackSystemMenuAtWindow(HWND top)
{
    const QPoint g = top->client->mapToGlobal(QPoint(0, 0));
    TrackSystemMenu(top, {g.x(), g.y()});
}

LRESULT AfxClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!h || !h->widget)
        return 0;
    CurrentMessage* cm = AfxCurrentMessage();
    const bool fromQt = cm && cm->event && cm->hwnd == h && cm->message == message && !cm->defaultDone;
    bool handled = false;
    LRESULT r = AfxControlProc(h, message, wParam, lParam, handled);
    if (!handled && h->widget)
        r = GenericProc(h, message, wParam, lParam, handled);
    if (!fromQt || !h->widget)
        return r;
    cm->defaultDone = true;
    if (!handled) {
        // The Qt widget's own behaviour: now, if a handler asked for it, else once the
        // path is done (cheaper, and the same when nothing follows it).
        if (cm->explicitDefault)
            h->filter->RunDefault(cm->receiver, cm->event);
        else
            cm->deferDefault = true;
    }
    return r;
}

// ---- creating controls ------------------------------------------------------------------

HWND AfxCreateControl(HWND dialog, const DialogItem& item, const QFont& font, int baseX, int baseY)
{
    QWidget* parent = dialog->widget;
    QWidget* w = nullptr;
    QWidget* client = nullptr;
    WndKind kind = WndKind::Generic;
    const DWORD style = item.style;
    switch (item.cls) {
    case ControlClass::Button:
        if ((style & 0xF) == BS_GROUPBOX) {
            auto* g = new QGroupBox(parent);
            g->setAttribute(Qt::WA_TransparentForMouseEvents); // a frame, not a target
            w = g, kind = WndKind::GroupBox;
        } else {
            auto* b = new QPushButton(parent);
            b->setAutoDefault(false);
            b->setFlat(style & BS_FLAT);
            w = b, kind = WndKind::Button;
        }
        break;
    case ControlClass::Static: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        const DWORD type = style & 0x1F;
        Qt::Alignment align = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        align |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        l->setAlignment(align);
        l->setWordWrap(type <= SS_RIGHT);
        if (type == SS_ICON && item.iconId)
            if (HICON icon = AfxLoadIcon(static_cast<UINT>(item.iconId)))
                l->setPixmap(icon->icon.pixmap(32, 32));
        w = l, kind = WndKind::Static;
        break;
    }
    case ControlClass::Edit: {
        auto* e = new QLineEdit(parent);
        e->setFrame(style & WS_BORDER);
        w = e, kind = WndKind::Edit;
        break;
    }
    case ControlClass::ListBox: {
        auto* l = new QListWidget(parent);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setUniformItemSizes(true);
        l->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        w = l, client = l->viewport(), kind = WndKind::ListBox;
        break;
    }
    case ControlClass::ListView: {
        auto* t = new QTreeWidget(parent);
        t->setRootIsDecorated(false);
        t->setItemsExpandable(false);
        t->setUniformRowHeights(true);
        t->setAllColumnsShowFocus(true);
        t->setColumnCount(0);
        t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
        t->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
        t->header()->setStretchLastSection(false);
        t->setHeaderHidden(!(style & LVS_REPORT));
        w = t, client = t->viewport(), kind = WndKind::ListView;
        break;
    }
    case ControlClass::DateTimePicker: {
        auto* d = new QDateTimeEdit(parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        {
            const QSignalBlocker quiet(d);
            d->setDateTime(QDateTime::fromSecsSinceEpoch(CTime::GetCurrentTime().GetTime()));
        }
        w = d, kind = WndKind::DateTime;
        break;
    }
    }
    w->setFont(font);
    w->setGeometry(AfxMulDiv(item.x, baseX, 4), AfxMulDiv(item.y, baseY, 8), AfxMulDiv(item.cx, baseX, 4),
                   AfxMulDiv(item.cy, baseY, 8));
    w->setVisible(style & WS_VISIBLE);
    w->setEnabled(!(style & WS_DISABLED));
    if (kind == WndKind::GroupBox)
        w->lower();

    HWND h = AfxAttachHandle(w, client, kind, item.id, style, item.exStyle);
    AfxApplyTabStop(h);
    if (kind == WndKind::DateTime)
        if (auto* inner = w->findChild<QLineEdit*>())
            inner->installEventFilter(h->filter), inner->setMouseTracking(true);
    if (item.text) {
        h->text = item.text;
        h->shownText = AfxToScreen(h->text);
        ShowText(h);
    }

    // Notifications to the parent, for what the user does. Changes made by program go through
    // the class procedure below with the signals blocked, as the platform sends none for them.
    switch (kind) {
    case WndKind::Button:
        QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, [h] { AfxNotifyParent(h, BN_CLICKED); });
        break;
    case WndKind::Edit:
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, [h] { AfxNotifyParent(h, EN_CHANGE); });
        break;
    case WndKind::ListBox: {
        auto* l = static_cast<QListWidget*>(w);
        if (style & LBS_NOTIFY) {
            QObject::connect(l, &QListWidget::itemSelectionChanged, [h] { AfxNotifyParent(h, LBN_SELCHANGE); });
            QObject::connect(l, &QListWidget::itemDoubleClicked, [h] { AfxNotifyParent(h, LBN_DBLCLK); });
        }
        break;
    }
    case WndKind::ListView: {
        auto* t = static_cast<QTreeWidget*>(w);
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, [h, t](QTreeWidgetItem* item) {
            NMITEMACTIVATE n;
            n.hdr = {h, static_cast<UINT_PTR>(h->id), NM_DBLCLK};
            n.iItem = t->indexOfTopLevelItem(item);
            if (HWND parent = AfxParentOf(h))
                AfxSendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&n));
        });
        QObject::connect(t, &QTreeWidget::itemSelectionChanged, [h, t] {
            NMLISTVIEW n;
            n.hdr = {h, static_cast<UINT_PTR>(h->id), LVN_ITEMCHANGED};
            for (int i = 0; i < t->topLevelItemCount() && n.iItem < 0; ++i)
                if (t->topLevelItem(i)->isSelected())
                    n.iItem = i;
            n.uChanged = LVIF_STATE;
            n.uNewState = n.iItem >= 0 ? UINT(LVIS_SELECTED) : 0u;
            if (HWND parent = AfxParentOf(h))
                AfxSendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&n));
        });
        break;
    }
    case WndKind::DateTime:
        QObject::connect(static_cast<QDateTimeEdit*>(w), &QDateTimeEdit::dateTimeChanged, [h](const QDateTime& dt) {
            NMDATETIMECHANGE n;
            n.nmhdr = {h, static_cast<UINT_PTR>(h->id), DTN_DATETIMECHANGE};
            n.st = FromQt(dt);
            if (HWND parent = AfxParentOf(h))
                AfxSendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&n));
        });
        break;
    default:
        break;
    }
    return h;
}

// ---- class procedures ---------------------------------------------------------------------

namespace {

LRESULT ButtonProc(HWND h, UINT message, WPARAM, LPARAM lParam, bool& handled)
{
    auto* b = static_cast<QPushButton*>(h->widget.data());
    handled = true;
    switch (message) {
    case BM_SETIMAGE: {
        HICON before = h->buttonImage;
        h->buttonImage = reinterpret_cast<HICON>(lParam);
        if (h->buttonImage) {
            // A 32-pixel image in a lower button is shown as large as fits.
            const int side = std::min(32, std::max(8, b->height() - 6));
            b->setIconSize(QSize(side, side));
            b->setIcon(h->buttonImage->icon);
            if (h->style & BS_ICON)
                b->setText(QString());
        } else {
            b->setIcon(QIcon());
            b->setText(h->shownText);
        }
        return reinterpret_cast<LRESULT>(before);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(h->buttonImage);
    case BM_CLICK:
        b->click();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Before a static draws its text: the background is erased (WM_ERASEBKGND), then the parent
// is asked for the text colour and the background brush (WM_CTLCOLORSTATIC), which it may leave
// to the static itself through reflection. Unanswered, the static keeps its own colours.
void PrepareStaticPaint(HWND h)
{
    CWnd* wnd = CWnd::FromHandle(h);
    CPaintDC dc(wnd);
    AfxSendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(&dc)), 0);
    HWND parent = AfxParentOf(h);
    if (!parent || !h->widget)
        return;
    const auto brush = reinterpret_cast<HBRUSH>(AfxSendMessage(
        parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(static_cast<CDC*>(&dc)), reinterpret_cast<LPARAM>(h)));
    if (!brush || !h->widget)
        return;
    CRect client;
    wnd->GetClientRect(&client);
    dc.FillRect(&client, CBrush::FromHandle(brush));
    const COLORREF c = dc.GetTextColor();
    QPalette palette = h->widget->palette();
    palette.setColor(QPalette::WindowText, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    h->widget->setPalette(palette); // the label draws its text right after this, in that colour
}

// A text static breaks its text into lines only where it does not fit by the layer's own
// measure (GetTextExtent, whole pixels). Qt lays text out a fraction of a pixel wider, and would
// otherwise wrap the last word of a caption that a program sized to fit it exactly.
void WrapByLayerMeasure(HWND h)
{
    if ((h->style & 0x1F) > SS_RIGHT)
        return;
    auto* label = static_cast<QLabel*>(h->widget.data());
    const QString text = label->text();
    const bool fits =
        !text.contains('\n') && QFontMetrics(label->font()).horizontalAdvance(text) <= label->contentsRect().width();
    if (label->wordWrap() == fits)
        label->setWordWrap(!fits);
}

LRESULT StaticProc(HWND h, UINT message, WPARAM, LPARAM, bool& handled)
{
    if (message == WM_PAINT && h->inPaint) {
        WrapByLayerMeasure(h);
        PrepareStaticPaint(h); // the text itself is the label's own painting, which follows
    }
    if (message == WM_LBUTTONDOWN && (h->style & SS_NOTIFY)) {
        AfxNotifyParent(h, STN_CLICKED);
        handled = true; // the click is the static's, not its parent's
    }
    return 0;
}

LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto* e = static_cast<QLineEdit*>(h->widget.data());
    handled = true;
    switch (message) {
    case WM_KEYDOWN:
        // A number-only edit refuses typed characters other than digits; pasting is not typing.
        if (h->style & ES_NUMBER) {
            CurrentMessage* cm = AfxCurrentMessage();
            if (cm && cm->event && cm->event->type() == QEvent::KeyPress) {
                auto* ke = static_cast<QKeyEvent*>(cm->event);
                const QString t = ke->text();
                if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && t.size() == 1 && t[0].isPrint() &&
                    !(t[0] >= '0' && t[0] <= '9')) {
                    MessageBeep(0);
                    return 0;
                }
            }
        }
        break;
    case EM_SETSEL: {
        const int len = static_cast<int>(e->text().size());
        const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        if (start == -1) {
            e->deselect();
            return 0;
        }
        if (end < 0 || end > len)
            end = len;
        e->setSelection(std::clamp(start, 0, len), end - std::clamp(start, 0, len));
        return 0;
    }
    case EM_REPLACESEL:
        e->insert(AfxToScreen(Text(lParam)));
        return 0;
    case EM_LIMITTEXT:
        e->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
        return 0;
    default:
        break;
    }
    handled = false;
    return 0;
}

LRESULT ListBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto* l = static_cast<QListWidget*>(h->widget.data());
    const int count = l->count();
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    handled = true;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const std::string_view bytes = Text(lParam);
        auto* item = new QListWidgetItem(ItemText(bytes));
        item->setData(kBytesRole, Bytes(bytes));
        const int at = message == LB_ADDSTRING || index < 0 || index > count ? count : index;
        const QSignalBlocker quiet(l);
        l->insertItem(at, item);
        return at;
    }
    case LB_DELETESTRING: {
        if (index < 0 || index >= count)
            return LB_ERR;
        const QSignalBlocker quiet(l);
        delete l->takeItem(index);
        return l->count();
    }
    case LB_RESETCONTENT: {
        const QSignalBlocker quiet(l);
        l->clear();
        return 0;
    }
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL: {
        const auto selected = l->selectedItems();
        return selected.isEmpty() ? LB_ERR : l->row(selected.front());
    }
    case LB_SETCURSEL: {
        const QSignalBlocker quiet(l);
        if (index < 0 || index >= count) {
            l->clearSelection();
            return index == -1 ? 0 : LB_ERR;
        }
        l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        l->scrollToItem(l->item(index));
        return index;
    }
    case LB_GETTEXT:
        if (index < 0 || index >= count)
            return LB_ERR;
        {
            const std::string bytes = BytesOf(l->item(index));
            std::memcpy(reinterpret_cast<char*>(lParam), bytes.c_str(), bytes.size() + 1);
            return static_cast<LRESULT>(bytes.size());
        }
    case LB_GETTEXTLEN:
        return index < 0 || index >= count ? LB_ERR : static_cast<LRESULT>(BytesOf(l->item(index)).size());
    case LB_GETTOPINDEX: {
        const QModelIndex top = l->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_GETITEMHEIGHT:
        return count ? l->visualItemRect(l->item(0)).height() : l->fontMetrics().height();
    case LB_GETITEMRECT: {
        if (index < 0 || index >= count)
            return LB_ERR;
        const QRect r = l->visualItemRect(l->item(index));
        *reinterpret_cast<RECT*>(lParam) = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        // The nearest item; the high word says whether the point lies outside the client area.
        const QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (count == 0)
            return MAKELPARAM(0xFFFF, 1);
        const bool outside = !l->viewport()->rect().contains(p);
        QModelIndex at = l->indexAt(QPoint(std::clamp(p.x(), 0, l->viewport()->width() - 1), p.y()));
        int row = at.isValid() ? at.row() : -1;
        if (row < 0) {
            const QModelIndex top = l->indexAt(QPoint(1, 1));
            row = p.y() < 0 && top.isValid() ? top.row() : count - 1;
        }
        return MAKELPARAM(row, outside ? 1 : 0);
    }
    default:
        handled = false;
        return 0;
    }
}

} // namespace

namespace {

QTreeWidgetItem* Row(QTreeWidget* t, int i)
{
    return i >= 0 && i < t->topLevelItemCount() ? t->topLevelItem(i) : nullptr;
}

void SetCell(QTreeWidget* t, QTreeWidgetItem* item, int col, std::string_view bytes)
{
    if (col < 0 || col >= std::max(1, t->columnCount()))
        return;
    item->setText(col, ItemText(bytes));
    item->setData(col, kBytesRole, Bytes(bytes));
}

LRESULT ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto* t = static_cast<QTreeWidget*>(h->widget.data());
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    handled = true;
    const QSignalBlocker quiet(t);
    switch (message) {
    case LVM_INSERTCOLUMN: {
        const auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
        const int n = t->columnCount();
        const int at = std::clamp(index, 0, n);
        QStringList labels;
        for (int i = 0; i < n; ++i)
            labels << t->headerItem()->text(i);
        labels.insert(at, (c->mask & LVCF_TEXT) && c->pszText ? AfxToScreen(c->pszText) : QString());
        t->setColumnCount(n + 1);
        t->setHeaderLabels(labels);
        if (c->mask & LVCF_WIDTH)
            t->setColumnWidth(at, c->cx);
        return at;
    }
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < t->columnCount() ? t->columnWidth(index) : 0;
    case LVM_INSERTITEM: {
        const auto* it = reinterpret_cast<const LVITEM*>(lParam);
        const int at = std::clamp(it->iItem, 0, t->topLevelItemCount());
        auto* item = new QTreeWidgetItem;
        t->insertTopLevelItem(at, item);
        SetCell(t, item, 0, (it->mask & LVIF_TEXT) && it->pszText ? it->pszText : "");
        return at;
    }
    case LVM_SETITEMTEXT: {
        const auto* it = reinterpret_cast<const LVITEM*>(lParam);
        QTreeWidgetItem* item = Row(t, index);
        if (!item)
            return FALSE;
        SetCell(t, item, it->iSubItem, it->pszText ? it->pszText : "");
        return TRUE;
    }
    case LVM_GETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(lParam);
        QTreeWidgetItem* item = Row(t, index);
        const std::string bytes =
            item && it->iSubItem >= 0 && it->iSubItem < t->columnCount() ? BytesOf(item, it->iSubItem) : std::string();
        return CopyOut(bytes, static_cast<WPARAM>(std::max(0, it->cchTextMax)), reinterpret_cast<LPARAM>(it->pszText));
    }
    case LVM_GETITEMCOUNT:
        return t->topLevelItemCount();
    case LVM_DELETEITEM:
        if (QTreeWidgetItem* item = Row(t, index)) {
            delete item;
            return TRUE;
        }
        return FALSE;
    case LVM_DELETEALLITEMS:
        t->clear();
        return TRUE;
    case LVM_GETNEXTITEM: {
        const UINT flags = static_cast<UINT>(lParam);
        for (int i = std::max(0, index + 1); i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = t->topLevelItem(i);
            if ((flags & LVNI_SELECTED) && !item->isSelected())
                continue;
            if ((flags & LVNI_FOCUSED) && t->currentItem() != item)
                continue;
            return i;
        }
        return -1;
    }
    case LVM_GETSELECTEDCOUNT:
        return t->selectedItems().size();
    case LVM_SETITEMSTATE: {
        const auto* it = reinterpret_cast<const LVITEM*>(lParam);
        auto apply = [&](QTreeWidgetItem* item) {
            if (it->stateMask & LVIS_SELECTED)
                item->setSelected(it->state & LVIS_SELECTED);
            if ((it->stateMask & LVIS_FOCUSED) && (it->state & LVIS_FOCUSED))
                t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        };
        if (index == -1) {
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                apply(t->topLevelItem(i));
            return TRUE;
        }
        QTreeWidgetItem* item = Row(t, index);
        if (!item)
            return FALSE;
        apply(item);
        return TRUE;
    }
    case LVM_GETITEMSTATE: {
        QTreeWidgetItem* item = Row(t, index);
        if (!item)
            return 0;
        UINT state = 0;
        if (item->isSelected())
            state |= LVIS_SELECTED;
        if (t->currentItem() == item)
            state |= LVIS_FOCUSED;
        return static_cast<LRESULT>(state & static_cast<UINT>(lParam));
    }
    case LVM_GETITEMRECT: {
        QTreeWidgetItem* item = Row(t, index);
        if (!item)
            return FALSE;
        const QRect r = t->visualItemRect(item);
        *reinterpret_cast<RECT*>(lParam) = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    default:
        handled = false;
        return 0;
    }
}

LRESULT DateTimeProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto* d = static_cast<QDateTimeEdit*>(h->widget.data());
    handled = true;
    switch (message) {
    case DTM_GETSYSTEMTIME:
        *reinterpret_cast<SYSTEMTIME*>(lParam) = FromQt(d->dateTime());
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
        if (wParam != GDT_VALID)
            return FALSE;
        const QDateTime dt = ToQt(*reinterpret_cast<const SYSTEMTIME*>(lParam));
        if (!dt.isValid() || dt < d->minimumDateTime() || dt > d->maximumDateTime())
            return FALSE;
        const QSignalBlocker quiet(d);
        d->setDateTime(dt);
        return TRUE;
    }
    case DTM_SETRANGE: {
        const auto* range = reinterpret_cast<const SYSTEMTIME*>(lParam);
        const QSignalBlocker quiet(d);
        if (wParam & GDTR_MIN)
            d->setMinimumDateTime(ToQt(range[0]));
        if (wParam & GDTR_MAX)
            d->setMaximumDateTime(ToQt(range[1]));
        return TRUE;
    }
    default:
        handled = false;
        return 0;
    }
}

} // namespace

LRESULT AfxControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    switch (h->kind) {
    case WndKind::Button:
        return ButtonProc(h, message, wParam, lParam, handled);
    case WndKind::Static:
        return StaticProc(h, message, wParam, lParam, handled);
    case WndKind::Edit:
        return EditProc(h, message, wParam, lParam, handled);
    case WndKind::ListBox:
        return ListBoxProc(h, message, wParam, lParam, handled);
    case WndKind::ListView:
        return ListViewProc(h, message, wParam, lParam, handled);
    case WndKind::DateTime:
        return DateTimeProc(h, message, wParam, lParam, handled);
    default:
        return 0;
    }
}

// ---- control classes ----------------------------------------------------------------------

void CListBox::GetText(int index, CString& text) const
{
    const int n = GetTextLen(index);
    if (n < 0) {
        text.Empty();
        return;
    }
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    text = CString(buf.data(), n);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const
{
    const auto r = static_cast<std::uintptr_t>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    outside = HIWORD(r) != 0;
    return LOWORD(r);
}

int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width)
{
    LVCOLUMN c;
    c.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? UINT(LVCF_WIDTH) : 0u);
    c.fmt = format;
    c.cx = width;
    c.pszText = heading;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::InsertItem(int index, LPCTSTR text)
{
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.iItem = index;
    it.pszText = const_cast<char*>(text);
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text)
{
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = const_cast<char*>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    // Grows the buffer until the text fits, so no description is ever cut.
    for (int size = 256;; size *= 4) {
        std::string buf(static_cast<std::size_t>(size), '\0');
        LVITEM it;
        it.iSubItem = subItem;
        it.pszText = buf.data();
        it.cchTextMax = size;
        const auto n = SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
        if (n < size - 1)
            return CString(buf.data(), static_cast<int>(n));
    }
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEM it;
    it.mask = LVIF_STATE;
    it.state = state;
    it.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

SYSTEMTIME AfxToSystemTime(const CTime& t)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(t.GetYear());
    st.wMonth = static_cast<WORD>(t.GetMonth());
    st.wDay = static_cast<WORD>(t.GetDay());
    st.wDayOfWeek = static_cast<WORD>(t.GetDayOfWeek() - 1);
    st.wHour = static_cast<WORD>(t.GetHour());
    st.wMinute = static_cast<WORD>(t.GetMinute());
    st.wSecond = static_cast<WORD>(t.GetSecond());
    return st;
}

CTime AfxFromSystemTime(const SYSTEMTIME& st)
{
    return CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

DWORD CDateTimeCtrl::GetTime(CTime& time) const
{
    SYSTEMTIME st;
    const auto r = static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)));
    if (r == GDT_VALID)
        time = AfxFromSystemTime(st);
    return r;
}

BOOL CDateTimeCtrl::SetTime(const CTime& time)
{
    SYSTEMTIME st = AfxToSystemTime(time);
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
}

BOOL CDateTimeCtrl::SetRange(const CTime& min, const CTime& max)
{
    SYSTEMTIME range[2] = {AfxToSystemTime(min), AfxToSystemTime(max)};
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
}

// ---- menus --------------------------------------------------------------------------------

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::CreatePopupMenu()
{
    DestroyMenu();
    m_hMenu = new HMENU__;
    m_owned = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_owned)
        return FALSE;
    delete m_hMenu;
    m_hMenu = nullptr;
    m_owned = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text)
{
    if (!m_hMenu)
        return FALSE;
    m_hMenu->items.push_back({flags, id, text ? text : ""});
    return TRUE;
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu ? static_cast<int>(m_hMenu->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int pos) const
{
    if (!m_hMenu || pos < 0 || pos >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    const MenuItem& item = m_hMenu->items[static_cast<std::size_t>(pos)];
    return (item.flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(item.id);
}

CString CMenu::GetMenuString(int pos) const
{
    if (!m_hMenu || pos < 0 || pos >= GetMenuItemCount())
        return CString();
    return CString(m_hMenu->items[static_cast<std::size_t>(pos)].text);
}

UINT CMenu::TrackPopupMenu(POINT at) const
{
    if (!m_hMenu)
        return 0;
    if (auto& seam = AfxGetSeams().trackPopupMenu)
        return seam(m_hMenu, at);
    QMenu menu;
    for (const MenuItem& item : m_hMenu->items) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(AfxToScreen(item.text));
        a->setData(QVariant::fromValue<qulonglong>(item.id));
        a->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    }
    QAction* chosen = menu.exec(QPoint(at.x, at.y));
    return chosen ? static_cast<UINT>(chosen->data().toULongLong()) : 0;
}
