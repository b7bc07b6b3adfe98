// The main window: its class here, its operations in the files of this folder, each named after
// what it does. The other windows (the overview, own foods, About) are the application object's
// (app/): the main window asks for them with a command (ID_VIEW_OVERVIEW, ID_OWN_FOOD,
// ID_APP_ABOUT) that reaches the application's message table.
#pragma once

#include "controls/LinkLabel.h"
#include "controls/TipListBox.h"
#include "controls/TipWindow.h"
#include "daylog/DayRowsText.h"
#include "daylog/DaySave.h"
#include "daylog/OftenEaten.h"
#include "daylog/Portion.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"
#include "toolkit/FileWatch.h"
#include "toolkit/core/Collections.h"
#include "toolkit/core/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// What became of an own food typed in the own-food window.
enum class COwnFoodOutcome {
    Added,          // in the food database and shown: the window ends
    FixDescription, // refused: the window stays, at the description
    FixPoints,      // refused: the window stays, at the points
    Retry,          // not written: the window stays as it is
    Failed,         // cannot be added at all: the window ends
};

class CDietDlg : public CDialog {
public:
    static constexpr int kMaxCategories = 100;
    static constexpr int kMaxFoods = 1000;
    static constexpr double kKcalPerPoint = 25.0;
    // The diet's daily limit.
    static constexpr double kDailyPoints = 40.0;
    static constexpr UINT IDM_ABOUTBOX = 0x0010;

    explicit CDietDlg(CWnd* parent = nullptr);
    ~CDietDlg() override;

    // The names screen readers give the controls.
    void NameControls();

    // The window's size (planner/Layout.cpp): the controls follow it as its template's layout
    // says, the day list's description column takes the width the list gains, and the size is
    // kept in the settings at the end (KeepWindowSize) for the next start (ShowKeptWindowSize).
    void OnSize(UINT type, int cx, int cy);
    void FitDayListColumns();
    void ShowKeptWindowSize();
    void KeepWindowSize();

    // Catalogue.
    BOOL LoadCatalogue();
    // Reads the food database again from scratch (after it was changed), as at start.
    void ReloadCatalogue();

    // Own foods: Insert in the food list (where Return adds the selected food to the day, as
    // the add button does), or "Nieuw voedingsmiddel..." in its menu (a right
    // click, the menu key), opens the own-food window for the chosen category (ID_OWN_FOOD);
    // AddOwnFood adds what is typed there to the food database, and the food then shows in the
    // list, selected.
    static constexpr UINT IDM_OWN_FOOD = 0x0020;
    void OnOwnFood();
    COwnFoodOutcome AddOwnFood(int category, const CString& description, const CString& points);
    void ShowFoodMenu(POINT at);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    BOOL OnFoodListKey(UINT key);

    // Food selection, the day list and its total.
    void OnSelectCategory();
    void OnAdd();
    void OnRemove();
    void UpdateTotal();
    // The total of rows whose points are known as shown (ShowDay's result: its Total() adds the
    // same numbers in the same order), without reading them back from the list.
    void ShowTotal(double sum);
    void RemoveSelectedRows();
    // The day list's keys (Delete removes, "+" and "-" change the amount, F2 asks for it, the
    // menu key or Shift+F10 opens its menu) and its menu (a right click).
    static constexpr UINT IDM_PORTION_MORE = 0x0040;
    static constexpr UINT IDM_PORTION_LESS = 0x0050;
    static constexpr UINT IDM_PORTION_AMOUNT = 0x0060;
    static constexpr UINT IDM_REMOVE = 0x0070;
    static constexpr UINT IDM_UNDO = 0x0080;
    static constexpr UINT IDM_REDO = 0x0090;
    BOOL OnDayListKey(UINT key);
    void ShowDayListMenu(POINT at);

    // Portions (daylog/Portion.h): "+" and "-" add or take away one portion of the selected
    // rows (not below one), "Aantal..." (ID_PORTION, the application's window) sets any amount.
    // A row's single-portion points are kept beside the list, one for each row, so that going
    // up and down never drifts by rounding: the row's points divided by its amount, as it was
    // added or loaded.
    void OnPortionMore();
    void OnPortionLess();
    void OnPortionAmount();
    // Gives each selected row the amount amountOf(its amount); one undo step for them all.
    void ChangeSelectedAmounts(const std::function<int(int quarters)>& amountOf);
    // The first selected row as food and amount; an amount of 0 when no row is selected.
    CPortion SelectedPortion() const;
    void SetSelectedAmount(int quarters);
    std::vector<double> m_unitPoints;

    // Undo and redo: Ctrl+Z takes back the last change of the shown day's rows (an add, a
    // removal, an amount), step by step, Ctrl+Y or Ctrl+Shift+Z does it again; a change of day
    // forgets both. A step is the whole day list as it was, so any kind of change is one.
    struct CDayListState {
        CLogDay day; // the rows as shown
        std::vector<double> unitPoints;
        std::vector<int> selected;
    };
    CDayListState DayListState() const;
    void RestoreDayList(const CDayListState& state);
    // Called at each change of the rows with the list as it was: the step to undo; what was
    // undone can no longer be done again.
    void KeepUndoStep(CDayListState before);
    void ForgetUndoSteps();
    void OnUndo();
    void OnRedo();
    std::vector<CDayListState> m_undoSteps;
    std::vector<CDayListState> m_redoSteps;
    // Copy and paste of day rows (daylog/DayRowsText.h): Ctrl+A selects every row of the day
    // list, Ctrl+C copies the selected rows as text, Ctrl+V adds the clipboard's rows to the
    // shown day (one undo step), or refuses them all with a message naming the first bad line.
    // Insert in the day list opens the own-food window for a row on this day only (ID_QUICK_ENTRY),
    // which AddQuickEntry adds to the day without touching the food database.
    static constexpr UINT IDM_SELECT_ALL = 0x00A0;
    static constexpr UINT IDM_COPY = 0x00B0;
    static constexpr UINT IDM_PASTE = 0x00C0;
    static constexpr UINT IDM_QUICK_ENTRY = 0x00D0;
    void OnSelectAllRows();
    void OnCopyRows();
    void OnPasteRows();
    void OnQuickEntry();
    COwnFoodOutcome AddQuickEntry(const CString& description, const CString& points);
    // Adds rows after the last one, as the only selected rows, in one undo step.
    void AppendRows(const std::vector<CLogRow>& rows);
    static CString PasteRefusedText(const CDayRowsProblem& problem);
    // Over the daily limit the total is red, and its tip tells the points left or too many.
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    CString TotalTipText() const;
    void OnTotalTipText(NMHDR* header, LRESULT* result);
    void DescribeTotal();
    CString m_totalTip;
    // The food list's item tip: the points and kilocalories of a food of the selected category.
    static CString FoodTipText(int item);
    // The same as a screen reader reads it, the description of the food list's item.
    static CString FoodDescription(int item);

    // Often eaten ("Vaak gegeten"): while the log holds foods of the database in the eight
    // weeks up to the shown day, the category list starts with them, most eaten first. The
    // log's days and their foods are kept from the average's pass (ShowAverage), so that a
    // change of day ranks again without reading the log. Item 0 of the category list is then no
    // category of the file: CategoryOfItem and ItemOfCategory translate between the two.
    void ShowOftenEaten();
    std::vector<int> RankOftenEaten() const;
    bool OftenEatenChosen() const { return !m_oftenFoods.empty() && m_categoryList.GetCurSel() == 0; }
    int CategoryOfItem(int item) const;
    int ItemOfCategory(int category) const { return category + (m_oftenFoods.empty() ? 0 : 1); }
    // The file category chosen in the list; -1 for none and for "Vaak gegeten".
    int ChosenCategory() const { return CategoryOfItem(m_categoryList.GetCurSel()); }
    // The food at a row of the food list, as an index into m_points; -1 for none.
    int FoodOfRow(int row) const;
    COftenEaten m_loggedFoods;
    std::vector<int> m_oftenFoods; // indexes into m_points; empty while not in the list

    // Search across the catalogue, match after match. Each category is folded for it once, by
    // the first press that reaches it; PrepareSearch folds them all.
    void PrepareSearch();
    void OnSearch();
    void OnResetSearch();
    // Escape in the search field empties it when it holds text (else it ends the program).
    BOOL OnSearchKey(UINT key);

    // BMI from height and weight, after every change of either field; "0" while either is empty.
    // The weight takes a decimal comma or point ("82,5"). Typing a weight writes no weighing:
    // the field is a calculator.
    void OnHeightChange();
    void OnWeightChange();
    // The height last typed is kept in the settings (KeepHeight: when the field loses the focus
    // and when the program ends) and shown again at the next start (ShowKeptHeight).
    void ShowKeptHeight();
    void KeepHeight();
    // Puts the latest weighing on or before the shown day from the weight file in the weight
    // field (the BMI follows); at the start, at every change of day, and after the weight window
    // changed the file. With no weighing on or before the day the field keeps what it holds.
    void FollowWeights();
    CString m_followedWeight; // what FollowWeights last put in the field
    // The weight window (Ctrl+G, a click on the BMI, the system menu): the application opens it
    // for the shown day.
    static constexpr UINT IDM_WEIGHT = 0x0030;
    void OnWeight();

    // Findable actions: the window's menu also offers what only a key or a click reached.
    static constexpr UINT IDM_OVERVIEW = 0x0100;
    static constexpr UINT IDM_NEW_FOOD = 0x0110;
    static constexpr UINT IDM_HELP = 0x0120;
    BOOL OnFindableCommand(UINT id);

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
    };
    SaveOutcome SaveDay(SaveCause cause);
    // When the session ends and the day cannot go into the log, it is kept in a file of its own
    // beside it, and standard error says where; at the next start the user is told.
    void KeepUnsavedDay(const CLogDay& day, const char* why);
    void TellUnsavedDays();

    // Conflict copies: a sync tool's second versions of the data files, and the unsaved rows
    // kept beside the log, each offered once per run for merging (planner/Conflicts.cpp).
    void OfferConflictCopies();
    void OfferConflictCopiesOnce();
    bool m_offeringCopies = false;      // a question of OfferConflictCopies is open
    bool m_offerAgain = false;          // it was called meanwhile: look once more after it
    std::vector<CString> m_askedCopies; // the copies asked about in this run
    // Rows the session's end could keep nowhere: the program then ends with status 1.
    bool m_unsavedRowsLost = false;
    // The day as the window shows it, as it is saved.
    CLogDay ShownDay() const;
    // Shows a day in the list; returns it as shown (the points as their texts read).
    CLogDay ShowDay(const CLogDay& day);
    void OnDayForward();
    void OnDayBack();
    void OnToday();
    void OnDateChange(NMHDR* header, LRESULT* result);
    // Puts a day in the picker and changes to it as if it had been picked.
    void GoToDay(const CTime& day);
    // The shown day's key: its header in the log and the text of the date label.
    CString DayKey() const { return m_date.Format("%m/%d/%Y"); }
    void LoadDay();
    void ShowAverage();
    // The overview of the weeks (a click on the average, Ctrl+O): the application opens it, and
    // a day chosen there is shown (GoToDay).
    void OnOverview();

    // Following the data files: a change made elsewhere (another program, a sync tool bringing
    // another computer's) while the window is open shows at once (planner/Follow.cpp). Our own
    // writes come through too, and are told apart by what the files hold.
    static constexpr UINT WM_FOLLOW_FILES = WM_APP + 30;
    enum FollowedFile : WPARAM { kFollowLog, kFollowCatalogue, kFollowWeights, kFollowSettings, kFollowFolder };
    void FollowFiles();
    LRESULT OnFollowFiles(WPARAM file, LPARAM watch);
    // The log: the shown day is read again when it is unchanged on screen, the average follows.
    void FollowLog();
    // The food database: read again when its bytes are not those loaded, keeping the chosen
    // category and food by name.
    void FollowCatalogue();
    // The food lists read again, the chosen category and food chosen again by name.
    void ReloadCatalogueKeepingChoice();
    // The settings: the height kept, when the field still shows the one kept before.
    void FollowSettings();
    // A name came or went in the data folder: conflict copies are offered here.
    void OnDataFolderChanged();
    UINT_PTR m_filesWatch = 0;
    std::uint64_t m_catalogueDigest = 0; // of the food database's bytes as last loaded
    // The log as the average's pass last found it (device, inode, size, modification time): a
    // notice for the same file, such as the one our own save raises, needs no second read.
    std::array<long long, 5> m_averagedLog{};
    static std::array<long long, 5> LogIdentity(const CString& path);
    CString m_keptHeight; // the height in the settings as last shown or kept

    // Ending: saves the shown day, then ends the dialog. When the save fails, the user is asked
    // whether to end all the same.
    void OnExit();
    // The desktop session ends (or the program is told to end): the day is saved without any
    // question, and the dialog ends.
    void OnEndSession(BOOL ending);

    CTime m_date;
    double m_totalPoints = 0;
    // The shown day as it was loaded (or last saved), and the version of its section in the log
    // it was read from.
    CLogDay m_loadedDay;
    CLogDayVersion m_loadedVersion;
    CPackedStringArray m_foods[kMaxCategories];
    CBlockArray<double, kMaxCategories * kMaxFoods> m_points;
    CStringArray m_categories;
    // The files the window works on, named by the data folder (app/DataFolder.h) before the
    // window is created.
    CString m_cataloguePath;
    CString m_logPath;
    CString m_weightPath;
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
    // The search's form of m_foods (UTF-8, upper case), folded once, by the first search that
    // reaches a category, rather than at every press or at start.
    CPackedStringArray m_foldedFoods[kMaxCategories];
    // The memory behind m_foods, m_points and m_foldedFoods: the food database's bytes and the
    // tables (see LoadCatalogue), and the folded texts.
    std::vector<CLargeBlock> m_catalogueBlocks;
    CLargeBlock m_foldedBlock;

    // The search position lasts for the whole run, as the program has one dialog per run: the
    // text last searched for (folded) and where the next search starts.
    static CString s_lastSearch;
    static int s_searchCategory;
    static int s_searchFood;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    // Enter searches from the search field; it never ends the program.
    void OnOK() override;
    const CMessageTable& GetMessageMap() const override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDayListDblClk(NMHDR* header, LRESULT* result);
    BOOL OnShortcut(UINT key);

private:
    const CPackedStringArray& FoldedFoods(int category);
};

// The one main dialog, for the item-tip callback, which has no object of its own.
extern CDietDlg* g_pMainDlg;
