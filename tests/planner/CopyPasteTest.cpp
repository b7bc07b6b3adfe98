// Copy and paste in the day list: Ctrl+A, Ctrl+C, the day forward, Ctrl+V puts the same rows on
// the next day, down to the log on disk; two columns from a spreadsheet paste as rows; a text
// that is not all rows adds nothing and says which line is wrong; a paste is one undo step.
#include "PlannerFixture.h"
#include "toolkit/Clipboard.h"

#include <QApplication>
#include <QTest>

namespace {

const char* const kCopyPasteCatalogue = "[Fruit]\n\"Appel\" 1\n\"Kiwi\" 0.33\n";
const char* const kCopyPasteLog = "[05/12/2002]\r\nTotaal=3.50\r\n\t\"2 x Appel\"\t2.00\r\n\t\"Brood\"\t1.50\r\n";

class CopyPasteTest : public PlannerTest {
protected:
    CDialog& Start(const std::string& log = kCopyPasteLog)
    {
        CDialog& d = StartWith(kCopyPasteCatalogue, log);
        Focus(DayList(d));
        return d;
    }
    static void Ctrl(Qt::Key key) { Key(key, Qt::ControlModifier); }
    static void SetClipboard(const std::string& text)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, CString(text));
        CloseClipboard();
    }
    static std::string Clipboard()
    {
        CString text;
        EXPECT_TRUE(OpenClipboard(nullptr));
        GetClipboardData(CF_UNICODETEXT, text);
        CloseClipboard();
        return text.Str();
    }
    std::string SavedLog()
    {
        Click(ItemOf(*dlg, IDC_SAVE));
        return dir.Read("minvaro.log");
    }
};

TEST_F(CopyPasteTest, ADayCopiedGoesToTheNextDayByteForByte)
{
    CDialog& d = Start();
    Ctrl(Qt::Key_A);
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Clipboard(), "2 x Appel\t2.00\nBrood\t1.50\n");
    Click(ItemOf(d, IDC_DAY_FORWARD));
    Focus(DayList(d));
    Ctrl(Qt::Key_V);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Appel", "2.00"}, {"Brood", "1.50"}}));
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 3.50 = 87.50 kCal  ");
    EXPECT_EQ(SavedLog(), std::string(kCopyPasteLog) +
                              "[05/13/2002]\r\nTotaal=3.50\r\n\t\"2 x Appel\"\t2.00\r\n\t\"Brood\"\t1.50\r\n");
    // Copied into the same day they come once more, after the rows that are there.
    Focus(DayList(d));
    Ctrl(Qt::Key_V);
    EXPECT_EQ(DayRows().size(), 4u);
}

TEST_F(CopyPasteTest, OnlyTheSelectedRowsAreCopied)
{
    CDialog& d = Start();
    seams.announced.clear(); // the day shown at the start
    SetClipboard("kept");
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Clipboard(), "kept") << "nothing selected: nothing copied";
    EXPECT_EQ(seams.beeps.size(), 1u);
    EXPECT_EQ(seams.announced, std::vector<std::string>{"Er is niets gekopieerd: geen rij geselecteerd"});
    DayList(d).SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Clipboard(), "Brood\t1.50\n");
}

TEST_F(CopyPasteTest, SpreadsheetColumnsPasteAsRows)
{
    Start("");
    SetClipboard("Brood\t1,5\r\n  Kaas, 1 plak \t 2.25 \r\n\r\n");
    Ctrl(Qt::Key_V);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Brood", "1.50"}, {"Kaas, 1 plak", "2.25"}}));
    EXPECT_EQ(SavedLog(), "[05/12/2002]\r\nTotaal=3.75\r\n\t\"Brood\"\t1.50\r\n\t\"Kaas, 1 plak\"\t2.25\r\n");
}

// One bad line keeps every line out, and the message names it; nothing to paste is a beep.
TEST_F(CopyPasteTest, ABadLineRefusesThePasteWhole)
{
    CDialog& d = Start();
    const std::vector<Row> before = DayRows();
    SetClipboard("Appel\t1\nBrood 1,5\nKaas\t2\n");
    Ctrl(Qt::Key_V);
    EXPECT_EQ(seams.TakeBoxTexts(),
              (std::vector<std::string>{"Er is niets geplakt: regel 2 is geen rij met een omschrijving, een tab en "
                                        "punten (er staat geen tab tussen de omschrijving en de punten).\n\n"
                                        "Regel 2: Brood 1,5"}));
    EXPECT_EQ(DayRows(), before);
    Ctrl(Qt::Key_Z);
    EXPECT_EQ(DayRows(), before) << "a refused paste is no undo step";

    SetClipboard("\r\n\r\n");
    seams.announced.clear();
    Ctrl(Qt::Key_V);
    EXPECT_EQ(seams.beeps.size(), 1u);
    EXPECT_EQ(seams.announced, std::vector<std::string>{"Er is niets geplakt: het klembord heeft geen rijen"});
    EXPECT_EQ(DayRows(), before);
    EXPECT_EQ(ShownDayOf(d).UndoSteps(), 0u);
}

// A pasted row is a row like a loaded one: "+" goes on from its amount, Delete takes the pasted
// rows (selected) away, and Ctrl+Z takes the whole paste back in one step.
TEST_F(CopyPasteTest, APasteIsOneStepOfNormalRows)
{
    CDialog& d = Start("");
    SetClipboard("2 x Appel\t2.00\nBrood\t1,5\n");
    Ctrl(Qt::Key_V);
    Key(Qt::Key_Plus);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"3 x Appel", "3.00"}, {"2 x Brood", "3.00"}}));
    Ctrl(Qt::Key_Z);
    Ctrl(Qt::Key_Z);
    EXPECT_TRUE(DayRows().empty());
    Ctrl(Qt::Key_Y);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Appel", "2.00"}, {"Brood", "1.50"}}));
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    FoodList(d).SetCurSel(0);
    Command(IDC_ADD, BN_CLICKED);
    Focus(DayList(d));
    Ctrl(Qt::Key_V);
    Key(Qt::Key_Delete);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Appel", "2.00"}, {"Brood", "1.50"}, {"Appel", "1.00"}}));
}

// In a text field the keys are the field's own; the day list's menu offers the same with the
// keys.
TEST_F(CopyPasteTest, TextFieldsKeepTheirKeysAndTheMenuOffersThem)
{
    CDialog& d = Start();
    SetClipboard("Kaas\t1\n");
    Type(EditOf(d, IDC_SEARCH_TEXT), "kaas");
    Ctrl(Qt::Key_A);
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Clipboard(), "kaas");
    EXPECT_EQ(DayList(d).GetSelectedCount(), 0u);

    Focus(DayList(d));
    seams.menuChoices = {IDM_SELECT_ALL, IDM_COPY, IDM_PASTE};
    for (int i = 0; i < 3; ++i) {
        Focus(DayList(d));
        Key(Qt::Key_Menu);
    }
    EXPECT_EQ(DayRows(),
              (std::vector<Row>{{"2 x Appel", "2.00"}, {"Brood", "1.50"}, {"2 x Appel", "2.00"}, {"Brood", "1.50"}}));
}

} // namespace
