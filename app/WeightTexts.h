// What the weight window tells the user: why a weight was not taken, and what failed with the
// weight file or the goal.
#pragma once

#include "daylog/FileResult.h"
#include "daylog/WeightFile.h"
#include "toolkit/core/CString.h"

// Why a typed weight (or goal) was not taken, to show at its field.
const char* WeightInputText(WeightInputError error);
// What the weight window was doing with the weight file when it failed.
enum class WeightAction { Reading, Saving, Removing };
// The text of the message box for a weight file at path that could not be read, or a weighing
// that could not be saved or removed: what failed and why.
CString WeightProblemText(const CString& path, WeightAction action, const CFileResult& problem);
// The goal ("Streefgewicht") could not be kept in the settings file.
const char* WeightGoalNotSavedText();
