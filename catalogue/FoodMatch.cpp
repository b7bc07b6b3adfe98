#include "FoodMatch.h"

#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <queue>

namespace {

bool InWord(char c)
{
    return CFoodTable::InWord(c);
}

// Where a word of the text stands in a folded description, at its best place.
enum Standing : int { Nowhere, InsideAWord, StartsAWord, WholeWord };

Standing StandingOf(std::string_view folded, std::string_view word)
{
    Standing best = Nowhere;
    // A word that starts or ends in a mark ("(150", "bier,") needs no word boundary there.
    const bool markFirst = !InWord(word.front());
    const bool markLast = !InWord(word.back());
    for (std::size_t at = folded.find(word); at != std::string_view::npos; at = folded.find(word, at + 1)) {
        if (!markFirst && at > 0 && InWord(folded[at - 1])) {
            best = std::max(best, InsideAWord);
            continue;
        }
        const std::size_t end = at + word.size();
        if (markLast || end == folded.size() || !InWord(folded[end]))
            return WholeWord;
        best = StartsAWord;
    }
    return best;
}

// Whether a folded description (in either of its forms, the second after a NUL) starts with
// the text, and whether the text then ends where a word of the description ends.
bool StartsWith(std::string_view folded, std::string_view text, bool& whole)
{
    for (std::size_t from = 0;;) {
        const std::string_view form = folded.substr(from, folded.find('\0', from) - from);
        if (form.starts_with(text)) {
            whole = form.size() == text.size() || !InWord(form[text.size()]) || !InWord(text.back());
            return true;
        }
        from += form.size() + 1;
        if (from >= folded.size())
            return false;
    }
}

// A match's place as one number, lowest first: its class, its rows eaten (most first), whole
// words first, its length, and its index in the food table, which makes every key different.
constexpr int kIndexBits = 17; // 100 x 1000 foods
constexpr int kLengthBits = 12;
constexpr int kCountBits = 16;
static_assert(CFoodTable::kMaxCategories * CFoodTable::kMaxFoods <= (1 << kIndexBits));

std::uint64_t KeyOf(int rank, bool whole, int eaten, std::size_t length, int index)
{
    constexpr std::uint64_t kMaxCount = (1u << kCountBits) - 1;
    constexpr std::uint64_t kMaxLength = (1u << kLengthBits) - 1;
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(eaten, 0)), kMaxCount);
    std::uint64_t key = static_cast<std::uint64_t>(rank);
    key = (key << kCountBits) | (kMaxCount - count);
    key = (key << 1) | (whole ? 0 : 1);
    key = (key << kLengthBits) | std::min<std::uint64_t>(length, kMaxLength);
    return (key << kIndexBits) | static_cast<std::uint64_t>(index);
}

} // namespace

std::vector<std::string> CFoodMatch::Words(std::string_view text)
{
    std::vector<std::string> words;
    const std::string folded = AfxFoldForSearch(text);
    std::size_t at = 0;
    while (at < folded.size()) {
        const std::size_t start = folded.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(folded.find_first_of(" \t", start), folded.size());
        words.push_back(folded.substr(start, end - start));
        at = end;
    }
    return words;
}

CFoodMatch CFoodMatch::Find(CFoodTable& table, std::string_view text, const CEaten& eaten, std::size_t max)
{
    CFoodMatch found;
    const std::vector<std::string> words = Words(text);
    if (words.empty())
        return found;
    // The whole text as a description would start with it: its words, one blank apart.
    std::string whole = words.front();
    for (std::size_t w = 1; w < words.size(); ++w)
        whole += ' ' + words[w];

    // The first letters the words must find at a word's start, to pass most foods by at once;
    // a word that starts with a mark needs no word's start.
    std::uint32_t initials = 0;
    for (const std::string& word : words)
        if (InWord(word.front()))
            initials |= CFoodTable::InitialOf(word.front());

    // The best max keys so far, the worst of them on top.
    std::priority_queue<std::uint64_t> best;
    auto nextEaten = eaten.begin();
    const int categories = std::min(table.CategoryCount(), CFoodTable::kMaxCategories);
    for (int c = 0; c < categories; ++c) {
        const CPackedStringArray& foods = table.FoldedFoods(c);
        const std::vector<std::uint32_t>& letters = table.WordInitials(c);
        for (int i = 0; i < foods.GetSize(); ++i) {
            const std::string_view folded = foods[i].View();
            if (!std::all_of(words.begin(), words.end(),
                             [&](const std::string& word) { return folded.find(word) != std::string_view::npos; }))
                continue;
            ++found.count;
            bool wholeWords = false;
            int rank = 2;
            if (StartsWith(folded, whole, wholeWords)) {
                rank = 0;
            } else if (static_cast<std::size_t>(i) < letters.size() &&
                       (letters[static_cast<std::size_t>(i)] & initials) == initials) {
                Standing least = WholeWord;
                for (const std::string& word : words)
                    least = std::min(least, StandingOf(folded, word));
                if (least >= StartsAWord)
                    rank = 1, wholeWords = least == WholeWord;
            }
            const int index = CFoodTable::IndexOf(c, i);
            while (nextEaten != eaten.end() && nextEaten->first < index)
                ++nextEaten;
            const int rows = nextEaten != eaten.end() && nextEaten->first == index ? nextEaten->second : 0;
            // The length the user sees, of the first form only.
            const std::size_t length = std::min(folded.find('\0'), folded.size());
            const std::uint64_t key = KeyOf(rank, wholeWords, rows, length, index);
            if (best.size() < max) {
                best.push(key);
            } else if (max > 0 && key < best.top()) {
                best.pop();
                best.push(key);
            }
        }
    }
    found.foods.resize(best.size());
    for (auto at = found.foods.rbegin(); at != found.foods.rend(); ++at) {
        *at = static_cast<int>(best.top() & ((1u << kIndexBits) - 1));
        best.pop();
    }
    return found;
}
