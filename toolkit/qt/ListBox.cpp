// List boxes: strings kept as the program's bytes, single selection, the selection and
// double-click notifications (LBS_NOTIFY), the geometry of items, and a text at an item's right
// (its points, say) that the list draws beside the item's own text.
#include "ControlKind.h"

#include "../Dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdint>

namespace {

// The text an item shows at the list's right edge.
constexpr int kRightTextRole = Qt::UserRole + 2;

// Draws an item with a right text as the style draws any item (its background, the selection,
// the focus) across the list's whole width, then its own text cut with an ellipsis where it
// would come too near the right text, and the right text whole at the right edge. Items without
// one are the style's.
class RightTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString right = index.data(kRightTextRole).toString();
        if (right.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The row reaches the visible right edge, so the right texts stand in one column.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            opt.rect.setRight(std::max(opt.rect.left(), view->viewport()->width() - 1));
        // The item without its text; then where the style would write it, inside the margins it
        // keeps (asked without the text, which it would lay out only to measure).
        const QString text = opt.text;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);

        const QFontMetrics& metrics = opt.fontMetrics;
        const int rightWidth = metrics.horizontalAdvance(right);
        const int gap = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
        const QRect rightRect(room.right() - rightWidth + 1, room.top(), rightWidth, room.height());
        const QRect leftRect(room.left(), room.top(), std::max(0, rightRect.left() - gap - room.left()), room.height());
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        // A rectangle given to drawText clips what is drawn to it.
        painter->drawText(leftRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          metrics.elidedText(text, Qt::ElideRight, leftRect.width()));
        painter->drawText(rightRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, right);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Its text is cut to the list's width, so it asks for no horizontal scrolling.
        const QString right = index.data(kRightTextRole).toString();
        if (!right.isEmpty())
            size.setWidth(option.fontMetrics.horizontalAdvance(right));
        return size;
    }
};

QWidget* Make(QWidget* parent, const DialogItem& item, QWidget*& client)
{
    const DWORD style = item.style;
    auto* l = new QListWidget(parent);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    l->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setItemDelegate(new RightTextDelegate(l));
    client = l->viewport();
    return l;
}

// The lambdas keep h itself, so the handle must stay valid for as long as the list can emit these
// signals. Without LBS_NOTIFY nothing is connected and the parent hears nothing of the selection.
void Attach(HWND h)
{
    if (!(h->style & LBS_NOTIFY))
        return;
    auto* l = static_cast<QListWidget*>(h->widget.data());
    QObject::connect(l, &QListWidget::itemSelectionChanged, [h] { AfxNotifyParent(h, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, [h] { AfxNotifyParent(h, LBN_DBLCLK); });
}

// Reads the bytes stored beside the shown text, since converting screen text back need not give
// the same bytes.
std::string BytesOf(const QListWidgetItem* item)
{
    return AfxStdString(item->data(kAfxBytesRole).toByteArray());
}

LRESULT Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto* l = static_cast<QListWidget*>(h->widget.data());
    const int count = l->count();
    // The signed step brings a -1 passed as an unsigned WPARAM back as -1, which the range checks
    // below rely on.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    handled = true;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const std::string_view bytes = AfxTextParam(lParam);
        auto* item = new QListWidgetItem(AfxToScreen(bytes));
        item->setData(kAfxBytesRole, AfxByteArray(bytes));
        // LB_ADDSTRING ignores the index. For LB_INSERTSTRING an index outside the list appends:
        // with 3 items, -1 and 5 both become 3.
        const int at = message == LB_ADDSTRING || index < 0 || index > count ? count : index;
        const QSignalBlocker quiet(l);
        l->insertItem(at, item);
        return at;
    }
    case LB_DELETESTRING: {
        if (index < 0 || index >= count)
            return LB_ERR;
        // Removing the selected item changes the selection. Blocking the list's signals keeps that
        // from reaching the parent as LBN_SELCHANGE, which is for changes the program did not make
        // itself.
        const QSignalBlocker quiet(l);
        // takeItem hands the item over to the caller, so it has to be deleted here.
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
        // Asks for the selection and not the current row, because Qt keeps a current row after
        // clearSelection.
        const auto selected = l->selectedItems();
        return selected.isEmpty() ? LB_ERR : l->row(selected.front());
    }
    case LB_SETCURSEL: {
        const QSignalBlocker quiet(l);
        // An index out of range clears the selection too; -1 is the one such value that counts as
        // success.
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
            // The caller's buffer must hold the text and its terminator: "abc" writes 4 bytes and
            // returns 3.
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
        // An empty list has no row to measure, so the height of the font stands in.
        return count ? l->visualItemRect(l->item(0)).height() : l->fontMetrics().height();
    case LB_GETITEMRECT: {
        if (index < 0 || index >= count)
            return LB_ERR;
        // RECT edges are exclusive, while QRect::right() is left + width - 1. Adding the width to
        // the left edge gives 100, not 99, for a row 100 wide at 0.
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
        // Only x is clamped, so a point beside a row still finds that row.
        QModelIndex at = l->indexAt(QPoint(std::clamp(p.x(), 0, l->viewport()->width() - 1), p.y()));
        int row = at.isValid() ? at.row() : -1;
        if (row < 0) {
            const QModelIndex top = l->indexAt(QPoint(1, 1));
            // Where no item covers the point, one above the client area gives the top row and any
            // other the last. With 5 rows of 16 pixels in a client area 200 high, y = 150 gives
            // row 4, and not outside.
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

const ControlKind& AfxListBoxKind()
{
    static const ControlKind listBox{.kind = WndKind::ListBox, .make = Make, .attach = Attach, .proc = Proc};
    return listBox;
}

void CListBox::GetText(int index, CString& text) const
{
    // A negative length means that the index names no item; the text is then emptied and no buffer
    // is made.
    const int n = GetTextLen(index);
    if (n < 0) {
        text.Empty();
        return;
    }
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    text = CString(buf.data(), n);
}

void CListBox::SetItemRightText(int index, LPCTSTR text)
{
    auto* list = m_hWnd ? qobject_cast<QListWidget*>(m_hWnd->widget.data()) : nullptr;
    if (QListWidgetItem* item = list ? list->item(index) : nullptr)
        item->setData(kRightTextRole, AfxToScreen(text ? text : ""));
}

CString CListBox::GetItemRightText(int index) const
{
    auto* list = m_hWnd ? qobject_cast<QListWidget*>(m_hWnd->widget.data()) : nullptr;
    const QListWidgetItem* item = list ? list->item(index) : nullptr;
    return item ? CString(AfxFromScreen(item->data(kRightTextRole).toString())) : CString();
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const
{
    // Coordinates travel as 16-bit words and are read back with their sign, so negative ones
    // survive. An empty list answers 65535 with outside set.
    const auto r = static_cast<std::uintptr_t>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    outside = HIWORD(r) != 0;
    return LOWORD(r);
}
