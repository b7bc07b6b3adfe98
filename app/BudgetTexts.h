// What the Budget window tells the user: the budget and the tempo as it shows them, why a typed
// one was not taken, where the budget in force comes from, and the suggestion in words with its
// reasons (daylog/BudgetAdvice.h works it out).
#pragma once

#include "daylog/Budget.h"
#include "daylog/BudgetAdvice.h"
#include "toolkit/core/CString.h"

// Hundredths as a Dutch reader writes them, no more decimals than needed: "45", "45,5", "0,25".
CString BudgetNumberText(int hundredths);

// Why a typed budget or tempo was not taken, to show at its field.
const char* BudgetInputText(BudgetInputError error);
enum class BudgetTempoError { None, NotNumber, TooHigh };
const char* BudgetTempoInputText(BudgetTempoError error);
// A typed tempo: kg a week, "0,5" or "0.5", 0 to 2; empty is the default (0,5).
BudgetTempoError BudgetParseTempo(std::string_view text, int& hundredths);

// Where the budget in force on day (a day number) comes from, and a later change when there is
// one: "Dit budget geldt sinds zondag 4 januari 2027 (daarvoor 40). ..."
CString BudgetHistoryText(const CBudgetHistory& history, int day);

// The suggestion in words, one sentence a line: what it rests on, the use, the budget for the
// tempo with the guard rail that held it; or what is still missing. tempoAsked: the tempo the
// user set (the advice may have worked with less).
CString BudgetAdviceText(const CBudgetAdvice& advice, int tempoAsked);

// A day in words: "zondag 4 januari 2027".
CString BudgetDayText(int day);

// The settings file could not be written: the budget or the tempo is not kept.
const char* BudgetNotSavedText();
