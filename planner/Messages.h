// What the user is told about the files: the day log's reading and saving, the export, the food
// database and own foods. The file code (daylog/, catalogue/) only returns what failed and the
// errno; the windows (planner/, app/) and the command line word it here, so that each text is
// written once: the texts for each kind of problem, and the one table of reasons for an errno.
#pragma once

#include "catalogue/OwnFood.h"
#include "daylog/FileResult.h"
#include "toolkit/core/CString.h"

#include <string>
#include <sys/types.h>

// Whether a file was being read or written: some errors mean another thing to the user then
// (ENOENT: the file is gone, or the folder to write into is not there).
enum class FileAccess { Reading, Writing };

// Why a file could not be read or written, in Dutch, to go inside a sentence: "de schijf is vol".
std::string FileReasonText(int error, FileAccess access);

// The day log's reader and writer: the text of the message box (error icon) for what they
// returned, once per failed read or save.
const char* LogProblemText(const CFileResult& problem);

// The overview's export into the file target: what was refused or failed.
CString ExportProblemText(const CString& target, const CFileResult& problem);

// The export from the command line (--export-csv; target "-" is standard output), for standard
// error: what failed, and the note on a data folder without a day log. In English, as the
// command line's other texts.
std::string ExportCommandLineText(const CString& logPath, const CString& target, const CFileResult& problem);
std::string ExportNoLogText(const CString& logPath);

// The report ("PDF bewaren..."): what was refused or failed when it was to be saved as target;
// and the printer that failed ("Afdrukken...").
CString ReportProblemText(const CString& target, const CFileResult& problem);
const char* ReportNotPrintedText();
// The report from the command line (--report), for standard error, in English as the command
// line's other texts.
std::string ReportCommandLineText(const CString& logPath, const CString& target, const CFileResult& problem);

// A food database that cannot be read, at the start or a reload: what, where and why (the error
// number, or when that is 0 the kind of file that stands there).
std::string CatalogueUnreadableText(const std::string& path, int error, mode_t type);

// Own foods: why a food was not added.
const char* OwnFoodErrorText(OwnFoodError error);
CString OwnFoodNotLockedText(const CFileResult& problem);
CString OwnFoodNotReadText(int error);
CString OwnFoodNotSavedText(int error);
