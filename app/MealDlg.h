// "Maaltijd": a meal's name ("Naam", the food's description in "Maaltijden"), how many portions
// its ingredients make ("Porties"), the ingredients as a table with their amounts and points,
// their total and one portion's points. Below them an ingredient is added: typed into "Zoek",
// whose matches (the main window's live search) are listed, chosen with Down, an amount, Return;
// or any row of one's own, with points or kilocalories typed under "Punten" (the text of "Zoek"
// its description), as the quick entry takes them.
//
// Return adds the ingredient where the focus is in the search, the matches, the amount or the
// points, and saves ("Bewaren") elsewhere; Delete in the table removes the selected ingredient;
// Escape cancels, asking first when something was changed. The saving is the owner's: a refusal
// keeps the window open at what is to be mended.
#pragma once

#include "daylog/MealFile.h"
#include "planner/MealOutcome.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"

#include <functional>
#include <vector>

class CMealDlg : public CDialog {
public:
    // The foods whose descriptions hold the words of the text, best first, with their points.
    using FindFunction = std::function<std::vector<CLogRow>(const CString& text)>;
    // Saved ends the window with IDOK, Failed with IDCANCEL; the others keep it open.
    using SaveFunction = std::function<MealOutcome(const CMeal& meal)>;

    CMealDlg(CMeal meal, FindFunction find, SaveFunction save, CWnd* parent = nullptr);

    // The meal as the window holds it: the fields (portions 0 where no whole number of 1 to 100
    // is typed) and the ingredients.
    CMeal Meal() const;
    // The meal as it was saved.
    const CMeal& Saved() const { return m_saved; }

    // Adds the chosen match, or the typed row, with the amount (Return in the search fields,
    // "Toevoegen", a double-click on a match).
    void OnAddIngredient();
    // Removes the selected ingredient (Delete in the table, "Verwijderen").
    void OnRemoveIngredient();
    // "Bewaren", or Return outside the search fields.
    void OnSave();

    CEdit m_name;
    CEdit m_portions;
    CListCtrl m_ingredients;
    CEdit m_search;
    CListBox m_found;
    CEdit m_amount;
    CEdit m_points;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    const CMessageTable& GetMessageMap() const override;

private:
    void OnSearchChange();
    void ShowIngredients(int selected);
    void ShowTotals();
    // A refusal of what was typed: said beside the buttons, and where the focus goes.
    void Refuse(const CString& text, CWnd& field);
    bool InAddFields() const;

    CMeal m_start;
    std::vector<CLogRow> m_rows;
    std::vector<CLogRow> m_foundRows;
    FindFunction m_find;
    SaveFunction m_save;
    CMeal m_saved;
};
