// The user's own folders, and what the program may do in a folder.
#pragma once

#include "CString.h"

// The user's home folder: $HOME when it is an absolute path, else the one the password database
// names; empty when neither is known. Without a trailing "/" (but "/" itself).
CString AfxGetUserHome();

// Where a user's programs keep their data: $XDG_DATA_HOME when it is an absolute path, else
// the .local/share folder in the user's home; empty when no home folder is known either.
CString AfxGetUserDataHome();

// Whether this process may make, replace and remove files in the folder.
bool AfxCanWriteFolder(const CString& dir);
