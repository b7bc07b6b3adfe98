// The main window's actions, one row each: its id, the menu that offers it and its text there,
// its keys and where they work, and the handler both reach. The window's menu, the lists' menus
// and the key dispatch are all made from this one table, so that a key, a menu item and the help
// page's table of keys cannot drift apart (a test holds the table against the help page and the
// README).
#pragma once

#include "toolkit/core/Types.h"

#include <array>
#include <string>
#include <vector>

class CDietDlg;

// Where an action's item is: the window's menu, or the menu of one of the lists.
enum class ActionMenu { Window, FoodList, DayList };

// Where an action's keys work: anywhere in the window, anywhere but in a text field (which keeps
// its own Ctrl+Z), only while the focus is in that list, or in either list (a portion more of the
// row just added from the food list).
enum class ActionKeys { Anywhere, OutsideText, FoodList, DayList, DayOrFoodList };

// Whether a modifier must be down (Yes), must not be (No), or does not matter (Any: Shift for
// "+", which many keyboards type with it).
enum class ActionMod : unsigned char { No, Yes, Any };

struct CActionKey {
    UINT vk = 0; // 0: no key
    ActionMod ctrl = ActionMod::No;
    ActionMod shift = ActionMod::No;
    ActionMod alt = ActionMod::No;
};

struct CAction {
    UINT id;
    ActionMenu menu;
    const char* text;    // the item's text with its mnemonic; none: the string table's textId
    UINT textId;         // a string of the resources, for a text kept there
    const char* keyText; // the keys as the menu shows them after a tab, and the help page names them
    ActionKeys where;
    std::array<CActionKey, 2> keys;
    void (CDietDlg::*handler)();
    bool separatorBefore;
};

// The main window's actions, in the order their menus show them.
const std::vector<CAction>& DietActions();

// The item's text as its menu shows it: the text, a tab and the keys.
std::string ActionMenuText(const CAction& action);
