#include "support/DietDlgFixture.h"

TEST_F(DietDlgTest, StartsWithTheFoodDatabaseCategories)
{
    WriteFile("minvaroDB.txt", "[Fruit]\n\"Appel\" 0.5\n[Brood]\n\"Bruin brood, 1 snee\" 1.5\n");
    CDietDlg& d = Start();
    ASSERT_EQ(d.m_categoryList.GetCount(), 2);
    CString name;
    d.m_categoryList.GetText(1, name);
    EXPECT_EQ(name, "Brood");
    EXPECT_EQ(d.m_points[1000], 1.5);
    EXPECT_EQ(TextOf(IDC_BMI), "0");
    EXPECT_TRUE(seams.boxes.empty());
}
