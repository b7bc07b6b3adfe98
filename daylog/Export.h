// The whole day log as CSV into a file, or onto standard output, for the command line: one
// pass over the log, then the same atomic, checked replacement of the file as for the log.
#pragma once

#include "FileResult.h"
#include "toolkit/core/CString.h"

#include <cstdio>
#include <string>
#include <vector>

// target "-" is standard output (out). Nothing failed when the CSV is all written; otherwise
// what failed: ExportOverDataFile (with the file named) for a target, or a standard output, that
// is one of the files in keep (the data folder's), refused before anything is read or written;
// LogUnreadable with the errno; NotWritten with the errno. A log that is not there gives a CSV
// without days, and sets *missing where asked. Nothing is printed but the CSV.
CFileResult ExportCsv(const CString& logPath, const CString& target, FILE* out, const std::vector<CString>& keep = {},
                      bool* missing = nullptr);

// Whether target names one of files: after following links, the same device and inode, or,
// when target does not exist (yet), the same path. ExportOverDataFile with that file, or nothing
// failed.
CFileResult ExportTargetIn(const CString& target, const std::vector<CString>& files);
