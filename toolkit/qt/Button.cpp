// Push buttons: made from a template item, the click notification, images.
#include "ControlKind.h"

#include "../Dialog.h"

#include <QPushButton>

namespace {

QWidget* Make(QWidget* parent, const DialogItem& item, QWidget*&)
{
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    b->setFlat(item.style & BS_FLAT);
    return b;
}

void Attach(HWND h)
{
    QObject::connect(static_cast<QPushButton*>(h->widget.data()), &QPushButton::clicked,
                     [h] { AfxNotifyParent(h, BN_CLICKED); });
}

LRESULT Proc(HWND h, UINT message, WPARAM, LPARAM lParam, bool& handled)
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

void ShowText(HWND h, const QString& text)
{
    // An icon button shows its image in place of its text.
    if (!(h->style & BS_ICON) || !h->buttonImage)
        static_cast<QPushButton*>(h->widget.data())->setText(text);
}

} // namespace

const ControlKind& AfxButtonKind()
{
    static const ControlKind button{
        .kind = WndKind::Button, .make = Make, .attach = Attach, .proc = Proc, .showText = ShowText};
    return button;
}
