// The standard controls: which kind a template item makes, the steps every kind shares when it
// is made, and the dispatch of a message to the kind's own procedure. The kinds themselves live
// in Button.cpp, CheckBox.cpp, GroupBox.cpp, Static.cpp, Edit.cpp, ListBox.cpp, ListView.cpp and DatePicker.cpp.
#include "ControlKind.h"

#include "../Dialog.h"

namespace {

const ControlKind& KindOf(const DialogItem& item)
{
    switch (item.cls) {
    case ControlClass::Button:
        if ((item.style & 0xF) == BS_AUTOCHECKBOX)
            return AfxCheckBoxKind();
        return (item.style & 0xF) == BS_GROUPBOX ? AfxGroupBoxKind() : AfxButtonKind();
    case ControlClass::Static:
        return AfxStaticKind();
    case ControlClass::Edit:
        return AfxEditKind();
    case ControlClass::ListBox:
        return AfxListBoxKind();
    case ControlClass::ListView:
        return AfxListViewKind();
    case ControlClass::DateTimePicker:
        break;
    }
    return AfxDatePickerKind();
}

} // namespace

const ControlKind* AfxControlKindOf(WndKind kind)
{
    switch (kind) {
    case WndKind::Button:
        return &AfxButtonKind();
    case WndKind::GroupBox:
        return &AfxGroupBoxKind();
    case WndKind::CheckBox:
        return &AfxCheckBoxKind();
    case WndKind::Static:
        return &AfxStaticKind();
    case WndKind::Edit:
        return &AfxEditKind();
    case WndKind::ListBox:
        return &AfxListBoxKind();
    case WndKind::ListView:
        return &AfxListViewKind();
    case WndKind::DateTime:
        return &AfxDatePickerKind();
    case WndKind::Generic:
    case WndKind::Dialog:
    case WndKind::Popup:
        break;
    }
    return nullptr;
}

HWND AfxCreateControl(HWND dialog, const DialogItem& item, const QFont& font, int baseX, int baseY)
{
    const ControlKind& cls = KindOf(item);
    QWidget* client = nullptr;
    QWidget* w = cls.make(dialog->widget, item, client);
    const DWORD style = item.style;
    w->setFont(font);
    w->setGeometry(AfxTemplateRect(item, QSize(baseX, baseY)));
    w->setVisible(style & WS_VISIBLE);
    w->setEnabled(!(style & WS_DISABLED));

    HWND h = AfxAttachHandle(w, client, cls.kind, item.id, style, item.exStyle);
    AfxApplyTabStop(h);
    if (item.text) {
        h->text = item.text;
        h->shownText = AfxToScreen(h->text);
        AfxShowWindowText(h);
    }
    // Only now, so that setting the template's text is no notification.
    if (cls.attach)
        cls.attach(h);
    return h;
}

QRect AfxTemplateRect(const DialogItem& item, QSize base)
{
    return {AfxMulDiv(item.x, base.width(), 4), AfxMulDiv(item.y, base.height(), 8),
            AfxMulDiv(item.cx, base.width(), 4), AfxMulDiv(item.cy, base.height(), 8)};
}

LRESULT AfxControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    const ControlKind* cls = AfxControlKindOf(h->kind);
    return cls && cls->proc ? cls->proc(h, message, wParam, lParam, handled) : 0;
}
