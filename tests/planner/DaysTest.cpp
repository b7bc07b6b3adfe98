// Saving the shown day, moving between days and loading them, as a user does it.
#include "PlannerFixture.h"
#include "daylog/LogWriter.h"
#include "toolkit/qt/Glue.h"

#include <QDateTimeEdit>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

const char* const kDaysCatalogue = "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n";
const char* const kOtherDays = "[05/11/2002]\r\nTotaal=30.00\r\n\t\"Brood\"\t30.00\r\n"
                               "[05/13/2002]\r\nTotaal=2.50\r\n\t\"Kaas\"\t2.50\r\n";

// Sets the zone the program's dates are taken in, for the length of a test.
class Zone {
public:
    explicit Zone(const char* tz)
    {
        const char* before = std::getenv("TZ");
        m_before = before ? before : "";
        m_had = before != nullptr;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone()
    {
        if (m_had)
            setenv("TZ", m_before.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_before;
    bool m_had;
};

class DaysTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        seams.now = CTime(2002, 5, 12, 12, 0, 0).GetTime();
    }
    CDietDlg& StartWithLog(const std::string& log) { return StartWith(kDaysCatalogue, log); }
    void OwnFoodAdd(int row)
    {
        // Fruit, wherever "Vaak gegeten" puts it.
        SelectAndNotify(IDC_CATEGORY_LIST, dlg->ItemOfCategory(0));
        ClickRow(dlg->m_foodList, row);
        Click(dlg->m_btnAdd);
    }
    std::string Log() const { return dir.Read("minvaro.log"); }
    std::string Shown() const { return TextOfLabel(IDC_DATE_LABEL); }
    std::string TextOfLabel(int id) const
    {
        CString text;
        dlg->GetDlgItem(id)->GetWindowText(text);
        return text.Str();
    }
};

TEST_F(DaysTest, StartShowsTheSavedDayAndTheAverage)
{
    StartWithLog(std::string(kOtherDays) +
                 "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}));
    EXPECT_EQ(TextOfLabel(IDC_TOTAL), "Totaal aantal punten: 1.75 = 43.75 kCal  ");
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "11.42"); // (30 + 2.5 + 1.75) / 3
    EXPECT_EQ(Shown(), "05/12/2002");
}

TEST_F(DaysTest, SaveWritesTheDayAndRefreshesTheAverage)
{
    StartWithLog(kOtherDays);
    OwnFoodAdd(0);
    OwnFoodAdd(1);
    Click(dlg->m_btnSave);
    EXPECT_EQ(Log(),
              std::string(kOtherDays) + "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n");
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "11.42");
    Click(dlg->m_btnSave);
    EXPECT_EQ(Log(),
              std::string(kOtherDays) + "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n");
}

TEST_F(DaysTest, StepsSaveTheDayLeftAndLoadTheDayReached)
{
    StartWithLog(kOtherDays);
    OwnFoodAdd(0);
    Click(dlg->m_btnDayForward);
    EXPECT_EQ(Shown(), "05/13/2002");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Kaas", "2.50"}}));
    EXPECT_NE(Log().find("[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n"), std::string::npos);

    Click(dlg->m_btnDayBack);
    EXPECT_EQ(Shown(), "05/12/2002");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}}));
    Click(dlg->m_btnDayBack);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Brood", "30.00"}}));
    EXPECT_EQ(TextOfLabel(IDC_TOTAL), "Totaal aantal punten: 30.00 = 750.00 kCal  ");

    seams.now = CTime(2002, 5, 20, 9, 0, 0).GetTime();
    Click(dlg->m_btnToday);
    EXPECT_EQ(Shown(), "05/20/2002");
    EXPECT_TRUE(DayRows().empty());
}

TEST_F(DaysTest, ThePickerChangesTheDayAsTheButtonsDo)
{
    StartWithLog(kOtherDays);
    OwnFoodAdd(1);
    // A user's change in the picker (setDate by program is what its own editing does).
    static_cast<QDateTimeEdit*>(WidgetOf(&dlg->m_datePicker))->setDate(QDate(2002, 5, 11));
    EXPECT_EQ(Shown(), "05/11/2002");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Brood", "30.00"}}));
    EXPECT_NE(Log().find("[05/12/2002]\r\nTotaal=1.25\r\n"), std::string::npos);
}

TEST_F(DaysTest, DaysOnlyLookedAtLeaveTheLogAlone)
{
    StartWithLog(kOtherDays);
    Click(dlg->m_btnDayBack);
    Click(dlg->m_btnDayBack);
    Click(dlg->m_btnDayForward);
    Click(dlg->m_btnDayForward);
    Click(dlg->m_btnDayForward);
    Click(dlg->m_btnSave);
    EXPECT_EQ(Log(), kOtherDays);
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "16.25");
}

TEST_F(DaysTest, ADayWhoseRowsWereAllRemovedIsStillWritten)
{
    StartWithLog(kOtherDays);
    Click(dlg->m_btnDayForward);
    dlg->m_dayList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(dlg->m_btnRemove);
    Click(dlg->m_btnDayForward);
    EXPECT_EQ(Log(), "[05/11/2002]\r\nTotaal=30.00\r\n\t\"Brood\"\t30.00\r\n[05/13/2002]\r\nTotaal=0.00\r\n");
}

TEST_F(DaysTest, EveryWayOfEndingSavesTheDay)
{
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        StartWithLog("");
        OwnFoodAdd(0);
        ending.run(seams, *dlg);
        EXPECT_TRUE(dlg->IsEnded());
        EXPECT_EQ(Log(), "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n");
        dlg->DestroyWindow();
        dlg.reset();
    }
}

TEST_F(DaysTest, AMissingLogIsAnEmptyOneAndTheFirstSaveCreatesIt)
{
    WriteFile("minvaroDB.txt", kDaysCatalogue);
    Start();
    WidgetOf(dlg.get())->show();
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "0.00");
    Click(dlg->m_btnDayForward);
    EXPECT_FALSE(std::filesystem::exists(dir / "minvaro.log"));
    OwnFoodAdd(0);
    Click(dlg->m_btnSave);
    EXPECT_EQ(Log(), "[05/13/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n");
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "0.50");
}

TEST_F(DaysTest, AFailedSaveKeepsTheDayAndItsRowsOnTheScreen)
{
    WriteFile("minvaroDB.txt", kDaysCatalogue);
    std::filesystem::create_directory(dir / "minvaro.log"); // a log that cannot be read
    Start();
    WidgetOf(dlg.get())->show();
    seams.TakeBoxes(); // the start-up's own reports
    OwnFoodAdd(0);
    Click(dlg->m_btnDayForward);
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Kan de log file niet vinden!");
    EXPECT_EQ(boxes[0].caption, "Minvaro");
    EXPECT_EQ(Shown(), "05/12/2002");
    CTime picked;
    dlg->m_datePicker.GetTime(picked);
    EXPECT_EQ(picked.Format("%m/%d/%Y"), "05/12/2002");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}}));
}

// A log that cannot be read is told once for each read that fails, with the error icon: at the
// start the day and the average; a change of day reads only the new day.
TEST_F(DaysTest, ALogThatCannotBeReadIsToldOncePerFailedRead)
{
    WriteFile("minvaroDB.txt", kDaysCatalogue);
    std::filesystem::create_directory(dir / "minvaro.log");
    Start();
    WidgetOf(dlg.get())->show();
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const RecordedBox& box : boxes) {
        EXPECT_EQ(box.text, "Kan de log file niet vinden!");
        EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONERROR));
    }
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "0.00");
    Click(dlg->m_btnDayForward);
    EXPECT_EQ(Shown(), "05/13/2002");
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{"Kan de log file niet vinden!"});
}

// A week of daily steps over the changes of daylight saving time visits every date once, in
// both directions, whatever the time of day the picker holds.
TEST_F(DaysTest, DailyStepsVisitEveryDateOnceAcrossDaylightSavingChanges)
{
    Zone amsterdam("Europe/Amsterdam");
    struct Start {
        int month, day, hour, minute;
    };
    for (const Start s : {Start{3, 27, 23, 30}, Start{10, 23, 0, 30}, Start{3, 28, 2, 30}}) {
        seams.now = CTime(2025, s.month, s.day, s.hour, s.minute, 0).GetTime();
        StartWithLog("");
        std::vector<std::string> forward{Shown()};
        for (int i = 0; i < 7; ++i) {
            Click(dlg->m_btnDayForward);
            forward.push_back(Shown());
        }
        for (std::size_t i = 1; i < forward.size(); ++i) {
            const CTime expected = CTime(2025, s.month, s.day + static_cast<int>(i), 12, 0, 0);
            EXPECT_EQ(forward[i], expected.Format("%m/%d/%Y").Str()) << "step " << i;
        }
        for (int i = 6; i >= 0; --i) {
            Click(dlg->m_btnDayBack);
            EXPECT_EQ(Shown(), forward[static_cast<std::size_t>(i)]);
        }
        dlg->DestroyWindow();
        dlg.reset();
    }
}

} // namespace

// Nothing on disk is written over unless the user has seen it: a day whose load failed, or
// that another copy of the program saved meanwhile, is left alone when it was only looked at,
// and a changed one is written only at the user's word.
namespace {

const std::string kDay12 = "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n";
const std::string kOther12 = "[05/12/2002]\r\nTotaal=9.00\r\n\t\"Taart\"\t9.00\r\n";
constexpr const char* kChangedQuestion = "Deze dag is gewijzigd sinds hij werd geladen. Toch opslaan?";

class LoadedDayTest : public DaysTest {
protected:
    void TearDown() override
    {
        FileSystemFaultSeam() = nullptr;
        DaysTest::TearDown();
    }
    // The day's rows as the user sees them, one "description=points" each.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (const auto& [description, points] : DayRows())
            rows.push_back(std::string(description).append("=").append(points));
        return rows;
    }
};

TEST_F(LoadedDayTest, ADayOnlyLookedAtIsNotWrittenWhateverHappenedToTheLog)
{
    struct Case {
        const char* name;
        void (*before)(const std::filesystem::path& dir); // the log the program starts on
        std::string atLeave;                              // the log when the day is left
    };
    const Case cases[] = {
        {"the load failed, then the log became readable",
         [](const std::filesystem::path& d) { std::filesystem::create_directory(d / "minvaro.log"); },
         kOtherDays + kDay12},
        {"the log was a link to nothing, then its target appeared",
         [](const std::filesystem::path& d) { std::filesystem::create_symlink(d / "elders.log", d / "minvaro.log"); },
         kOtherDays + kDay12},
        {"another copy saved the day meanwhile",
         [](const std::filesystem::path& d) {
             std::ofstream(d / "minvaro.log", std::ios::binary) << kOtherDays << kDay12;
         },
         kOtherDays + kOther12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "minvaro.log");
        std::filesystem::remove(dir / "elders.log");
        WriteFile("minvaroDB.txt", kDaysCatalogue);
        c.before(dir.Path());
        Start();
        WidgetOf(dlg.get())->show();
        seams.TakeBoxes(); // the start-up's reports of a log it could not read

        const std::filesystem::path file =
            std::filesystem::is_symlink(dir / "minvaro.log") ? dir / "elders.log" : dir / "minvaro.log";
        std::filesystem::remove_all(file);
        std::ofstream(file, std::ios::binary) << c.atLeave;
        Click(dlg->m_btnDayForward);
        EXPECT_EQ(Shown(), "05/13/2002");
        kEndings[0].run(seams, *dlg);
        EXPECT_TRUE(dlg->IsEnded());
        EXPECT_EQ(dir.Read(file.filename().string()), c.atLeave);
        EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{});
        dlg->DestroyWindow();
        dlg.reset();
    }
}

TEST_F(LoadedDayTest, AChangedDayIsWrittenOverAnotherSaveOnlyAtTheUsersWord)
{
    struct Case {
        const char* name;
        int answer; // 0: Return, which takes the default button
        bool written;
    };
    for (const Case& c : {Case{"Return", 0, false}, Case{"Nee", IDNO, false}, Case{"Ja", IDYES, true}}) {
        SCOPED_TRACE(c.name);
        StartWithLog(kOtherDays + kDay12);
        OwnFoodAdd(1);
        // Another copy of the program saves the same day.
        WriteFile("minvaro.log", kOtherDays + kOther12);
        if (c.answer)
            seams.boxAnswers = {c.answer};
        Click(dlg->m_btnDayForward);

        const std::vector<RecordedBox> boxes = seams.TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kChangedQuestion);
        EXPECT_EQ(boxes[0].type, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        if (c.written) {
            EXPECT_EQ(Log(), kOtherDays + std::string("[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n"
                                                      "\t\"Banaan\"\t1.25\r\n"));
            EXPECT_EQ(Shown(), "05/13/2002");
        } else {
            // The log's version stays, and is what the user now sees of the day.
            EXPECT_EQ(Log(), kOtherDays + kOther12);
            EXPECT_EQ(Shown(), "05/12/2002");
            EXPECT_EQ(Rows(), std::vector<std::string>{"Taart=9.00"});
            // Seen now, the day can be left without a question or a write.
            Click(dlg->m_btnDayForward);
            EXPECT_EQ(Shown(), "05/13/2002");
            EXPECT_EQ(Log(), kOtherDays + kOther12);
        }
        dlg->DestroyWindow();
        dlg.reset();
    }
}

TEST_F(LoadedDayTest, BrowsingNeverStartsASave)
{
    // Any save would fail here, as in a read-only folder; browsing must not even start one.
    int saves = 0;
    FileSystemFaultSeam() = [&saves](FileSystemCall) {
        ++saves;
        return EACCES;
    };
    StartWithLog(kOtherDays + kDay12);
    Click(dlg->m_btnDayBack);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Brood=30.00"});
    Click(dlg->m_btnToday);
    Click(dlg->m_btnDayForward);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Kaas=2.50"});
    Click(dlg->m_btnDayForward);
    EXPECT_EQ(Shown(), "05/14/2002");
    // Adding a row and taking it away again leaves the day as loaded.
    OwnFoodAdd(0);
    dlg->m_dayList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(dlg->m_btnRemove);
    Click(dlg->m_btnDayBack);
    EXPECT_EQ(Shown(), "05/13/2002");
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Log(), kOtherDays + kDay12);
}

TEST_F(LoadedDayTest, AFailedSaveAtExitAsksBeforeTheRowsAreThrownAway)
{
    struct Case {
        const char* name;
        int answer; // 0: Return
        bool ends;
    };
    for (const Case& c : {Case{"Return keeps the program", 0, false}, Case{"Nee", IDNO, false},
                          Case{"Ja ends without saving", IDYES, true}}) {
        for (const Ending& ending : kEndings) {
            SCOPED_TRACE(std::string(c.name) + " after " + ending.name);
            StartWithLog(kOtherDays);
            OwnFoodAdd(0);
            FileSystemFaultSeam() = [](FileSystemCall call) { return call == FileSystemCall::LockDirectory ? EIO : 0; };
            if (c.answer)
                seams.boxAnswers = {IDOK, c.answer};
            ending.run(seams, *dlg);
            EXPECT_EQ(seams.TakeBoxTexts(), (std::vector<std::string>{"De log file kan niet worden opgeslagen!",
                                                                      "De dag is niet opgeslagen. Toch afsluiten?"}));
            EXPECT_EQ(bool(dlg->IsEnded()), c.ends);
            EXPECT_EQ(Log(), kOtherDays);
            if (!c.ends) {
                EXPECT_EQ(Rows(), std::vector<std::string>{"Appel=0.50"});
                // Once the save works again, ending saves the rows.
                FileSystemFaultSeam() = nullptr;
                ending.run(seams, *dlg);
                EXPECT_TRUE(dlg->IsEnded());
                EXPECT_EQ(Log(), kOtherDays + kDay12);
            }
            FileSystemFaultSeam() = nullptr;
            dlg->DestroyWindow();
            dlg.reset();
        }
    }
}

TEST_F(LoadedDayTest, TheSessionsEndSavesWithoutAQuestionAndEnds)
{
    StartWithLog(kOtherDays);
    OwnFoodAdd(0);
    dlg->SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(dlg->IsEnded());
    EXPECT_EQ(Log(), kOtherDays + kDay12);
    dlg->DestroyWindow();

    // Another copy's save of the day is not written over when nobody can be asked.
    StartWithLog(kOtherDays + kDay12);
    OwnFoodAdd(1);
    WriteFile("minvaro.log", kOtherDays + kOther12);
    dlg->SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(dlg->IsEnded());
    EXPECT_EQ(Log(), kOtherDays + kOther12);
}

// Rows that the session's end cannot put into the log (another copy saved the day, or the log
// cannot be written) are kept beside it as a log of that one day, named after the time, and the
// next start says where they are.
TEST_F(LoadedDayTest, RowsTheSessionsEndCannotSaveAreKeptBesideTheLog)
{
    const std::string kept = "minvaro (niet opgeslagen 2002-05-12 120000).log";
    const std::string rows = "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n";
    struct Case {
        const char* name;
        bool whileAsked; // the session ends while "Toch opslaan?" is shown after Opslaan
        bool failing;    // the log cannot be written
    };
    for (const Case& c :
         {Case{"another copy saved the day", false, false}, Case{"the same, while the question is shown", true, false},
          Case{"the log cannot be written", false, true}}) {
        SCOPED_TRACE(c.name);
        StartWithLog(kOtherDays + kDay12);
        OwnFoodAdd(1);
        if (c.failing)
            FileSystemFaultSeam() = [](FileSystemCall call) { return call == FileSystemCall::LockDirectory ? EIO : 0; };
        else
            WriteFile("minvaro.log", kOtherDays + kOther12);
        const std::string logBefore = Log();
        if (c.whileAsked) {
            seams.onBox = [this](const RecordedBox&) {
                seams.onBox = nullptr;
                dlg->SendMessage(WM_ENDSESSION, TRUE, 0);
            };
            Click(dlg->m_btnSave);
            EXPECT_EQ(seams.TakeBoxTexts(),
                      std::vector<std::string>{"Deze dag is gewijzigd sinds hij werd geladen. Toch opslaan?"});
        } else {
            dlg->SendMessage(WM_ENDSESSION, TRUE, 0);
            if (c.failing) {
                EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{"De log file kan niet worden opgeslagen!"});
            }
        }
        EXPECT_TRUE(dlg->IsEnded());
        EXPECT_EQ(Log(), logBefore);
        EXPECT_EQ(dir.Read(kept), rows);
        EXPECT_FALSE(dlg->m_unsavedRowsLost);
        FileSystemFaultSeam() = nullptr;
        dlg->DestroyWindow();
        dlg.reset();

        // The next start offers the rows for merging and, on "Nee", tells where they are, as
        // long as the file is there.
        seams.boxAnswers = {IDNO};
        StartWithLog(Log());
        const auto texts = seams.TakeBoxTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NE(texts[0].find("Samenvoegen?"), std::string::npos) << texts[0];
        EXPECT_NE(texts[1].find((dir / kept).string()), std::string::npos) << texts[1];
        dlg->DestroyWindow();
        dlg.reset();
        std::filesystem::remove(dir / kept);
    }

    // A second end in the same second never writes over the first one's file.
    StartWithLog(kOtherDays + kDay12);
    OwnFoodAdd(1);
    WriteFile("minvaro.log", kOtherDays + kOther12);
    WriteFile(kept, "eerder\r\n");
    dlg->SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(dir.Read(kept), "eerder\r\n");
    EXPECT_EQ(dir.Read("minvaro (niet opgeslagen 2002-05-12 120001).log"), rows);
    dlg->DestroyWindow();
    dlg.reset();
}

TEST_F(LoadedDayTest, AFoodBeyondTheRangeOfADoubleCountsAsZeroEverywhere)
{
    StartWith("[Reus]\n\"Reuzenhap\" 1e999\n\"Appel\" 0.5\n", "");
    OwnFoodAdd(0);
    OwnFoodAdd(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Reuzenhap=0.00", "Appel=0.50"}));
    EXPECT_EQ(TextOfLabel(IDC_TOTAL), "Totaal aantal punten: 0.50 = 12.50 kCal  ");
    Click(dlg->m_btnSave);
    EXPECT_EQ(Log(), "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Reuzenhap\"\t0.00\r\n\t\"Appel\"\t0.50\r\n");
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "0.50");
}

} // namespace
