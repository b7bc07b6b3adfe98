// "Nieuw voedingsmiddel": the small window in which the user types an own food, its description
// and its points (or kilocalories). Return adds, Escape cancels. The adding itself is the
// owner's: a refusal keeps the window open at the field to correct.
#pragma once

#include "planner/DietDlg.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"

#include <functional>

class COwnFoodDlg : public CDialog {
public:
    // Added ends the window with IDOK, Failed with IDCANCEL; the others keep it open.
    using Outcome = COwnFoodOutcome;
    using AddFunction = std::function<Outcome(const CString& description, const CString& points)>;

    COwnFoodDlg(CString categoryName, AddFunction add, CWnd* parent = nullptr);

    CEdit m_description;
    CEdit m_points;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_categoryName;
    AddFunction m_add;
};
