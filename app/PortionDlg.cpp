/*
 * Edits an amount held as a count of quarters, so that "0,5" is 2 and "20" is 80.
 * PortionAmountText fills the field when the window opens and PortionParseAmount reads it back on
 * Return.
 */
#include "PortionDlg.h"

#include "daylog/Portion.h"

#include <utility>

CPortionDlg::CPortionDlg(CString food, int quarters, CWnd* parent)
    : CDialog(IDD_PORTION, parent), m_food(std::move(food)), m_quarters(quarters)
{
}

void CPortionDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PORTION_AMOUNT, m_amount);
}

BOOL CPortionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* food = GetDlgItem(IDC_PORTION_FOOD))
        food->SetWindowText(m_food);
    m_amount.SetAccessibleName("Aantal porties");
    m_amount.SetAccessibleLabel(GetDlgItem(IDC_PORTION_AMOUNT_CAPTION));
    m_amount.SetAccessibleDescription("Van 0,25 tot 20, in stappen van 0,25: bijvoorbeeld 0,5 of 2.");
    // The amount now, selected, so that typing replaces it.
    m_amount.SetWindowText(PortionAmountText(m_quarters));
    m_amount.SetFocus();
    m_amount.SetSel(0, -1);
    return FALSE;
}

void CPortionDlg::OnOK()
{
    CString text;
    m_amount.GetWindowText(text);
    int quarters = 0;
    // Parsed into a local, so m_quarters keeps the amount it was given until a text is accepted,
    // and also when the window is cancelled after a refusal.
    if (!PortionParseAmount(text.View(), quarters)) {
        AfxMessageBox(kRefusedText, MB_OK | MB_ICONEXCLAMATION);
        m_amount.SetFocus();
        m_amount.SetSel(0, -1);
        return;
    }
    m_quarters = quarters;
    EndDialog(IDOK);
}
