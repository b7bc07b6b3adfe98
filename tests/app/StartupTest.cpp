// Start-up of the main dialog.
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QListWidget>
#include <QTreeWidget>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Starts the main dialog on a temporary data folder and checks its state before the user has done
// anything: categories and points read from the food database, paths, icons, columns, tips and the
// placing of the controls. A test that needs a file writes it first and then calls Start(),
// because the dialog reads its data while starting. The last test covers number reading and
// printing under a locale with a decimal comma.
TEST_F(DietDlgTest, StartsWithTheFoodDatabaseCategories)
{
    WriteFile("minvaroDB.txt", "[Fruit]\n\"Appel\" 0.5\n[Brood]\n\"Bruin brood, 1 snee\" 1.5\n");
    CDietDlg& d = Start();
    ASSERT_EQ(d.m_categoryList.GetCount(), 2);
    CString name;
    d.m_categoryList.GetText(1, name);
    EXPECT_EQ(name, "Brood");
    // Points are indexed by category and food together, a thousand places to a category: the first
    // food of the second category stands at 1 * 1000 + 0.
    EXPECT_EQ(d.m_points[1000], 1.5);
    EXPECT_EQ(d.m_foodList.GetCount(), 0); // filled by choosing a category
    EXPECT_EQ(d.m_categoryList.GetCurSel(), LB_ERR);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(DietDlgTest, StartsWithEverythingInPlace)
{
    WriteFile("minvaro.log", "");
    CDietDlg& d = Start();
    EXPECT_EQ(d.m_cataloguePath, dir.Path().string() + "/minvaroDB.txt");
    EXPECT_EQ(d.m_logPath, dir.Path().string() + "/minvaro.log");
    EXPECT_EQ(d.m_mailLink.GetURL(), "mailto:maker@minvaro.example");
    EXPECT_EQ(g_pMainDlg, &d);
    EXPECT_EQ(TextOf(IDC_BMI), "0");
    EXPECT_EQ(TextOf(IDC_DATE_LABEL), "05/12/2002");
    EXPECT_EQ(d.m_date.GetTime(), seams.now);

    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, "Minvaro");
    EXPECT_EQ(AfxGetAppTitle(), "Minvaro");

    HICON program = AfxLoadIcon(IDR_MAINFRAME);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(d.GetIcon(TRUE), program);
    EXPECT_EQ(d.GetIcon(FALSE), program);
    EXPECT_EQ(reinterpret_cast<HICON>(d.SendMessage(WM_QUERYDRAGICON)), program);
    ASSERT_NE(AfxLoadIcon(IDI_ADD), nullptr);
    ASSERT_NE(AfxLoadIcon(IDI_REMOVE), nullptr);
    EXPECT_EQ(d.m_btnAdd.GetIcon(), AfxLoadIcon(IDI_ADD));
    EXPECT_EQ(d.m_btnRemove.GetIcon(), AfxLoadIcon(IDI_REMOVE));

    auto* days = static_cast<QTreeWidget*>(WidgetOf(&d.m_dayList));
    ASSERT_EQ(days->columnCount(), 2);
    EXPECT_EQ(days->headerItem()->text(0), "Beschrijving");
    EXPECT_EQ(days->headerItem()->text(1), "Punten");
    EXPECT_EQ(days->columnWidth(0), 350);
    EXPECT_EQ(days->columnWidth(1), 100);

    // Every control explained by a tip, in the registration order, the food list and the link not.
    ASSERT_EQ(d.m_tips.GetToolCount(), 15);
    EXPECT_EQ(d.m_tips.GetTool(0)->hwnd, d.m_dayList.m_hWnd);
    EXPECT_EQ(d.m_tips.GetTool(0)->strText, "De voeding die vandaag genuttigd is.");
    EXPECT_EQ(d.m_tips.GetTool(14)->hwnd, d.m_avgLabel.m_hWnd);
    EXPECT_TRUE(d.m_tips.m_bActive);
}

TEST_F(DietDlgTest, ControlsStandInsideTheWindowOverlappingOnlyWhereTheTemplateDoes)
{
    CDietDlg& d = Start();
    CRect client;
    d.GetClientRect(&client);
    // Edges that touch count as apart: a control ending at 10 and one starting at 10 do not
    // overlap.
    auto apart = [](const RECT& a, const RECT& b) {
        return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    };
    std::vector<std::pair<const DialogItem*, CRect>> shown;
    for (const DialogItem& item : AfxFindDialogTemplate(IDD_MINVARO_DIALOG)->items) {
        // Hidden controls take no room on screen, and IDC_STATIC is shared by several labels, so
        // GetDlgItem() could not tell them apart.
        if (!(item.style & WS_VISIBLE) || item.id == IDC_STATIC)
            continue;
        CRect r;
        d.GetDlgItem(item.id)->GetWindowRect(&r);
        d.ScreenToClient(&r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom) << item.id;
        // The template's own rectangle, in dialog units. Two controls that already overlap there
        // are let through; the pixels are compared just for pairs the template keeps apart.
        const CRect units(item.x, item.y, item.x + item.cx, item.y + item.cy);
        for (auto& [other, o] : shown) {
            const CRect otherUnits(other->x, other->y, other->x + other->cx, other->y + other->cy);
            if (apart(units, otherUnits)) {
                EXPECT_TRUE(apart(r, o)) << item.id << " overlaps " << other->id;
            }
        }
        // Added after the comparison, so a control is never held against itself and a pair is
        // looked at once.
        shown.emplace_back(&item, r);
    }
}

TEST_F(DietDlgTest, StartsUnderADecimalCommaLocaleWithPointNumbers)
{
    const char* all = std::getenv("LC_ALL");
    if (!all || std::string_view(all).substr(0, 5) != "nl_NL")
        GTEST_SKIP() << "meaningful under LC_ALL=nl_NL.UTF-8, where its own test entry runs it";
    WriteFile("minvaroDB.txt", "[Fruit]\n\"Appel\" 1.5\n");
    CDietDlg& d = Start();
    // A reader that followed the locale would stop at the point and give 1.
    EXPECT_EQ(d.m_points[0], 1.5);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", 0.5);
    EXPECT_STREQ(buffer, "0.50") << "the C library's numbers follow the user's locale";
}
