// What the merge of another version of a data file tells: the summary box and messages of the
// window (Dutch), and the plain lines of `minvaro --merge` (English, as the command line's
// other messages). Texts only: nothing here shows or prints anything.
#pragma once

#include "catalogue/CatalogueMerge.h"
#include "daylog/DataMerge.h"
#include "daylog/FileResult.h"
#include "daylog/LogMerge.h"
#include "daylog/MealFile.h"
#include "toolkit/core/CString.h"

#include <cstddef>
#include <string>
#include <vector>

// Which data file a copy is a version of.
enum class MergeKind { Log, Catalogue, Weights, Settings, Meals };

// One line of a summary: a day (or a food, a category, a setting) and what happened to it.
struct CMergeLine {
    int year = 0, month = 0, day = 0; // 0 for what is no day
    std::string what;                 // the Dutch line without its date
    bool food = false;                // a food of the food database (not a category)
    bool newDay = false;              // a day the file did not have
};

// A day in words: "12 januari 2027".
std::string MergeDateText(int year, int month, int day);

// Each merge as summary lines: what came over, and what was not taken.
std::vector<CMergeLine> MergeLinesOfLog(const CLogMerge& merge);
std::vector<CMergeLine> MergeLinesOfCatalogue(const CCatalogueMerge& merge);
std::vector<CMergeLine> MergeLinesOfWeights(const CWeightMerge& merge);
std::vector<CMergeLine> MergeLinesOfSettings(const CSettingsMerge& merge);
std::vector<CMergeLine> MergeLinesOfMeals(const CMealMerge& merge);

// The question asked for each copy, naming what it is a version of; fileName is the copy's name
// without its folder.
std::string MergeQuestionText(const std::string& fileName, MergeKind kind);
// The summary box after a merge: a line for each day (food, setting) added or not taken, at
// most 20 lines, then how many more ("en nog 5 dagen").
std::string MergeSummaryText(const std::string& fileName, const std::vector<CMergeLine>& lines, MergeKind kind);
// A copy that could not be read, or a merge that could not be written: named, and left alone.
std::string MergeFailedText(const std::string& fileName, const CString& dataFile, const CFileResult& problem);
// A merge refused before anything was written: the copy larger than the program reads of such a
// file, or the merged file, which the program would then not read (whole).
std::string MergeCopyTooLargeText(const std::string& fileName, MergeKind kind);
std::string MergeTooLargeText(const std::string& fileName, MergeKind kind, const std::string& dataFileName);
std::string MergeCatalogueLimitText(const std::string& fileName, const CCatalogueMerge& merge,
                                    const std::string& dataFileName);
// The most the program reads of each kind of data file (bytes).
std::size_t MergeMaxBytes(MergeKind kind);

// The command line's lines on standard output: one per day changed, or one that says nothing
// was new.
std::vector<std::string> MergeCommandLineLines(const CString& logPath, const CString& copyPath, const CLogMerge& merge);
// The command line's message on standard error.
std::string MergeCommandLineError(const CString& logPath, const CString& copyPath, const CFileResult& problem);
std::string MergeCommandLineSelfText(const CString& copyPath);
