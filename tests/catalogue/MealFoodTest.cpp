// A meal's food in the food database's bytes: made in "Maaltijden" (the category made at the
// file's end when it has none), its points changed where it stands, taken out again; in the
// file's encoding and line ends, every other byte kept.
#include "catalogue/MealFood.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MealFood, TheFoodIsPlacedAsAnOwnFoodIs)
{
    const struct {
        const char* name;
        std::string file;
        std::string meal;
        long hundredths;
        std::string expected;
        std::string removed; // after the meal's removal
    } cases[] = {
        {"no Maaltijden: the category at the end", "[Fruit]\n\"Appel\" 1\n", "Ontbijt van mij", 400,
         "[Fruit]\n\"Appel\" 1\n[Maaltijden]\n\"Ontbijt van mij\" 4.00\n", "[Fruit]\n\"Appel\" 1\n[Maaltijden]\n"},
        {"in CR LF", "[Fruit]\r\n\"Appel\" 1\r\n", "Ontbijt van mij", 200,
         "[Fruit]\r\n\"Appel\" 1\r\n[Maaltijden]\r\n\"Ontbijt van mij\" 2.00\r\n",
         "[Fruit]\r\n\"Appel\" 1\r\n[Maaltijden]\r\n"},
        {"after a last line without a line end, which keeps that shape", "[Fruit]\n\"Appel\" 1", "Soep", 150,
         "[Fruit]\n\"Appel\" 1\n[Maaltijden]\n\"Soep\" 1.50", "[Fruit]\n\"Appel\" 1\n[Maaltijden]\n"},
        {"an empty file", "", "Soep", 150, "[Maaltijden]\n\"Soep\" 1.50\n", "[Maaltijden]\n"},
        {"after the last food of the first Maaltijden", "[Maaltijden]\n\"Lasagne\" 9\n[Vis]\n[Maaltijden]\n", "Soep",
         150, "[Maaltijden]\n\"Lasagne\" 9\n\"Soep\" 1.50\n[Vis]\n[Maaltijden]\n",
         "[Maaltijden]\n\"Lasagne\" 9\n[Vis]\n[Maaltijden]\n"},
        {"set again: its points where it stands, its line end kept", "[Maaltijden]\r\n\"Soep\" 3\r\n\"Stamppot\" 8\r\n",
         "Soep", 125, "[Maaltijden]\r\n\"Soep\" 1.25\r\n\"Stamppot\" 8\r\n", "[Maaltijden]\r\n\"Stamppot\" 8\r\n"},
        {"an ordinary food of that name in another category is another food", "[Soepen]\n\"Soep\" 3\n", "Soep", 125,
         "[Soepen]\n\"Soep\" 3\n[Maaltijden]\n\"Soep\" 1.25\n", "[Soepen]\n\"Soep\" 3\n[Maaltijden]\n"},
        {"in Windows-1252", "[Maaltijden]\r\n\"Kw\xE1rk\" 1\r\n",
         "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
         "e",
         300,
         "[Maaltijden]\r\n\"Kw\xE1rk\" 1\r\n\"Cr\xE8me br\xFBl\xE9"
         "e\" 3.00\r\n",
         "[Maaltijden]\r\n\"Kw\xE1rk\" 1\r\n"},
        {"a Windows-1252 meal set again", "[Maaltijden]\r\n\"Cr\xE8me\" 1\r\n", "Cr\xC3\xA8me", 300,
         "[Maaltijden]\r\n\"Cr\xE8me\" 3.00\r\n", "[Maaltijden]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CMealFood set = MealFoodSet(c.file, c.meal, c.hundredths);
        ASSERT_EQ(set.error, OwnFoodError::None);
        EXPECT_FALSE(set.noRoomForCategory);
        EXPECT_EQ(set.bytes, c.expected);
        // And out again: the file as it was, but for a category made for it and a meal set again.
        const CMealFood removed = MealFoodRemove(set.bytes, c.meal);
        ASSERT_EQ(removed.error, OwnFoodError::None);
        EXPECT_EQ(removed.bytes, c.removed);
    }
}

TEST(MealFood, WhatIsRefused)
{
    std::string full;
    for (int i = 0; i < 100; ++i)
        full += "[Categorie " + std::to_string(i) + "]\n";
    EXPECT_TRUE(MealFoodSet(full, "Soep", 100).noRoomForCategory);
    // The 101st category is not read: a "Maaltijden" there is none.
    EXPECT_TRUE(MealFoodSet(full + "[Maaltijden]\n", "Soep", 100).noRoomForCategory);
    EXPECT_EQ(MealFoodSet("", "Ei", 100).error, OwnFoodError::ShortDescription);
    EXPECT_EQ(MealFoodSet("", "Tosti \"ham\"", 100).error, OwnFoodError::QuoteInDescription);
    EXPECT_EQ(MealFoodSet("", "Soep", 100001).error, OwnFoodError::PointsTooHigh);
    EXPECT_EQ(MealFoodSet("[Maaltijden]\r\n\"Kw\xE1rk\" 1\r\n", "Gr\xC4\x8Dka", 100).error,
              OwnFoodError::NotRepresentable);
    std::string crowded = "[Maaltijden]\n";
    for (int i = 0; i < 1000; ++i)
        crowded += "\"Maaltijd " + std::to_string(i) + "\" 1\n";
    EXPECT_EQ(MealFoodSet(crowded, "Soep", 100).error, OwnFoodError::CategoryFull);
    // Set again, a meal of a full category keeps its place.
    EXPECT_EQ(MealFoodSet(crowded, "Maaltijd 999", 100).error, OwnFoodError::None);

    // Only where it is there: a meal's points followed from a meal inside it.
    EXPECT_EQ(MealFoodSet("[Maaltijden]\n", "Soep", 100, false).bytes, "[Maaltijden]\n");
    EXPECT_EQ(MealFoodSet("[Maaltijden]\n\"Soep\" 3\n", "Soep", 100, false).bytes, "[Maaltijden]\n\"Soep\" 1.00\n");

    // Nothing to remove: the bytes as they are.
    const std::string file = "[Soepen]\n\"Soep\" 3\n[Maaltijden]\n\"Stamppot\" 8";
    const CMealFood removed = MealFoodRemove(file, "Soep");
    EXPECT_EQ(removed.error, OwnFoodError::None);
    EXPECT_EQ(removed.bytes, file);
    EXPECT_EQ(MealFoodRemove(file, "Stamppot").bytes, "[Soepen]\n\"Soep\" 3\n[Maaltijden]\n");
}

TEST(MealFood, TheMealsCategoryOfTheTable)
{
    CFoodTable table;
    table.LoadBytes("[Fruit]\n\"Appel\" 1\n[Maaltijden]\n[Maaltijden]\n");
    EXPECT_EQ(MealFoodCategory(table), 1);
    CFoodTable none;
    none.LoadBytes("[Fruit]\n\"Appel\" 1\n[maaltijden]\n");
    EXPECT_EQ(MealFoodCategory(none), -1);
}

} // namespace
