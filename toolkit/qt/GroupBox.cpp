// Group boxes: a titled frame drawn below the controls it groups. It takes no input, so clicks
// reach what lies under it.
#include "ControlKind.h"

#include <QGroupBox>

namespace {

QWidget* Make(QWidget* parent, const DialogItem&, QWidget*&)
{
    auto* g = new QGroupBox(parent);
    g->setAttribute(Qt::WA_TransparentForMouseEvents); // a frame, not a target
    g->lower();
    return g;
}

void ShowText(HWND h, const QString& text)
{
    static_cast<QGroupBox*>(h->widget.data())->setTitle(text);
}

} // namespace

const ControlKind& AfxGroupBoxKind()
{
    static const ControlKind groupBox{.kind = WndKind::GroupBox, .make = Make, .showText = ShowText};
    return groupBox;
}
