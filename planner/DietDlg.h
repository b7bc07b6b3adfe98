// The main window: the view of two models that need no display, the food table
// (catalogue/FoodTable.h) and the shown day (daylog/ShownDay.h). It keeps the controls and the
// message table, turns messages into operations of the models, and shows what they hold; it reads
// nothing back from its controls. Its operations live in the files of this folder, each named
// after what it does. The other windows (the overview, own foods, About) are the application
// object's (app/): the main window asks for them with a command (ID_VIEW_OVERVIEW, ID_OWN_FOOD,
// ID_APP_ABOUT) that reaches the application's message table.
#pragma once

#include "catalogue/FoodMatch.h"
#include "catalogue/FoodTable.h"
#include "controls/LinkLabel.h"
#include "controls/TipListBox.h"
#include "controls/TipWindow.h"
#include "daylog/Budget.h"
#include "daylog/MealFile.h"
#include "daylog/OftenEaten.h"
#include "daylog/Portion.h"
#include "daylog/ShownDay.h"
#include "planner/Actions.h"
#include "planner/Commands.h"
#include "planner/MealOutcome.h"
#include "planner/OwnFoodOutcome.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"
#include "toolkit/FileWatch.h"
#include "toolkit/core/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct CDayRowsProblem;

class CDietDlg : public CDialog {
public:
    static constexpr int kMaxCategories = CFoodTable::kMaxCategories;
    static constexpr int kMaxFoods = CFoodTable::kMaxFoods;

    explicit CDietDlg(CWnd* parent = nullptr);
    ~CDietDlg() override;

    // The files the window works on, named by the data folder (app/DataFolder.h) before the
    // window is created.
    void SetFiles(const CString& cataloguePath, const CString& logPath, const CString& weightPath);
    const CString& CataloguePath() const { return m_cataloguePath; }
    const CString& LogPath() const { return m_logPath; }
    const CString& WeightPath() const { return m_weightPath; }

    // The models the window shows.
    const CFoodTable& FoodTable() const { return m_foodTable; }
    const CShownDay& Day() const { return m_shownDay; }

    // The food database: read into the food table and the category list (at start), and again
    // from scratch after it was changed.
    BOOL LoadCatalogue();
    void ReloadCatalogue();
    // The file category chosen in the list; -1 for none, for "Gevonden" and for "Vaak gegeten".
    int ChosenCategory() const { return CategoryOfItem(m_categoryList.GetCurSel()); }
    // Where a category of the file stands in the category list ("Gevonden" and "Vaak gegeten"
    // may come first).
    int ItemOfCategory(int category) const { return category + OftenItem() + (m_oftenFoods.empty() ? 0 : 1); }

    // Own foods (ID_OWN_FOOD, the application's window): adds what is typed there to the food
    // database's category, and the food then shows in the list, selected.
    COwnFoodOutcome AddOwnFood(int category, const CString& description, const CString& points);
    // A row for the shown day only (ID_QUICK_ENTRY): added to the day, the database untouched.
    COwnFoodOutcome AddQuickEntry(const CString& description, const CString& points);

    // Meals (planner/Meals.cpp): a food of "Maaltijden" with its recipe in the recipe file, which
    // the application names (SetMealsPath) with the other files. The meal window (ID_MEAL_*, the
    // application's) starts from the selected rows of the day list or the chosen meal, lists the
    // foods its search finds, and saves through SaveMeal: the food with one portion's points and
    // the recipe, in one change under the data folder's lock; `replacing` is the name the meal
    // had (empty for a new one). ShowMeal chooses "Maaltijden" and the meal in the food list.
    void SetMealsPath(const CString& path) { m_mealsPath = path; }
    const CString& MealsPath() const { return m_mealsPath; }
    CMeal MealOfSelectedRows() const;
    std::optional<CMeal> ChosenMeal() const;
    std::vector<CLogRow> FindFoods(const CString& text);
    MealOutcome SaveMeal(const CMeal& meal, const CString& replacing);
    void ShowMeal(const CString& name);

    // Portions ("Aantal...", ID_PORTION, the application's window): the first selected row as
    // food and amount (an amount of 0 when no row is selected), and a new amount for every
    // selected row.
    CPortion SelectedPortion() const;
    void SetSelectedAmount(int quarters);

    // The shown day: its date, its key (its header in the log and the text of the date label),
    // and a change to another day as if it had been picked (the day left is saved first).
    const CTime& Date() const { return m_date; }
    CString DayKey() const { return m_date.Format("%m/%d/%Y"); }
    void GoToDay(const CTime& day);
    // The day as the window shows it, as it is saved.
    CLogDay ShownDay() const { return m_shownDay.Day(); }

    // Puts the latest weighing on or before the shown day from the weight file in the weight
    // field (the BMI follows); at the start, at every change of day, and after the weight window
    // changed the file.
    void FollowWeights();

    // The daily budget of one's own (daylog/Budget.h): the history as the settings hold it, and
    // the budget in force on the shown day. Read at the start and when the settings change;
    // FollowBudget after the Budget window (ID_VIEW_BUDGET, the application's) changed it.
    const CBudgetHistory& BudgetHistory() const { return m_budget; }
    double DayBudget() const;
    void FollowBudget();

    // Conflict copies: a sync tool's second versions of the data files, and the unsaved rows
    // kept beside the log, each offered once per run for merging (planner/Conflicts.cpp).
    void OfferConflictCopies();

    // Rows the session's end could keep nowhere: the program then ends with status 1.
    bool UnsavedRowsLost() const { return m_unsavedRowsLost; }

    // The controls' tips (no dialog item of its own), for the tests that look at them.
    CTipWindow& Tips() { return m_tips; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    // Enter searches from the search field; it never ends the program.
    void OnOK() override;
    const CMessageTable& GetMessageMap() const override;

private:
    // The names screen readers give the controls.
    void NameControls();

    // The window's own handlers.
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    // The actions (planner/Actions.h): a menu's items, a chosen item's or a key's handler.
    friend const std::vector<CAction>& DietActions();
    void AppendActions(CMenu& menu, ActionMenu which) const;
    BOOL OnAction(UINT id);
    BOOL OnActionKey(UINT key);
    void OnOverview();
    void OnWeight();
    void OnBudget();
    void OnReport();
    void OnHelp();
    void OnAbout();
    // Ending: saves the shown day, then ends the dialog. When the save fails, the user is asked
    // whether to end all the same.
    void OnExit();
    // The desktop session ends (or the program is told to end): the day is saved without any
    // question, and the dialog ends.
    void OnEndSession(BOOL ending);
    // The window's size (planner/Layout.cpp): the controls follow it as its template's layout
    // says, the day list's description column takes the width the list gains, and the size is
    // kept in the settings at the end (KeepWindowSize) for the next start (ShowKeptWindowSize).
    void OnSize(UINT type, int cx, int cy);
    void FitDayListColumns();
    void ShowKeptWindowSize();
    void KeepWindowSize();

    // The food lists (planner/Selection.cpp): the category list from the food table, the food
    // list of the chosen category, and the food at a row of the food list as an index of the
    // food table (-1 for none).
    void ShowCategories();
    void OnSelectCategory();
    int CategoryOfItem(int item) const;
    int FoodOfRow(int row) const;
    // A row of the food list: the food's description, its points beside it, and its tip as a
    // screen reader reads it.
    void AddFoodRow(int food, bool withCategory);
    // The food list's item tip: the points and kilocalories of a food of the selected category
    // (among the matches as the user types, after the food's category), and the same as a screen
    // reader reads it, the description of the food list's item.
    static CString FoodTipText(int item);
    static CString FoodDescription(int item);
    CString FoodTip(int food, bool withCategory) const;
    void OnOwnFood();
    void ShowFoodMenu(POINT at);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);

    // The day list: it shows the shown day's rows; each change of the model reaches it through
    // OnDayChanged, and UpdateTotal shows the model's total.
    void OnDayChanged(const CShownDay::CChange& change);
    void ShowRow(int row, bool added);
    void UpdateTotal();
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    void OnAdd();
    void OnRemove();
    void OnDayListDblClk(NMHDR* header, LRESULT* result);
    // The menu key or Shift+F10 opens a list's menu (a right click too).
    BOOL OnListMenuKey(UINT key);
    void ShowDayListMenu(POINT at);
    void OnUndo();
    void OnRedo();

    // Portions (daylog/Portion.h): "+" and "-" add or take away one portion of the selected
    // rows (not below one), "Aantal..." sets any amount.
    void OnPortionMore();
    void OnPortionLess();
    void OnPortionAmount();
    void ChangeSelectedAmounts(const std::function<int(int quarters)>& amountOf);

    // Copy and paste of day rows (daylog/DayRowsText.h): Ctrl+A selects every row of the day
    // list, Ctrl+C copies the selected rows as text, Ctrl+V adds the clipboard's rows to the
    // shown day (one undo step), or refuses them all with a message naming the first bad line.
    void OnSelectAllRows();
    void OnCopyRows();
    void OnPasteRows();
    void OnQuickEntry();
    // Adds rows after the last one in one undo step.
    void AppendRows(const std::vector<CLogRow>& rows);
    static CString PasteRefusedText(const CDayRowsProblem& problem);

    // Meals: the actions of the day list's and the food list's menus (planner/Meals.cpp). A meal is
    // logged as any food; "Als losse regels toevoegen" adds its ingredients for one portion
    // instead, in one undo step.
    void OnSaveRowsAsMeal();
    void OnNewMeal();
    void OnEditMeal();
    void OnRemoveMeal();
    void OnAddMealRows();
    // The food at the food list's selection as a meal (its recipe), or none.
    const CMeal* MealOfFood(int food) const;
    // Reads the recipe file again (at start, after a save, when another program changed it).
    void ReadMeals();
    // At start: a recipe file that cannot be read, and recipes without their food, once each.
    void TellMeals();
    void FollowMeals();

    // Over the day's budget the total is red, and its tip tells the points left or too many,
    // and the week so far against the budgets of its days.
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    CString TotalTipText() const;
    std::vector<CString> TotalTipLines() const;
    void OnTotalTipText(NMHDR* header, LRESULT* result);
    // The total's description for screen readers; DescribeTotal also says the new total.
    void ShowTotalDescription();
    void DescribeTotal();
    // The budget from the settings (kept as it was when they cannot be read), and the totals of
    // the other days of the shown day's week from the log; ShowBudget shows both again.
    void ReadBudget();
    void ReadWeek();
    void ShowBudget();
    int ShownDayNumber() const;

    // Often eaten ("Vaak gegeten"): while the log holds foods of the database in the eight
    // weeks up to the shown day, the category list starts with them, most eaten first. The
    // log's days and their foods are kept from the average's pass (ShowAverage), so that a
    // change of day ranks again without reading the log. Its item of the category list (the first,
    // or the second below "Gevonden") is then no category of the file: CategoryOfItem and
    // ItemOfCategory translate between the two.
    void ShowOftenEaten();
    // The foods ranked; each food's rows are kept too (m_eatenCounts), for the matches as typed.
    std::vector<int> RankOftenEaten();
    bool OftenEatenChosen() const { return !m_oftenFoods.empty() && m_categoryList.GetCurSel() == OftenItem(); }
    // "Vaak gegeten" stands first, or below "Gevonden".
    int OftenItem() const { return m_foundShown ? 1 : 0; }

    // The matches as the user types (catalogue/FoodMatch.h): while the search field holds words,
    // the category list starts with "Gevonden (N)", chosen at every change of the text, listing
    // the best matches, the first selected; an empty field takes it away and chooses again what
    // was chosen before it came. Item 0 of the category list is then no category of the file.
    void OnSearchTextChange();
    // Lists the matches of the field's text again: in item 0 of the category list, chosen or not.
    void ShowFound(bool choose);
    void RemoveFound();
    bool FoundChosen() const { return m_foundShown && m_categoryList.GetCurSel() == 0; }
    // The food table folded for the search before the first key is typed.
    void OnSearchFocus();

    // Search across the food table, match after match (catalogue/FoodSearch.h).
    void OnSearch();
    void OnResetSearch();
    // Escape in the search field empties it when it holds text (else it ends the program); Down
    // and Tab there go into the matches; Escape in the food list goes back to the field while it
    // holds text.
    BOOL OnSearchKey(UINT key);

    // BMI from height and weight, after every change of either field; "0" while either is empty.
    // The weight takes a decimal comma or point ("82,5"). Typing a weight writes no weighing:
    // the field is a calculator. The height last typed is kept in the settings (KeepHeight: when
    // the field loses the focus and when the program ends) and shown again at the next start
    // (ShowKeptHeight).
    void OnHeightChange();
    void OnWeightChange();
    void ShowKeptHeight();
    void KeepHeight();

    // The day log: saving the shown day, moving between days, the average.
    void OnSave();
    // Why the shown day is being saved: the user asked ("Opslaan"), the day is being left or the
    // program ended (then only rows changed since the load are written), or the desktop
    // session is ending (the same, with nobody there to answer a question).
    enum class SaveCause { Button, Leaving, SessionEnd };
    enum class SaveOutcome {
        Done,           // saved, or nothing needed saving: the day may be left
        Failed,         // not saved; the user has been told and the rows are still shown
        KeptLogVersion, // the log's version of the day replaced the rows, at the user's word
        Cancelled,      // the user closed the question without an answer: nothing was done
    };
    SaveOutcome SaveDay(SaveCause cause);
    // When the log holds another version of the shown day than the one loaded, the save asks
    // which to keep: both merged (the log's rows, then each shown row it does not hold), the
    // shown rows, or the log's version shown. What the answer sets aside goes into a file of its
    // own beside the log (LogSaveUnsavedDay), named in a box after the choice.
    SaveOutcome SaveChangedDay(const CLogDay& shown);
    // Keeps rows an answer set aside; false (and the user told) when they could not be kept.
    bool SetAsideRows(const CLogDay& rows, CString& kept);
    // When the session ends and the day cannot go into the log, it is kept in a file of its own
    // beside it, and standard error says where; at the next start the user is told.
    void KeepUnsavedDay(const CLogDay& day, const char* why);
    void TellUnsavedDays();
    void OnDayForward();
    void OnDayBack();
    void OnToday();
    void OnDateChange(NMHDR* header, LRESULT* result);
    void LoadDay();
    void ShowAverage();

    void OfferConflictCopiesOnce();

    // Following the data files: a change made elsewhere (another program, a sync tool bringing
    // another computer's) while the window is open shows at once (planner/Follow.cpp). Our own
    // writes come through too, and are told apart by what the files hold.
    void FollowFiles();
    LRESULT OnFollowFiles(WPARAM file, LPARAM watch);
    // The log: the shown day is read again when it is unchanged on screen, the average follows.
    void FollowLog();
    // The food database: read again when its bytes are not those loaded, keeping the chosen
    // category and food by name.
    void FollowCatalogue();
    void ReloadCatalogueKeepingChoice();
    // The settings: the height kept, when the field still shows the one kept before.
    void FollowSettings();
    // A name came or went in the data folder: conflict copies are offered here.
    void OnDataFolderChanged();
    static std::array<long long, 5> LogIdentity(const CString& path);

    // The models.
    CFoodTable m_foodTable;
    CShownDay m_shownDay;
    CTime m_date;
    COftenEaten m_loggedFoods;
    std::vector<int> m_oftenFoods;    // indexes into the food table; empty while not in the list
    CFoodMatch::CEaten m_eatenCounts; // the rows of each food in the weeks "Vaak gegeten" ranks
    // Whether "Gevonden" is in the category list (item 0), and the matches it lists (indexes into
    // the food table).
    bool m_foundShown = false;
    std::vector<int> m_foundFoods;
    // What was chosen when "Gevonden" came, to be chosen again when it goes.
    struct CChoice {
        bool often = false;
        int category = -1; // of the file
        int food = -1;     // an index into the food table
    };
    CChoice m_beforeFound;

    // The budget's history, and the log's totals of the shown day's week but the shown day.
    CBudgetHistory m_budget;
    double m_weekOthers = 0;

    // The files.
    CString m_cataloguePath;
    CString m_logPath;
    CString m_weightPath;
    CString m_mealsPath;
    // The recipes as last read, and why the file could not be read (0 when it could).
    CMealFile m_meals;
    int m_mealsError = 0;

    // What the window last showed or kept, to tell the user's changes from changes elsewhere.
    CString m_followedWeight; // what FollowWeights last put in the weight field
    CString m_keptHeight;     // the height in the settings as last shown or kept
    CString m_totalTip;
    UINT_PTR m_filesWatch = 0;
    // The log as the average's pass last found it (device, inode, size, modification time): a
    // notice for the same file, such as the one our own save raises, needs no second read.
    std::array<long long, 5> m_averagedLog{};
    bool m_offeringCopies = false;      // a question of OfferConflictCopies is open
    bool m_offerAgain = false;          // it was called meanwhile: look once more after it
    std::vector<CString> m_askedCopies; // the copies asked about in this run
    bool m_unsavedRowsLost = false;

    // The controls.
    CLinkLabel m_mailLink;
    CButton m_btnDayBack;
    CButton m_btnReset;
    CButton m_btnDayForward;
    CButton m_btnSave;
    CButton m_btnToday;
    CButton m_btnSearch;
    CDateTimeCtrl m_datePicker;
    CStatic m_avgLabel;
    CEdit m_searchEdit;
    CEdit m_heightEdit;
    CEdit m_weightEdit;
    CStatic m_bmiLabel;
    CStatic m_dateLabel;
    CButton m_btnRemove;
    CButton m_btnAdd;
    CListCtrl m_dayList;
    CStatic m_totalLabel;
    CListBox m_categoryList;
    CTipListBox m_foodList;
    HICON m_hIcon = nullptr;
    CTipWindow m_tips;
};

// The one main dialog, for the item-tip callback, which has no object of its own.
extern CDietDlg* g_pMainDlg;
