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
#include <functional>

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
    CDialog& StartWithLog(const std::string& log) { return StartWith(kDaysCatalogue, log); }
    void OwnFoodAdd(int row)
    {
        // Fruit, wherever "Vaak gegeten" puts it.
        SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(*dlg, 0));
        ClickRow(FoodList(*dlg), row);
        Click(ItemOf(*dlg, IDC_ADD));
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
    Click(ItemOf(*dlg, IDC_SAVE));
    EXPECT_EQ(Log(),
              std::string(kOtherDays) + "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n");
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "11.42");
    Click(ItemOf(*dlg, IDC_SAVE));
    EXPECT_EQ(Log(),
              std::string(kOtherDays) + "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n");
}

TEST_F(DaysTest, StepsSaveTheDayLeftAndLoadTheDayReached)
{
    StartWithLog(kOtherDays);
    OwnFoodAdd(0);
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    EXPECT_EQ(Shown(), "05/13/2002");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Kaas", "2.50"}}));
    EXPECT_NE(Log().find("[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n"), std::string::npos);

    Click(ItemOf(*dlg, IDC_DAY_BACK));
    EXPECT_EQ(Shown(), "05/12/2002");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}}));
    Click(ItemOf(*dlg, IDC_DAY_BACK));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Brood", "30.00"}}));
    EXPECT_EQ(TextOfLabel(IDC_TOTAL), "Totaal aantal punten: 30.00 = 750.00 kCal  ");

    seams.now = CTime(2002, 5, 20, 9, 0, 0).GetTime();
    Click(ItemOf(*dlg, IDC_TODAY));
    EXPECT_EQ(Shown(), "05/20/2002");
    EXPECT_TRUE(DayRows().empty());
}

TEST_F(DaysTest, ThePickerChangesTheDayAsTheButtonsDo)
{
    StartWithLog(kOtherDays);
    OwnFoodAdd(1);
    // A user's change in the picker (setDate by program is what its own editing does).
    static_cast<QDateTimeEdit*>(WidgetOf(&DatePicker(*dlg)))->setDate(QDate(2002, 5, 11));
    EXPECT_EQ(Shown(), "05/11/2002");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Brood", "30.00"}}));
    EXPECT_NE(Log().find("[05/12/2002]\r\nTotaal=1.25\r\n"), std::string::npos);
}

TEST_F(DaysTest, DaysOnlyLookedAtLeaveTheLogAlone)
{
    StartWithLog(kOtherDays);
    Click(ItemOf(*dlg, IDC_DAY_BACK));
    Click(ItemOf(*dlg, IDC_DAY_BACK));
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    Click(ItemOf(*dlg, IDC_SAVE));
    EXPECT_EQ(Log(), kOtherDays);
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "16.25");
}

TEST_F(DaysTest, ADayWhoseRowsWereAllRemovedIsStillWritten)
{
    StartWithLog(kOtherDays);
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    DayList(*dlg).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(*dlg, IDC_REMOVE));
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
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
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    EXPECT_FALSE(std::filesystem::exists(dir / "minvaro.log"));
    OwnFoodAdd(0);
    Click(ItemOf(*dlg, IDC_SAVE));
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
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Op de plaats van de log file staat een map.");
    EXPECT_EQ(boxes[0].caption, "Minvaro");
    EXPECT_EQ(Shown(), "05/12/2002");
    CTime picked;
    DatePicker(*dlg).GetTime(picked);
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
        EXPECT_EQ(box.text, "Op de plaats van de log file staat een map.");
        EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONERROR));
    }
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "0.00");
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    EXPECT_EQ(Shown(), "05/13/2002");
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{"Op de plaats van de log file staat een map."});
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
            Click(ItemOf(*dlg, IDC_DAY_FORWARD));
            forward.push_back(Shown());
        }
        for (std::size_t i = 1; i < forward.size(); ++i) {
            const CTime expected = CTime(2025, s.month, s.day + static_cast<int>(i), 12, 0, 0);
            EXPECT_EQ(forward[i], expected.Format("%m/%d/%Y").Str()) << "step " << i;
        }
        for (int i = 6; i >= 0; --i) {
            Click(ItemOf(*dlg, IDC_DAY_BACK));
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
// Another copy's version of the day: it shares Appel with the one loaded.
const std::string kTheirs12 = "[05/12/2002]\r\nTotaal=9.50\r\n\t\"Appel\"\t0.50\r\n\t\"Taart\"\t9.00\r\n";
const std::string kChangedQuestion =
    "Deze dag is gewijzigd sinds hij werd geladen. Toch opslaan?\n\n"
    "Samenvoegen: de dag krijgt de rijen van de andere versie, en daarna elk van jouw rijen die daar niet in staat.\n"
    "Mijn versie: jouw rijen komen in de plaats van de andere versie.\n"
    "Hun versie: de andere versie van de dag wordt getoond.\n\n"
    "Rijen die daarbij wegvallen, worden bewaard in een bestand naast je dagboek.";
const std::vector<std::string> kAnswers = {"&Samenvoegen", "&Mijn versie", "&Hun versie"};
// Where an answer sets rows aside, at the test's time.
const std::string kSetAside = "minvaro (niet opgeslagen 2002-05-12 120000).log";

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
        Click(ItemOf(*dlg, IDC_DAY_FORWARD));
        EXPECT_EQ(Shown(), "05/13/2002");
        kEndings[0].run(seams, *dlg);
        EXPECT_TRUE(dlg->IsEnded());
        EXPECT_EQ(dir.Read(file.filename().string()), c.atLeave);
        EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{});
        dlg->DestroyWindow();
        dlg.reset();
    }
}

// The log holds another version of the day than the one loaded, and the user changed it too:
// the save asks which to keep, at "Opslaan", at a change of day (a button or the picker) and at
// the end, and whatever the answer sets aside is kept in a file beside the log, named after it.
TEST_F(LoadedDayTest, AChangedDaysSaveAsksWhichVersionToKeepAndLosesNoRow)
{
    struct Answer {
        const char* name;
        int answer; // 0: Return, which takes the default button
        std::string log;
        std::vector<std::string> shown; // the day's rows afterwards, while it is still shown
        std::string setAside;           // the file's day, when rows were set aside
        bool leaves;                    // the day is left (or the program ends) as asked
    };
    const std::string mine = "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n";
    const Answer answers[] = {
        {"Return merges: the log's rows, then each of mine it does not hold",
         0,
         kOtherDays + std::string("[05/12/2002]\r\nTotaal=10.75\r\n\t\"Appel\"\t0.50\r\n\t\"Taart\"\t9.00\r\n"
                                  "\t\"Banaan\"\t1.25\r\n"),
         {"Appel=0.50", "Taart=9.00", "Banaan=1.25"},
         "",
         true},
        {"Mijn versie writes mine and keeps theirs that mine lacks",
         kAnswerMine,
         kOtherDays + mine,
         {"Appel=0.50", "Banaan=1.25"},
         "[05/12/2002]\r\nTotaal=9.00\r\n\t\"Taart\"\t9.00\r\n",
         true},
        {"Hun versie shows theirs and keeps mine that theirs lacks",
         kAnswerTheirs,
         kOtherDays + kTheirs12,
         {"Appel=0.50", "Taart=9.00"},
         "[05/12/2002]\r\nTotaal=1.25\r\n\t\"Banaan\"\t1.25\r\n",
         false},
        {"Escape does nothing", IDCANCEL, kOtherDays + kTheirs12, {"Appel=0.50", "Banaan=1.25"}, "", false},
    };
    struct Way {
        const char* name;
        std::function<void()> run;
        const char* reached; // the day shown once it is left ("" for the end)
    };
    const Way ways[] = {
        {"Opslaan", [this] { Click(ItemOf(*dlg, IDC_SAVE)); }, nullptr},
        {"a day forward", [this] { Click(ItemOf(*dlg, IDC_DAY_FORWARD)); }, "05/13/2002"},
        {"the picker",
         [this] { static_cast<QDateTimeEdit*>(WidgetOf(&DatePicker(*dlg)))->setDate(QDate(2002, 5, 11)); },
         "05/11/2002"},
        {"Exit", [this] { kEndings[1].run(seams, *dlg); }, ""},
    };
    for (const Way& way : ways) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(way.name) + ": " + a.name);
            StartWithLog(kOtherDays + kDay12);
            OwnFoodAdd(1);
            // Another copy of the program saves the same day.
            WriteFile("minvaro.log", kOtherDays + kTheirs12);
            if (a.answer)
                seams.boxAnswers = {a.answer};
            way.run();

            std::vector<RecordedBox> boxes = seams.TakeBoxes();
            ASSERT_EQ(boxes.size(), a.setAside.empty() ? 1u : 2u);
            EXPECT_EQ(boxes[0].text, kChangedQuestion);
            EXPECT_EQ(boxes[0].buttons, kAnswers);
            EXPECT_EQ(boxes[0].defaultButton, kAnswerMerge);
            EXPECT_EQ(Log(), a.log);
            if (a.setAside.empty()) {
                EXPECT_FALSE(std::filesystem::exists(dir / kSetAside));
            } else {
                EXPECT_EQ(dir.Read(kSetAside), a.setAside);
                EXPECT_NE(boxes[1].text.find((dir / kSetAside).string()), std::string::npos) << boxes[1].text;
                EXPECT_EQ(boxes[1].type, UINT(MB_OK | MB_ICONINFORMATION));
            }
            const bool left = way.reached && a.leaves;
            if (way.reached && std::string(way.reached).empty()) {
                EXPECT_EQ(bool(dlg->IsEnded()), a.leaves);
            } else if (left) {
                EXPECT_EQ(Shown(), way.reached);
            }
            if (!left) {
                EXPECT_EQ(Shown(), "05/12/2002");
                EXPECT_EQ(Rows(), a.shown);
                if (a.answer != IDCANCEL) {
                    // The day is settled: it is saved or left without another question.
                    Click(ItemOf(*dlg, IDC_SAVE));
                    EXPECT_EQ(seams.TakeBoxes().size(), 0u);
                    EXPECT_EQ(Log(), kOtherDays + a.log.substr(std::string(kOtherDays).size()));
                }
            }
            dlg->DestroyWindow();
            dlg.reset();
            std::filesystem::remove(dir / kSetAside);
        }
    }
}

// What the log holds of the day when the answer is acted on decides: the answer is about the
// version as it stands then, not as it stood when the question opened.
TEST_F(LoadedDayTest, AnAnswerTakesTheLogsVersionAsItStandsWhenGiven)
{
    const std::string again = "[05/12/2002]\r\nTotaal=11.50\r\n\t\"Appel\"\t0.50\r\n\t\"Taart\"\t9.00\r\n"
                              "\t\"Kaas\"\t2.00\r\n";
    struct Case {
        const char* name;
        std::string whenSaved; // the log when the save finds the day changed
        std::string whenAsked; // the log written while the question is shown ("": as it was)
        int answer;
        std::string log;
        std::string setAside;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"changed again while asked, merged",
         kTheirs12,
         again,
         kAnswerMerge,
         "[05/12/2002]\r\nTotaal=12.75\r\n\t\"Appel\"\t0.50\r\n\t\"Taart\"\t9.00\r\n\t\"Kaas\"\t2.00\r\n"
         "\t\"Banaan\"\t1.25\r\n",
         "",
         {"Appel=0.50", "Taart=9.00", "Kaas=2.00", "Banaan=1.25"}},
        {"changed again while asked, mine",
         kTheirs12,
         again,
         kAnswerMine,
         "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n",
         "[05/12/2002]\r\nTotaal=11.00\r\n\t\"Taart\"\t9.00\r\n\t\"Kaas\"\t2.00\r\n",
         {"Appel=0.50", "Banaan=1.25"}},
        {"the day removed from the log elsewhere, merged",
         "",
         "",
         kAnswerMerge,
         "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n",
         "",
         {"Appel=0.50", "Banaan=1.25"}},
        {"the day removed from the log elsewhere, theirs",
         "",
         "",
         kAnswerTheirs,
         "",
         "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n",
         {}},
        {"emptied elsewhere, theirs",
         "[05/12/2002]\r\nTotaal=0.00\r\n",
         "",
         kAnswerTheirs,
         "[05/12/2002]\r\nTotaal=0.00\r\n",
         "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n",
         {}},
        {"emptied while asked, merged",
         kTheirs12,
         "[05/12/2002]\r\nTotaal=0.00\r\n",
         kAnswerMerge,
         "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n",
         "",
         {"Appel=0.50", "Banaan=1.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithLog(kOtherDays + kDay12);
        OwnFoodAdd(1);
        WriteFile("minvaro.log", kOtherDays + c.whenSaved);
        if (!c.whenAsked.empty())
            seams.onBox = [&](const RecordedBox&) {
                seams.onBox = nullptr;
                WriteFile("minvaro.log", kOtherDays + c.whenAsked);
            };
        seams.boxAnswers = {c.answer};
        Click(ItemOf(*dlg, IDC_SAVE));
        const std::vector<RecordedBox> boxes = seams.TakeBoxes();
        ASSERT_EQ(boxes.size(), c.setAside.empty() ? 1u : 2u);
        EXPECT_EQ(boxes[0].text, kChangedQuestion);
        EXPECT_EQ(Log(), kOtherDays + c.log);
        if (c.setAside.empty())
            EXPECT_FALSE(std::filesystem::exists(dir / kSetAside));
        else
            EXPECT_EQ(dir.Read(kSetAside), c.setAside);
        EXPECT_EQ(Rows(), c.shown);
        dlg->DestroyWindow();
        dlg.reset();
        std::filesystem::remove(dir / kSetAside);
    }

    // The other copy saved the very rows shown: there is nothing to choose, and nothing to ask.
    StartWithLog(kOtherDays + kDay12);
    OwnFoodAdd(1);
    const std::string same = "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n";
    WriteFile("minvaro.log", kOtherDays + same);
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    EXPECT_EQ(Shown(), "05/13/2002");
    EXPECT_EQ(Log(), kOtherDays + same);
}

// Undo after an answer brings back the rows as they were shown before it; the answer's file
// is offered at the next start, not while the window that made it is open.
TEST_F(LoadedDayTest, UndoAfterAnAnswerBringsBackTheRowsAsShownBefore)
{
    for (const int answer : {kAnswerMerge, kAnswerTheirs}) {
        SCOPED_TRACE(answer == kAnswerMerge ? "Samenvoegen" : "Hun versie");
        StartWithLog(kOtherDays + kDay12);
        OwnFoodAdd(1);
        WriteFile("minvaro.log", kOtherDays + kTheirs12);
        seams.boxAnswers = {answer};
        Click(ItemOf(*dlg, IDC_SAVE));
        seams.TakeBoxes();
        ASSERT_NE(Rows(), (std::vector<std::string>{"Appel=0.50", "Banaan=1.25"}));
        Focus(DayList(*dlg));
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Appel=0.50", "Banaan=1.25"}));
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_NE(Rows(), (std::vector<std::string>{"Appel=0.50", "Banaan=1.25"}));
        Key(Qt::Key_Z, Qt::ControlModifier);
        // The rows undone to were seen over the version the answer showed: they are saved as
        // any change is, without a question.
        Click(ItemOf(*dlg, IDC_SAVE));
        EXPECT_EQ(seams.TakeBoxes().size(), 0u);
        EXPECT_EQ(Log(), kOtherDays + std::string("[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n"
                                                  "\t\"Banaan\"\t1.25\r\n"));
        // A change in the folder does not offer the file while this window is open.
        OfferConflictCopies(*dlg);
        EXPECT_EQ(seams.TakeBoxes().size(), 0u);
        dlg->DestroyWindow();
        dlg.reset();

        if (answer == kAnswerTheirs) {
            ASSERT_TRUE(std::filesystem::exists(dir / kSetAside));
            seams.boxAnswers = {IDNO};
            StartWithLog(Log());
            const std::vector<std::string> texts = seams.TakeBoxTexts();
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_NE(texts[0].find("Samenvoegen?"), std::string::npos) << texts[0];
            EXPECT_EQ(texts[1].rfind("Minvaro heeft rijen van een dag niet in je dagboek opgeslagen", 0), 0u)
                << texts[1];
            dlg->DestroyWindow();
            dlg.reset();
            std::filesystem::remove(dir / kSetAside);
        }
    }
}

// Rows an answer sets aside that cannot be kept are not dropped: nothing changes, and the user
// is told why.
TEST_F(LoadedDayTest, AnAnswerWhoseRowsCannotBeKeptChangesNothing)
{
    for (const int answer : {kAnswerMine, kAnswerTheirs}) {
        SCOPED_TRACE(answer == kAnswerMine ? "Mijn versie" : "Hun versie");
        StartWithLog(kOtherDays + kDay12);
        OwnFoodAdd(1);
        WriteFile("minvaro.log", kOtherDays + kTheirs12);
        // Every name the file could take in the minute is taken, and none is written over.
        std::vector<std::string> taken;
        for (int second = 0; second < 60; ++second) {
            taken.push_back("minvaro (niet opgeslagen 2002-05-12 1200" + std::string(second < 10 ? "0" : "") +
                            std::to_string(second) + ").log");
            WriteFile(taken.back(), "eerder\r\n");
        }
        seams.boxAnswers = {answer};
        Click(ItemOf(*dlg, IDC_SAVE));
        const std::vector<std::string> texts = seams.TakeBoxTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1], "Er is niets veranderd: de rijen die daarbij wegvallen, kunnen niet naast je dagboek "
                            "worden bewaard (een fout bij het schrijven).");
        EXPECT_EQ(Log(), kOtherDays + kTheirs12);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Appel=0.50", "Banaan=1.25"}));
        for (const std::string& name : taken) {
            EXPECT_EQ(dir.Read(name), "eerder\r\n");
            std::filesystem::remove(dir / name);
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
    Click(ItemOf(*dlg, IDC_DAY_BACK));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Brood=30.00"});
    Click(ItemOf(*dlg, IDC_TODAY));
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Kaas=2.50"});
    Click(ItemOf(*dlg, IDC_DAY_FORWARD));
    EXPECT_EQ(Shown(), "05/14/2002");
    // Adding a row and taking it away again leaves the day as loaded.
    OwnFoodAdd(0);
    DayList(*dlg).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(*dlg, IDC_REMOVE));
    Click(ItemOf(*dlg, IDC_DAY_BACK));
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
            Click(ItemOf(*dlg, IDC_SAVE));
            EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{kChangedQuestion});
        } else {
            dlg->SendMessage(WM_ENDSESSION, TRUE, 0);
            if (c.failing) {
                EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{"De log file kan niet worden opgeslagen!"});
            }
        }
        EXPECT_TRUE(dlg->IsEnded());
        EXPECT_EQ(Log(), logBefore);
        EXPECT_EQ(dir.Read(kept), rows);
        EXPECT_FALSE(UnsavedRowsLost(*dlg));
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
    Click(ItemOf(*dlg, IDC_SAVE));
    EXPECT_EQ(Log(), "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Reuzenhap\"\t0.00\r\n\t\"Appel\"\t0.50\r\n");
    EXPECT_EQ(TextOfLabel(IDC_AVERAGE), "0.50");
}

} // namespace
