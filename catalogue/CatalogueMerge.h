// Merging another version of the food database (a sync tool's conflict copy) into it: a food
// only in the copy is added after its category's last food, as an own food is (same encoding,
// same line ends); a category only in the copy is added at the end with its foods. A food is
// the same in both when its description reads the same (UTF-8 or Windows-1252 alike), whatever
// its points; categories are matched by name. Every other byte stays as it was.
//
// One pass over each file, the categories and foods looked up by hash, so that the time goes
// with the size of the two files. A merge whose result the loader would not read whole is
// refused (limit): more than the first 100 categories, more than 1000 foods in a category, or a
// file over 1 GiB (see CatalogueFile.h); its bytes are then the file's, unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CCatalogueMergeItem {
    std::string category;  // its name as in the copy
    std::string food;      // the food's description as in the copy; empty for a new category
    int foods = 0;         // for a new category: the foods it came with
    bool notAdded = false; // the food could not go in (see OwnFoodAdd's refusals) and was left out
};

enum class CatalogueMergeLimit {
    None,
    Categories, // a category would be added past the 100th, or a food into one past it
    Foods,      // a category would hold more than 1000 foods
    FileBytes,  // the file would grow past 1 GiB
};

struct CCatalogueMerge {
    std::string bytes;
    std::vector<CCatalogueMergeItem> items; // in the copy's order
    CatalogueMergeLimit limit = CatalogueMergeLimit::None;
    std::string limitCategory; // the category that would pass it, its name as in the copy
    bool Changed() const;
};

CCatalogueMerge CatalogueMergeBytes(std::string_view file, std::string_view copy);
