// Any bytes as a recipe file, and a meal set into it and removed again: the file reads and
// writes back byte for byte, the meal set reads back as it was set (its points as written), and
// no other meal changes by the setting or the removal; a merge of the meal's section into the
// file adds it or leaves the file as it is.
#include "daylog/MealFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Text as the window takes it for a name or a row: printable, no double quote; a name trimmed
// and not empty.
std::string Text(FuzzedDataProvider& input, bool name)
{
    std::string out;
    for (const char c : input.ConsumeRandomLengthString(60))
        if (c >= 0x20 && c < 0x7F && c != '"')
            out += c;
    if (name) {
        out = std::string(AfxTrim(out));
        if (out.empty())
            out = "Maaltijd";
    }
    return out;
}

bool SameMeal(const CMeal& a, const CMeal& b)
{
    if (!MealSameName(a.name.View(), b.name.View()) || a.portions != b.portions ||
        a.ingredients.size() != b.ingredients.size())
        return false;
    for (std::size_t i = 0; i < a.ingredients.size(); ++i)
        if (a.ingredients[i].description != b.ingredients[i].description ||
            MealHundredths(a.ingredients[i].points) != MealHundredths(b.ingredients[i].points))
            return false;
    return true;
}

// The meals of the file but the one named.
std::vector<CMeal> Others(const CMealFile& file, const CString& name)
{
    std::vector<CMeal> others;
    for (const CMeal& meal : file.Meals())
        if (!MealSameName(meal.name.View(), name.View()))
            others.push_back(meal);
    return others;
}

bool SameMeals(const std::vector<CMeal>& a, const std::vector<CMeal>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameMeal(a[i], b[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CMeal meal;
    meal.name = CString(Text(input, true));
    meal.portions = input.ConsumeIntegralInRange(kMealMinPortions, kMealMaxPortions);
    const int rows = input.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < rows; ++i)
        meal.ingredients.push_back(
            {CString(Text(input, false)), static_cast<double>(input.ConsumeIntegralInRange(0, 100000)) / 100});
    const bool viaOther = input.ConsumeBool();
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const CMealFile file(bytes);
    if (file.Text() != bytes)
        std::abort();

    CMealFile set(bytes);
    set.Set(meal);
    const CMealFile reread(set.Text());
    const CMeal* back = reread.Find(meal.name.View());
    if (!back || !SameMeal(*back, meal) || !SameMeals(Others(file, meal.name), Others(reread, meal.name)))
        std::abort();

    CMealFile removed(set.Text());
    if (!removed.Remove(meal.name.View()))
        std::abort();
    // A second section of the name, kept, may stand in its place now.
    const CMealFile afterRemoval(removed.Text());
    if (!SameMeals(Others(file, meal.name), Others(afterRemoval, meal.name)))
        std::abort();

    const CMealMerge merge = MealMergeBytes(viaOther ? bytes : set.Text(), MealSectionText(meal));
    const CMeal* merged = CMealFile(merge.bytes).Find(meal.name.View());
    if (merge.tooLarge || !merged || (!merge.Changed() && merge.bytes != (viaOther ? bytes : set.Text())))
        std::abort();
    return 0;
}
