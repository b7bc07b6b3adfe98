// Finding foods by a piece of their description, across all categories of the food table, match
// after match. The position lasts for the whole run, as the program has one main window per run:
// the text last searched for (folded) and where the next search starts.
#pragma once

#include "catalogue/FoodTable.h"
#include "toolkit/core/CString.h"

#include <string_view>

class CFoodSearch {
public:
    struct CMatch {
        int category = -1; // -1: nothing (more) found
        int food = -1;
        bool Found() const { return category >= 0; }
    };

    // The next food whose description holds the text, accents and case left out of the
    // comparison. The same text (in whatever case) goes on after the last match; another text
    // starts over at the first category. No wrap-around: after the last match the same text finds
    // nothing until it changes or Reset is called.
    static CMatch Next(CFoodTable& table, std::string_view text);
    // The next search starts at the first food of the first category; the text stays.
    static void Reset();

    static CString s_lastSearch; // folded
    static int s_searchCategory;
    static int s_searchFood;
};
