// Qt's own texts are Dutch, as the program's are, whatever the locale: ctest runs these under
// LANG=C, nl_NL and en_US. A box's buttons, the file dialog and the calendar are what the user
// meets.
#include "ToolkitTest.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Plain(QString text)
{
    return text.remove(QLatin1Char('&')).toStdString();
}

TEST(Translation, QuestionsAnswerJaOrNee)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(Plain(box.button(QMessageBox::Yes)->text()), "Ja");
    EXPECT_EQ(Plain(box.button(QMessageBox::No)->text()), "Nee");
    EXPECT_EQ(Plain(box.button(QMessageBox::Cancel)->text()), "Annuleren");
}

TEST(Translation, TheFileDialogSavesInDutch)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    std::vector<std::string> texts;
    for (QAbstractButton* button : buttons->buttons())
        texts.push_back(Plain(button->text()));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Annuleren", "Opslaan"}));
}

// The date picker's calendar names the months and days in Dutch and starts the week on Monday.
TEST(Translation, TheCalendarIsDutch)
{
    CDialog dialog(kDateDialog);
    ASSERT_TRUE(dialog.Create());
    auto* picker = static_cast<QDateTimeEdit*>(WidgetOf(dialog.GetDlgItem(kDate)));
    picker->setDate(QDate(2002, 5, 12));
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2002, 5, 12));
    const auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text().toStdString(), "mei");
    const auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    std::vector<std::string> header;
    header.reserve(7);
    for (int column = 0; column < 7; ++column)
        header.push_back(days->model()->index(0, column).data().toString().toStdString()); // its first row
    EXPECT_EQ(header, (std::vector<std::string>{"ma", "di", "wo", "do", "vr", "za", "zo"}));
    dialog.DestroyWindow();
}

} // namespace
