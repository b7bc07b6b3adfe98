// Splitting a file path into drive, directory, file name and extension.
#pragma once

#include "CString.h"

struct CPathParts {
    CString drive; // a leading letter and colon, if any
    CString dir;   // up to and including the last "/" or "\"
    CString fname;
    CString ext; // from the last "." after the directory
};

CPathParts AfxSplitPath(const CString& path);
