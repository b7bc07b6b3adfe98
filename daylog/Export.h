// The whole day log as CSV into a file, or onto standard output, for the command line: one
// pass over the log, then the same atomic, checked replacement of the file as for the log.
#pragma once

#include "toolkit/core/CString.h"

#include <cstdio>
#include <string>
#include <vector>

// target "-" is standard output (out). Returns the exit status: 0 when the CSV is all written,
// 1 otherwise, with a message for the user in message. A target (or standard output) that is
// one of the files in keep (the data folder's) is refused before anything is read or written.
// A log that is not there gives a CSV without days, status 0, and a message saying so.
int ExportCsv(const CString& logPath, const CString& target, FILE* out, std::string& message,
              const std::vector<CString>& keep = {});

// The file in files that target names, or nullptr: after following links, the same device and
// inode, or, when target does not exist (yet), the same path.
const CString* ExportTargetIn(const CString& target, const std::vector<CString>& files);
