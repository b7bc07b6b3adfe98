// The food database in the main window: its categories listed as the food table holds them, a
// file that cannot be read named once at start, the bytes kept and shown in either encoding.
#include "PlannerFixture.h"
#include "catalogue/CatalogueFile.h"
#include "toolkit/qt/Glue.h"

#include <QListWidget>

#include <cerrno>
#include <filesystem>
#include <sstream>

namespace {

using CatalogueTest = PlannerTest;

TEST_F(CatalogueTest, TheCategoryListHoldsTheTablesCategories)
{
    std::ostringstream f;
    // Writes one category more than the table takes: c runs from 0 to 100, so "Cat 100" is the one
    // left out and index 99 holds "Cat 99".
    for (int c = 0; c < 101; ++c)
        f << "[Cat " << c << "]\n\"Food " << c << "\" 1\n";
    CDialog& d = StartWith(f.str());
    EXPECT_EQ(FoodTableOf(d).CategoryCount(), 100);
    ASSERT_EQ(CategoryList(d).GetCount(), 100);
    CString last;
    CategoryList(d).GetText(99, last);
    EXPECT_EQ(last, "Cat 99");
}

TEST_F(CatalogueTest, AMissingDatabaseStartsEmptyAndSilently)
{
    // The link's target is not created here, so the name is in the folder but opening it finds no
    // file, which counts as missing, not as unreadable.
    std::filesystem::create_symlink(dir / "elders.txt", dir / "minvaroDB.txt");
    CDialog& d = Start();
    EXPECT_FALSE(LoadCatalogue(d));
    EXPECT_EQ(CategoryList(d).GetCount(), 0);
    EXPECT_EQ(FoodList(d).GetCount(), 0);
    EXPECT_TRUE(seams.boxes.empty());
}

// Told once, at the start, whatever else the start reads.
TEST_F(CatalogueTest, ADatabaseThatCannotBeReadIsToldOnce)
{
    // A directory under the file's name exists but cannot be read as a file, so unlike a missing
    // database it is told.
    std::filesystem::create_directory(dir / "minvaroDB.txt");
    CDialog& d = Start();
    EXPECT_EQ(CategoryList(d).GetCount(), 0);
    std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Het bestand met voedingsmiddelen kan niet worden gelezen:\n\n" +
                                 (dir / "minvaroDB.txt").string() + "\n\nOp die plaats staat een map, geen bestand.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    dlg->DestroyWindow();
    dlg.reset();

    std::filesystem::remove(dir / "minvaroDB.txt");
    // The file written next is well formed, so the empty list checked at the end comes from this
    // EIO alone.
    CatalogueReadFaultSeam() = [] { return EIO; };
    WriteFile("minvaroDB.txt", "[Fruit]\n\"Appel\" 0.5\n");
    CDialog& again = Start();
    // Cleared before the checks, since a failing ASSERT leaves the test at once and would keep the
    // fault set for later tests.
    CatalogueReadFaultSeam() = nullptr;
    boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Er trad een fout op bij het lezen van de schijf."), std::string::npos);
    EXPECT_EQ(CategoryList(again).GetCount(), 0);
}

TEST_F(CatalogueTest, BothEncodingsShowTheSameLettersAndKeepTheirBytes)
{
    // The same name twice, first with è as UTF-8 (C3 A8), then as the single byte E8: different
    // bytes, so two categories that look alike.
    CDialog& d = StartWith("[Cr\xC3\xA8me]\n\"Tosti \"ham\" kaas\" 3\n[Cr\xE8me]\n");
    auto* list = static_cast<QListWidget*>(WidgetOf(&CategoryList(d)));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Cr\xC3\xA8me"));
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("Cr\xC3\xA8me"));
    CString back;
    // The widget's text is decoded for display; GetText gives back the file's own byte.
    CategoryList(d).GetText(1, back);
    EXPECT_EQ(back, "Cr\xE8me");
    // The food list holds the table's bytes.
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    // The quotes around ham inside the name are dropped.
    EXPECT_EQ(Foods(), std::vector<std::string>{"Tosti ham kaas"});
}

} // namespace
