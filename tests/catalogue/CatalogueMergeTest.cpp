// Merging another version of the food database: which foods and categories come over, where
// they go, in which encoding and line ends, and what stays byte for byte.
#include "catalogue/CatalogueMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flattens each item to category|food|count, so a whole result compares and prints as plain
// strings. An added food gives "Brood|Wit|0"; an added category has no food name but counts its
// foods, as in "Snoep||2".
std::vector<std::string> Items(const CCatalogueMerge& merge)
{
    std::vector<std::string> lines;
    for (const CCatalogueMergeItem& item : merge.items)
        lines.push_back(item.category + "|" + item.food + "|" + std::to_string(item.foods) +
                        (item.notAdded ? "|not added" : ""));
    return lines;
}

TEST(CatalogueMergeRules, FoodsAndCategoriesOnlyInTheCopyComeOver)
{
    struct Case {
        const char* name;
        std::string file, copy, merged;
        std::vector<std::string> items;
    };
    // Added points get two decimals (2.5 becomes 2.50), while lines already in the file keep their
    // bytes. A file without a final line end gets one before the new category. Item names keep the
    // copy's encoding, even where the merged bytes are converted. The cup sign has no Windows-1252
    // code, so that food is listed as not added. Literals are split after \xee because the c that
    // follows would be read as another hex digit.
    const std::vector<Case> cases = {
        {"a food only in the copy goes after its category's last food; the same food with other points stays out",
         "; eigen lijst\r\n[Fruit]\r\n\"Appel\" 1.00\r\n\r\n[Brood]\r\n\"Bruin\" 2.00\r\n",
         "[Brood]\n\"Wit\" 2.5\n\"Bruin\" 9\n[Fruit]\n\"Appel\" 1.00\n",
         "; eigen lijst\r\n[Fruit]\r\n\"Appel\" 1.00\r\n\r\n[Brood]\r\n\"Bruin\" 2.00\r\n\"Wit\" 2.50\r\n",
         {"Brood|Wit|0"}},
        {"a category only in the copy is added at the end with its foods, in the file's line ends",
         "[Fruit]\n\"Appel\" 1.00",
         "[Snoep]\r\n\"Drop\" 0.50\r\n\"Chocolade\" 3\r\n[Fruit]\r\n\"Appel\" 1\r\n",
         "[Fruit]\n\"Appel\" 1.00\n[Snoep]\n\"Drop\" 0.50\n\"Chocolade\" 3.00\n",
         {"Snoep||2"}},
        {"the same database adds nothing",
         "[Fruit]\n\"Appel\" 1.00\n",
         "[Fruit]\n\"Appel\" 1.00\n",
         "[Fruit]\n\"Appel\" 1.00\n",
         {}},
        {"a UTF-8 copy into a Windows-1252 file: one encoding in the file, the same food matched across them",
         "[Zuivel]\n\"Cr\xe8me fra\xee"
         "che\" 4.00\n",
         "[Zuivel]\n\"Cr\xc3\xa8me fra\xc3\xae"
         "che\" 4.00\n\"Caf\xc3\xa9 au lait\" 1.00\n\"Kop \xe2\x98\x95\" 1\n"
         "[Gebak \xc3\xa9\xc3\xa9n]\n\"Taart\" 5\n",
         "[Zuivel]\n\"Cr\xe8me fra\xee"
         "che\" 4.00\n\"Caf\xe9 au lait\" 1.00\n[Gebak \xe9\xe9n]\n\"Taart\" 5.00\n",
         {"Zuivel|Caf\xc3\xa9 au lait|0", "Zuivel|Kop \xe2\x98\x95|0|not added", "Gebak \xc3\xa9\xc3\xa9n||1"}},
        {"a Windows-1252 copy into a UTF-8 file",
         "[Zuivel]\n\"Cr\xc3\xa8me\" 4.00\n",
         "[Zuivel]\n\"Cr\xe8me\" 4.00\n\"Caf\xe9\" 1.00\n",
         "[Zuivel]\n\"Cr\xc3\xa8me\" 4.00\n\"Caf\xc3\xa9\" 1.00\n",
         {"Zuivel|Caf\xe9|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCatalogueMerge merge = CatalogueMergeBytes(c.file, c.copy);
        EXPECT_EQ(merge.bytes, c.merged);
        EXPECT_EQ(Items(merge), c.items);
        // The merged result goes in as the file with the same copy. This also covers the
        // leftovers: "Bruin" with 9 points against 2.00, and the food that cannot be encoded, must
        // not count as a change.
        EXPECT_FALSE(CatalogueMergeBytes(merge.bytes, c.copy).Changed()) << "a second merge adds nothing";
    }
}

} // namespace
