// Date pickers: a date field with a calendar popup, its range, and the change notification for
// what the user picks.
#include "ControlKind.h"

#include "../Dialog.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// Keeps a date in three forms: CTime for callers, SYSTEMTIME inside messages and QDateTime in the
// widget. CDateTimeCtrl's methods convert and send DTM_ messages, which Proc answers from the
// QDateTimeEdit. What the user picks travels the other way, from the widget's signal through
// FromQt into a WM_NOTIFY for the parent. Dates and ranges set by message go in under a
// QSignalBlocker, so they notify nobody.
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
    // Qt counts Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6. The remainder turns
    // Sunday's 7 into 0 and leaves the other days alone.
    st.wDayOfWeek = static_cast<WORD>(dt.date().dayOfWeek() % 7);
    st.wHour = static_cast<WORD>(dt.time().hour());
    st.wMinute = static_cast<WORD>(dt.time().minute());
    st.wSecond = static_cast<WORD>(dt.time().second());
    return st;
}

QWidget* Make(QWidget* parent, const DialogItem&, QWidget*&)
{
    auto* d = new QDateTimeEdit(parent);
    d->setCalendarPopup(true);
    // The calendar's months and days in Dutch, and its weeks from Monday, as the program's own
    // texts and Qt's are. It is made here (some 2 ms) rather than when it first opens, as it would
    // then start its weeks as the user's locale does.
    d->calendarWidget()->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    {
        const QSignalBlocker quiet(d);
        d->setDateTime(QDateTime::fromSecsSinceEpoch(CTime::GetCurrentTime().GetTime()));
    }
    return d;
}

void Attach(HWND h)
{
    auto* d = static_cast<QDateTimeEdit*>(h->widget.data());
    // Setting the date while the field was made described it as Qt's spin box, whose value is a
    // number; from now on it is described as a date field.
    AfxDescribeAgain(d);
    // The keys typed into the date go to the field inside the picker.
    if (auto* inner = d->findChild<QLineEdit*>())
        inner->installEventFilter(h->filter), inner->setMouseTracking(true);
    QObject::connect(d, &QDateTimeEdit::dateTimeChanged, [h](const QDateTime& dt) {
        // Lives on the stack for the length of the send, so a handler that needs the date later
        // must copy it.
        NMDATETIMECHANGE n;
        n.nmhdr = {h, static_cast<UINT_PTR>(h->id), DTN_DATETIMECHANGE};
        n.st = FromQt(dt);
        if (HWND parent = AfxParentOf(h))
            AfxSendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&n));
    });
}

// Drops the calendar down as a click on the picker's arrow does: Qt's date field opens it only
// for the mouse, the platform's picker for the keys as well.
void DropDownCalendar(HWND h, QDateTimeEdit* d)
{
    QStyleOptionComboBox option;
    option.initFrom(d);
    option.editable = true;
    option.frame = d->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect arrow = d->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, d);
    if (!arrow.isValid())
        return;
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, d->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    h->filter->RunDefault(d, &press); // the widget's own click, not one the program hears of
}

LRESULT Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    auto* d = static_cast<QDateTimeEdit*>(h->widget.data());
    handled = true;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // F4 and Alt+Down, the platform's keys for the calendar.
        const Qt::KeyboardModifiers mods =
            AfxInputModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if ((wParam == VK_F4 && mods == Qt::NoModifier) || (wParam == VK_DOWN && mods == Qt::AltModifier)) {
            if (d->isEnabled() && !d->isReadOnly())
                DropDownCalendar(h, d);
            return 0;
        }
        handled = false;
        return 0;
    }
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
    case DTM_SETFORMAT: {
        const QSignalBlocker quiet(d);
        // The platform's format pictures are Qt's, quotes and all.
        d->setDisplayFormat(lParam ? AfxToScreen(reinterpret_cast<LPCTSTR>(lParam)) : QStringLiteral("M/d/yyyy"));
        return TRUE;
    }
    default:
        handled = false;
        return 0;
    }
}

} // namespace

const ControlKind& AfxDatePickerKind()
{
    // Static, because callers keep references and pointers to it.
    static const ControlKind picker{.kind = WndKind::DateTime, .make = Make, .attach = Attach, .proc = Proc};
    return picker;
}

SYSTEMTIME AfxToSystemTime(const CTime& t)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(t.GetYear());
    st.wMonth = static_cast<WORD>(t.GetMonth());
    st.wDay = static_cast<WORD>(t.GetDay());
    // CTime counts from Sunday as 1, SYSTEMTIME from Sunday as 0, so Saturday goes from 7 to 6.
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
    // On any other answer the caller's time keeps its old value.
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
    // Proc reads the minimum from element 0 and the maximum from element 1, so the order matters.
    SYSTEMTIME range[2] = {AfxToSystemTime(min), AfxToSystemTime(max)};
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR format)
{
    return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format)));
}
