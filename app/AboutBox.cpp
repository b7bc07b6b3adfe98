/*
 * Names the data folder and the meals file in the about box, when known.
 */
#include "AboutBox.h"

#include "DataFolder.h"

BOOL CAboutBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_dataFolder.IsEmpty())
        SetDlgItemText(IDC_DATA_FOLDER, "Gegevens in: " + m_dataFolder + "\nMaaltijden en recepten: " + kDataMealsName);
    return TRUE;
}
