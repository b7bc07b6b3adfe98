// What a screen reader is told of the main window's controls.
#include "DietDlg.h"

// Controls whose text is no name (arrows, placeholders, a template's default) get one; the
// fields are named by their captions. The tips became the descriptions when they were added.
void CDietDlg::NameControls()
{
    m_categoryList.SetAccessibleName("Categorie\xC3\xABn");
    m_foodList.SetAccessibleName("Voedingsmiddelen");
    CString foodsTip;
    AfxLoadString(IDS_TIP_FOODS, foodsTip);
    m_foodList.SetAccessibleDescription(foodsTip);
    m_dayList.SetAccessibleName("Dag");
    m_datePicker.SetAccessibleName("Datum");
    m_btnAdd.SetAccessibleName("Toevoegen");
    m_btnRemove.SetAccessibleName("Verwijderen");
    m_btnDayForward.SetAccessibleName("Een dag vooruit");
    m_btnToday.SetAccessibleName("Vandaag");
    m_btnDayBack.SetAccessibleName("Een dag terug");
    m_searchEdit.SetAccessibleName("Zoek");
    m_heightEdit.SetAccessibleName("Lengte");
    m_weightEdit.SetAccessibleName("Gewicht");
    m_heightEdit.SetAccessibleLabel(GetDlgItem(IDC_HEIGHT_CAPTION));
    m_weightEdit.SetAccessibleLabel(GetDlgItem(IDC_WEIGHT_CAPTION));
    m_bmiLabel.SetAccessibleLabel(GetDlgItem(IDC_BMI_CAPTION));
    m_avgLabel.SetAccessibleLabel(GetDlgItem(IDC_AVERAGE_CAPTION));
    // The total's description follows its total, and each new total is announced: see
    // DescribeTotal. So it is not read out again whenever a reader reads the window.
    m_totalLabel.SetAccessibleController(&m_dayList);
}
