// Check boxes (BS_AUTOCHECKBOX): a click or Space turns them on or off and notifies the parent;
// their text may mark a mnemonic ("Alleen op &deze dag": Alt+D).
#include "ControlKind.h"

#include "../Controls.h"
#include "../Dialog.h"

#include <QCheckBox>

namespace {

QWidget* Make(QWidget* parent, const DialogItem&, QWidget*&)
{
    return new QCheckBox(parent);
}

void Attach(HWND h)
{
    // clicked, not toggled: a change by program is no notification.
    QObject::connect(static_cast<QCheckBox*>(h->widget.data()), &QCheckBox::clicked,
                     [h] { AfxNotifyParent(h, BN_CLICKED); });
}

LRESULT Proc(HWND h, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    auto* box = static_cast<QCheckBox*>(h->widget.data());
    handled = true;
    switch (message) {
    case BM_GETCHECK:
        return box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        box->setChecked(wParam == BST_CHECKED);
        return 0;
    case BM_CLICK:
        box->click();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

void ShowText(HWND h, const QString& text)
{
    static_cast<QCheckBox*>(h->widget.data())->setText(text);
}

} // namespace

const ControlKind& AfxCheckBoxKind()
{
    static const ControlKind checkBox{
        .kind = WndKind::CheckBox, .make = Make, .attach = Attach, .proc = Proc, .showText = ShowText};
    return checkBox;
}
