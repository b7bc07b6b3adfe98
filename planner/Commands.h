// The ids of the main window's commands (its window menu's items and its lists' menu items, as
// the menus return them; the low four bits stay free, as the window menu's ids need them) and of
// its own messages, as the window and the tests send them.
#pragma once

#include "toolkit/FileWatch.h"
#include "toolkit/core/Types.h"

inline constexpr UINT IDM_ABOUTBOX = 0x0010;
inline constexpr UINT IDM_OWN_FOOD = 0x0020;
inline constexpr UINT IDM_WEIGHT = 0x0030;
inline constexpr UINT IDM_PORTION_MORE = 0x0040;
inline constexpr UINT IDM_PORTION_LESS = 0x0050;
inline constexpr UINT IDM_PORTION_AMOUNT = 0x0060;
inline constexpr UINT IDM_REMOVE = 0x0070;
inline constexpr UINT IDM_UNDO = 0x0080;
inline constexpr UINT IDM_REDO = 0x0090;
inline constexpr UINT IDM_SELECT_ALL = 0x00A0;
inline constexpr UINT IDM_COPY = 0x00B0;
inline constexpr UINT IDM_PASTE = 0x00C0;
inline constexpr UINT IDM_QUICK_ENTRY = 0x00D0;
inline constexpr UINT IDM_OVERVIEW = 0x0100;
inline constexpr UINT IDM_NEW_FOOD = 0x0110;
inline constexpr UINT IDM_HELP = 0x0120;
inline constexpr UINT IDM_ADD = 0x0130;
inline constexpr UINT IDM_BUDGET = 0x0180;
// Meals.
inline constexpr UINT IDM_MEAL_FROM_ROWS = 0x0200;
inline constexpr UINT IDM_MEAL_NEW = 0x0210;
inline constexpr UINT IDM_MEAL_EDIT = 0x0220;
inline constexpr UINT IDM_MEAL_REMOVE = 0x0230;
inline constexpr UINT IDM_MEAL_ROWS = 0x0240;
inline constexpr UINT IDM_NEW_MEAL = 0x0250; // "Nieuwe maaltijd..." in the window's menu
inline constexpr UINT IDM_REPORT = 0x01A0;

// Following the data files: a notice of the watch, with the file it is about.
inline constexpr UINT WM_FOLLOW_FILES = WM_APP + 30;
enum FollowedFile : WPARAM {
    kFollowLog,
    kFollowCatalogue,
    kFollowWeights,
    kFollowSettings,
    kFollowFolder,
    kFollowMeals
};

// The answers to the question of a day changed in the log since it was shown (planner/Save.cpp).
inline constexpr int kAnswerMerge = 101;
inline constexpr int kAnswerMine = 102;
inline constexpr int kAnswerTheirs = 103;
