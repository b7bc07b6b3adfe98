// The main dialog: its message table, start-up, window behaviour and ending, and what a screen
// reader is told of its controls.
#include "DietDlg.h"

#include "Settings.h"
#include "toolkit/CommCtrl.h"
#include "toolkit/Desktop.h"
#include "toolkit/Gdi.h"

// Set in OnInitDialog and cleared by the destructor, so it is null before the window starts up and
// after the dialog is gone. Code that uses it must check for null.
CDietDlg* g_pMainDlg = nullptr;

CDietDlg::CDietDlg(CWnd* parent) : CDialog(IDD_MINVARO_DIALOG, parent)
{
    m_hIcon = AfxLoadIcon(IDR_MAINFRAME);
    // Changes to the day's rows come back through OnDayChanged. The listener holds a bare this, so
    // the model must not report a change once the dialog is destroyed.
    m_shownDay.SetListener([this](const CShownDay::CChange& change) { OnDayChanged(change); });
}

CDietDlg::~CDietDlg()
{
    // Another dialog may have taken the pointer in its own OnInitDialog; only the one it points to
    // may clear it.
    if (g_pMainDlg == this)
        g_pMainDlg = nullptr;
}

// Only stores the paths. Call it before the dialog is shown, as OnInitDialog reads the food
// database and the log from them.
void CDietDlg::SetFiles(const CString& cataloguePath, const CString& logPath, const CString& weightPath)
{
    m_cataloguePath = cataloguePath;
    m_logPath = logPath;
    m_weightPath = weightPath;
}

const CMessageTable& CDietDlg::GetMessageMap() const
{
    // Built once, at the first call, and shared by all instances; it starts from the base class's
    // table, so messages not named here keep their CDialog handling. Some handlers serve two ways
    // in: a double click on a food adds it just as the button does, and the button with the id
    // IDCANCEL goes to OnExit, not straight to the base's cancel, so that the day is saved first.
    static const CMessageTable table = CMessageTable::Of(CDialog::GetMessageMap())
                                           .On(WM_SYSCOMMAND, &CDietDlg::OnSysCommand)
                                           .On(WM_PAINT, &CDietDlg::OnPaint)
                                           .On(WM_SIZE, &CDietDlg::OnSize)
                                           .On(WM_QUERYDRAGICON, &CDietDlg::OnQueryDragIcon)
                                           .On(WM_ENDSESSION, &CDietDlg::OnEndSession)
                                           .On(WM_CTLCOLORSTATIC, &CDietDlg::OnCtlColorStatic)
                                           .On(WM_CONTEXTMENU, &CDietDlg::OnContextMenu)
                                           .On(WM_FOLLOW_FILES, &CDietDlg::OnFollowFiles)
                                           .OnNotify(TTN_NEEDTEXTA, IDC_TOTAL, &CDietDlg::OnTotalTipText)
                                           .OnCommand(LBN_SELCHANGE, IDC_CATEGORY_LIST, &CDietDlg::OnSelectCategory)
                                           .OnCommand(BN_CLICKED, IDC_ADD, &CDietDlg::OnAdd)
                                           .OnCommand(BN_CLICKED, IDC_REMOVE, &CDietDlg::OnRemove)
                                           .OnCommand(LBN_DBLCLK, IDC_FOOD_LIST, &CDietDlg::OnAdd)
                                           .OnNotify(NM_DBLCLK, IDC_DAY_LIST, &CDietDlg::OnDayListDblClk)
                                           .OnCommand(BN_CLICKED, IDC_SAVE, &CDietDlg::OnSave)
                                           .OnCommand(EN_CHANGE, IDC_HEIGHT, &CDietDlg::OnHeightChange)
                                           .OnCommand(EN_KILLFOCUS, IDC_HEIGHT, &CDietDlg::KeepHeight)
                                           .OnCommand(EN_CHANGE, IDC_WEIGHT, &CDietDlg::OnWeightChange)
                                           .OnCommand(BN_CLICKED, IDC_SEARCH, &CDietDlg::OnSearch)
                                           .OnCommand(EN_CHANGE, IDC_SEARCH_TEXT, &CDietDlg::OnSearchTextChange)
                                           .OnCommand(EN_SETFOCUS, IDC_SEARCH_TEXT, &CDietDlg::OnSearchFocus)
                                           .OnCommand(BN_CLICKED, IDC_DAY_FORWARD, &CDietDlg::OnDayForward)
                                           .OnCommand(BN_CLICKED, IDC_DAY_BACK, &CDietDlg::OnDayBack)
                                           .OnCommand(BN_CLICKED, IDC_TODAY, &CDietDlg::OnToday)
                                           .OnCommand(BN_CLICKED, IDC_RESET, &CDietDlg::OnResetSearch)
                                           .OnNotify(DTN_DATETIMECHANGE, IDC_DATE_PICKER, &CDietDlg::OnDateChange)
                                           .OnCommand(STN_CLICKED, IDC_AVERAGE, &CDietDlg::OnOverview)
                                           .OnCommand(STN_CLICKED, IDC_BMI, &CDietDlg::OnWeight)
                                           .OnCommand(BN_CLICKED, IDCANCEL, &CDietDlg::OnExit);
    return table;
}

// Ties each member to the control with that id. Until this has run the members have no window, so
// nothing may fill or read them earlier.
void CDietDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MAIL_LINK, m_mailLink);
    DDX_Control(dx, IDC_DAY_BACK, m_btnDayBack);
    DDX_Control(dx, IDC_RESET, m_btnReset);
    DDX_Control(dx, IDC_DAY_FORWARD, m_btnDayForward);
    DDX_Control(dx, IDC_SAVE, m_btnSave);
    DDX_Control(dx, IDC_TODAY, m_btnToday);
    DDX_Control(dx, IDC_SEARCH, m_btnSearch);
    DDX_Control(dx, IDC_DATE_PICKER, m_datePicker);
    DDX_Control(dx, IDC_AVERAGE, m_avgLabel);
    DDX_Control(dx, IDC_SEARCH_TEXT, m_searchEdit);
    DDX_Control(dx, IDC_HEIGHT, m_heightEdit);
    DDX_Control(dx, IDC_WEIGHT, m_weightEdit);
    DDX_Control(dx, IDC_BMI, m_bmiLabel);
    DDX_Control(dx, IDC_DATE_LABEL, m_dateLabel);
    DDX_Control(dx, IDC_REMOVE, m_btnRemove);
    DDX_Control(dx, IDC_ADD, m_btnAdd);
    DDX_Control(dx, IDC_DAY_LIST, m_dayList);
    DDX_Control(dx, IDC_TOTAL, m_totalLabel);
    DDX_Control(dx, IDC_CATEGORY_LIST, m_categoryList);
    DDX_Control(dx, IDC_FOOD_LIST, m_foodList);
}

// The order matters: the base call comes first because the rest works on the controls, then the
// food database, the columns and the date, and only then the day and what is computed from the
// log.
BOOL CDietDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // FALSE asks for this window's own copy of the menu, which may be changed; TRUE would put the
    // standard menu back and drop the added items.
    if (CMenu* sysMenu = GetSystemMenu(FALSE))
        AppendActions(*sysMenu, ActionMenu::Window);

    // TRUE sets the large icon, FALSE the small one.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_mailLink.SetURL(CString("mailto:") + kMakerMailAddress);
    g_pMainDlg = this;
    m_foodList.SetTipCallback(&CDietDlg::FoodTipText);

    // Loaded before LoadDay, which lists the often eaten foods: those entries point into the food
    // table.
    LoadCatalogue();
    ReadMeals();

    // The columns must exist before LoadDay brings in rows. The widths given here are only a
    // start, as FitDayListColumns sets them anew.
    m_dayList.InsertColumn(0, "Beschrijving", LVCFMT_LEFT, 350);
    m_dayList.InsertColumn(1, "Punten", LVCFMT_LEFT, 100);
    FitDayListColumns(); // the widths in the window's font

    m_btnAdd.SetIcon(AfxLoadIcon(IDI_ADD));
    m_btnRemove.SetIcon(AfxLoadIcon(IDI_REMOVE));

    // LoadDay goes by m_date, not by the picker, so the date is set here directly. Going through
    // GoToDay would first save a day that has not been loaded yet.
    m_date = CTime::GetCurrentTime();
    m_dateLabel.SetWindowText(DayKey());
    // Only days whose key has a four-digit year can be picked.
    m_datePicker.SetRange(CTime(1900, 1, 1, 0, 0, 0), CTime(9999, 12, 31, 23, 59, 59));

    // Without a tooltip window the program still starts and merely shows no tips.
    if (m_tips.Create(this)) {
        m_tips.AddTool(&m_dayList, IDS_TIP_DAYLIST);
        m_tips.AddTool(&m_categoryList, IDS_TIP_CATEGORIES);
        m_tips.AddTool(&m_btnRemove, IDS_TIP_REMOVE);
        m_tips.AddTool(&m_btnAdd, IDS_TIP_ADD);
        m_tips.AddTool(&m_heightEdit, IDS_TIP_HEIGHT);
        m_tips.AddTool(&m_weightEdit, IDS_TIP_WEIGHT);
        m_tips.AddTool(&m_bmiLabel, IDS_TIP_BMI);
        // Asked for each time it shows: it tells where the day stands.
        m_tips.AddTool(&m_totalLabel, LPSTR_TEXTCALLBACK);
        m_tips.AddTool(&m_btnDayBack, "Een dag terug");
        m_tips.AddTool(&m_btnReset, "Reset de zoekopdracht");
        m_tips.AddTool(&m_btnDayForward, "Een dag vooruit");
        m_tips.AddTool(&m_btnSave, "Gegevens opslaan");
        m_tips.AddTool(&m_btnToday, "Ga naar vandaag");
        m_tips.AddTool(&m_btnSearch, "Zoeken en opnieuw zoeken");
        m_tips.AddTool(&m_avgLabel,
                       "Gemiddeld aantal punten van\nde verzamelde gegevens.\nKlik voor het overzicht (Ctrl+O).");
    }
    m_tips.m_bActive = TRUE;
    NameControls();
    ShowKeptWindowSize();

    m_bmiLabel.SetWindowText("0");
    ShowKeptHeight();
    ReadBudget();
    // LoadDay already lists the often eaten foods, but the foods counted from the whole log
    // (m_loggedFoods) are filled in by ShowAverage, which therefore lists them once more.
    LoadDay();
    FollowWeights();
    ShowAverage();
    // Before the unsaved rows are told of: those merged now need no telling.
    OfferConflictCopies();
    TellUnsavedDays();
    TellMeals();
    // Following starts after the files have been read and the conflict copies offered; its notices
    // arrive as WM_FOLLOW_FILES.
    FollowFiles();
    // The focus starts in the category list, where the work starts, rather than on the first
    // tab stop, "Exit", where the first Return would end the program.
    m_categoryList.SetFocus();
    // FALSE says that the focus has been set here. With TRUE the dialog would move it to the first
    // tab stop after all.
    return FALSE;
}

// Windows uses the low four bits of a system command's id for itself, so they are masked off
// before comparing: 0x0032 becomes 0x0030, IDM_WEIGHT. This is why the ids of the added items must
// be multiples of 16. What OnAction does not take goes on to the default handling.
void CDietDlg::OnSysCommand(UINT id, LPARAM)
{
    // The desktop's own items (move, close) are the layer's.
    if (!OnAction(id & 0xFFF0))
        Default();
}

void CDietDlg::OnPaint()
{
    // Only a minimised window draws its own icon; otherwise the default painting does the work.
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // Centred, with an odd pixel left over going to the left and top: a client width of 37 and an
    // icon of 32 give (37 - 32 + 1) / 2 = 3.
    dc.DrawIcon((rect.Width() - cxIcon + 1) / 2, (rect.Height() - cyIcon + 1) / 2, m_hIcon);
}

// The cursor shown while the minimised window is dragged. The dialog keeps the icon; the caller
// must not destroy it.
HCURSOR CDietDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

// The tooltips see every message first and take none. Then the keys are offered in turn to the
// actions, the list menus and the search field; the first to take one ends the matter with TRUE,
// and the control with the focus never gets that key. Changing the order changes who wins a key
// that two of them know.
BOOL CDietDlg::PreTranslateMessage(MSG* msg)
{
    m_tips.RelayEvent(msg);
    if (msg->message == WM_KEYDOWN && OnActionKey(static_cast<UINT>(msg->wParam)))
        return TRUE;
    // F10 comes as a system key, Shift+F10 (a list's menu) included.
    const bool listKey = msg->message == WM_KEYDOWN ||
                         (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F10 && GetKeyState(VK_MENU) >= 0);
    // GetKeyState is negative while a key is down, so the test on VK_MENU lets F10 through only
    // without Alt.
    if (listKey && OnListMenuKey(static_cast<UINT>(msg->wParam)))
        return TRUE;
    if (msg->message == WM_KEYDOWN && OnSearchKey(static_cast<UINT>(msg->wParam)))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Sent as a command instead of opened here, so that a click on the average and the menu item take
// the same path. The table above adds no entry for the id, which leaves it to the further command
// routing. SendMessage returns only after the command has been handled; OnWeight, OnBudget,
// OnReport and OnAbout work in the same way.
void CDietDlg::OnOverview()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_OVERVIEW, BN_CLICKED), 0);
}

void CDietDlg::OnWeight()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_WEIGHT, BN_CLICKED), 0);
}

void CDietDlg::OnBudget()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_BUDGET, BN_CLICKED), 0);
}

void CDietDlg::OnReport()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_REPORT, BN_CLICKED), 0);
}

void CDietDlg::OnHelp()
{
    // The 0 marks a menu command. BN_CLICKED is 0 as well, so this message has the same form as
    // those above.
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
}

void CDietDlg::OnAbout()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, BN_CLICKED), 0);
}

// Enter searches when typed in the search field and does nothing elsewhere: it never ends the
// program, which would lose the shown day unsaved.
void CDietDlg::OnOK()
{
    // Compared by window handle, not by object. The check on the field's own handle keeps a field
    // without a window from matching a focus that has none either.
    const CWnd* focus = GetFocus();
    if (focus && m_searchEdit.m_hWnd && focus->m_hWnd == m_searchEdit.m_hWnd)
        OnSearch();
}

// The height and window size are kept first, so they stay kept even when the user then decides not
// to leave. The program ends only if the day was saved or the user accepts losing it.
void CDietDlg::OnExit()
{
    KeepHeight();
    KeepWindowSize();
    switch (SaveDay(SaveCause::Leaving)) {
    case SaveOutcome::Done:
        break;
    case SaveOutcome::KeptLogVersion:
        // The user chose the log's version of the day: it is on the screen now, to be seen
        // before the program ends.
        return;
    case SaveOutcome::Cancelled:
        return;
    case SaveOutcome::Failed:
        // Ending now would throw the rows away; Return keeps the program open with them.
        if (AfxMessageBox("De dag is niet opgeslagen. Toch afsluiten?",
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return;
        break;
    }
    // The base's version, which closes the dialog without saving again.
    CDialog::OnCancel();
}

void CDietDlg::OnEndSession(BOOL ending)
{
    // FALSE means that the session goes on after all, so nothing is saved or closed.
    if (!ending)
        return;
    KeepHeight();
    KeepWindowSize();
    // The outcome is not looked at: the session ends whatever it is, and there is no time for
    // OnExit's question. Rows that were kept beside the log are found again at the next start, by
    // OfferConflictCopies and TellUnsavedDays.
    SaveDay(SaveCause::SessionEnd);
    EndDialog(IDCANCEL);
}

void CDietDlg::NameControls()
{
    // The two escapes are the UTF-8 bytes of one letter. A hex escape runs on as long as hex
    // digits follow; the n is none, but a letter from a to f there would need the string split.
    m_categoryList.SetAccessibleName("Categorie\xC3\xABn");
    m_foodList.SetAccessibleName("Voedingsmiddelen");
    // The food list has tips per food through its callback and is not among the tools of m_tips,
    // so its general hint reaches a screen reader as a description.
    CString foodsTip;
    AfxLoadString(IDS_TIP_FOODS, foodsTip);
    m_foodList.SetAccessibleDescription(foodsTip);
    m_dayList.SetAccessibleName("Dag");
    m_datePicker.SetAccessibleName("Datum");
    m_btnAdd.SetAccessibleName("Toevoegen");
    m_btnRemove.SetAccessibleName("Verwijderen");
    m_btnDayForward.SetAccessibleName("Een dag vooruit");
    m_btnToday.SetAccessibleName("Vandaag");
    m_btnDayBack.SetAccessibleName("Een dag terug");
    m_searchEdit.SetAccessibleName("Zoek");
    m_heightEdit.SetAccessibleName("Lengte");
    m_weightEdit.SetAccessibleName("Gewicht");
    // Ties each field to the caption visible beside it, so that a reader can relate the two.
    m_heightEdit.SetAccessibleLabel(GetDlgItem(IDC_HEIGHT_CAPTION));
    m_weightEdit.SetAccessibleLabel(GetDlgItem(IDC_WEIGHT_CAPTION));
    m_bmiLabel.SetAccessibleLabel(GetDlgItem(IDC_BMI_CAPTION));
    m_avgLabel.SetAccessibleLabel(GetDlgItem(IDC_AVERAGE_CAPTION));
    // The total's description follows its total, and each new total is announced: see
    // DescribeTotal. So it is not read out again whenever a reader reads the window.
    m_totalLabel.SetAccessibleController(&m_dayList);
}
