// One day's rows in two versions (the log's and the one on the screen), put together so that no
// row of either is lost: the rows of one, then each row of the other that the first does not
// hold, counted as a multiset (a food eaten twice in one and once in the other is there twice).
// A row is the same in both when its description reads the same (UTF-8 or Windows-1252 alike)
// and its points as shown (two decimals) are equal. Rows keep their own bytes.
#pragma once

#include "LogDay.h"

// The rows of `base`, then each row of `other` that `base` does not hold.
CLogDay LogMergeRows(const CLogDay& base, const CLogDay& other);

// The rows of `day` that `other` does not hold, in their order: what is lost of `day` when
// `other` takes its place.
CLogDay LogRowsNotHeld(const CLogDay& day, const CLogDay& other);
