// Qt's own texts are Dutch, as the program's are, whatever the locale: ctest runs these under
// LANG=C, nl_NL and en_US. A box's buttons and the file dialog are what the user meets.
#include "ToolkitTest.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace
