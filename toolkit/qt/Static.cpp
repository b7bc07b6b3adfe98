// Statics: text labels and icons. Before its text is drawn the parent chooses its colours
// (WM_CTLCOLORSTATIC); with SS_NOTIFY a click is the static's own notification.
#include "ControlKind.h"

#include "../Dialog.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

QWidget* Make(QWidget* parent, const DialogItem& item, QWidget*&)
{
    const DWORD style = item.style;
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
    return l;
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

LRESULT Proc(HWND h, UINT message, WPARAM, LPARAM, bool& handled)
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

void ShowText(HWND h, const QString& text)
{
    if ((h->style & 0x1F) == SS_ICON)
        return;
    auto* label = static_cast<QLabel*>(h->widget.data());
    // With a buddy the label draws its "&" as the underlined letter; without one it would show it.
    label->setText((h->style & SS_NOPREFIX) || label->buddy() ? text : AfxWithoutPrefix(text));
}

} // namespace

bool AfxHasMnemonic(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return true;
        ++i; // "&&" is an ampersand
    }
    return false;
}

void AfxSetLabelBuddy(HWND label, HWND control)
{
    if (!label || !control || label->kind != WndKind::Static || !label->widget || !control->widget)
        return;
    static_cast<QLabel*>(label->widget.data())->setBuddy(control->widget);
    ShowText(label, AfxToScreen(label->text));
}

const ControlKind& AfxStaticKind()
{
    static const ControlKind label{.kind = WndKind::Static, .make = Make, .proc = Proc, .showText = ShowText};
    return label;
}
