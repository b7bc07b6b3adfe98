// The meals' recipes: what the reading takes from a file (a hand-mended one too) and what it
// keeps, what setting and removing a meal write, the points of a portion, the ingredients as rows
// of their own, meals inside meals (and the cycles refused), the merge of a sync tool's copy, and
// the two files changed together on disk.
#include "DayLogTestSupport.h"

#include "daylog/FolderLock.h"
#include "daylog/MealFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace daylogtest {
namespace {

// Points go in unrounded, so a case such as 1.005 or 1.004 leaves the rounding to the code under
// test.
CLogRow Row(const char* description, double points)
{
    return {CString(description), points};
}

// The number of portions is taken as given: 0 is allowed and stands for a meal whose portions are
// unknown.
CMeal Meal(const char* name, int portions, std::vector<CLogRow> rows)
{
    return {CString(name), portions, std::move(rows)};
}

// A meal as a test reads it: "Ontbijt /2: Appel 1.00; 2 x Brood 3.00".
std::string Shown(const CMeal& meal)
{
    // A semicolon closes each row, the last one too, so a meal without rows ends at the colon, as
    // in "A /0:". Points are shown in two decimals; a smaller difference does not make a test
    // fail.
    std::string text = meal.name.Str() + " /" + std::to_string(meal.portions) + ":";
    for (const CLogRow& row : meal.ingredients) {
        CString points;
        points.Format("%.2f", row.points);
        text += " " + row.description.Str() + " " + points.Str() + ";";
    }
    return text;
}

// Keeps the order of Meals(), so comparing with an expected list also checks the order of the
// sections in the file.
std::vector<std::string> Shown(const CMealFile& file)
{
    std::vector<std::string> meals;
    for (const CMeal& meal : file.Meals())
        meals.push_back(Shown(meal));
    return meals;
}

// The same bytes are looked at in three ways: the meals read from them, the lines that were not
// understood, and the text given back. A line may be missing from the meals, but it must still be
// in the text.
TEST(MealFileReading, WhatIsReadAndWhatIsKept)
{
    const struct {
        const char* name;
        std::string file;
        // Blanks around a name are dropped, so "[ Soep ]" is Soep. Case counts in a name, where
        // "[soep]" and "[Soep]" are two meals, but not in the key, where "porties" works as well.
        std::vector<std::string> meals;
        std::vector<std::size_t> unread;
    } cases[] = {
        {"as the program writes it",
         "[Ontbijt]\r\nPorties=2\r\n\t\"Appel\"\t1.00\r\n\t\"2 x Brood\"\t3.00\r\n",
         {"Ontbijt /2: Appel 1.00; 2 x Brood 3.00;"},
         {}},
        {"mended by hand: LF, blanks for tabs, spaced key, no last line end",
         "[Ontbijt]\n  porties = 2 \n  \"Appel\" 1\n\"Brood\"  1.5",
         {"Ontbijt /2: Appel 1.00; Brood 1.50;"},
         {}},
        {"no Porties line: one portion", "[Soep]\r\n\t\"Tomaat\"\t0.50\r\n", {"Soep /1: Tomaat 0.50;"}, {}},
        {"Porties that is no number of 1 to 100: unknown",
         "[A]\nPorties=vier\n[B]\nPorties=0\n[C]\nPorties=101\n",
         {"A /0:", "B /0:", "C /0:"},
         {}},
        {"a note before the first meal, a row without quotes, a second Porties line, kept",
         "# mijn recepten\n[Soep]\nPorties=2\nTomaat 0.5\nPorties=3\n\t\"Ui\"\t0.20\n\n",
         {"Soep /2: Ui 0.20;"},
         {1, 4, 5}},
        {"the second section of a name is kept, not read",
         "[Soep]\n\t\"Ui\"\t1\n[soep]\n[Soep]\n\t\"Prei\"\t2\n",
         {"Soep /1: Ui 1.00;", "soep /1:"},
         {4, 5}},
        {"brackets inside a name, and inside a row",
         "[Soep [mager]]\n\t\"Ui [rood]\"\t1\n",
         {"Soep [mager] /1: Ui [rood] 1.00;"},
         {}},
        {"a byte order mark before the first header", "\xEF\xBB\xBF[Soep]\n\t\"Ui\"\t1\n", {"Soep /1: Ui 1.00;"}, {}},
        {"a section without a name is no meal", "[]\n\t\"Ui\"\t1\n[ Soep ]\n", {"Soep /1:"}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CMealFile file(c.file);
        EXPECT_EQ(Shown(file), c.meals);
        EXPECT_EQ(file.UnreadLines(), c.unread);
        EXPECT_EQ(file.Text(), c.file) << "read and written again, byte for byte";
    }
    const CMealFile file("[Ontbijt van mij]\r\n\t\"Appel\"\t1\r\n");
    // A name has to match as a whole: the first word of a longer name finds nothing.
    ASSERT_NE(file.Find("Ontbijt van mij"), nullptr);
    EXPECT_EQ(file.Find("Ontbijt"), nullptr);
    // A name from a food database in Windows-1252 is the same meal.
    const CMealFile utf8("[Cr\xC3\xA8me]\r\n");
    // The byte E8 is the Windows-1252 form of the letter that the file holds as C3 A8, so the two
    // can only match if the lookup converts the name first.
    EXPECT_NE(utf8.Find("Cr\xE8me"), nullptr);
}

// The expected texts mix line ends on purpose: lines written anew end in CR LF, while lines left
// alone keep their bare LF. A writer that made the whole file uniform would fail here.
TEST(MealFileWriting, OnlyTheMealsSectionIsWrittenAnew)
{
    const CMeal breakfast = Meal("Ontbijt van mij", 1, {Row("Appel", 1), Row("2 x Bruin brood, 1 snee", 3)});
    const std::string breakfastText =
        "[Ontbijt van mij]\r\nPorties=1\r\n\t\"Appel\"\t1.00\r\n\t\"2 x Bruin brood, 1 snee\"\t3.00\r\n";
    const struct {
        const char* name;
        std::string before;
        // The step under test. Set with one argument replaces the meal of that name or appends it;
        // with a second argument, that is the old name, whose place in the file the renamed meal
        // takes. Remove tells whether there was a meal to take out.
        std::function<void(CMealFile&)> change;
        std::string after;
    } cases[] = {
        {"a first meal", "", [&](CMealFile& f) { f.Set(breakfast); }, breakfastText},
        {"a new meal at the end, after a last line without a line end", "[Soep]\n\t\"Ui\"\t1",
         [&](CMealFile& f) { f.Set(breakfast); }, "[Soep]\n\t\"Ui\"\t1\r\n" + breakfastText},
        {"set again where it stands: its header as written, its notes after the rows, the rest as it was",
         "# eigen\n[Soep]\n\t\"Ui\"\t1\n[ Ontbijt van mij ]\nPorties=3\n  \"Kaas\" 2\nlekker!\n\n[Thee]\n",
         [&](CMealFile& f) { f.Set(breakfast); },
         "# eigen\n[Soep]\n\t\"Ui\"\t1\n[ Ontbijt van mij ]\nPorties=1\r\n\t\"Appel\"\t1.00\r\n\t\"2 x Bruin brood, 1 "
         "snee\"\t3.00\r\nlekker!\n\n[Thee]\n"},
        {"the last section without a line end keeps that shape", "[Ontbijt van mij]\nPorties=2",
         [&](CMealFile& f) { f.Set(breakfast); },
         "[Ontbijt van mij]\nPorties=1\r\n\t\"Appel\"\t1.00\r\n\t\"2 x Bruin brood, 1 snee\"\t3.00"},
        {"renamed: a header of the new name, where the old one stood", "[Soep]\n\t\"Ui\"\t1\n[Thee]\n",
         [&](CMealFile& f) { f.Set(Meal("Uiensoep", 2, {Row("Ui", 1)}), "Soep"); },
         "[Uiensoep]\r\nPorties=2\r\n\t\"Ui\"\t1.00\r\n[Thee]\n"},
        {"renamed onto another meal: that one goes", "[Soep]\n[Thee]\n[Uiensoep]\n\t\"Ui\"\t9\n",
         [&](CMealFile& f) { f.Set(Meal("Uiensoep", 1, {}), "Soep"); }, "[Uiensoep]\r\nPorties=1\r\n[Thee]\n"},
        {"removed with its notes; a second section of its name stays", "[Soep]\nnoot\n[Thee]\n[Soep]\n",
         [&](CMealFile& f) { EXPECT_TRUE(f.Remove("Soep")); }, "[Thee]\n[Soep]\n"},
        {"nothing to remove", "[Thee]\n", [&](CMealFile& f) { EXPECT_FALSE(f.Remove("Soep")); }, "[Thee]\n"},
        {"Windows-1252 bytes of a food database go in as UTF-8", "",
         [&](CMealFile& f) { f.Set(Meal("Kw\xE1rk", 1, {Row("Cr\xE8me", 1.005)})); },
         "[Kw\xC3\xA1rk]\r\nPorties=1\r\n\t\"Cr\xC3\xA8me\"\t1.00\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMealFile file(c.before);
        c.change(file);
        EXPECT_EQ(file.Text(), c.after);
        // What was written must survive another reading unchanged, or a file would shift a little
        // with each save.
        EXPECT_EQ(CMealFile(file.Text()).Text(), c.after) << "read back";
    }
    // The text of a single section is the same as what Set appends for that meal, its last line
    // end included.
    EXPECT_EQ(MealSectionText(breakfast), breakfastText);
}

// Points are compared as whole hundredths, which avoids comparing sums of doubles. Rows are
// rounded before they are added: 1.004 and 1.004 give 100 + 100 = 200, while rounding their sum of
// 2.008 would give 201.
TEST(MealPoints, APortionIsTheRowsAsWrittenDividedByThePortions)
{
    const struct {
        std::vector<CLogRow> rows;
        int portions;
        long total;
        // The rounded total divided by the portions, rounded once more: 200 over 3 portions is
        // 66.67, so 67. With portions unknown there is nothing to divide by and the result is 0,
        // though the total still stands.
        long portion;
    } cases[] = {
        {{Row("Appel", 1), Row("2 x Bruin brood", 3)}, 1, 400, 400},
        {{Row("Appel", 1), Row("2 x Bruin brood", 3)}, 2, 400, 200},
        {{Row("Appel", 1)}, 3, 100, 33},
        {{Row("Appel", 2)}, 3, 200, 67},
        {{Row("Appel", 0.5)}, 4, 50, 13}, // 12.5 hundredths: a half up
        {{Row("Appel", 1.004), Row("Peer", 1.004)}, 1, 200, 200},
        {{Row("Appel", 1)}, 0, 100, 0}, // portions unknown
        {{}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const CMeal meal{"Maaltijd", c.portions, c.rows};
        EXPECT_EQ(MealTotalHundredths(meal), c.total) << Shown(meal);
        EXPECT_EQ(MealPortionHundredths(meal), c.portion) << Shown(meal);
    }
}

// Both the amount in front of " x " and the points are divided by the portions. "2 x Bruin brood"
// of 3.00 over 2 portions is an amount of 1, which is written without a prefix, with 1.50 points.
// A row without an amount counts as 1, so "Appel" becomes "0,5 x Appel".
TEST(MealLooseRows, EachRowIsScaledToOnePortion)
{
    const struct {
        CMeal meal;
        // Amounts inside a description have a decimal comma, the points shown behind it a decimal
        // point. Unknown portions give no rows at all, since no share can be worked out.
        std::vector<std::string> rows;
    } cases[] = {
        {Meal("Ontbijt", 1, {Row("Appel", 1), Row("2 x Bruin brood, 1 snee", 3)}),
         {"Appel 1.00", "2 x Bruin brood, 1 snee 3.00"}},
        {Meal("Ontbijt", 2, {Row("Appel", 1), Row("2 x Bruin brood, 1 snee", 3)}),
         {"0,5 x Appel 0.50", "Bruin brood, 1 snee 1.50"}},
        // Not whole quarters: the amount in two decimals, a row of its own.
        {Meal("Ontbijt", 3, {Row("Appel", 1), Row("2 x Bruin brood, 1 snee", 3)}),
         {"0,33 x Appel 0.33", "0,67 x Bruin brood, 1 snee 1.00"}},
        {Meal("Kaas", 2, {Row("0,5 x Kaas", 1)}), {"0,25 x Kaas 0.50"}},
        {Meal("Pan", 4, {Row("20 x Ei", 20)}), {"5 x Ei 5.00"}},
        {Meal("Pan", 100, {Row("Appel", 1)}), {"0,01 x Appel 0.01"}},
        {Meal("Pan", 100, {Row("0,25 x Appel", 0.25)}), {"0,0025 x Appel 0.00"}},
        // A description that merely starts with a number is one portion of itself.
        {Meal("Pan", 2, {Row("2 eieren", 2)}), {"0,5 x 2 eieren 1.00"}},
        {Meal("Pan", 0, {Row("Appel", 1)}), {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (const CLogRow& row : MealLooseRows(c.meal)) {
            CString points;
            points.Format("%.2f", row.points);
            rows.push_back(row.description.Str() + " " + points.Str());
        }
        EXPECT_EQ(rows, c.rows) << Shown(c.meal);
    }
}

// MealCycle gets the stored recipes and the meal about to be saved, which stands in for the stored
// recipe of the same name. It follows rows that name a meal, with or without an amount in front.
TEST(MealCycles, AMealThatWouldHoldItselfIsFound)
{
    // These link up as Diner, Lunch, Soep, Bouillon. Rows such as Ui and Toetje name no recipe, so
    // a path ends there.
    const std::vector<CMeal> recipes = {
        Meal("Soep", 1, {Row("Ui", 1), Row("2 x Bouillon", 1)}),
        Meal("Bouillon", 1, {Row("Water", 0)}),
        Meal("Lunch", 1, {Row("Soep", 2)}),
        Meal("Diner", 1, {Row("Lunch", 2), Row("Toetje", 1)}),
        // Two that hold each other already (a hand edit): a look through them ends all the same.
        Meal("Ping", 1, {Row("Pong", 1)}),
        Meal("Pong", 1, {Row("Ping", 1)}),
    };
    const struct {
        const char* name;
        CMeal meal;
        // The names along the way round, beginning and ending with the meal itself; empty when it
        // does not come back to itself. For Bouillon with "2 x Diner" the path runs through Diner,
        // Lunch and Soep, whose row "2 x Bouillon" closes it. Ping and Pong go round too, but not
        // through Feest, so that case is empty.
        std::vector<std::string> chain;
    } cases[] = {
        {"itself", Meal("Soep", 1, {Row("Soep", 1)}), {"Soep", "Soep"}},
        {"itself, with an amount", Meal("Soep", 1, {Row("Ui", 1), Row("0,5 x Soep", 1)}), {"Soep", "Soep"}},
        {"through one other", Meal("Soep", 1, {Row("Lunch", 2)}), {"Soep", "Lunch", "Soep"}},
        {"through two", Meal("Bouillon", 1, {Row("2 x Diner", 2)}), {"Bouillon", "Diner", "Lunch", "Soep", "Bouillon"}},
        {"meals inside, none round", Meal("Feest", 1, {Row("Diner", 3), Row("Lunch", 2)}), {}},
        {"its old recipe does not count", Meal("Lunch", 1, {Row("Brood", 2)}), {}},
        {"past a cycle of others", Meal("Feest", 1, {Row("Ping", 1)}), {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> chain;
        for (const CString& name : MealCycle(recipes, c.meal))
            chain.push_back(name.Str());
        EXPECT_EQ(chain, c.chain) << c.name;
    }
}

// Rows hold points copied from the meals they name, so a change has to be carried on through them,
// and in the right order: Feest can only be worked out once Lasagne has its new points.
TEST(MealFollow, AMealInsideAMealAddsUpAfterAChange)
{
    CMealFile file("[Saus]\r\nPorties=4\r\n\t\"Tomaat\"\t4.00\r\n"
                   "[Lasagne]\r\nPorties=2\r\n\t\"2 x Saus\"\t2.00\r\n\t\"Pasta\"\t6.00\r\n"
                   "[Feest]\r\nPorties=1\r\n\t\"Lasagne\"\t4.00\r\n\t\"Saus\"\t1.00\r\n"
                   "[Los]\r\nPorties=0\r\n\t\"Saus\"\t1.00\r\n");
    // A portion of Saus goes from 4.00 / 4 = 1.00 to 8.00 / 4 = 2.00. Setting the meal leaves the
    // rows of other meals to FollowMeal.
    file.Set(Meal("Saus", 4, {Row("Tomaat", 8)}));
    const std::vector<CString> changed = file.FollowMeal("Saus");
    EXPECT_EQ(changed, (std::vector<CString>{"Lasagne", "Feest"}));
    // Lasagne now has 2 x 2.00 + 6.00 = 10.00, or 5.00 a portion, and that is its row in Feest.
    // Los, with its portions unknown, keeps its old row and is not among the changed meals.
    EXPECT_EQ(Shown(file), (std::vector<std::string>{"Saus /4: Tomaat 8.00;", "Lasagne /2: 2 x Saus 4.00; Pasta 6.00;",
                                                     "Feest /1: Lasagne 5.00; Saus 2.00;", "Los /0: Saus 1.00;"}));
    // Nothing more to follow.
    EXPECT_TRUE(file.FollowMeal("Saus").empty());
    // Meals that hold each other already (a hand edit) are each changed once.
    CMealFile round("[A]\n\t\"B\"\t1\n[B]\n\t\"A\"\t1\n\t\"Ui\"\t1\n");
    round.Set(Meal("A", 1, {Row("B", 3)}));
    // A portion of A is 3.00, so B becomes 3.00 + 1.00 = 4.00. Carrying that back into A would
    // raise A to 4.00, then B to 5.00, without end; the meal that started it is therefore left as
    // it was set.
    EXPECT_EQ(round.FollowMeal("A"), std::vector<CString>{"B"});
}

// Thee is written differently in the two files but reads as the same meal, so it is neither added
// nor named as differing. Soep has other rows in the copy: it is only named, and the own version
// stays.
TEST(MealMerge, MealsOnlyInTheCopyComeOverAndOthersAreNamed)
{
    const std::string mine = "[Soep]\r\nPorties=2\r\n\t\"Ui\"\t1.00\r\n[Thee]\r\n\t\"Thee\"\t0.00";
    const std::string theirs = "[Thee]\n\"Thee\" 0\n[Soep]\nPorties=2\n\t\"Prei\"\t1.00\n[Pap]\nnoot\n\t\"Melk\"\t2\n"
                               "[Pap]\n[Toast]\n\t\"Brood\"\t1";
    const CMealMerge merge = MealMergeBytes(mine, theirs);
    EXPECT_EQ(merge.added, (std::vector<CString>{"Pap", "Toast"}));
    EXPECT_EQ(merge.differing, std::vector<CString>{"Soep"});
    // The own bytes come first, untouched, with the line end they lacked supplied before the first
    // added meal. Added sections keep their notes and bare LFs; the copy's second "[Pap]" is left
    // out, and Toast gets the line end it lacked.
    EXPECT_EQ(merge.bytes, mine + "\r\n[Pap]\nnoot\n\t\"Melk\"\t2\n[Toast]\n\t\"Brood\"\t1\r\n");
    EXPECT_TRUE(merge.Changed());

    // Merging the same copy once more must add nothing, or the meals would pile up with each
    // merge.
    const CMealMerge again = MealMergeBytes(merge.bytes, theirs);
    EXPECT_TRUE(again.added.empty());
    EXPECT_EQ(again.bytes, merge.bytes);
    EXPECT_FALSE(again.Changed());

    // The header line of 8 bytes puts this just over the limit.
    const std::string large = "[Groot]\n" + std::string(kMealFileMaxBytes, '\n');
    const CMealMerge refused = MealMergeBytes(mine, large);
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_FALSE(refused.Changed());
    // A refused merge still carries the own bytes, not an empty text.
    EXPECT_EQ(refused.bytes, mine);
}

// Runs a change of the recipe file and the food database in the test's own folder. Neither file is
// made beforehand, so a test starts with both missing unless it writes them.
class MealChangeTest : public DayLogTest {
protected:
    void SetUp() override
    {
        DayLogTest::SetUp();
        meals = dir / "minvaro-maaltijden.txt";
        catalogue = dir / "minvaroDB.txt";
    }
    void TearDown() override
    {
        // The wait is shared by the whole process and one test shortens it. Putting it back here
        // also works when an ASSERT ends that test early.
        FileLockWait() = std::chrono::milliseconds(5000);
        DayLogTest::TearDown();
    }
    // Appends one fixed line to each file, so the text afterwards shows whether the change was
    // applied and on what it was built. The log's path goes along because the lock is the one
    // belonging to the log.
    CFileResult Change(bool* catalogueChanged = nullptr)
    {
        return MealChangeUnderLock(
            CString(meals.string()), CString(catalogue.string()), CString(log.string()), 1 << 20,
            [&](const CMealFiles& old) -> std::optional<CMealFiles> {
                // Kept for the test to look at. If the change is never called, this still holds
                // what the call before it saw.
                seen = old;
                return CMealFiles{old.meals + "[Soep]\r\n", old.catalogue + "\"Soep\" 1\n"};
            },
            catalogueChanged);
    }
    fs::path meals;
    fs::path catalogue;
    CMealFiles seen;
};

TEST_F(MealChangeTest, BothFilesChangeTogetherOrNeither)
{
    // Missing files are empty ones, made by the change.
    ASSERT_FALSE(Change().Failed());
    EXPECT_EQ(ReadBytes(meals), "[Soep]\r\n");
    EXPECT_EQ(ReadBytes(catalogue), "\"Soep\" 1\n");
    // Neither a lock file nor a temporary file may stay behind in the folder.
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"minvaro-maaltijden.txt", "minvaroDB.txt"}));

    // Each is read again under the lock: what another copy wrote is the change's start.
    WriteBytes(meals, "[Thee]\n");
    ASSERT_FALSE(Change().Failed());
    EXPECT_EQ(seen.meals, "[Thee]\n");
    EXPECT_EQ(ReadBytes(meals), "[Thee]\n[Soep]\r\n");

    // A recipe file that cannot be read is never written, and neither is the food database.
    fs::remove(meals);
    // A folder in the file's place makes reading fail with EISDIR for root too, which taking away
    // read permission would not.
    fs::create_directory(meals);
    const std::string before = ReadBytes(catalogue);
    CFileResult result = Change();
    EXPECT_EQ(result.problem, FileProblem::NotRead);
    EXPECT_EQ(result.error, EISDIR);
    // Two files are involved, so the result has to say which of them failed.
    EXPECT_EQ(result.file, CString(meals.string()));
    EXPECT_EQ(ReadBytes(catalogue), before);
    fs::remove(meals);

    // Another copy keeps the lock: nothing is written.
    CFolderLock other;
    // Same folder and same log name as Change uses; with another name the two would not get in
    // each other's way.
    ASSERT_FALSE(other.Acquire(dir.string(), "minvaro.log").Failed());
    // Shortened only now, so that the refusal comes after 50 ms instead of the full wait.
    FileLockWait() = std::chrono::milliseconds(50);
    EXPECT_EQ(Change().problem, FileProblem::Busy);
    // The recipe file was removed above, so its mere existence would show that something was
    // written.
    EXPECT_FALSE(fs::exists(meals));
    EXPECT_EQ(ReadBytes(catalogue), before);
}

// The recipe file's temporary file cannot be made beside a name this long: the food database is
// put back as it was, so that no meal has new points without its new recipe.
TEST_F(MealChangeTest, WhenTheRecipesCannotBeWrittenTheFoodDatabaseIsPutBack)
{
    // 240 bytes is a valid name by itself, but the usual limit is 255, so a temporary name made by
    // adding more than 15 bytes to it is refused. This fails for root as well.
    meals = dir / std::string(240, 'm');
    WriteBytes(meals, "[Thee]\n");
    WriteBytes(catalogue, "[Maaltijden]\n");
    // Starts as true, so the check below shows that the call itself sets it to false.
    bool catalogueChanged = true;
    const CFileResult result = Change(&catalogueChanged);
    EXPECT_EQ(result.problem, FileProblem::NotWritten);
    EXPECT_EQ(result.error, ENAMETOOLONG);
    EXPECT_EQ(result.file, CString(meals.string()));
    EXPECT_FALSE(catalogueChanged);
    EXPECT_EQ(ReadBytes(catalogue), "[Maaltijden]\n");
    EXPECT_EQ(ReadBytes(meals), "[Thee]\n");
    // Putting the food database back must not leave a temporary file either.
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{meals.filename().string(), "minvaroDB.txt"}));
}

TEST_F(MealChangeTest, MissingAndUnreadableFilesAreTold)
{
    CMealFile file;
    bool missing = false;
    // A missing file is not an error: it reads as an empty one, and only the flag tells the
    // difference.
    EXPECT_FALSE(MealReadFile(CString(meals.string()), file, &missing).Failed());
    EXPECT_TRUE(missing);
    // A named pipe exists but is no regular file. Opening one for plain reading waits until
    // somebody writes to it, so the reading has to refuse it instead of hanging.
    ASSERT_EQ(::mkfifo(meals.c_str(), 0600), 0);
    const CFileResult result = MealReadFile(CString(meals.string()), file, &missing);
    EXPECT_EQ(result.problem, FileProblem::NotRead);
    EXPECT_EQ(result.error, EINVAL);
    // The flag was still true from the first call, so each call has to set it anew.
    EXPECT_FALSE(missing);
}

} // namespace
} // namespace daylogtest
