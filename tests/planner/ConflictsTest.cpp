// The conflict copies a sync tool leaves beside the data files, as the user meets them: asked
// about at start and when one appears, merged on "Ja" with a summary, renamed only once the
// merge is on disk, and the window showing what the files now hold.
#include "PlannerFixture.h"

#include "daylog/ConflictCopy.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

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
// The merge keeps the log's own rows first and appends what only the copy has. On 05/12 the Appel
// found in both is not doubled, Banaan comes after it although the copy lists it first, and the
// total becomes 0.50 + 1.25 = 1.75.
const std::string kMerged = "[05/11/2002]\r\nTotaal=1.00\r\n\t\"Brood\"\t1.00\r\n"
                            "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n"
                            "[05/13/2002]\r\nTotaal=2.00\r\n\t\"Kaas\"\t2.00\r\n";

std::string Question(const std::string& name, const char* of = "je dagboek")
{
    return std::string("Er is een tweede versie van ") + of + " gevonden (" + name + ").\nSamenvoegen?";
}

class ConflictsTest : public PlannerTest {
protected:
    // The clock is fixed at noon on 12 May 2002, which makes 05/12, the day that differs between
    // log and copy, the one shown at start.
    void SetUp() override
    {
        PlannerTest::SetUp();
        seams.now = CTime(2002, 5, 12, 12, 0, 0).GetTime();
    }
    void TearDown() override
    {
        // The seam outlives the test, while the hook set below captures a local by reference; left
        // in place it would dangle in the next test.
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
                                 ":\n\n12 mei 2002: Banaan\n13 mei 2002 (nieuwe dag): Kaas"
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
    OfferConflictCopies(*dlg);
    OfferConflictCopies(*dlg);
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
            OfferConflictCopies(*dlg);
        }
    };
    seams.boxAnswers = {IDNO, IDNO};
    OfferConflictCopies(*dlg);
    EXPECT_EQ(seams.TakeBoxTexts(), (std::vector<std::string>{Question(kSyncthing), Question(other)}));
}

TEST_F(ConflictsTest, ADayChangedOnScreenStaysAndTheLogIsMerged)
{
    StartWith(kConflictsCatalogue, kConflictsLog);
    SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(*dlg, 0));
    ClickRow(FoodList(*dlg), 1);
    Click(ItemOf(*dlg, IDC_ADD));
    WriteFile(kSyncthing, kCopy);
    seams.boxAnswers = {IDYES, IDOK};
    OfferConflictCopies(*dlg);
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
    // At the next start the copy is asked about again ("Ja", the default), and cannot be merged.
    dlg->DestroyWindow();
    dlg.reset();
    Start();
    const std::vector<std::string> texts = seams.TakeBoxTexts();
    ASSERT_GE(texts.size(), 2U);
    EXPECT_EQ(texts.back().rfind(kSyncthing + " is niet samengevoegd: ", 0), 0U) << texts.back();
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
    EXPECT_EQ(texts[0], Question(foods, "je voedingsmiddelenlijst"));
    EXPECT_EQ(texts[1], "Samengevoegd uit " + foods + ":\n\nFruit: Kiwi toegevoegd\n\nDe tweede versie heet nu " +
                            foods + ".samengevoegd.");
    EXPECT_EQ(texts[2], Question(weights, "je gewichten"));
    EXPECT_EQ(texts[3], "Samengevoegd uit " + weights +
                            ":\n\n10 mei 2002: 81,0 uit de kopie niet overgenomen, jouw 80,0 gehouden"
                            "\n12 mei 2002: 79,5 toegevoegd\n\nDe tweede versie heet nu " +
                            weights + ".samengevoegd.");
    EXPECT_EQ(texts[4], Question(unsaved));
    EXPECT_EQ(texts[5], "Samengevoegd uit " + unsaved + ":\n\n12 mei 2002: Banaan\n\nDe tweede versie heet nu " +
                            unsaved + ".samengevoegd.");
    EXPECT_EQ(dir.Read("minvaroDB.txt"), "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n\"Kiwi\" 0.75\n");
    EXPECT_EQ(dir.Read("minvaro-gewicht.csv"), "date,weight_kg\n2002-05-10,80.0\n2002-05-12,79.5\n");
    SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(*dlg, 0));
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
    EXPECT_NE(texts[1].find("\n20 april 2002 (nieuwe dag): Appel\nen nog 5 dagen\n"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[1].find("21 april 2002"), std::string::npos);
}

// A sync tool carries a symbolic link over as a link: one named like a copy may point at any file
// of this computer, and a merge would copy that into the synced data file. Only a regular file of
// the data folder itself is offered; anything else is passed over without a question, also when
// it takes a copy's place after the folder was looked at, and the data files stay as they were.
TEST_F(ConflictsTest, OnlyRegularFilesOfTheFolderAreOffered)
{
    const std::string secret = (dataHome / "credentials").string();
    std::ofstream(secret) << "[default]\naws_secret_access_key=geheim\n";
    const std::string settingsCopy = "minvaro.sync-conflict-20020512-101500-ABCDEFG.ini";
    const std::string viaLink = "minvaro (conflicted copy 2002-05-12 101500).log";
    const std::string pipe = "minvaro_conflict-20020512-101500.log";
    const std::string folder = "minvaro-gewicht_conflict-20020512-101500.csv";
    const std::string unsaved = "minvaro (niet opgeslagen 2002-05-12 101500).log";
    std::filesystem::create_symlink(secret, dir / settingsCopy);
    std::filesystem::create_symlink(dir / "minvaro.log", dir / viaLink);
    ASSERT_EQ(::mkfifo((dir / pipe).c_str(), 0600), 0);
    std::filesystem::create_directory(dir / folder);
    std::filesystem::create_symlink(dir / "minvaro.log", dir / unsaved);
    // A copy that is a file when the folder is looked at, and a link by the time its turn comes.
    const std::string swapped = "minvaroDB.sync-conflict-20020512-101500-ABCDEFG.txt";
    WriteFile(swapped, "[Fruit]\n\"Kiwi\" 0.75\n");
    WriteFile(kSyncthing, kCopy);
    seams.onBox = [&](const RecordedBox& box) {
        if (box.text == Question(kSyncthing)) {
            std::filesystem::remove(dir / swapped);
            std::filesystem::create_symlink(secret, dir / swapped);
        }
    };
    WriteFile("minvaro.ini", "[Persoon]\nLengte=180\n");
    seams.boxAnswers = {IDNO, IDYES, IDOK};
    StartWith(kConflictsCatalogue, kConflictsLog);
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{Question(kSyncthing)});
    EXPECT_EQ(dir.Read("minvaro.ini"), "[Persoon]\nLengte=180\n");
    EXPECT_EQ(dir.Read("minvaroDB.txt"), kConflictsCatalogue);
    EXPECT_EQ(dir.Read("minvaro.log"), kConflictsLog);
    for (const std::string& name : {settingsCopy, viaLink, unsaved, swapped})
        EXPECT_TRUE(std::filesystem::is_symlink(dir / name)) << name << " is left where it is";
}

// A merge whose result would not be read back, or a copy larger than is read of such a file, is
// refused before anything is written, with the copy and the limit named; the copy keeps its
// name, to be asked about again.
TEST_F(ConflictsTest, AMergePastWhatIsReadIsRefusedAndTheCopyKept)
{
    std::string ini = "[Persoon]\nLengte=180\n[Lijst]\n";
    std::string keys = "[Lijst]\n";
    for (int key = 0; ini.size() < 600 * 1024; ++key)
        ini += "eigen" + std::to_string(key) + "=1\n";
    for (int key = 0; keys.size() < 600 * 1024; ++key)
        keys += "kopie" + std::to_string(key) + "=1\n";
    const std::string settingsCopy = "minvaro.sync-conflict-20020512-101500-ABCDEFG.ini";
    const std::string weightsCopy = "minvaro-gewicht (conflicted copy 2002-05-12 101500).csv";
    const std::string foodsCopy = "minvaroDB (conflicted copy 2002-05-12 101500).txt";
    WriteFile("minvaro.ini", ini);
    WriteFile(settingsCopy, keys);
    WriteFile(weightsCopy, std::string((16 << 20) + 1, '\n'));
    std::string foods;
    for (int c = 0; c <= 100; ++c)
        foods += "[Categorie " + std::to_string(c) + "]\n\"Appel\" 1\n";
    WriteFile(foodsCopy, foods);
    seams.boxAnswers = {IDYES, IDOK, IDYES, IDOK, IDYES, IDOK};
    StartWith(kConflictsCatalogue, kConflictsLog);
    EXPECT_EQ(
        seams.TakeBoxTexts(),
        (std::vector<std::string>{
            Question(foodsCopy, "je voedingsmiddelenlijst"),
            foodsCopy + " is niet samengevoegd: de categorie Categorie 99 zou dan na de 100 categorie\xC3\xABn komen "
                        "die Minvaro van je voedingsmiddelenlijst leest. Beide bestanden blijven zoals ze zijn.",
            Question(weightsCopy, "je gewichten"),
            weightsCopy + " is niet samengevoegd: het is groter dan de 16 MiB die Minvaro van je gewichten leest. "
                          "Het bestand blijft zoals het is.",
            Question(settingsCopy, "je instellingen"),
            settingsCopy + " is niet samengevoegd: minvaro.ini zou dan groter worden dan de 1 MiB die Minvaro "
                           "van je instellingen leest. Beide bestanden blijven zoals ze zijn."}));
    EXPECT_EQ(dir.Read("minvaro.ini"), ini);
    EXPECT_EQ(dir.Read("minvaroDB.txt"), kConflictsCatalogue);
    EXPECT_EQ(dir.Read(settingsCopy), keys);
    for (const std::string& name : {settingsCopy, weightsCopy, foodsCopy})
        EXPECT_FALSE(Exists(name + ".samengevoegd")) << name;
}

} // namespace
