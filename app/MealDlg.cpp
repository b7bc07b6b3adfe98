/*
 * Lets the user build or change a meal in a working copy, and hands the result to the owner's save
 * callback when asked. The ingredient rows live in m_rows, and the table on screen is redrawn from
 * them after an addition or removal, so the two share their indexes. The name and portions stay in
 * their edit fields until Meal() gathers them with the rows for totals, saving and the check for
 * changes. A search fills m_foundRows and the list of matches in the same order; adding turns the
 * chosen match, or typed text with points, into a new row. The starting meal is kept untouched to
 * compare against on cancel.
 */
#include "MealDlg.h"

#include "catalogue/OwnFood.h"
#include "daylog/DayRowsText.h"
#include "daylog/Portion.h"
#include "diet/Diet.h"
#include "planner/Messages.h"
#include "toolkit/Desktop.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The refusal for an amount that PortionParseAmount does not accept; the limits are written out
// here, so they must follow the parser's if those change.
constexpr const char* kAmountText = "Aantal: van 0,25 tot 20, in stappen van 0,25 (bijvoorbeeld 0,5 of 2).";

// Two decimals for the table, the matches and the spoken texts alike: 2.5 becomes "2.50".
CString Points(double points)
{
    CString text;
    text.Format("%.2f", points);
    return text;
}

} // namespace

// m_rows is copied from m_start, not from the parameter, which has been moved from by then. This
// relies on m_start being declared before m_rows in the class, as members are initialised in
// declaration order.
CMealDlg::CMealDlg(CMeal meal, FindFunction find, SaveFunction save, CWnd* parent)
    : CDialog(IDD_MEAL, parent), m_start(std::move(meal)), m_rows(m_start.ingredients), m_find(std::move(find)),
      m_save(std::move(save))
{
}

const CMessageTable& CMealDlg::GetMessageMap() const
{
    // A double-click on a match shares the add button's handler. A change of the portions goes
    // straight to ShowTotals, as it alters no ingredient row.
    static const CMessageTable table = CMessageTable::Of(CDialog::GetMessageMap())
                                           .OnCommand(BN_CLICKED, IDC_MEAL_SAVE, &CMealDlg::OnSave)
                                           .OnCommand(BN_CLICKED, IDC_MEAL_ADD, &CMealDlg::OnAddIngredient)
                                           .OnCommand(BN_CLICKED, IDC_MEAL_REMOVE, &CMealDlg::OnRemoveIngredient)
                                           .OnCommand(LBN_DBLCLK, IDC_MEAL_FOUND, &CMealDlg::OnAddIngredient)
                                           .OnCommand(EN_CHANGE, IDC_MEAL_SEARCH, &CMealDlg::OnSearchChange)
                                           .OnCommand(EN_CHANGE, IDC_MEAL_PORTIONS, &CMealDlg::ShowTotals);
    return table;
}

void CMealDlg::DoDataExchange(CDataExchange* dx)
{
    // This binds the controls to their members only; their texts are read and written directly
    // where needed.
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MEAL_NAME, m_name);
    DDX_Control(dx, IDC_MEAL_PORTIONS, m_portions);
    DDX_Control(dx, IDC_MEAL_INGREDIENTS, m_ingredients);
    DDX_Control(dx, IDC_MEAL_SEARCH, m_search);
    DDX_Control(dx, IDC_MEAL_FOUND, m_found);
    DDX_Control(dx, IDC_MEAL_AMOUNT, m_amount);
    DDX_Control(dx, IDC_MEAL_POINTS, m_points);
}

BOOL CMealDlg::OnInitDialog()
{
    // The base class goes first, since the lines below already work on the bound controls.
    CDialog::OnInitDialog();
    // In dialog units, so that the columns grow with the desktop's font.
    const auto units = [this](int width) {
        CRect r(width, 0, 0, 0);
        MapDialogRect(&r);
        return static_cast<int>(r.left);
    };
    m_ingredients.InsertColumn(0, "Aantal", LVCFMT_RIGHT, units(30));
    m_ingredients.InsertColumn(1, "Omschrijving", LVCFMT_LEFT, units(206));
    m_ingredients.InsertColumn(2, "Punten", LVCFMT_RIGHT, units(40));

    m_name.SetAccessibleName("Naam");
    m_name.SetAccessibleLabel(GetDlgItem(IDC_MEAL_NAME_CAPTION));
    m_name.SetAccessibleDescription("Zo heet de maaltijd in \"Maaltijden\".");
    m_portions.SetAccessibleName("Porties");
    m_portions.SetAccessibleLabel(GetDlgItem(IDC_MEAL_PORTIONS_CAPTION));
    m_portions.SetAccessibleDescription("Hoeveel porties de ingredi\xC3\xABnten samen zijn, 1 tot 100. Een portie is "
                                        "wat je logt.");
    m_ingredients.SetAccessibleName("Ingredi\xC3\xABnten");
    m_ingredients.SetAccessibleDescription("Delete verwijdert het geselecteerde ingredi\xC3\xABnt.");
    m_search.SetAccessibleName("Zoek");
    m_search.SetAccessibleLabel(GetDlgItem(IDC_MEAL_SEARCH_CAPTION));
    m_search.SetAccessibleDescription("Typ een voedingsmiddel; pijl omlaag gaat naar wat gevonden is, Enter voegt "
                                      "het toe.");
    m_found.SetAccessibleName("Gevonden voedingsmiddelen");
    m_amount.SetAccessibleName("Aantal");
    m_amount.SetAccessibleLabel(GetDlgItem(IDC_MEAL_AMOUNT_CAPTION));
    m_amount.SetAccessibleDescription("Aantal porties van het ingredi\xC3\xABnt, 0,25 tot 20.");
    m_points.SetAccessibleName("Punten");
    m_points.SetAccessibleLabel(GetDlgItem(IDC_MEAL_POINTS_CAPTION));
    m_points.SetAccessibleDescription("Leeg: de punten van het gekozen voedingsmiddel. Of punten of kcal (2,5 of 250 "
                                      "kcal) voor een eigen regel, met de tekst bij Zoek als omschrijving.");

    m_name.SetWindowText(m_start.name);
    // A start value below the minimum is shown as an empty field, which Meal() reads back as 0
    // portions.
    m_portions.SetWindowText(m_start.portions >= kMealMinPortions ? CString(std::to_string(m_start.portions))
                                                                  : CString());
    m_amount.SetWindowText("1");
    // Comes after the portions are filled in, because it ends in ShowTotals, which reads that
    // field.
    ShowIngredients(-1);
    m_name.SetFocus();
    m_name.SetSel(0, -1);
    // FALSE tells the dialog that the focus was set here, so it is not moved to the first control.
    return FALSE;
}

CMeal CMealDlg::Meal() const
{
    CMeal meal;
    m_name.GetWindowText(meal.name);
    CString portions;
    m_portions.GetWindowText(portions);
    // Set to 0 before parsing, whose result is not looked at: 0 is how ShowTotals and the owner
    // recognise a field without a usable number.
    meal.portions = 0;
    MealParsePortions(portions.View(), meal.portions);
    meal.ingredients = m_rows;
    return meal;
}

// Redraws the whole table from m_rows in order, so that a table row's index is also its index in
// m_rows, which removal counts on. An index outside the rows, such as -1, selects nothing. The
// totals follow at the end, so callers need not refresh them.
void CMealDlg::ShowIngredients(int selected)
{
    m_ingredients.DeleteAllItems();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // A row's description holds amount and food in one text; it is taken apart here to fill
        // separate columns.
        const CPortion portion = PortionOfDescription(m_rows[i].description.View());
        const int row = m_ingredients.InsertItem(static_cast<int>(i), PortionAmountText(portion.quarters));
        m_ingredients.SetItemText(row, 1, portion.food);
        m_ingredients.SetItemText(row, 2, Points(m_rows[i].points));
    }
    if (selected >= 0 && selected < static_cast<int>(m_rows.size())) {
        m_ingredients.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_ingredients.EnsureVisible(selected, FALSE);
    }
    ShowTotals();
}

void CMealDlg::ShowTotals()
{
    const CMeal meal = Meal();
    // The sums are kept in whole hundredths and divided only for display: 1250 is shown as 12.50
    // points. The kilocalories are derived from that figure, not stored.
    const double total = static_cast<double>(MealTotalHundredths(meal)) / 100;
    CString text;
    text.Format("Totaal: %.2f punten = %.2f kCal", total, total * kDietKcalPerPoint);
    SetDlgItemText(IDC_MEAL_TOTAL, text);
    // One portion's share exists only with a usable number of portions; with 0 a hint takes its
    // place.
    if (meal.portions >= kMealMinPortions) {
        const double portion = static_cast<double>(MealPortionHundredths(meal)) / 100;
        text.Format("Een portie: %.2f punten = %.2f kCal", portion, portion * kDietKcalPerPoint);
    } else {
        text = "Een portie: vul bij Porties een heel getal van 1 tot 100 in";
    }
    SetDlgItemText(IDC_MEAL_PORTION, text);
}

// The matches are replaced as a whole on each change. m_foundRows and the list must be filled
// together and in the same order, as OnAddIngredient uses the list's selection as an index into
// m_foundRows.
void CMealDlg::OnSearchChange()
{
    CString text;
    m_search.GetWindowText(text);
    m_foundRows = m_find ? m_find(text) : std::vector<CLogRow>{};
    m_found.ResetContent();
    for (const CLogRow& row : m_foundRows) {
        const int item = m_found.AddString(row.description);
        m_found.SetItemRightText(item, Points(row.points));
        m_found.SetItemAccessibleDescription(item, Points(row.points) + " punten");
    }
    // The first match is chosen at once, so Return can add it without a step into the list.
    m_found.SetCurSel(m_foundRows.empty() ? -1 : 0);
}

// Returns nothing, which lets a handler leave with "return Refuse(...)". An edit field also gets
// its text selected, so typing replaces what was refused; other controls only receive the focus.
void CMealDlg::Refuse(const CString& text, CWnd& field)
{
    SetDlgItemText(IDC_MEAL_PROBLEM, text);
    MessageBeep(MB_ICONEXCLAMATION);
    // The reason shows beside the buttons, which a reader does not read by itself.
    AfxAnnounce(text);
    field.SetFocus();
    if (CEdit* edit = dynamic_cast<CEdit*>(&field))
        edit->SetSel(0, -1);
}

// Every check comes before the row is stored, so a refusal leaves the ingredients and the typed
// texts as they were. Text in the points field decides the route: with it the search text becomes
// the description, without it the chosen match is used.
void CMealDlg::OnAddIngredient()
{
    CString amountText, pointsText, searchText;
    m_amount.GetWindowText(amountText);
    m_points.GetWindowText(pointsText);
    m_search.GetWindowText(searchText);
    // An amount left empty counts as one whole portion. Amounts are held in quarters, so 0,5 is 2
    // quarters.
    int quarters = kPortionQuartersPerOne;
    if (!AfxTrim(amountText.View()).empty() && !PortionParseAmount(amountText.View(), quarters))
        return Refuse(kAmountText, m_amount);
    CLogRow row;
    if (!AfxTrim(pointsText.View()).empty()) {
        // A row of one's own, as the quick entry takes it.
        std::string description;
        switch (DayRowsCheckDescription(searchText.View(), description)) {
        case DayRowsError::None:
            break;
        case DayRowsError::QuoteInDescription:
            return Refuse(OwnFoodErrorText(OwnFoodError::QuoteInDescription), m_search);
        case DayRowsError::ControlInDescription:
            return Refuse(OwnFoodErrorText(OwnFoodError::ControlInDescription), m_search);
        case DayRowsError::LongDescription:
            return Refuse("De omschrijving is te lang: ze mag ten hoogste 1024 bytes beslaan.", m_search);
        default:
            return Refuse("Typ bij Zoek de omschrijving van het ingredi\xC3\xABnt.", m_search);
        }
        // The typed points are those of one portion, parsed as hundredths: 2,5 gives 250, turned
        // back into 2.5 before PortionPoints applies the amount.
        long hundredths = 0;
        if (const OwnFoodError error = OwnFoodParsePoints(pointsText.View(), hundredths); error != OwnFoodError::None)
            return Refuse(OwnFoodErrorText(error), m_points);
        row = {PortionDescription({quarters, CString(description)}),
               PortionPoints(static_cast<double>(hundredths) / 100, quarters)};
    } else {
        // Without a choice, the text and the focus depend on the search field: when empty it is to
        // be filled, otherwise the points are what is lacking for a row of one's own.
        const int chosen = m_found.GetCurSel();
        if (chosen < 0 || chosen >= static_cast<int>(m_foundRows.size()))
            return Refuse(AfxTrim(searchText.View()).empty()
                              ? "Typ bij Zoek een voedingsmiddel, of een eigen omschrijving met punten erbij."
                              : "Niets gekozen: er is niets gevonden. Typ de punten of kcal erbij voor een eigen "
                                "regel.",
                          AfxTrim(searchText.View()).empty() ? static_cast<CWnd&>(m_search) : m_points);
        const CLogRow& food = m_foundRows[static_cast<std::size_t>(chosen)];
        row = {PortionDescription({quarters, food.description}), PortionPoints(food.points, quarters)};
    }
    // The new row goes last and is selected, which also scrolls it into view.
    m_rows.push_back(row);
    ShowIngredients(static_cast<int>(m_rows.size()) - 1);
    SetDlgItemText(IDC_MEAL_PROBLEM, "");
    AfxAnnounce("Toegevoegd: " + row.description + ", " + Points(row.points) + " punten");
    // Ready for the next one.
    m_search.SetWindowText("");
    m_points.SetWindowText("");
    m_amount.SetWindowText("1");
    m_search.SetFocus();
}

void CMealDlg::OnRemoveIngredient()
{
    const int row = m_ingredients.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce("Er is niets verwijderd: kies eerst een ingredi\xC3\xABnt");
        return;
    }
    // Said before the erase, while the description still exists.
    AfxAnnounce("Verwijderd: " + m_rows[static_cast<std::size_t>(row)].description);
    // With three rows, removing index 2 leaves two and selects index 1; removing the only row
    // gives -1, no selection.
    m_rows.erase(m_rows.begin() + row);
    // The next one takes its place, or the one before when it was the last.
    ShowIngredients(std::min(row, static_cast<int>(m_rows.size()) - 1));
    if (m_rows.empty())
        m_search.SetFocus();
    else
        m_ingredients.SetFocus();
}

bool CMealDlg::InAddFields() const
{
    const CWnd* focus = GetFocus();
    // Compared by window handle, not by object address; a control without a window never matches.
    const auto is = [focus](const CWnd& control) { return focus && control.m_hWnd && focus->m_hWnd == control.m_hWnd; };
    return is(m_search) || is(m_found) || is(m_amount) || is(m_points);
}

BOOL CMealDlg::PreTranslateMessage(MSG* msg)
{
    // GetKeyState is negative while a key is held, so these shortcuts apply only without Ctrl, Alt
    // or Shift; with them the keys keep their usual meaning.
    if (msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0) {
        if (msg->wParam == VK_DELETE && msg->hwnd == m_ingredients.m_hWnd) {
            OnRemoveIngredient();
            return TRUE;
        }
        // From the text into its matches, and back from the first.
        if (msg->wParam == VK_DOWN && msg->hwnd == m_search.m_hWnd && m_found.GetCount() > 0) {
            if (m_found.GetCurSel() < 0)
                m_found.SetCurSel(0);
            m_found.SetFocus();
            return TRUE;
        }
        // At most 0 covers both the first match and no selection; from a lower match, Up moves
        // within the list as usual.
        if (msg->wParam == VK_UP && msg->hwnd == m_found.m_hWnd && m_found.GetCurSel() <= 0) {
            m_search.SetFocus();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// The base OnOK is deliberately not called, as Return must not close the window by itself; closing
// with IDOK is left to OnSave.
void CMealDlg::OnOK()
{
    if (InAddFields())
        OnAddIngredient();
    else
        OnSave();
}

void CMealDlg::OnSave()
{
    const CMeal meal = Meal();
    // Without a save callback the outcome is Failed, which closes the window.
    switch (m_save ? m_save(meal) : MealOutcome::Failed) {
    case MealOutcome::Saved:
        // Stored before the window ends, so the caller finds it in Saved() after DoModal.
        m_saved = meal;
        EndDialog(IDOK);
        break;
    case MealOutcome::FixName:
        m_name.SetFocus();
        m_name.SetSel(0, -1);
        break;
    case MealOutcome::FixPortions:
        m_portions.SetFocus();
        m_portions.SetSel(0, -1);
        break;
    case MealOutcome::FixIngredients:
        if (m_rows.empty())
            m_search.SetFocus();
        else
            m_ingredients.SetFocus();
        break;
    // Nothing to mend in a field: the window stays as it is, for another attempt.
    case MealOutcome::Retry:
        break;
    case MealOutcome::Failed:
        // Ends the dialog directly and not through OnCancel, so the question about unsaved changes
        // is not asked.
        EndDialog(IDCANCEL);
        break;
    }
}

void CMealDlg::OnCancel()
{
    const CMeal now = Meal();
    // Names are compared by MealSameName, so a difference it disregards is no change. Text left in
    // the search, amount or points fields does not count, as it is not part of the meal yet.
    const bool changed = !MealSameName(now.name.View(), m_start.name.View()) || now.portions != m_start.portions ||
                         now.ingredients != m_start.ingredients;
    // No is the default button, so a hasty Return keeps the window and its contents.
    if (changed && AfxMessageBox("De maaltijd is niet bewaard. Toch sluiten?",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    CDialog::OnCancel();
}
