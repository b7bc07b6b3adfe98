// Start-up of the main dialog.
#include "controls/LinkLabel.h"
#include "controls/TipWindow.h"
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QListWidget>
#include <QTreeWidget>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Starts the main dialog through the fixture and compares its first state with what the test
// prepared: the lists and food table, texts, icons, tips and layout. Files the dialog must find
// are written before Start(), since the checks read what start-up made of them. From then on the
// tests look at the dialog through the fixture's accessors, and in places at the Qt widget behind
// a control. The last test runs only under a Dutch locale and is skipped elsewhere.
TEST_F(DietDlgTest, StartsWithTheFoodDatabaseCategories)
{
    WriteFile("minvaroDB.txt", "[Fruit]\n\"Appel\" 0.5\n[Brood]\n\"Bruin brood, 1 snee\" 1.5\n");
    CDialog& d = Start();
    ASSERT_EQ(CategoryList(d).GetCount(), 2);
    CString name;
    CategoryList(d).GetText(1, name);
    EXPECT_EQ(name, "Brood");
    EXPECT_EQ(FoodTableOf(d).Points(1000), 1.5);
    EXPECT_EQ(FoodList(d).GetCount(), 0); // filled by choosing a category
    EXPECT_EQ(CategoryList(d).GetCurSel(), LB_ERR);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(DietDlgTest, StartsWithEverythingInPlace)
{
    WriteFile("minvaro.log", "");
    CDialog& d = Start();
    EXPECT_EQ(CataloguePathOf(d), dir.Path().string() + "/minvaroDB.txt");
    EXPECT_EQ(LogPathOf(d), dir.Path().string() + "/minvaro.log");
    EXPECT_EQ(ControlOf<CLinkLabel>(d, IDC_MAIL_LINK).GetURL(), "mailto:maker@minvaro.example");
    EXPECT_EQ(TheMainDialog(), &d);
    EXPECT_EQ(TextOf(IDC_BMI), "0");
    // Month first: the fixture's clock stands at 12 May 2002.
    EXPECT_EQ(TextOf(IDC_DATE_LABEL), "05/12/2002");
    EXPECT_EQ(DateOf(d).GetTime(), seams.now);

    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, "Minvaro");
    EXPECT_EQ(AfxGetAppTitle(), "Minvaro");

    HICON program = AfxLoadIcon(IDR_MAINFRAME);
    // Checked before the comparisons, because two null handles would compare equal and let a
    // missing icon pass.
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(d.GetIcon(TRUE), program);
    EXPECT_EQ(d.GetIcon(FALSE), program);
    EXPECT_EQ(reinterpret_cast<HICON>(d.SendMessage(WM_QUERYDRAGICON)), program);
    ASSERT_NE(AfxLoadIcon(IDI_ADD), nullptr);
    ASSERT_NE(AfxLoadIcon(IDI_REMOVE), nullptr);
    EXPECT_EQ(ControlOf<CButton>(d, IDC_ADD).GetIcon(), AfxLoadIcon(IDI_ADD));
    EXPECT_EQ(ControlOf<CButton>(d, IDC_REMOVE).GetIcon(), AfxLoadIcon(IDI_REMOVE));

    auto* days = static_cast<QTreeWidget*>(WidgetOf(&DayList(d)));
    ASSERT_EQ(days->columnCount(), 2);
    EXPECT_EQ(days->headerItem()->text(0), "Beschrijving");
    EXPECT_EQ(days->headerItem()->text(1), "Punten");
    EXPECT_EQ(days->columnWidth(0), 350);
    EXPECT_EQ(days->columnWidth(1), 100);

    // Every control explained by a tip, in the registration order, the food list and the link not.
    ASSERT_EQ(TipsOf(d).GetToolCount(), 15);
    EXPECT_EQ(TipsOf(d).GetTool(0)->hwnd, DayList(d).m_hWnd);
    EXPECT_EQ(TipsOf(d).GetTool(0)->strText, "De voeding die vandaag genuttigd is.");
    // Index 14 is the last of the 15 tools. Together with tool 0 it pins both ends of the order;
    // the tools between are not compared.
    EXPECT_EQ(TipsOf(d).GetTool(14)->hwnd, ItemOf(d, IDC_AVERAGE).m_hWnd);
    EXPECT_TRUE(TipsOf(d).m_bActive);
}

TEST_F(DietDlgTest, ControlsStandInsideTheWindowOverlappingOnlyWhereTheTemplateDoes)
{
    CDialog& d = Start();
    CRect client;
    d.GetClientRect(&client);
    // Right and bottom lie just outside a rectangle, so touching edges count as apart: 0 to 10 and
    // 10 to 20 do not overlap.
    auto apart = [](const RECT& a, const RECT& b) {
        return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    };
    std::vector<std::pair<const DialogItem*, CRect>> shown;
    for (const DialogItem& item : AfxFindDialogTemplate(IDD_MINVARO_DIALOG)->items) {
        // IDC_STATIC is shared by several labels, so GetDlgItem could not tell which one is meant.
        if (!(item.style & WS_VISIBLE) || item.id == IDC_STATIC)
            continue;
        CRect r;
        d.GetDlgItem(item.id)->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates; the client rectangle starts at 0,0.
        d.ScreenToClient(&r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom) << item.id;
        const CRect units(item.x, item.y, item.x + item.cx, item.y + item.cy);
        for (auto& [other, o] : shown) {
            const CRect otherUnits(other->x, other->y, other->x + other->cx, other->y + other->cy);
            // Template units are compared with units and pixels with pixels. A pair that already
            // overlaps in the template is passed over.
            if (apart(units, otherUnits)) {
                EXPECT_TRUE(apart(r, o)) << item.id << " overlaps " << other->id;
            }
        }
        // Added after the inner loop, so a control is not compared with itself and each pair is
        // met once.
        shown.emplace_back(&item, r);
    }
}

TEST_F(DietDlgTest, StartsUnderADecimalCommaLocaleWithPointNumbers)
{
    const char* all = std::getenv("LC_ALL");
    // The null test comes first, as a string_view may not be built from a null pointer.
    if (!all || std::string_view(all).substr(0, 5) != "nl_NL")
        GTEST_SKIP() << "meaningful under LC_ALL=nl_NL.UTF-8, where its own test entry runs it";
    WriteFile("minvaroDB.txt", "[Fruit]\n\"Appel\" 1.5\n");
    CDialog& d = Start();
    // Number reading that followed a decimal comma would stop at the point and give 1.
    EXPECT_EQ(FoodTableOf(d).Points(0), 1.5);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", 0.5);
    EXPECT_STREQ(buffer, "0.50") << "the C library's numbers follow the user's locale";
}
