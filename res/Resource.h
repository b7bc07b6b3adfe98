// Resource and control numbers of the program.
#pragma once

#include "toolkit/Resources.h"

enum : int {
    IDD_ABOUTBOX = 100,
    IDD_MINVARO_DIALOG = 102,
    IDD_OVERVIEW = 103,
    IDD_OWN_FOOD = 104,
    IDD_WEIGHT = 105,
    IDD_PORTION = 106,
    IDD_BUDGET = 110,
    IDD_MEAL = 112,
    IDD_REPORT = 113,
    IDR_MAINFRAME = 128,
    IDI_ADD = 129,    // triangle pointing down
    IDI_REMOVE = 130, // triangle pointing up
};

// String table.
enum : int {
    IDS_ABOUTBOX = 101,
    IDS_TIP_DAYLIST = 102,
    IDS_TIP_CATEGORIES = 103,
    IDS_TIP_FOODS = 104,
    IDS_TIP_ADD = 105,
    IDS_TIP_REMOVE = 106,
    IDS_TIP_HEIGHT = 107,
    IDS_TIP_WEIGHT = 108,
    IDS_TIP_BMI = 109,
    IDS_TIP_TOTAL = 110,
};

// Commands the main window leaves to the application object, which opens the other windows.
enum : int {
    ID_OWN_FOOD = 0xE100,       // "Nieuw voedingsmiddel..." for the chosen category
    ID_VIEW_OVERVIEW = 0xE101,  // the overview of the weeks
    ID_VIEW_WEIGHT = 0xE102,    // the weight window ("Gewicht"), for the shown day
    ID_PORTION = 0xE103,        // "Aantal...": the amount of the selected rows of the day list
    ID_QUICK_ENTRY = 0xE104,    // "Alleen op deze dag...": a typed row for the shown day only
    ID_VIEW_BUDGET = 0xE108,    // "Budget": the daily budget from the shown day, and the suggestion
    ID_VIEW_REPORT = 0xE109,    // "Rapport": the report of a period, as a PDF or on the printer
    ID_MEAL_FROM_ROWS = 0xE110, // "Als maaltijd bewaren...": the selected rows of the day list as a meal
    ID_MEAL_NEW = 0xE111,       // "Nieuwe maaltijd...": the meal window, empty
    ID_MEAL_EDIT = 0xE112,      // "Maaltijd wijzigen...": the chosen meal in the meal window
    ID_APP_ABOUT = 0xE140,      // the About box
};

// Controls of the main dialog.
enum : int {
    IDC_FOOD_LIST = 1001,
    IDC_ADD = 1002,
    IDC_REMOVE = 1003,
    IDC_CATEGORY_LIST = 1004,
    IDC_TOTAL = 1005,
    IDC_DAY_LIST = 1006,
    IDC_DATE_LABEL = 1008,
    IDC_SAVE = 1009,
    IDC_HEIGHT = 1010,
    IDC_WEIGHT = 1011,
    IDC_BMI = 1012,
    IDC_DAY_FORWARD = 1013,
    IDC_DAY_BACK = 1014,
    IDC_TODAY = 1015,
    IDC_SEARCH = 1016,
    IDC_SEARCH_TEXT = 1017,
    IDC_RESET = 1018,
    IDC_AVERAGE = 1019,
    IDC_DATE_PICKER = 1020,
    IDC_MAIL_LINK = 1021,
    // Captions that label a field or a value for screen readers.
    IDC_HEIGHT_CAPTION = 1022,
    IDC_WEIGHT_CAPTION = 1023,
    IDC_BMI_CAPTION = 1024,
    IDC_AVERAGE_CAPTION = 1025,
    // Frames and a caption that follow the window's size.
    IDC_BMI_GROUP = 1026,
    IDC_REPORT_GROUP = 1027,
    IDC_DATE_CAPTION = 1028,
    IDC_STATIC = -1,
};

// Controls of the About box.
enum : int {
    IDC_DATA_FOLDER = 1030,
};

// Controls of the overview.
enum : int {
    IDC_PERIOD_4WEEKS = 1040,
    IDC_PERIOD_8WEEKS = 1041,
    IDC_PERIOD_YEAR = 1042,
    IDC_PERIOD_ALL = 1043,
    IDC_OVERVIEW_PERIOD = 1044,
    IDC_OVERVIEW_CHART = 1045,
    IDC_OVERVIEW_LIST = 1046,
    IDC_OVERVIEW_DAY = 1047,
    IDC_OVERVIEW_AVERAGE = 1048,
    IDC_EXPORT = 1049,
    IDC_OVERVIEW_LEGEND = 1101, // what the chart's colours stand for
    IDC_OVERVIEW_REPORT = 1102, // "Afdrukken...": the report of the period shown
};

// Controls of "Nieuw voedingsmiddel".
enum : int {
    IDC_OWN_FOOD_CATEGORY = 1050,
    IDC_OWN_FOOD_DESCRIPTION_CAPTION = 1051,
    IDC_OWN_FOOD_DESCRIPTION = 1052,
    IDC_OWN_FOOD_POINTS_CAPTION = 1053,
    IDC_OWN_FOOD_POINTS = 1054,
    IDC_OWN_FOOD_DAY_ONLY = 1100, // "Alleen op deze dag": a row of the shown day, not a food
};

// Controls of "Gewicht" (the period buttons are the overview's).
enum : int {
    IDC_WEIGHT_DAY_CAPTION = 1060,
    IDC_WEIGHT_DAY = 1061,
    IDC_WEIGHT_PROBLEM = 1062,
    IDC_WEIGHT_PERIOD = 1063,
    IDC_WEIGHT_CHART = 1064,
    IDC_WEIGHT_LIST = 1065,
    IDC_WEIGHT_DELETE = 1066,
    IDC_WEIGHT_TREND = 1067,
    IDC_WEIGHT_PACE = 1068,
    IDC_WEIGHT_BMI = 1069,
    IDC_WEIGHT_GOAL_TEXT = 1070,
    IDC_WEIGHT_GOAL_CAPTION = 1071,
    IDC_WEIGHT_GOAL = 1072,
    IDC_WEIGHT_GOAL_PROBLEM = 1073,
};

// Controls of "Aantal".
enum : int {
    IDC_PORTION_FOOD = 1080,
    IDC_PORTION_AMOUNT_CAPTION = 1081,
    IDC_PORTION_AMOUNT = 1082,
};

// Controls of "Budget".
enum : int {
    IDC_BUDGET_CAPTION = 1120,
    IDC_BUDGET_POINTS = 1121,
    IDC_BUDGET_FROM = 1122,
    IDC_BUDGET_PROBLEM = 1123,
    IDC_BUDGET_HISTORY = 1124,
    IDC_BUDGET_TEMPO_CAPTION = 1125,
    IDC_BUDGET_TEMPO = 1126,
    IDC_BUDGET_TEMPO_PROBLEM = 1127,
    IDC_BUDGET_ADVICE = 1128,
    IDC_BUDGET_TAKE = 1129,
};

// Controls of "Rapport".
enum : int {
    IDC_REPORT_FROM_CAPTION = 1150,
    IDC_REPORT_FROM = 1151,
    IDC_REPORT_TO_CAPTION = 1152,
    IDC_REPORT_TO = 1153,
    IDC_REPORT_ROWS = 1154,
    IDC_REPORT_SUMMARY = 1155,
    IDC_REPORT_PDF = 1156,
    IDC_REPORT_PRINT = 1157,
    IDC_REPORT_DONE = 1158,
};

// Controls of "Maaltijd".
enum : int {
    IDC_MEAL_NAME_CAPTION = 1200,
    IDC_MEAL_NAME = 1201,
    IDC_MEAL_PORTIONS_CAPTION = 1202,
    IDC_MEAL_PORTIONS = 1203,
    IDC_MEAL_INGREDIENTS_CAPTION = 1204,
    IDC_MEAL_INGREDIENTS = 1205,
    IDC_MEAL_REMOVE = 1206,
    IDC_MEAL_TOTAL = 1207,
    IDC_MEAL_PORTION = 1208,
    IDC_MEAL_ADD_GROUP = 1209,
    IDC_MEAL_SEARCH_CAPTION = 1210,
    IDC_MEAL_SEARCH = 1211,
    IDC_MEAL_FOUND = 1212,
    IDC_MEAL_AMOUNT_CAPTION = 1213,
    IDC_MEAL_AMOUNT = 1214,
    IDC_MEAL_POINTS_CAPTION = 1215,
    IDC_MEAL_POINTS = 1216,
    IDC_MEAL_ADD = 1217,
    IDC_MEAL_PROBLEM = 1218,
    IDC_MEAL_SAVE = 1219,
};

// Everything the program's resources hold, for the layer.
const CResourceSet& MinvaroResources();
