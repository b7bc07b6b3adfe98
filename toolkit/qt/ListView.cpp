// List views in report mode: columns, rows of cells kept as the program's bytes, selection and
// focus states, and the double-click and selection-change notifications.
#include "ControlKind.h"

#include "../Dialog.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <cstdint>

namespace {

// Column count starts at 0 because a new QTreeWidget already has one column, and the first
// LVM_INSERTCOLUMN must create column 0 rather than stand beside it. Rows are flat, so the tree's
// expanders are switched off. The viewport is handed back as the client area, and visualItemRect
// answers in that same coordinate space.
QWidget* Make(QWidget* parent, const DialogItem& item, QWidget*& client)
{
    const DWORD style = item.style;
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
    client = t->viewport();
    return t;
}

// Both notifications go to the parent as WM_NOTIFY, with the control's id in wParam and a
// structure on the stack in lParam. The structure lives only for the duration of the call, so a
// handler has to copy what it wants to keep.
void Attach(HWND h)
{
    auto* t = static_cast<QTreeWidget*>(h->widget.data());
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, [h, t](QTreeWidgetItem* item) {
        NMITEMACTIVATE n;
        n.hdr = {h, static_cast<UINT_PTR>(h->id), NM_DBLCLK};
        n.iItem = t->indexOfTopLevelItem(item);
        if (HWND parent = AfxParentOf(h))
            AfxSendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&n));
    });
    // Reports the first selected row, however many are selected. The scan runs only while iItem is
    // negative, so it relies on NMLISTVIEW starting out that way. With rows 2 and 4 selected it
    // sends iItem 2 and LVIS_SELECTED; with none selected iItem stays negative and the new state
    // is 0.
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
}

std::string BytesOf(const QTreeWidgetItem* item, int col)
{
    return AfxStdString(item->data(col, kAfxBytesRole).toByteArray());
}

// Turns an index from a message into a row, or null when it is out of range; the message cases
// below rely on that null to refuse a bad index.
QTreeWidgetItem* Row(QTreeWidget* t, int i)
{
    return i >= 0 && i < t->topLevelItemCount() ? t->topLevelItem(i) : nullptr;
}

// A cell is stored twice: as screen text for drawing, and as the program's bytes, which BytesOf
// reads back. Both must be set together or the program would read something other than what is
// shown. The max lets column 0 be filled while the list has no columns yet.
void SetCell(QTreeWidget* t, QTreeWidgetItem* item, int col, std::string_view bytes)
{
    if (col < 0 || col >= std::max(1, t->columnCount()))
        return;
    item->setText(col, AfxToScreen(bytes));
    item->setData(col, kAfxBytesRole, AfxByteArray(bytes));
}

// Carries out the list's messages on the widget. Handled is set up front and taken back only in
// the default case, so a new case needs no extra step.
LRESULT Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto* t = static_cast<QTreeWidget*>(h->widget.data());
    // The signed cast brings an index of -1 back intact from the unsigned wParam; LVM_GETNEXTITEM
    // and LVM_SETITEMSTATE give it a meaning.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    handled = true;
    // Changes made through messages stay silent: with the tree's signals blocked, the handlers
    // from Attach run only for what the user does.
    const QSignalBlocker quiet(t);
    switch (message) {
    case LVM_INSERTCOLUMN: {
        const auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
        const int n = t->columnCount();
        // An index past the end appends and a negative one goes first. All labels are gathered and
        // set again, since raising the count only adds a column at the end: inserting X at 1 into
        // A, B gives A, X, B.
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
    case LVM_SETCOLUMNWIDTH:
        if (index < 0 || index >= t->columnCount() || GET_X_LPARAM(lParam) < 0)
            return FALSE;
        t->setColumnWidth(index, GET_X_LPARAM(lParam));
        return TRUE;
    case LVM_INSERTITEM: {
        const auto* it = reinterpret_cast<const LVITEM*>(lParam);
        // The clamped position is returned, so a caller passing a very large index learns where
        // the row really landed.
        const int at = std::clamp(it->iItem, 0, t->topLevelItemCount());
        auto* item = new QTreeWidgetItem;
        // Its text before it joins the list: a text set afterwards is a change the view and a
        // screen reader are told of, twice a cell, which a day of 10,000 rows feels at start.
        SetCell(t, item, 0, (it->mask & LVIF_TEXT) && it->pszText ? it->pszText : "");
        t->insertTopLevelItem(at, item);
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
        // A bad row or column gives an empty text. A negative buffer size becomes 0 first, as the
        // cast to the unsigned WPARAM would turn it into a huge one.
        return AfxCopyOut(bytes, static_cast<WPARAM>(std::max(0, it->cchTextMax)),
                          reinterpret_cast<LPARAM>(it->pszText));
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
    // The search starts after the given row, so -1 starts at the top. When both flags are given, a
    // row must satisfy both. With rows 1 and 3 selected, successive calls return 1, 3 and then -1.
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
        // Only states named in stateMask are touched. NoUpdate moves the focus without altering
        // the selection, which Qt would otherwise change along with the current item.
        auto apply = [&](QTreeWidgetItem* item) {
            if (it->stateMask & LVIS_SELECTED)
                item->setSelected(it->state & LVIS_SELECTED);
            if ((it->stateMask & LVIS_FOCUSED) && (it->state & LVIS_FOCUSED))
                t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        };
        // Index -1 applies the state to every row, for instance to clear the whole selection.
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
    case LVM_ENSUREVISIBLE: {
        QTreeWidgetItem* item = Row(t, index);
        if (!item)
            return FALSE;
        t->scrollToItem(item);
        return TRUE;
    }
    case LVM_GETITEMRECT: {
        QTreeWidgetItem* item = Row(t, index);
        if (!item)
            return FALSE;
        // RECT's right and bottom lie just past the item, whereas QRect::right() is the last pixel
        // inside. Left 0 and width 100 must therefore give 100, not 99.
        const QRect r = t->visualItemRect(item);
        *reinterpret_cast<RECT*>(lParam) = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    default:
        handled = false;
        return 0;
    }
}

} // namespace

const ControlKind& AfxListViewKind()
{
    static const ControlKind listView{.kind = WndKind::ListView, .make = Make, .attach = Attach, .proc = Proc};
    return listView;
}

// A negative width leaves LVCF_WIDTH out of the mask, and the column then keeps the width Qt gave
// it.
int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width)
{
    LVCOLUMN c;
    c.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? UINT(LVCF_WIDTH) : 0u);
    c.fmt = format;
    c.cx = width;
    c.pszText = heading;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c)));
}

// The const_cast is needed because LVITEM's text pointer also serves as an output buffer; the
// insert only reads it.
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
        // A count that fills the buffer may mean a cut text, so it is tried again: 255 from a
        // buffer of 256 leads to a second call with 1024, while 254 is accepted at once.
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
