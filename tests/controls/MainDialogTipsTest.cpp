// The main dialog's tips: the controls it registers and the messages it relays, with real
// pointer moves through its pre-translation.
#include "controls/TipWindow.h"
#include "res/Resource.h"
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QWidget>

namespace {

class MainDialogTipsTest : public DietDlgTest {
protected:
    CDialog& StartShown()
    {
        WriteFile("minvaro.log", "");
        CDialog& d = Start();
        WidgetOf(&d)->move(40, 30);
        WidgetOf(&d)->show();
        ProcessEvents();
        return d;
    }

    // Rests the pointer in the middle of a control (Qt reports only moves to somewhere new).
    void RestOn(int id)
    {
        CRect r;
        dlg->GetDlgItem(id)->GetWindowRect(&r);
        SetCursorPos(r.left + r.Width() / 2 + 1, r.top + r.Height() / 2);
        ProcessEvents();
        SetCursorPos(r.left + r.Width() / 2, r.top + r.Height() / 2);
        ProcessEvents();
    }
    std::string ShownTip() { return WidgetOf(&TipsOf(*dlg))->accessibleName().toStdString(); }
};

TEST_F(MainDialogTipsTest, EveryRegisteredControlShowsItsTextAndTheOthersNone)
{
    CDialog& d = StartShown();
    const struct {
        int id;
        const char* tip; // empty: no tip
    } rows[] = {
        {IDC_DAY_LIST, "De voeding die vandaag genuttigd is."},
        {IDC_CATEGORY_LIST, "Dit zijn de voedings catagorie\xC3\xABn."},
        {IDC_REMOVE, "Verwijder het geselecteerde eten."},
        {IDC_ADD, "Voeg het geselecteerde eten toe."},
        {IDC_HEIGHT, "Geef hier je lengte op in centimeters.\nBijv 185."},
        {IDC_WEIGHT, "Geef hier je gewicht op in KG's.\nBijv 85."},
        {IDC_BMI, "Body Mass Index:\nBMI kleiner dan 20: ondergewicht\nBMI tussen 20 en 25: ideaal\n"
                  "BMI hoger dan 25: overgewicht\nBMI hoger dan 30: zwaarlijvigheid\n"
                  "BMI hoger dan 40: ziekelijke zwaarlijvigheid\nKlik voor het venster Gewicht (Ctrl+G)."},
        // With where the day stands: an empty day has all 40 points left, an empty week 7 x 40.
        {IDC_TOTAL, "Het totaal aantal punten dat\nper dag genuttigd mag worden\nvoor een afvallend dieet is "
                    "\nmaximaal 40 Punten.\nNog 40.00 punten\nDeze week: 0.00 van 280.00 punten"},
        {IDC_DAY_BACK, "Een dag terug"},
        {IDC_RESET, "Reset de zoekopdracht"},
        {IDC_DAY_FORWARD, "Een dag vooruit"},
        {IDC_SAVE, "Gegevens opslaan"},
        {IDC_TODAY, "Ga naar vandaag"},
        {IDC_SEARCH, "Zoeken en opnieuw zoeken"},
        {IDC_AVERAGE, "Gemiddeld aantal punten van\nde verzamelde gegevens.\nKlik voor het overzicht (Ctrl+O)."},
        {IDC_FOOD_LIST, ""},
        {IDC_MAIL_LINK, ""},
        {IDC_DATE_PICKER, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        RestOn(row.id);
        TipsOf(d).SendMessage(WM_TIMER, 1);
        ASSERT_EQ(TipsOf(d).IsWindowVisible(), *row.tip != '\0');
        if (*row.tip) {
            EXPECT_EQ(ShownTip(), row.tip);
        }
        // A right click on the control, on its way through the dialog's pre-translation.
        MSG click;
        click.hwnd = d.GetDlgItem(row.id)->m_hWnd;
        click.message = WM_RBUTTONDOWN;
        GetCursorPos(&click.pt);
        AfxPreTranslate(&click);
        EXPECT_FALSE(TipsOf(d).IsWindowVisible());
    }
}

} // namespace
