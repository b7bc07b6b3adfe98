// A row's amount: how many portions of a food the row stands for. The log has no field for it:
// a row of N portions (N != 1) is written as its description with the prefix `N x `, N with a
// decimal comma and no trailing zeros ("2 x Appel", "0,5 x Appel", "1,25 x Appel"), and its
// points are the single portion's times N. An older program shows such a row as it is written.
//
// Amounts go from 0,25 to 20 in steps of 0,25; they are counted here in quarters, so that no
// sum of steps drifts.
#pragma once

#include "toolkit/core/CString.h"

#include <string_view>

inline constexpr int kPortionQuartersPerOne = 4;
inline constexpr int kPortionMinQuarters = 1;
inline constexpr int kPortionMaxQuarters = 20 * kPortionQuartersPerOne;

struct CPortion {
    int quarters = kPortionQuartersPerOne;
    CString food; // the description without the prefix
};

// The row's amount read from its description. Only the prefix as PortionDescription writes it
// counts: any other description (one that merely starts with a number, "2 eieren", "7-up",
// "0 x Appel", "2,0 x Appel") is one portion of itself, so that PortionDescription gives every
// description back unchanged.
CPortion PortionOfDescription(std::string_view description);
// The description as shown and logged: the food alone at one portion, else with its prefix.
CString PortionDescription(const CPortion& portion);
// The amount as the user reads it: "2", "0,5", "1,25".
CString PortionAmountText(int quarters);
// An amount as typed: "0,5", "0.5", "2", spaces around it allowed. False unless it is one of
// the amounts a row can have.
bool PortionParseAmount(std::string_view text, int& quarters);
// The row's points: a single portion's times the amount, rounded to two decimals as the log
// keeps them (a half up, also where the product falls a hair short of it in binary).
double PortionPoints(double unitPoints, int quarters);
