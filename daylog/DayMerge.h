// One day's rows in two versions (the log's and the one on the screen), put together so that no
// row of either is lost: the rows of one, then each row of the other that the first does not
// hold, counted as a multiset (a food eaten twice in one and once in the other is there twice).
// A row is the same in both when its description reads the same (UTF-8 or Windows-1252 alike)
// and its points as shown (two decimals) are equal. Rows keep their own bytes.
#pragma once

#include "LogDay.h"

#include <cstdint>
#include <unordered_map>

// How a row is told apart: a digest of its description in UTF-8 and its points as shown.
std::uint64_t LogRowIdentity(const CLogRow& row);

// The rows one version of a day holds, as a multiset of their identities, to tell which rows of
// another version it does not hold: the one rule the merge of a conflict copy and the save's
// "Samenvoegen" share.
class CLogRowsHeld {
public:
    void Clear() { m_held.clear(); }
    void Hold(std::uint64_t identity) { ++m_held[identity]; }
    void Hold(const CLogRow& row) { Hold(LogRowIdentity(row)); }
    // Whether the row is one the version does not hold (any more): a row it holds once matches
    // once, and is then used up.
    bool Lacks(const CLogRow& row);

private:
    std::unordered_map<std::uint64_t, int> m_held;
};

// The rows of `base`, then each row of `other` that `base` does not hold.
CLogDay LogMergeRows(const CLogDay& base, const CLogDay& other);

// The rows of `day` that `other` does not hold, in their order: what is lost of `day` when
// `other` takes its place.
CLogDay LogRowsNotHeld(const CLogDay& day, const CLogDay& other);
