// Reading and replacing the application's settings file (CWinApp's profile calls). Paths are the
// file system's bytes: a folder's name need not be UTF-8.
#pragma once

#include "CString.h"

#include <string>
#include <string_view>

// A settings file is small; a bigger one is not ours to read or replace.
constexpr long kProfileFileMaxBytes = 1 << 20;

// The whole file into bytes. True with no bytes when it does not exist; false, with errno, when
// it is there but cannot be read: no permission, no regular file (a folder, a pipe), or larger
// than kProfileFileMaxBytes (EFBIG).
bool AfxReadProfileFile(const CString& path, std::string& bytes);

// Replaces the file by bytes in one step, as every file is replaced (WholeFile.h); a folder or
// any other file that is no regular one in its place is refused. False, with errno, when the
// file is as it was.
bool AfxReplaceProfileFile(const CString& path, std::string_view bytes);
