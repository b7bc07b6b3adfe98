// Copy and paste in the day list: Ctrl+A, Ctrl+C, the day forward, Ctrl+V puts the same rows on
// the next day, down to the log on disk; two columns from a spreadsheet paste as rows; a text
// that is not all rows adds nothing and says which line is wrong; a paste is one undo step.
#include "PlannerFixture.h"
#include "toolkit/Clipboard.h"

#include <QApplication>
#include <QTest>

namespace {

const char* const kCopyPasteCatalogue = "[Fruit]\n\"Appel\" 1\n\"Kiwi\" 0.33\n";
const char* const kLog = "[05/12/2002]\r\nTotaal=3.50\r\n\t\"2 x Appel\"\t2.00\r\n\t\"Brood\"\t1.50\r\n";

class CopyPasteTest : public PlannerTest {
protected:
    CDietDlg& Start(const std::string& log = kLog)
    {
        CDietDlg& d = StartWith(kCopyPasteCatalogue, log);
        Focus(d.m_dayList);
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
        Click(dlg->m_btnSave);
        return dir.Read("minvaro.log");
    }
};

TEST_F(CopyPasteTest, ADayCopiedGoesToTheNextDayByteForByte)
{
    CDietDlg& d = Start();
    Ctrl(Qt::Key_A);
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Clipboard(), "2 x Appel\t2.00\nBrood\t1.50\n");
    Click(d.m_btnDayForward);
    Focus(d.m_dayList);
    Ctrl(Qt::Key_V);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Appel", "2.00"}, {"Brood", "1.50"}}));
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 3.50 = 87.50 kCal  ");
    EXPECT_EQ(SavedLog(),
              std::string(kLog) + "[05/13/2002]\r\nTotaal=3.50\r\n\t\"2 x Appel\"\t2.00\r\n\t\"Brood\"\t1.50\r\n");
    // Copied into the same day they come once more, after the rows that are there.
    Focus(d.m_dayList);
    Ctrl(Qt::Key_V);
    EXPECT_EQ(DayRows().size(), 4u);
}

TEST_F(CopyPasteTest, OnlyTheSelectedRowsAreCopied)
{
    CDietDlg& d = Start();
    SetClipboard("kept");
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Clipboard(), "kept") << "nothing selected: nothing copied";
    EXPECT_EQ(seams.beeps.size(), 1u);
    d.m_dayList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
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
    CDietDlg& d = Start();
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
    Ctrl(Qt::Key_V);
    EXPECT_EQ(seams.beeps.size(), 1u);
    EXPECT_EQ(DayRows(), before);
    EXPECT_EQ(d.m_undoSteps.size(), 0u);
}

// A pasted row is a row like a loaded one: "+" goes on from its amount, Delete takes the pasted
// rows (selected) away, and Ctrl+Z takes the whole paste back in one step.
TEST_F(CopyPasteTest, APasteIsOneStepOfNormalRows)
{
    CDietDlg& d = Start("");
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
    d.m_foodList.SetCurSel(0);
    Command(IDC_ADD, BN_CLICKED);
    Focus(d.m_dayList);
    Ctrl(Qt::Key_V);
    Key(Qt::Key_Delete);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Appel", "2.00"}, {"Brood", "1.50"}, {"Appel", "1.00"}}));
}

// In a text field the keys are the field's own; the day list's menu offers the same with the
// keys.
TEST_F(CopyPasteTest, TextFieldsKeepTheirKeysAndTheMenuOffersThem)
{
    CDietDlg& d = Start();
    SetClipboard("Kaas\t1\n");
    Type(d.m_searchEdit, "kaas");
    Ctrl(Qt::Key_A);
    Ctrl(Qt::Key_C);
    EXPECT_EQ(Clipboard(), "kaas");
    EXPECT_EQ(d.m_dayList.GetSelectedCount(), 0u);

    Focus(d.m_dayList);
    seams.menuChoices = {CDietDlg::IDM_SELECT_ALL, CDietDlg::IDM_COPY, CDietDlg::IDM_PASTE};
    for (int i = 0; i < 3; ++i) {
        Focus(d.m_dayList);
        Key(Qt::Key_Menu);
    }
    EXPECT_EQ(DayRows(),
              (std::vector<Row>{{"2 x Appel", "2.00"}, {"Brood", "1.50"}, {"2 x Appel", "2.00"}, {"Brood", "1.50"}}));
}

} // namespace
