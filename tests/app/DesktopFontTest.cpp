// The desktop's font: every window takes its size from it, nothing in a window is cut off at the
// sizes people choose, and a change while the program runs lays the windows out again.
#include "support/DietDlgFixture.h"
#include "toolkit/Desktop.h"
#include "toolkit/qt/Glue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Sets the desktop's general font for a test, as a desktop does (QApplication::setFont), and
// puts the one before back afterwards.
class DesktopFont {
public:
    explicit DesktopFont(double points) : m_before(QApplication::font())
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(points);
        QApplication::setFont(font);
        ProcessEvents(); // the layer tells its windows once the change is applied
    }
    ~DesktopFont()
    {
        QApplication::setFont(m_before);
        ProcessEvents();
    }
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    QFont m_before;
};

// What of a control's text does not fit in its rectangle: empty when all of it does.
std::string Clipped(HWND h, const QString& text)
{
    QWidget* w = h->widget;
    const QFontMetrics fm(w->font());
    const QString shown = AfxWithoutPrefix(text);
    const auto tooWide = [&](int need, int room) {
        return need > room ? shown.toStdString() + ": " + std::to_string(need) + " px wide in " + std::to_string(room)
                           : std::string();
    };
    const auto tooHigh = [&](int need, int room) {
        return need > room ? shown.toStdString() + ": " + std::to_string(need) + " px high in " + std::to_string(room)
                           : std::string();
    };
    switch (h->kind) {
    case WndKind::Static: {
        if ((h->style & 0x1F) > SS_RIGHT)
            return {};
        // A label breaks its lines at spaces where the whole does not fit; a word that is wider
        // than the label is cut.
        const QRect room = static_cast<QLabel*>(w)->contentsRect();
        if (!shown.contains('\n') && fm.horizontalAdvance(shown) <= room.width())
            return tooHigh(fm.height(), room.height());
        for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (std::string cut = tooWide(fm.horizontalAdvance(word), room.width()); !cut.empty())
                return cut;
        // Lines of the font's height; the laid-out height is a pixel over it at some sizes, by
        // rounding, with nothing drawn in that pixel.
        const QRect laid = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, shown);
        const int lines = std::max(1, (laid.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
        return tooHigh((lines - 1) * fm.lineSpacing() + fm.height(), room.height());
    }
    case WndKind::Button: {
        if (h->style & BS_ICON)
            return {};
        QStyleOptionButton option;
        option.initFrom(w);
        option.rect = w->rect();
        const QRect room = w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
        if (std::string cut = tooWide(fm.horizontalAdvance(shown), room.width()); !cut.empty())
            return cut;
        // A button's text is centred: its ink must fit ("=" in a button of a line's height).
        return tooHigh(fm.tightBoundingRect(shown).height(), room.height());
    }
    case WndKind::CheckBox: {
        QStyleOptionButton option;
        option.initFrom(w);
        option.rect = w->rect();
        option.text = shown;
        const QRect room = w->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, w);
        if (std::string cut = tooWide(fm.horizontalAdvance(shown), room.width()); !cut.empty())
            return cut;
        return tooHigh(fm.height(), w->height());
    }
    case WndKind::GroupBox:
        // The title between the frame's corners, and a line of the contents below it.
        if (std::string cut = tooWide(fm.horizontalAdvance(shown) + 2 * fm.averageCharWidth(), w->width());
            !cut.empty())
            return cut;
        return tooHigh(2 * fm.height(), w->height());
    case WndKind::Edit:
        // A line of text inside the frame.
        return tooHigh(fm.height() + 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w),
                       w->height());
    case WndKind::DateTime: {
        const QSize need = w->minimumSizeHint();
        if (std::string cut = tooWide(need.width(), w->width()); !cut.empty())
            return "the date " + cut;
        return tooHigh(need.height(), w->height());
    }
    default:
        return {};
    }
}

// A text the program may put into a label, beside the one it shows now.
struct ShownText {
    int id;
    const char* text;
};

// Every control of a dialog that shows a text (or holds one, as fields do) fits what it shows now,
// and the label with an id of `texts` each of those texts as well.
void ExpectNothingCutOff(const CWnd& dialog, std::initializer_list<ShownText> texts = {})
{
    for (QObject* o : WidgetOf(&dialog)->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        HWND h = w ? AfxOwnHandleOf(w) : nullptr;
        if (!h || !h->templateItem || w->isHidden())
            continue;
        if (!h->shownText.isEmpty() || h->kind == WndKind::Edit || h->kind == WndKind::DateTime) {
            EXPECT_EQ(Clipped(h, h->shownText), "") << "control " << h->id;
        }
        for (const ShownText& shown : texts) {
            if (shown.id == h->id) {
                EXPECT_EQ(Clipped(h, QString::fromUtf8(shown.text)), "") << "control " << h->id;
            }
        }
    }
}

class DesktopFontTest : public DietDlgTest, public testing::WithParamInterface<double> {};

// Every window of the program, at each size: every text it shows, the main window's longest
// too. The main window is the program's own, as it starts (the link fits itself to its text);
// the others are made from their templates alone, as the dialog manager makes them before the
// program fills them.
TEST_P(DesktopFontTest, NoTextOfAnyWindowIsCutOff)
{
    const DesktopFont desktop(GetParam());
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n");
    EXPECT_EQ(WidgetOf(&d)->font().pointSizeF(), GetParam());
    {
        SCOPED_TRACE("Minvaro");
        ExpectNothingCutOff(d, {{IDC_TOTAL, "Totaal aantal punten: 123.45 = 3086.25 kCal  "},
                                {IDC_AVERAGE, "123.45"},
                                {IDC_BMI, "123.4"}});
    }
    for (const DialogTemplate& t : AfxGetResources().dialogs) {
        if (t.id == IDD_MINVARO_DIALOG)
            continue;
        SCOPED_TRACE(t.caption);
        CDialog dialog(static_cast<UINT>(t.id));
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(WidgetOf(&dialog)->font().pointSizeF(), GetParam());
        ExpectNothingCutOff(dialog);
        dialog.DestroyWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(Points, DesktopFontTest, testing::Values(8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0));

// What of a table's headers and cells does not fit its column: empty when all does. A cell's text
// has the style's focus margin on each side, a header's the header margin.
std::string CutCells(QTreeWidget* table)
{
    const QFontMetrics fm(table->font());
    const QStyle* style = table->style();
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
    for (int c = 0; c < table->columnCount(); ++c) {
        const QString header = table->headerItem()->text(c);
        if (fm.horizontalAdvance(header) + headerMargin > table->columnWidth(c))
            return header.toStdString();
        for (int r = 0; r < table->topLevelItemCount(); ++r) {
            const QString cell = table->topLevelItem(r)->text(c);
            if (fm.horizontalAdvance(cell) + cellMargin > table->columnWidth(c))
                return cell.toStdString();
        }
    }
    return {};
}

// The overview's and the weight window's tables, in a large font, with a day and a weighing: every
// header and cell fits its column, as the columns grow with the font.
TEST_P(DesktopFontTest, TheTablesOfTheOtherWindowsFitTheirTexts)
{
    const DesktopFont desktop(GetParam());
    WriteFile("minvaro-gewicht.csv", "date,weight_kg\n2002-05-12,182.5\n");
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n", "[05/12/2002]\r\nTotaal=123.45\r\n\t\"Taart\"\t123.45\r\n");
    int opened = 0;
    seams.onModal = [&](CDialog& dialog) {
        for (QTreeWidget* table : WidgetOf(&dialog)->findChildren<QTreeWidget*>()) {
            ++opened;
            EXPECT_GT(table->topLevelItemCount(), 0);
            EXPECT_EQ(CutCells(table), "") << table->objectName().toStdString();
        }
        dialog.EndDialog(IDCANCEL);
    };
    d.SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_OVERVIEW, BN_CLICKED), 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_WEIGHT, BN_CLICKED), 0);
    EXPECT_EQ(opened, 2);
}

using DesktopFontChangeTest = DietDlgTest;

// The main window follows the desktop's font while it runs, as at a new start: its size and its
// controls' rectangles in the new dialog units, the link fitted to its text again, and the food
// list's tip in the desktop's tip font.
TEST_F(DesktopFontChangeTest, TheMainWindowIsLaidOutAgainInTheNewFont)
{
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n");
    const QSize before = WidgetOf(&d)->size();
    const DesktopFont desktop(14);

    QWidget* window = WidgetOf(&d);
    EXPECT_EQ(window->font().pointSizeF(), 14.0);
    EXPECT_GT(window->width(), before.width() * 14 / 10);
    EXPECT_GT(window->height(), before.height() * 14 / 10);
    EXPECT_EQ(window->minimumSize(), window->size()) << "the template's size is the smallest";
    RECT list{7, 7, 135, 111}; // the category list's place and size in the template
    d.MapDialogRect(&list);
    EXPECT_EQ(WidgetOf(&CategoryList(d))->geometry(), QRect(list.left, list.top, list.right, list.bottom));
    for (CWnd* control : {static_cast<CWnd*>(&CategoryList(d)), static_cast<CWnd*>(&DayList(d)),
                          static_cast<CWnd*>(&ItemOf(d, IDC_SAVE)), static_cast<CWnd*>(&ItemOf(d, IDC_MAIL_LINK))})
        EXPECT_EQ(QFontInfo(WidgetOf(control)->font()).pixelSize(), QFontInfo(window->font()).pixelSize())
            << control->GetDlgCtrlID();

    QWidget* link = WidgetOf(&ItemOf(d, IDC_MAIL_LINK));
    QFont underlined = link->font();
    underlined.setUnderline(true);
    EXPECT_EQ(link->width(), QFontMetrics(underlined)
                                 .horizontalAdvance(QStringLiteral("E-mail naar de maker van "
                                                                   "Minvaro.")));

    LOGFONT tip{};
    ASSERT_GT(FoodList(d).GetTip().GetTipFont().GetLogFont(&tip), 0);
    NONCLIENTMETRICS ncm;
    ncm.cbSize = sizeof ncm;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    EXPECT_EQ(tip.lfHeight, ncm.lfStatusFont.lfHeight);
    EXPECT_EQ(-tip.lfHeight, QFontInfo(QApplication::font()).pixelSize());
}

} // namespace
