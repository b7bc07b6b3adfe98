// Finding foods as the user types: every food whose description holds each word of the text, the
// one most likely meant first, so that a few letters and Return add the food. No window code: the
// main window lists what this finds, and the tests and benchmarks ask it without a display.
//
// A food matches when every word of the text (split at blanks; case and accents folded as the
// food table folds them for the search) stands somewhere in its description. The best first:
//   1. the description starts with the whole text ("thee": "Thee, 1 kop");
//   2. every word of the text starts a word of the description ("bier glas": "Bier, 1 glas");
//   3. the rest ("thee": "Kruidenthee").
// Within each, the foods eaten most often in the weeks ranked come first, then those in which the
// text stands as whole words ("appel": "Appel, 1 stuk" before "Appelflap"), then the shorter
// descriptions, then the database's order.
#pragma once

#include "catalogue/FoodTable.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CFoodMatch {
public:
    // The most matches listed; the count still says them all.
    static constexpr std::size_t kMaxListed = 200;
    // How many rows of the weeks ranked each food has, by its index in the food table; the foods
    // left out have none.
    using CEaten = std::map<int, int>;

    // The words of a text as they are compared: folded, split at blanks, none empty.
    static std::vector<std::string> Words(std::string_view text);

    // The foods of the table that match the text, best first, at most max of them; a text
    // without words matches nothing.
    static CFoodMatch Find(CFoodTable& table, std::string_view text, const CEaten& eaten, std::size_t max = kMaxListed);

    std::vector<int> foods; // indexes of the food table, best first
    int count = 0;          // every match, also those past max
};
