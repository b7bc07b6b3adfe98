// The conflict copies a sync tool leaves beside the data files, as the user meets them: asked
// about at start and when one appears, merged on "Ja" with a summary, renamed only once the
// merge is on disk, and the window showing what the files now hold.
#include "PlannerFixture.h"

#include "daylog/ConflictCopy.h"

#include <filesystem>

namespace {

const char* const kConflictsCatalogue = "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n";
const std::string kSyncthing = "minvaro.sync-conflict-20261214-101500-ABCDEFG.log";
// (a) 05/13 only in the copy, (b) 05/11 the same in both, (c) 05/12, the shown day, with
// other rows in each.
const std::string kConflictsLog = "[05/11/2002]\r\nTotaal=1.00\r\n\t\"Brood\"\t1.00\r\n"
                                  "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n";
const std::string kCopy = "[05/11/2002]\r\nTotaal=1.00\r\n\t\"Brood\"\t1.00\r\n"
                          "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Banaan\"\t1.25\r\n\t\"Appel\"\t0.50\r\n"
                          "[05/13/2002]\r\nTotaal=2.00\r\n\t\"Kaas\"\t2.00\r\n";
const std::string kMerged = "[05/11/2002]\r\nTotaal=1.00\r\n\t\"Brood\"\t1.00\r\n"
                            "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n"
                            "[05/13/2002]\r\nTotaal=2.00\r\n\t\"Kaas\"\t2.00\r\n";

std::string Question(const std::string& name)
{
    return "Er is een tweede versie van je dagboek gevonden (" + name + ").\nSamenvoegen?";
}

class ConflictsTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        seams.now = CTime(2002, 5, 12, 12, 0, 0).GetTime();
    }
    void TearDown() override
    {
        FileMarkMergedSeam() = nullptr;
        PlannerTest::TearDown();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

TEST_F(ConflictsTest, JaAtStartMergesTellsRenamesAndShowsTheMergedDay)
{
    WriteFile(kSyncthing, kCopy);
    std::string logAtRename;
    FileMarkMergedSeam() = [&](const std::string&) { logAtRename = dir.Read("minvaro.log"); };
    seams.boxAnswers = {IDYES, IDOK};
    StartWith(kConflictsCatalogue, kConflictsLog);
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].text, Question(kSyncthing));
    EXPECT_EQ(boxes[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[1].text, "Samengevoegd uit " + kSyncthing +
                                 ":\n\n12-05-2002: 1 regel toegevoegd\n13-05-2002: nieuwe dag, 1 regel"
                                 "\n\nDe tweede versie heet nu " +
                                 kSyncthing + ".samengevoegd.");
    EXPECT_EQ(dir.Read("minvaro.log"), kMerged);
    EXPECT_EQ(logAtRename, kMerged) << "the copy was renamed before the merge was in place";
    EXPECT_FALSE(Exists(kSyncthing));
    EXPECT_EQ(dir.Read(kSyncthing + ".samengevoegd"), kCopy);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}));
    EXPECT_EQ(TextOf(IDC_AVERAGE), "1.58");

    // A second start asks nothing.
    dlg->DestroyWindow();
    StartWith(kConflictsCatalogue, kMerged);
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{});
}

TEST_F(ConflictsTest, NeeAsksAgainOnlyAtTheNextStart)
{
    WriteFile(kSyncthing, kCopy);
    seams.boxAnswers = {IDNO};
    StartWith(kConflictsCatalogue, kConflictsLog);
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{Question(kSyncthing)});
    // The folder changes (the watcher calls again): only the new copy is asked about.
    const std::string dropbox = "minvaro (Jan's conflicted copy 2002-05-12).log";
    WriteFile(dropbox, "[05/10/2002]\r\n\t\"Peer\"\t1.00\r\n");
    seams.boxAnswers = {IDNO};
    dlg->OfferConflictCopies();
    dlg->OfferConflictCopies();
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{Question(dropbox)});
    EXPECT_EQ(dir.Read("minvaro.log"), kConflictsLog);
    EXPECT_TRUE(Exists(kSyncthing));

    dlg->DestroyWindow();
    seams.boxAnswers = {IDNO, IDNO};
    StartWith(kConflictsCatalogue, kConflictsLog);
    EXPECT_EQ(seams.TakeBoxTexts(), (std::vector<std::string>{Question(dropbox), Question(kSyncthing)}));
}

// While its question is open, a call from the watcher asks nothing itself; the copy that
// appeared meanwhile is asked about after it.
TEST_F(ConflictsTest, NotReenteredWhileItsQuestionIsOpen)
{
    StartWith(kConflictsCatalogue, kConflictsLog);
    WriteFile(kSyncthing, kCopy);
    const std::string other = "minvaro_conflict-20020512-101500.log";
    seams.onBox = [&](const RecordedBox& box) {
        if (box.text == Question(kSyncthing)) {
            WriteFile(other, kCopy);
            dlg->OfferConflictCopies();
        }
    };
    seams.boxAnswers = {IDNO, IDNO};
    dlg->OfferConflictCopies();
    EXPECT_EQ(seams.TakeBoxTexts(), (std::vector<std::string>{Question(kSyncthing), Question(other)}));
}

TEST_F(ConflictsTest, ADayChangedOnScreenStaysAndTheLogIsMerged)
{
    StartWith(kConflictsCatalogue, kConflictsLog);
    SelectAndNotify(IDC_CATEGORY_LIST, dlg->ItemOfCategory(0));
    ClickRow(dlg->m_foodList, 1);
    Click(dlg->m_btnAdd);
    WriteFile(kSyncthing, kCopy);
    seams.boxAnswers = {IDYES, IDOK};
    dlg->OfferConflictCopies();
    EXPECT_EQ(seams.TakeBoxes().size(), 2U);
    EXPECT_EQ(dir.Read("minvaro.log"), kMerged);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}))
        << "the user's rows on screen, not the log's";
}

TEST_F(ConflictsTest, ACopyThatCannotBeMergedIsNamedAndLeftAlone)
{
    WriteFile(kSyncthing, kCopy);
    seams.boxAnswers = {IDNO};
    StartWith(kConflictsCatalogue, kConflictsLog);
    seams.TakeBoxes();
    std::filesystem::remove(dir / "minvaro.log");
    std::filesystem::create_directory(dir / "minvaro.log");
    dlg->m_askedCopies.clear(); // as at a next start
    seams.boxAnswers = {IDYES, IDOK};
    dlg->OfferConflictCopies();
    const std::vector<std::string> texts = seams.TakeBoxTexts();
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[1].rfind(kSyncthing + " is niet samengevoegd: ", 0), 0U) << texts[1];
    EXPECT_EQ(dir.Read(kSyncthing), kCopy);
}

// The other data files' copies, and the unsaved rows a session's end kept: the same question,
// each merged by its own rules, and what the window shows follows.
TEST_F(ConflictsTest, TheOtherKindsAreMergedToo)
{
    const std::string unsaved = "minvaro (niet opgeslagen 2002-05-12 101500).log";
    const std::string foods = "minvaroDB (conflicted copy 2002-05-12 101500).txt";
    const std::string weights = "minvaro-gewicht.sync-conflict-20020512-101500-ABCDEFG.csv";
    WriteFile(unsaved, "[05/12/2002]\r\nTotaal=1.25\r\n\t\"Banaan\"\t1.25\r\n");
    WriteFile(foods, "[Fruit]\n\"Kiwi\" 0.75\n\"Appel\" 0.5\n");
    WriteFile("minvaro-gewicht.csv", "date,weight_kg\n2002-05-10,80.0\n");
    WriteFile(weights, "date,weight_kg\n2002-05-10,81.0\n2002-05-12,79.5\n");
    seams.boxAnswers = {IDYES, IDOK, IDYES, IDOK, IDYES, IDOK};
    StartWith(kConflictsCatalogue, kConflictsLog);
    const std::vector<std::string> texts = seams.TakeBoxTexts();
    ASSERT_EQ(texts.size(), 6U);
    EXPECT_EQ(texts[0], Question(foods));
    EXPECT_EQ(texts[1], "Samengevoegd uit " + foods + ":\n\nFruit: Kiwi toegevoegd\n\nDe tweede versie heet nu " +
                            foods + ".samengevoegd.");
    EXPECT_EQ(texts[2], Question(weights));
    EXPECT_EQ(texts[3], "Samengevoegd uit " + weights +
                            ":\n\n10-05-2002: een ander gewicht in de kopie; je eigen gewicht is gehouden"
                            "\n12-05-2002: gewicht toegevoegd\n\nDe tweede versie heet nu " +
                            weights + ".samengevoegd.");
    EXPECT_EQ(texts[4], Question(unsaved));
    EXPECT_EQ(dir.Read("minvaroDB.txt"), "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n\"Kiwi\" 0.75\n");
    EXPECT_EQ(dir.Read("minvaro-gewicht.csv"), "date,weight_kg\n2002-05-10,80.0\n2002-05-12,79.5\n");
    SelectAndNotify(IDC_CATEGORY_LIST, dlg->ItemOfCategory(0));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Banaan", "Kiwi"}));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}));
    EXPECT_EQ(TextOf(IDC_WEIGHT), "79,5");
    // Merged and renamed, the unsaved rows are no longer told of at start.
    EXPECT_TRUE(Exists(unsaved + ".samengevoegd"));
    dlg->DestroyWindow();
    StartWith(kConflictsCatalogue, dir.Read("minvaro.log"));
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{});
}

TEST_F(ConflictsTest, TheSummaryShowsTwentyDaysAndCountsTheRest)
{
    std::string copy;
    for (int day = 1; day <= 25; ++day) {
        CString section;
        section.Format("[04/%02d/2002]\r\n\t\"Appel\"\t0.50\r\n", day);
        copy += section.Str();
    }
    WriteFile(kSyncthing, copy);
    seams.boxAnswers = {IDYES, IDOK};
    StartWith(kConflictsCatalogue, kConflictsLog);
    const std::vector<std::string> texts = seams.TakeBoxTexts();
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_NE(texts[1].find("\n20-04-2002: nieuwe dag, 1 regel\nen 5 meer\n"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[1].find("21-04-2002"), std::string::npos);
}

} // namespace
