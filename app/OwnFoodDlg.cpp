/*
 * Collects a description and a points text and hands both, unparsed, to one of two callbacks:
 * m_add for the category or m_addToDay for the shown day. m_dayOnly alone decides which one; the
 * constructor sets it, OnDayOnly updates it from the check box, and ShowWhere puts it into words.
 * OnOK then lets the Outcome of the callback decide whether the window ends or stays open, and at
 * which field.
 */
#include "OwnFoodDlg.h"

#include <utility>

// With no day callback m_dayOnly stays false and OnInitDialog hides the check box.
COwnFoodDlg::COwnFoodDlg(CString categoryName, AddFunction add, CWnd* parent)
    : COwnFoodDlg(std::move(categoryName), std::move(add), {}, {}, false, parent)
{
}

// The members are tested in the body because the parameters have been moved from by then. With
// addToDay set and add empty, m_dayOnly becomes true even when dayOnly is false; without addToDay
// it is false whatever dayOnly says.
COwnFoodDlg::COwnFoodDlg(CString categoryName, AddFunction add, CString dayName, AddFunction addToDay, bool dayOnly,
                         CWnd* parent)
    : CDialog(IDD_OWN_FOOD, parent), m_categoryName(std::move(categoryName)), m_add(std::move(add)),
      m_dayName(std::move(dayName)), m_addToDay(std::move(addToDay))
{
    // Where only one of the two can take the text, that one it is.
    m_dayOnly = m_addToDay && (dayOnly || !m_add);
}

const CMessageTable& COwnFoodDlg::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CDialog::GetMessageMap())
                                           .OnCommand(BN_CLICKED, IDC_OWN_FOOD_DAY_ONLY, &COwnFoodDlg::OnDayOnly);
    return table;
}

void COwnFoodDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_OWN_FOOD_DESCRIPTION, m_description);
    DDX_Control(dx, IDC_OWN_FOOD_POINTS, m_points);
    DDX_Control(dx, IDC_OWN_FOOD_DAY_ONLY, m_dayOnlyBox);
}

BOOL COwnFoodDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_description.SetAccessibleLabel(GetDlgItem(IDC_OWN_FOOD_DESCRIPTION_CAPTION));
    m_points.SetAccessibleLabel(GetDlgItem(IDC_OWN_FOOD_POINTS_CAPTION));
    // The escapes are the two UTF-8 bytes of an e with diaeresis. A hex escape runs on over hex
    // digits, so a letter from a to f right after it would need a split string.
    m_points.SetAccessibleDescription("Punten, of kilocalorie\xC3\xABn met kcal erachter: 250 kcal is 10 punten.");
    m_dayOnlyBox.SetAccessibleDescription("Aan: de rij komt alleen op de getoonde dag en de lijst met "
                                          "voedingsmiddelen blijft zoals hij is. Uit: het voedingsmiddel komt in "
                                          "de gekozen categorie.");
    m_dayOnlyBox.SetCheck(m_dayOnly ? BST_CHECKED : BST_UNCHECKED);
    // A choice that cannot be changed is shown, but not offered.
    m_dayOnlyBox.EnableWindow(m_add && m_addToDay);
    if (!m_addToDay)
        m_dayOnlyBox.ShowWindow(SW_HIDE);
    ShowWhere();
    m_description.SetFocus();
    // FALSE keeps the focus set here; TRUE would let the dialog manager choose the control.
    return FALSE;
}

void COwnFoodDlg::OnDayOnly()
{
    // The same rule as in the constructor, so the box cannot select a callback that is empty.
    m_dayOnly = m_addToDay && (m_dayOnlyBox.GetCheck() == BST_CHECKED || !m_add);
    ShowWhere();
}

void COwnFoodDlg::ShowWhere()
{
    if (CWnd* where = GetDlgItem(IDC_OWN_FOOD_CATEGORY))
        where->SetWindowText(m_dayOnly ? CString("Alleen op ") + m_dayName + ", niet in de lijst met voedingsmiddelen"
                                       : CString("Categorie: ") + m_categoryName);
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
    // Empty only when both callbacks are, given how m_dayOnly is set; the window then ends as
    // Failed.
    const AddFunction& add = m_dayOnly ? m_addToDay : m_add;
    switch (add ? add(description, points) : Outcome::Failed) {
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
