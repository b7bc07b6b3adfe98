// The program's resources: dialogs in dialog units, strings, icons and the version block.
#include "Budget.h"
#include "Meal.h"
#include "Overview.h"
#include "OwnFood.h"
#include "Portion.h"
#include "Report.h"
#include "Resource.h"
#include "Styles.h"
#include "Weight.h"

#include "ProgramIcon.inc"
#include "icons/down.xpm"
#include "icons/up.xpm"

#include <cstddef>

namespace {

// Main window: template order is the tab order, the window's reading order: left to right and
// top to bottom, each caption before its field.
constexpr DialogItem kMainItems[] = {
    {IDOK, ControlClass::Button, "OK", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 219, 161, 38, 20},
    {IDC_CATEGORY_LIST, ControlClass::ListBox, nullptr, kList, 7, 7, 135, 111},
    {IDC_FOOD_LIST, ControlClass::ListBox, nullptr, kList | WS_HSCROLL, 147, 7, 147, 111},
    {IDC_SEARCH_TEXT, ControlClass::Edit, "", kEdit, 7, 122, 89, 12},
    {IDC_SEARCH, ControlClass::Button, "Zoek", kFlatButton, 97, 122, 25, 11},
    {IDC_RESET, ControlClass::Button, "Reset", kFlatButton, 124, 122, 24, 11},
    {IDC_ADD, ControlClass::Button, "V", kButton | BS_ICON, 185, 121, 30, 14},
    {IDC_REMOVE, ControlClass::Button, "^", kButton | BS_ICON, 233, 121, 30, 14},
    {IDC_DAY_LIST, ControlClass::ListView, "List1", kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER, 7,
     138, 287, 91},
    {IDC_DATE_LABEL, ControlClass::Static, "Datum: ", WS_CHILD | SS_LEFT, 153, 178, 28, 22},
    {IDC_BMI_GROUP, ControlClass::Button, "BMI", kChild | BS_GROUPBOX, 7, 231, 287, 24},
    {IDC_HEIGHT_CAPTION, ControlClass::Static, "Lengte", kLabel, 16, 243, 25, 8},
    {IDC_HEIGHT, ControlClass::Edit, "", kEdit | ES_NUMBER, 45, 239, 40, 12},
    {IDC_WEIGHT_CAPTION, ControlClass::Static, "Gewicht", kLabel, 103, 243, 30, 8},
    {IDC_WEIGHT, ControlClass::Edit, "", kEdit | ES_NUMBER | ES_DECIMAL, 135, 239, 40, 12},
    {IDC_BMI_CAPTION, ControlClass::Static, "Body Mass Index: ", kLabel, 180, 243, 65, 8},
    {IDC_BMI, ControlClass::Static, "0000000", kLabel | SS_NOTIFY, 247, 243, 39, 8},
    {IDC_REPORT_GROUP, ControlClass::Button, "Rapport", kChild | BS_GROUPBOX, 7, 257, 287, 35},
    {IDC_TOTAL, ControlClass::Static, "Totaal aantal punten: 0", kLabel | SS_NOTIFY, 10, 268, 160, 8},
    {IDC_AVERAGE_CAPTION, ControlClass::Static, "Gemiddeld aantal punten: ", kLabel, 12, 279, 93, 8},
    {IDC_AVERAGE, ControlClass::Static, "0000", kLabel | SS_NOTIFY, 106, 279, 52, 8},
    {IDC_DAY_FORWARD, ControlClass::Button, "^", kFlatButton, 280, 263, 10, 10},
    {IDC_TODAY, ControlClass::Button, "=", kFlatButton, 280, 271, 10, 8},
    {IDC_DAY_BACK, ControlClass::Button, "v", kFlatButton, 280, 279, 10, 9},
    {IDC_DATE_CAPTION, ControlClass::Static, "Datum m/d/y:", kLabel, 173, 273, 47, 8},
    {IDC_DATE_PICKER, ControlClass::DateTimePicker, "DateTimePicker1", kChild | WS_TABSTOP | DTS_RIGHTALIGN, 221, 270,
     58, 15},
    {IDC_SAVE, ControlClass::Button, "Opslaan", kButton, 191, 295, 50, 14},
    {IDCANCEL, ControlClass::Button, "Exit", kButton, 244, 295, 50, 14},
    {IDC_MAIL_LINK, ControlClass::Static, "E-mail naar de maker van Minvaro.", kLabel | SS_NOTIFY, 7, 301, 108, 8},
};

// How the main window's controls follow its size (in percent of what it grows beyond the
// template: move right, move down, grow wider, grow taller). The lists share the room: the
// category and food lists the width between them and the height with the day list; what lies
// between the lists moves with them; everything else keeps its place to the nearest edge, and the
// frames span the width.
constexpr DialogLayoutItem kMainLayout[] = {
    {IDC_CATEGORY_LIST, 0, 0, 50, 50},  {IDC_FOOD_LIST, 50, 0, 50, 50},     {IDC_SEARCH_TEXT, 0, 50, 0, 0},
    {IDC_SEARCH, 0, 50, 0, 0},          {IDC_RESET, 0, 50, 0, 0},           {IDC_ADD, 100, 50, 0, 0},
    {IDC_REMOVE, 100, 50, 0, 0},        {IDC_DAY_LIST, 0, 50, 100, 50},     {IDC_BMI_GROUP, 0, 100, 100, 0},
    {IDC_HEIGHT_CAPTION, 0, 100, 0, 0}, {IDC_HEIGHT, 0, 100, 0, 0},         {IDC_WEIGHT_CAPTION, 0, 100, 0, 0},
    {IDC_WEIGHT, 0, 100, 0, 0},         {IDC_BMI_CAPTION, 100, 100, 0, 0},  {IDC_BMI, 100, 100, 0, 0},
    {IDC_REPORT_GROUP, 0, 100, 100, 0}, {IDC_TOTAL, 0, 100, 0, 0},          {IDC_AVERAGE_CAPTION, 0, 100, 0, 0},
    {IDC_AVERAGE, 0, 100, 0, 0},        {IDC_DAY_FORWARD, 100, 100, 0, 0},  {IDC_TODAY, 100, 100, 0, 0},
    {IDC_DAY_BACK, 100, 100, 0, 0},     {IDC_DATE_CAPTION, 100, 100, 0, 0}, {IDC_DATE_PICKER, 100, 100, 0, 0},
    {IDC_SAVE, 100, 100, 0, 0},         {IDCANCEL, 100, 100, 0, 0},         {IDC_MAIL_LINK, 0, 100, 0, 0},
};

constexpr DialogItem kAboutItems[] = {
    {IDC_STATIC, ControlClass::Static, nullptr, kChild | SS_ICON, 11, 17, 21, 20, 0, IDR_MAINFRAME},
    {IDC_STATIC, ControlClass::Static, "Minvaro Version 1.2", kLabel | SS_NOPREFIX, 40, 7, 119, 8},
    {IDOK, ControlClass::Button, "OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 178, 7, 50, 14},
    {IDC_STATIC, ControlClass::Static,
     "Minvaro is gebaseerd op het 40 punten di\xC3\xAB"
     "et. Dat wil zeggen als je 40 punten of minder per dag eet, val je automatisch af. ",
     kLabel, 43, 28, 185, 26},
    {IDC_STATIC, ControlClass::Static, "Copyright (C) 2026", kLabel, 40, 15, 119, 8},
    {IDC_STATIC, ControlClass::Static, "Vrij te gebruiken en door te geven.", kLabel, 42, 57, 186, 8},
    {IDC_STATIC, ControlClass::Static,
     "Punten zijn richtwaarden: 1 punt = 25 kCal. Raadpleeg bij twijfel een di\xC3\xABtist.", kLabel, 40, 71, 188, 21},
    // Where the day log is kept, filled in when the box opens.
    {IDC_DATA_FOLDER, ControlClass::Static, "", kLabel | SS_NOPREFIX, 40, 94, 188, 24},
};

// DS_SETFONT goes with the font name and size in each row of kDialogs. WS_VISIBLE is left out
// here; only the main window's row adds it.
constexpr DWORD kModalFrame = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

constexpr DialogTemplate kDialogs[] = {
    {IDD_MINVARO_DIALOG, "Minvaro", kModalFrame | WS_VISIBLE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
     WS_EX_APPWINDOW, 301, 316, "MS Sans Serif", 8, kMainItems, kMainLayout},
    {IDD_ABOUTBOX, "About Minvaro", kModalFrame, 0, 235, 122, "MS Sans Serif", 8, kAboutItems},
    {IDD_OVERVIEW, "Overzicht", kModalFrame, 0, 539, 254, "MS Sans Serif", 8, kOverviewItems},
    {IDD_OWN_FOOD, "Nieuw voedingsmiddel", kModalFrame, 0, 220, 92, "MS Sans Serif", 8, kOwnFoodItems},
    {IDD_WEIGHT, "Gewicht", kModalFrame, 0, 420, 262, "MS Sans Serif", 8, kWeightItems},
    {IDD_PORTION, "Aantal", kModalFrame, 0, 180, 78, "MS Sans Serif", 8, kPortionItems},
    {IDD_BUDGET, "Budget", kModalFrame, 0, 300, 218, "MS Sans Serif", 8, kBudgetItems},
    {IDD_MEAL, "Maaltijd", kModalFrame, 0, 300, 268, "MS Sans Serif", 8, kMealItems},
    {IDD_REPORT, "Rapport", kModalFrame, 0, 255, 99, "MS Sans Serif", 8, kReportItems},
};

// Every row of every template is a control with an id of its own. A row left zeroed (a count
// kept beside an array, a stray {}) would make an invisible button with id 0, and of two
// controls with one id GetDlgItem finds only the first; the compiler takes either silently.
consteval bool EveryItemIsAControlOfItsOwn()
{
    // Each dialog is checked by itself, so an id may come back in another one: the overview and
    // the weight window both have IDC_PERIOD_4WEEKS.
    for (const DialogTemplate& dialog : kDialogs) {
        for (std::size_t i = 0; i < dialog.items.size(); ++i) {
            const DialogItem& item = dialog.items[i];
            // WS_CHILD is asked for and not WS_VISIBLE, so the main window's hidden OK button and
            // date label pass. IDC_STATIC is -1, so it passes the test for 0.
            if (item.id == 0 || !(item.style & WS_CHILD))
                return false;
            for (std::size_t j = 0; j < i; ++j) {
                // Captions and group boxes share IDC_STATIC and may repeat it within a dialog. A
                // control that code has to reach by id needs a number of its own.
                if (item.id != IDC_STATIC && dialog.items[j].id == item.id)
                    return false;
            }
        }
    }
    return true;
}
// The check runs while compiling, so the tables it reads have to stay constexpr. The message
// doesn't tell which row failed.
static_assert(EveryItemIsAControlOfItsOwn(), "a template row without an id or style, or an id used twice");

// A layout row names a control of its own dialog, once, and moves and grows it by shares of the
// dialog's growth that keep it inside the dialog.
consteval bool EveryLayoutRowIsAControlOfItsDialog()
{
    for (const DialogTemplate& dialog : kDialogs) {
        for (std::size_t i = 0; i < dialog.layout.size(); ++i) {
            const DialogLayoutItem& row = dialog.layout[i];
            bool found = false;
            for (const DialogItem& item : dialog.items)
                found = found || item.id == row.id;
            if (!found || row.id == IDC_STATIC)
                return false;
            for (std::size_t j = 0; j < i; ++j) {
                if (dialog.layout[j].id == row.id)
                    return false;
            }
            if (row.moveX < 0 || row.moveY < 0 || row.sizeX < 0 || row.sizeY < 0 || row.moveX + row.sizeX > 100 ||
                row.moveY + row.sizeY > 100)
                return false;
        }
    }
    return true;
}
static_assert(EveryLayoutRowIsAControlOfItsDialog(), "a layout row for a control its dialog lacks, twice, or outside");

// Adjacent literals are joined with nothing between them, so a space at such a seam has to stand
// in one of them. AccessTest compares the tips word for word, with their line breaks read as
// spaces; a text changed here has to be changed there too.
constexpr StringResource kStrings[] = {
    {IDS_ABOUTBOX, "&About Minvaro..."},
    {IDS_TIP_DAYLIST, "De voeding die vandaag genuttigd is."},
    {IDS_TIP_CATEGORIES, "Dit zijn de voedings catagorie\xC3\xABn."},
    {IDS_TIP_FOODS, "Voedingen uit de gekozen catagorie."},
    {IDS_TIP_ADD, "Voeg het geselecteerde eten toe."},
    {IDS_TIP_REMOVE, "Verwijder het geselecteerde eten."},
    {IDS_TIP_HEIGHT, "Geef hier je lengte op in centimeters.\nBijv 185."},
    {IDS_TIP_WEIGHT, "Geef hier je gewicht op in KG's.\nBijv 85."},
    {IDS_TIP_BMI, "Body Mass Index:\nBMI kleiner dan 20: ondergewicht\nBMI tussen 20 en 25: ideaal\nBMI hoger dan 25: "
                  "overgewicht\nBMI hoger dan 30: zwaarlijvigheid\nBMI hoger dan 40: ziekelijke zwaarlijvigheid\n"
                  "Klik voor het venster Gewicht (Ctrl+G)."},
    {IDS_TIP_TOTAL,
     "Het totaal aantal punten dat\nper dag genuttigd mag worden\nvoor een afvallend dieet is \nmaximaal 40 "
     "Punten."},
};

constexpr ImageData kProgramIcon[] = {
    {kProgramIcon16, sizeof kProgramIcon16},   {kProgramIcon32, sizeof kProgramIcon32},
    {kProgramIcon48, sizeof kProgramIcon48},   {kProgramIcon64, sizeof kProgramIcon64},
    {kProgramIcon128, sizeof kProgramIcon128}, {kProgramIcon256, sizeof kProgramIcon256},
};

constexpr IconResource kIcons[] = {
    {IDR_MAINFRAME, nullptr, nullptr, kProgramIcon},
    {IDI_ADD, down_xpm, nullptr},
    {IDI_REMOVE, up_xpm, nullptr},
};

} // namespace

const CResourceSet& MinvaroResources()
{
    // Built at the first call and shared by all later ones. Being static, it outlives the
    // reference handed out, and so do the constant tables it is built from.
    static const CResourceSet set{
        kDialogs,
        kStrings,
        kIcons,
        {"1.1.1.1", "1.1.1.1", "Minvaro MFC Application", "Minvaro", "Minvaro.EXE", "Minvaro Application"},
    };
    return set;
}
