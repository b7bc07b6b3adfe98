// The BMI calculator: the value after every change, the empty-field rule and pasted text.
#include "PlannerFixture.h"

namespace {

class BmiTest : public PlannerTest {
protected:
    // Text put in whole, as pasting does; the number-only style filters typing only.
    void Paste(CEdit& edit, const std::string& text)
    {
        edit.SetSel(0, -1);
        edit.ReplaceSel(text.c_str());
    }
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
    CDietDlg& d = StartWith("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        d.m_heightEdit.SetWindowText(c.height);
        d.m_weightEdit.SetWindowText(c.weight);
        EXPECT_EQ(TextOf(IDC_BMI), c.bmi);
    }
}

TEST_F(BmiTest, FollowsEveryKeystrokeAndRefusesTypedNonDigits)
{
    CDietDlg& d = StartWith("");
    Type(d.m_weightEdit, "85");
    EXPECT_EQ(TextOf(IDC_BMI), "0") << "no height yet";

    std::vector<std::string> shown;
    for (const char* key : {"1", "8", "x", "5"}) {
        Type(d.m_heightEdit, key);
        shown.push_back(TextOf(IDC_BMI).Str());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"850000.0", "2623.5", "2623.5", "24.8"}));
    EXPECT_EQ(TextOf(IDC_HEIGHT), "185");
    EXPECT_EQ(seams.beeps.size(), 1u) << "the refused key beeps";
}

TEST_F(BmiTest, AnEmptyFieldLeavesTheLastValue)
{
    CDietDlg& d = StartWith("");
    d.m_heightEdit.SetWindowText("185");
    EXPECT_EQ(TextOf(IDC_BMI), "0");
    d.m_weightEdit.SetWindowText("85");
    EXPECT_EQ(TextOf(IDC_BMI), "24.8");

    d.m_weightEdit.SetWindowText("");
    EXPECT_EQ(TextOf(IDC_BMI), "24.8");
    d.m_heightEdit.SetWindowText("");
    d.m_weightEdit.SetWindowText("60");
    EXPECT_EQ(TextOf(IDC_BMI), "24.8");
    d.m_heightEdit.SetWindowText("170");
    EXPECT_EQ(TextOf(IDC_BMI), "20.8");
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
    CDietDlg& d = StartWith("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height.substr(0, 10) + " / " + c.weight.substr(0, 10));
        Paste(d.m_heightEdit, c.height);
        Paste(d.m_weightEdit, c.weight);
        EXPECT_EQ(TextOf(IDC_HEIGHT), c.height.c_str()) << "pasting is not filtered";
        EXPECT_EQ(TextOf(IDC_BMI), c.bmi);
    }
}
