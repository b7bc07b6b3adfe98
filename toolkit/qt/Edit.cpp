// Single-line edits: typing, the change notification, selection and replacing it, the length
// limit, and digits only for ES_NUMBER.
#include "ControlKind.h"

#include "../Dialog.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cstdint>

namespace {

QWidget* Make(QWidget* parent, const DialogItem& item, QWidget*&)
{
    auto* e = new QLineEdit(parent);
    e->setFrame(item.style & WS_BORDER);
    return e;
}

void Attach(HWND h)
{
    QObject::connect(static_cast<QLineEdit*>(h->widget.data()), &QLineEdit::textChanged,
                     [h] { AfxNotifyParent(h, EN_CHANGE); });
}

LRESULT Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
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
        e->insert(AfxToScreen(AfxTextParam(lParam)));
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

void ShowText(HWND h, const QString& text)
{
    static_cast<QLineEdit*>(h->widget.data())->setText(text);
}

// What the program set, unless the user has changed it since.
std::string UserText(HWND h)
{
    const QString now = static_cast<QLineEdit*>(h->widget.data())->text();
    return now == h->shownText ? h->text : AfxFromScreen(now);
}

} // namespace

const ControlKind& AfxEditKind()
{
    static const ControlKind edit{.kind = WndKind::Edit,
                                  .make = Make,
                                  .attach = Attach,
                                  .proc = Proc,
                                  .showText = ShowText,
                                  .userText = UserText};
    return edit;
}
