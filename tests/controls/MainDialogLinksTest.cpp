// The main dialog's food list tips and mail link, as the dialog binds and sets them up.
#include "controls/LinkLabel.h"
#include "support/DietDlgFixture.h"

#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

// Checks the food list's tip and the mail link inside the main dialog itself, started with a small
// food file. The fixture it builds on starts the dialog and records what the shell was asked. The
// tests find the controls by id, send them mouse input and read back tip text, pixels and the
// target opened.
class MainDialogLinksTest : public DietDlgTest {
protected:
    CDialog& StartShown() { return StartWith("[Fruit]\n\"Appel\" 0.5\n\"Banaan, groot\" 1.25\n"); }
};

TEST_F(MainDialogLinksTest, RestingOnAFoodShowsItsPointsAndKilocalories)
{
    CDialog& d = StartShown();
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    CRect item;
    FoodList(d).GetItemRect(1, &item);
    const CPoint at(item.left + 5, item.top + 3);
    POINT screen = at;
    FoodList(d).ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    FoodList(d).SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    FoodList(d).SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(at.x, at.y));

    ASSERT_TRUE(FoodList(d).GetTip().IsWindowVisible());
    // Kilocalories are 25 per point here: 1.25 x 25 = 31.25. Item 1 is the second food of the
    // category.
    EXPECT_EQ(FoodList(d).GetTip().GetText(), "1.25 punten\n31.25 kCal");
    FoodList(d).SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(FoodList(d).GetTip().IsWindowVisible());
}

TEST_F(MainDialogLinksTest, MailLinkShowsItsWholeCaptionAndOpensANewMailToTheMaker)
{
    CDialog& d = StartShown();
    QWidget* link = WidgetOf(&ItemOf(d, IDC_MAIL_LINK));

    // Fitted to its caption, the caption is drawn on one line to its last letter.
    const QImage image = link->grab().toImage();
    // The link is blue, so a pixel in the last 6 columns whose blue exceeds its red by more than
    // 60 belongs to the last letter.
    bool inkAtTheEnd = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() - 6; x < image.width(); ++x)
            inkAtTheEnd = inkAtTheEnd || image.pixelColor(x, y).blue() - image.pixelColor(x, y).red() > 60;
    EXPECT_TRUE(inkAtTheEnd) << "the last word was wrapped away";

    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(seams.opened, std::vector<std::string>{"mailto:maker@minvaro.example"});
    EXPECT_TRUE(ControlOf<CLinkLabel>(d, IDC_MAIL_LINK).IsVisited());
    EXPECT_TRUE(seams.boxes.empty());
}

} // namespace
