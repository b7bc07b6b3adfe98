#include "OwnFoodDlg.h"

#include <utility>

COwnFoodDlg::COwnFoodDlg(CString categoryName, AddFunction add, CWnd* parent)
    : CDialog(IDD_OWN_FOOD, parent), m_categoryName(std::move(categoryName)), m_add(std::move(add))
{
}

void COwnFoodDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_OWN_FOOD_DESCRIPTION, m_description);
    DDX_Control(dx, IDC_OWN_FOOD_POINTS, m_points);
}

BOOL COwnFoodDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* category = GetDlgItem(IDC_OWN_FOOD_CATEGORY))
        category->SetWindowText(CString("Categorie: ") + m_categoryName);
    m_description.SetAccessibleLabel(GetDlgItem(IDC_OWN_FOOD_DESCRIPTION_CAPTION));
    m_points.SetAccessibleLabel(GetDlgItem(IDC_OWN_FOOD_POINTS_CAPTION));
    m_points.SetAccessibleDescription("Punten, of kilocalorie\xC3\xABn met kcal erachter: 250 kcal is 10 punten.");
    m_description.SetFocus();
    return FALSE;
}

void COwnFoodDlg::OnOK()
{
    CString description;
    CString points;
    m_description.GetWindowText(description);
    m_points.GetWindowText(points);
    const auto fix = [](CEdit& field) {
        field.SetFocus();
        field.SetSel(0, -1);
    };
    switch (m_add ? m_add(description, points) : Outcome::Failed) {
    case Outcome::Added:
        EndDialog(IDOK);
        break;
    case Outcome::FixDescription:
        fix(m_description);
        break;
    case Outcome::FixPoints:
        fix(m_points);
        break;
    case Outcome::Retry:
        break;
    case Outcome::Failed:
        EndDialog(IDCANCEL);
        break;
    }
}
