/*
 * Turns the gestures of a user into Qt events on the widgets behind the dialog's controls, and
 * reads the lists back as plain values that tests can compare. Row clicks ask the list for the
 * row's rectangle and aim at its centre, while typing and Enter first move the focus to the
 * control. Reading the day's rows also compares them with the model, so a test gets that check
 * along with the rows.
 */
#include "PlannerFixture.h"

#include "catalogue/FoodSearch.h"

#include <QAbstractItemView>
#include <QTest>

namespace {

// Item views take mouse events on their viewport, and the row rectangles are used as positions in
// it. The control's widget must be an item view, as the cast gives null for others.
QWidget* ViewportOf(const CWnd& list)
{
    return qobject_cast<QAbstractItemView*>(WidgetOf(&list))->viewport();
}

// RECT excludes its right and bottom edges and QRect wants a width and height: left 0 and right 10
// give width 10 and centre 4.
QPoint Centre(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).center();
}

void DoubleClickAt(QWidget* viewport, QPoint at)
{
    // Qt reports a double-click only after the press of a first click.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

} // namespace

void PlannerTest::SetUp()
{
    // The search state is static and outlives a dialog, so without this a test would start from
    // the previous one's search.
    CFoodSearch::s_lastSearch.Empty();
    CFoodSearch::Reset();
}

void PlannerTest::Click(CWnd& button)
{
    QTest::mouseClick(WidgetOf(&button), Qt::LeftButton);
}

void PlannerTest::ClickRow(CListBox& list, int row)
{
    CRect rect;
    // A failed assertion leaves this helper but not the calling test, which goes on without the
    // click.
    ASSERT_NE(list.GetItemRect(row, &rect), LB_ERR);
    QTest::mouseClick(ViewportOf(list), Qt::LeftButton, {}, Centre(rect));
}

void PlannerTest::ClickRow(CListCtrl& list, int row)
{
    CRect rect;
    ASSERT_TRUE(list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)));
    QTest::mouseClick(ViewportOf(list), Qt::LeftButton, {}, Centre(rect));
}

void PlannerTest::DoubleClickRow(CListBox& list, int row)
{
    CRect rect;
    ASSERT_NE(list.GetItemRect(row, &rect), LB_ERR);
    DoubleClickAt(ViewportOf(list), Centre(rect));
}

void PlannerTest::DoubleClickRow(CListCtrl& list, int row)
{
    CRect rect;
    ASSERT_TRUE(list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)));
    DoubleClickAt(ViewportOf(list), Centre(rect));
}

void PlannerTest::Type(CEdit& edit, const std::string& text)
{
    Focus(edit);
    QWidget* widget = WidgetOf(&edit);
    // Decoding first makes an accented letter one key: bytes C3 A8 become E8, sent with key code
    // C8, its capital.
    for (const QChar ch : QString::fromStdString(text)) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        else // QTest knows keys for ASCII only; an accented letter comes as its own key and text
            QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch), {});
    }
}

void PlannerTest::PressEnterIn(CWnd& control)
{
    Focus(control);
    QTest::keyClick(WidgetOf(&control), Qt::Key_Return);
}

std::vector<PlannerTest::Row> PlannerTest::DayRows() const
{
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(DayList(*dlg).GetItemCount()));
    for (int i = 0; i < DayList(*dlg).GetItemCount(); ++i)
        rows.emplace_back(DayList(*dlg).GetItemText(i, 0).Str(), DayList(*dlg).GetItemText(i, 1).Str());
    // What the user sees is what the model holds, after every step of every test.
    EXPECT_EQ(rows, RowsOf(*dlg)) << "the day list does not show the shown day";
    return rows;
}

namespace {

std::vector<std::string> Items(const CListBox& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        items.push_back(text.Str());
    }
    return items;
}

} // namespace

std::vector<std::string> PlannerTest::Foods() const
{
    return Items(FoodList(*dlg));
}

std::vector<std::string> PlannerTest::Categories() const
{
    return Items(CategoryList(*dlg));
}

std::pair<int, int> PlannerTest::Shown() const
{
    return {CategoryList(*dlg).GetCurSel(), FoodList(*dlg).GetCurSel()};
}

std::pair<int, int> PlannerTest::InItsCategory() const
{
    const int category = ChosenCategory(*dlg);
    // With no category of the file chosen, a row selected among the matches is reported as -1, not
    // as a food of some category.
    return {category, category < 0 ? -1 : FoodList(*dlg).GetCurSel()};
}
