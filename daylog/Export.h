// The whole day log as CSV into a file, or onto standard output, for the command line: one
// pass over the log, then the same atomic, checked replacement of the file as for the log.
#pragma once

#include "toolkit/core/CString.h"

#include <cstdio>
#include <string>

// target "-" is standard output (out). Returns the exit status: 0 when the CSV is all written,
// 1 otherwise, with a message for the user in error.
int LogExportCsv(const CString& logPath, const CString& target, FILE* out, std::string& error);
