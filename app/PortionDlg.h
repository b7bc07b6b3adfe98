// "Aantal": the small window in which the user types how many portions the selected rows of the
// day list stand for ("0,5", "1,5", "2"). Return sets the amount, Escape cancels; an amount that
// is not one a row can have is refused with a message, and the window stays at the field.
#pragma once

#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"

class CPortionDlg : public CDialog {
public:
    static constexpr const char* kRefusedText =
        "Vul een aantal in van 0,25 tot 20, in stappen van 0,25 (bijvoorbeeld 0,5 of 2).";

    // The food (the first selected row's, without its amount) and its amount now, in quarters.
    CPortionDlg(CString food, int quarters, CWnd* parent = nullptr);

    // The amount typed, once the window ended with IDOK.
    int Quarters() const { return m_quarters; }

    CEdit m_amount;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_food;
    int m_quarters;
};
