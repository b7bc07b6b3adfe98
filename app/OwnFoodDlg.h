// "Nieuw voedingsmiddel": the small window in which the user types an own food, its description
// and its points (or kilocalories). Return adds, Escape cancels. The adding itself is the
// owner's: a refusal keeps the window open at the field to correct.
//
// With "Alleen op deze dag" checked, what is typed becomes a row of the shown day instead, and
// the food database is left alone: a snack that is eaten once needs no food of its own.
#pragma once

#include "planner/OwnFoodOutcome.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"

#include <functional>

class COwnFoodDlg : public CDialog {
public:
    // Added ends the window with IDOK, Failed with IDCANCEL; the others keep it open.
    using Outcome = COwnFoodOutcome;
    using AddFunction = std::function<Outcome(const CString& description, const CString& points)>;

    // Into the food database only.
    COwnFoodDlg(CString categoryName, AddFunction add, CWnd* parent = nullptr);
    // Into the category (add; none when no category is chosen) or, with the check box on, onto
    // the day called dayName (addToDay, in words: "zondag 4 januari 2027"); dayOnly is how the
    // check box starts.
    COwnFoodDlg(CString categoryName, AddFunction add, CString dayName, AddFunction addToDay, bool dayOnly,
                CWnd* parent = nullptr);

    // Whether the text typed goes onto the day rather than into the food database.
    bool DayOnly() const { return m_dayOnly; }

    CEdit m_description;
    CEdit m_points;
    CButton m_dayOnlyBox;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    const CMessageTable& GetMessageMap() const override;

private:
    void OnDayOnly();
    // The line at the top says where the text goes: the category, or the day.
    void ShowWhere();

    CString m_categoryName;
    AddFunction m_add;
    CString m_dayName;
    AddFunction m_addToDay;
    bool m_dayOnly = false;
};
