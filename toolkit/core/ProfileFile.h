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

// Replaces the file by bytes in one step: they go into a hidden temporary file beside it, which
// is synced and renamed over it, so that a reader sees the old file or the new one, never a part.
// A link in the path's last component stays a link (the file it names is replaced). The new file
// keeps the old one's mode, owner and group, or gets 0666 less the umask when there was none.
// A file this process may not write, or whose owner it could not keep (another user's file that
// only root could give back), is not replaced. False, with errno, when the file is as it was.
bool AfxReplaceProfileFile(const CString& path, std::string_view bytes);
