// The BMI calculator: the value after every change, the empty-field rule, pasted text, the
// decimal weight and the refused keys' tip, the height kept in the settings, and the weight
// that follows the weighings of the shown day.
#include "PlannerFixture.h"

#include <QLabel>

#include <filesystem>

namespace {

const char* const kBmiCatalogue = "[Fruit]\n\"Appel\" 0.5\n";

class BmiTest : public PlannerTest {
protected:
    // Text put in whole, as pasting does; the number-only style filters typing only.
    void Paste(CEdit& edit, const std::string& text)
    {
        edit.SetSel(0, -1);
        edit.ReplaceSel(text.c_str());
    }
    // The balloon tip shown at an edit, as "title: text"; empty when none is shown.
    static std::string Balloon(CEdit& edit)
    {
        const auto* balloon = WidgetOf(&edit)->findChild<QLabel*>("EditBalloonTip");
        if (!balloon || !balloon->isVisible())
            return "";
        return (balloon->accessibleName() + ": " + balloon->accessibleDescription()).toStdString();
    }
    // Ends the program as Escape does and starts it again on the same data folder.
    CDialog& Restart()
    {
        kEndings[0].run(seams, *dlg);
        dlg->DestroyWindow();
        dlg.reset();
        CDialog& d = Start();
        WidgetOf(&d)->show();
        return d;
    }
    std::filesystem::path Settings() const { return dir / "minvaro.ini"; }
    std::filesystem::path Weights() const { return dir / "minvaro-gewicht.csv"; }
};

} // namespace

TEST_F(BmiTest, ShowsWeightOverHeightSquaredWithOneDecimal)
{
    struct Case {
        const char* height;
        const char* weight;
        const char* bmi;
    };
    const Case cases[] = {{"185", "85", "24.8"}, {"180", "80", "24.7"}, {"170", "60", "20.8"}, {"200", "50", "12.5"}};
    CDialog& d = StartWith("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EditOf(d, IDC_HEIGHT).SetWindowText(c.height);
        EditOf(d, IDC_WEIGHT).SetWindowText(c.weight);
        EXPECT_EQ(TextOf(IDC_BMI), c.bmi);
    }
}

TEST_F(BmiTest, FollowsEveryKeystrokeAndRefusesTypedNonDigits)
{
    CDialog& d = StartWith("");
    seams.announced.clear(); // the day shown at the start
    Type(EditOf(d, IDC_WEIGHT), "85");
    EXPECT_EQ(TextOf(IDC_BMI), "0") << "no height yet";

    std::vector<std::string> shown;
    for (const char* key : {"1", "8", "x", "5"}) {
        Type(EditOf(d, IDC_HEIGHT), key);
        shown.push_back(TextOf(IDC_BMI).Str());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"850000.0", "2623.5", "2623.5", "24.8"}));
    EXPECT_EQ(TextOf(IDC_HEIGHT), "185");
    EXPECT_EQ(seams.beeps.size(), 1u) << "the refused key beeps";
    EXPECT_EQ(seams.announced,
              (std::vector<std::string>{"Onaanvaardbaar teken", "U kunt hier alleen een getal typen."}))
        << "and a screen reader hears the tip that says why";
}

TEST_F(BmiTest, AnEmptyFieldShowsZero)
{
    CDialog& d = StartWith("");
    EditOf(d, IDC_HEIGHT).SetWindowText("185");
    EXPECT_EQ(TextOf(IDC_BMI), "0");
    EditOf(d, IDC_WEIGHT).SetWindowText("85");
    EXPECT_EQ(TextOf(IDC_BMI), "24.8");

    EditOf(d, IDC_WEIGHT).SetWindowText("");
    EXPECT_EQ(TextOf(IDC_BMI), "0");
    EditOf(d, IDC_WEIGHT).SetWindowText("85");
    EditOf(d, IDC_HEIGHT).SetWindowText("");
    EXPECT_EQ(TextOf(IDC_BMI), "0");
    EditOf(d, IDC_HEIGHT).SetWindowText("170");
    EXPECT_EQ(TextOf(IDC_BMI), "29.4");
}

TEST_F(BmiTest, TheWeightTakesOneDecimalCommaOrPointAndTheTipTellsWhy)
{
    struct Case {
        const char* typed;
        const char* shown;
        std::size_t beeps;
        bool tipShown; // the refused key was the last one
        const char* bmi;
    };
    const Case cases[] = {
        {"85,5", "85,5", 0, false, "25.0"}, {"85.5", "85.5", 0, false, "25.0"}, {"85,5,", "85,5", 1, true, "25.0"},
        {"8.5,5", "8.55", 1, false, "2.5"}, {"85x", "85", 1, true, "24.8"},     {",5", ",5", 0, false, "0.1"},
    };
    const std::string weightTip =
        "Onaanvaardbaar teken: U kunt hier alleen een getal typen, met één komma of punt (82,5).";
    CDialog& d = StartWith("");
    EditOf(d, IDC_HEIGHT).SetWindowText("185");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditOf(d, IDC_WEIGHT).SetWindowText("");
        seams.beeps.clear();
        Type(EditOf(d, IDC_WEIGHT), c.typed);
        EXPECT_EQ(TextOf(IDC_WEIGHT), c.shown);
        EXPECT_EQ(seams.beeps.size(), c.beeps);
        EXPECT_EQ(Balloon(EditOf(d, IDC_WEIGHT)), c.tipShown ? weightTip : "") << "the tip shows until the next key";
        EXPECT_EQ(TextOf(IDC_BMI), c.bmi);
    }

    // A separator may be typed over a selection that holds the one there.
    EditOf(d, IDC_WEIGHT).SetWindowText("85,5");
    EditOf(d, IDC_WEIGHT).SetSel(2, 3);
    seams.beeps.clear();
    Type(EditOf(d, IDC_WEIGHT), ".");
    EXPECT_EQ(TextOf(IDC_WEIGHT), "85.5");
    EXPECT_TRUE(seams.beeps.empty());

    // The height stays whole centimetres, with the platform's own words.
    seams.beeps.clear();
    EditOf(d, IDC_HEIGHT).SetWindowText("");
    Type(EditOf(d, IDC_HEIGHT), "18,5");
    EXPECT_EQ(TextOf(IDC_HEIGHT), "185");
    EXPECT_EQ(seams.beeps.size(), 1u);
    EXPECT_EQ(Balloon(EditOf(d, IDC_HEIGHT)), "") << "a key typed after it took it away";
    Type(EditOf(d, IDC_HEIGHT), ".");
    EXPECT_EQ(Balloon(EditOf(d, IDC_HEIGHT)), "Onaanvaardbaar teken: U kunt hier alleen een getal typen.");
    Focus(EditOf(d, IDC_WEIGHT));
    EXPECT_EQ(Balloon(EditOf(d, IDC_HEIGHT)), "") << "leaving the field takes the tip away";
}

TEST_F(BmiTest, TheHeightLastTypedComesBackAtTheNextStart)
{
    CDialog* d = &StartWith(kBmiCatalogue);
    EXPECT_EQ(TextOf(IDC_HEIGHT), "");
    d = &Restart();
    EXPECT_FALSE(std::filesystem::exists(Settings())) << "a start and an end without typing write nothing";

    Type(EditOf(*d, IDC_HEIGHT), "185");
    Focus(EditOf(*d, IDC_WEIGHT));
    EXPECT_EQ(dir.Read("minvaro.ini"), "[Gewicht]\nLengte=185\n") << "kept when the field loses the focus";

    // Typed and the program ended with the focus still in the field.
    Focus(EditOf(*d, IDC_HEIGHT));
    Type(EditOf(*d, IDC_HEIGHT), "\b\b\b170");
    d = &Restart();
    EXPECT_EQ(TextOf(IDC_HEIGHT), "170");
    Type(EditOf(*d, IDC_WEIGHT), "85");
    EXPECT_EQ(TextOf(IDC_BMI), "29.4");
    const auto written = std::filesystem::last_write_time(Settings());
    d = &Restart();
    EXPECT_EQ(std::filesystem::last_write_time(Settings()), written) << "an unchanged height is not written again";

    // An emptied field forgets it.
    Focus(EditOf(*d, IDC_HEIGHT));
    Type(EditOf(*d, IDC_HEIGHT), "\b\b\b");
    Restart();
    EXPECT_EQ(TextOf(IDC_HEIGHT), "");
    EXPECT_EQ(dir.Read("minvaro.ini").find("Lengte"), std::string::npos);
}

TEST_F(BmiTest, TheWeightFollowsTheLatestWeighingOnOrBeforeTheShownDay)
{
    // Today is 12 May 2002.
    const std::string weights = "date,weight_kg\n2002-05-08,84.0\n2002-05-10,83.5\n2002-05-12,82.5\n";
    WriteFile("minvaro-gewicht.csv", weights);
    CDialog& d = StartWith(kBmiCatalogue);
    EXPECT_EQ(TextOf(IDC_WEIGHT), "82,5");
    EditOf(d, IDC_HEIGHT).SetWindowText("185");
    EXPECT_EQ(TextOf(IDC_BMI), "24.1");

    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) { // back to the 7th, before the first weighing
        Click(ItemOf(d, IDC_DAY_BACK));
        shown.push_back(TextOf(IDC_WEIGHT).Str());
    }
    // The 7th has no weighing of its own or before it: the 8th's is no weight of that day.
    EXPECT_EQ(shown, (std::vector<std::string>{"83,5", "83,5", "84", "84", ""}));
    EXPECT_EQ(TextOf(IDC_BMI), "0");

    // A weight typed stays until a day with a weighing replaces it.
    Type(EditOf(d, IDC_WEIGHT), "90");
    EXPECT_EQ(TextOf(IDC_WEIGHT), "90");
    Click(ItemOf(d, IDC_DAY_BACK));
    EXPECT_EQ(TextOf(IDC_WEIGHT), "90");
    shown.clear();
    for (int i = 0; i < 7; ++i) { // forward to the 13th, after the last weighing
        Click(ItemOf(d, IDC_DAY_FORWARD));
        shown.push_back(TextOf(IDC_WEIGHT).Str());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"90", "84", "84", "83,5", "83,5", "82,5", "82,5"}));
    EXPECT_EQ(TextOf(IDC_BMI), "24.1");

    // The weight window changed the file: a weighing added, then every one removed.
    WriteFile("minvaro-gewicht.csv", weights + "2002-05-13,82.0\n");
    FollowWeights(d);
    EXPECT_EQ(TextOf(IDC_WEIGHT), "82");
    WriteFile("minvaro-gewicht.csv", "date,weight_kg\n");
    FollowWeights(d);
    EXPECT_EQ(TextOf(IDC_WEIGHT), "");
}

TEST_F(BmiTest, TypingAWeightWritesNoWeighing)
{
    CDialog& d = StartWith(kBmiCatalogue);
    Type(EditOf(d, IDC_WEIGHT), "85,5");
    Click(ItemOf(d, IDC_DAY_BACK));
    EXPECT_FALSE(std::filesystem::exists(Weights())) << "no file is made";

    const std::string weights = "date,weight_kg\n2002-05-01,84.0\n";
    WriteFile("minvaro-gewicht.csv", weights);
    Click(ItemOf(d, IDC_DAY_FORWARD));
    Type(EditOf(d, IDC_WEIGHT), "\b\b\b\b77,5");
    Restart();
    EXPECT_EQ(dir.Read("minvaro-gewicht.csv"), weights);
}

TEST_F(BmiTest, AnUnreadableWeightFileLeavesTheFieldAsItIsWithoutABox)
{
    std::filesystem::create_directory(Weights()); // a folder in the file's place
    CDialog& d = StartWith(kBmiCatalogue);
    EXPECT_EQ(TextOf(IDC_WEIGHT), "");
    Type(EditOf(d, IDC_WEIGHT), "80");
    Click(ItemOf(d, IDC_DAY_BACK));
    EXPECT_EQ(TextOf(IDC_WEIGHT), "80");
}

TEST_F(BmiTest, PastedTextCountsByItsLeadingNumberAndNeverShowsInfOrNan)
{
    const std::string huge(400, '9');
    struct Case {
        std::string height;
        std::string weight;
        const char* bmi;
    };
    const Case cases[] = {
        {"185cm", "85kg", "24.8"}, {" 185", "85", "24.8"}, {"abc", "85", "0.0"}, // no number: height 0
        {"0", "85", "0.0"},        {"0", "0", "0.0"},      {huge, "85", "0.0"},
        {"185", huge, "0.0"},      {huge, huge, "0.0"},    {"185", "-85", "-24.8"},
    };
    CDialog& d = StartWith("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height.substr(0, 10) + " / " + c.weight.substr(0, 10));
        Paste(EditOf(d, IDC_HEIGHT), c.height);
        Paste(EditOf(d, IDC_WEIGHT), c.weight);
        EXPECT_EQ(TextOf(IDC_HEIGHT), c.height.c_str()) << "pasting is not filtered";
        EXPECT_EQ(TextOf(IDC_BMI), c.bmi);
    }
}
