// How much of a food database the program takes in: at most 100 categories of at most 1000 foods
// each. The loader, own foods, the merge of a conflict copy and the texts that name the limits all
// take them from here.
#pragma once

inline constexpr int kCatalogueMaxCategories = 100;
inline constexpr int kCatalogueMaxFoods = 1000;
