// What the merge of another version of a data file tells: the summary box and messages of the
// window (Dutch), and the plain lines of `minvaro --merge` (English, as the command line's
// other messages). Texts only: nothing here shows or prints anything.
#pragma once

#include "daylog/FileResult.h"
#include "daylog/LogMerge.h"
#include "toolkit/core/CString.h"

#include <string>
#include <vector>

// One line of a summary: a day (or a food, a category, a setting) and what happened to it.
struct CMergeLine {
    int year = 0, month = 0, day = 0; // 0 for what is no day
    std::string what;                 // the Dutch line without its date
};

// The day log's merge as summary lines.
std::vector<CMergeLine> MergeLinesOfLog(const CLogMerge& merge);

// The question asked for each conflict copy; fileName is the copy's name without its folder.
std::string MergeQuestionText(const std::string& fileName);
// The summary box after a merge: what was added and merged, a line per day, at most 20 lines
// and then "en N meer".
std::string MergeSummaryText(const std::string& fileName, const std::vector<CMergeLine>& lines);
// A copy that could not be read, or a merge that could not be written: named, and left alone.
std::string MergeFailedText(const std::string& fileName, const CString& dataFile, const CFileResult& problem);

// The command line's lines on standard output: one per day changed, or one that says nothing
// was new.
std::vector<std::string> MergeCommandLineLines(const CString& logPath, const CString& copyPath, const CLogMerge& merge);
// The command line's message on standard error.
std::string MergeCommandLineError(const CString& logPath, const CString& copyPath, const CFileResult& problem);
std::string MergeCommandLineSelfText(const CString& copyPath);
