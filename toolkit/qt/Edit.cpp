// Single-line edits: typing, the change and focus notifications, selection and replacing it, the
// length limit, digits only for ES_NUMBER (and one decimal separator with ES_DECIMAL), and the
// balloon tip that tells why a key was refused.
#include "ControlKind.h"

#include "../Controls.h"
#include "../Desktop.h"
#include "../Dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdint>

namespace {

constexpr int kBalloonMs = 10000; // as long as the desktop's tooltips stay at most
constexpr const char* kBalloonName = "EditBalloonTip";

QLabel* BalloonOf(QLineEdit* e)
{
    return e->findChild<QLabel*>(kBalloonName, Qt::FindDirectChildrenOnly);
}

void HideBalloon(QLineEdit* e)
{
    if (QLabel* balloon = BalloonOf(e))
        balloon->hide();
}

// A tooltip window of the edit's own, just below it, with the title in bold over the text; it
// belongs to the edit, so it goes with it.
void ShowBalloon(QLineEdit* e, const EDITBALLOONTIP& tip)
{
    QLabel* balloon = BalloonOf(e);
    if (!balloon) {
        balloon = new QLabel(e, Qt::ToolTip | Qt::FramelessWindowHint);
        balloon->setObjectName(kBalloonName);
        balloon->setForegroundRole(QPalette::ToolTipText);
        balloon->setBackgroundRole(QPalette::ToolTipBase);
        balloon->setAutoFillBackground(true);
        balloon->setFrameStyle(QFrame::Box | QFrame::Plain);
        balloon->setMargin(4);
        balloon->setTextFormat(Qt::RichText);
        auto* timer = new QTimer(balloon);
        timer->setObjectName("timer");
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, balloon, &QWidget::hide);
    }
    QString text;
    if (tip.pszTitle && *tip.pszTitle)
        text = "<b>" + AfxToScreen(tip.pszTitle).toHtmlEscaped() + "</b><br>";
    if (tip.pszText)
        text += AfxToScreen(tip.pszText).toHtmlEscaped();
    balloon->setText(text);
    balloon->setAccessibleName(tip.pszTitle ? AfxToScreen(tip.pszTitle) : QString());
    balloon->setAccessibleDescription(tip.pszText ? AfxToScreen(tip.pszText) : QString());
    balloon->adjustSize();
    balloon->move(e->mapToGlobal(QPoint(e->width() / 4, e->height())));
    balloon->show();
    balloon->findChild<QTimer*>("timer")->start(kBalloonMs);
    // A screen reader leaves a tip unsaid unless asked for it; the focus stays in the edit.
    AfxAnnounce(tip.pszTitle ? tip.pszTitle : "");
    AfxAnnounce(tip.pszText ? tip.pszText : "");
}

// Whether a number-only edit takes the typed character: a digit, and with ES_DECIMAL one ","
// or "." as long as the text keeps no other (one in the selection it replaces goes).
bool NumberTakes(HWND h, QLineEdit* e, QChar c)
{
    if (c >= '0' && c <= '9')
        return true;
    if (!(h->style & ES_DECIMAL) || (c != ',' && c != '.'))
        return false;
    QString kept = e->text();
    if (e->hasSelectedText())
        kept.remove(e->selectionStart(), e->selectedText().size());
    return !kept.contains(',') && !kept.contains('.');
}

void RefuseKey(HWND h, QLineEdit* e)
{
    MessageBeep(0);
    EDITBALLOONTIP tip;
    tip.pszTitle = "Onaanvaardbaar teken";
    tip.pszText = (h->style & ES_DECIMAL) ? "U kunt hier alleen een getal typen, met één komma of punt (82,5)."
                                          : "U kunt hier alleen een getal typen.";
    tip.ttiIcon = TTI_ERROR;
    ShowBalloon(e, tip);
}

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
        // A number-only edit refuses typed characters other than digits, with the beep and a
        // balloon that says why; pasting is not typing. Any other key takes the balloon away.
        if (h->style & ES_NUMBER) {
            CurrentMessage* cm = AfxCurrentMessage();
            if (cm && cm->event && cm->event->type() == QEvent::KeyPress) {
                auto* ke = static_cast<QKeyEvent*>(cm->event);
                const QString t = ke->text();
                if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && t.size() == 1 && t[0].isPrint() &&
                    !NumberTakes(h, e, t[0])) {
                    RefuseKey(h, e);
                    return 0;
                }
            }
        }
        HideBalloon(e);
        break;
    case WM_SETFOCUS:
        AfxNotifyParent(h, EN_SETFOCUS);
        break;
    case WM_KILLFOCUS:
        HideBalloon(e);
        AfxNotifyParent(h, EN_KILLFOCUS);
        break;
    case EM_SHOWBALLOONTIP: {
        const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(lParam);
        if (!tip)
            return FALSE;
        ShowBalloon(e, *tip);
        return TRUE;
    }
    case EM_HIDEBALLOONTIP:
        HideBalloon(e);
        return TRUE;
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
