// Change notices for files and folders, as the shell gives them to a window: a message posted
// to the window when a file is written, replaced, made or removed, or a folder's listing changes,
// by this program or any other.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

#include <vector>

class CWnd;

// The first of the messages a program defines for its own windows (WM_APP + n).
enum : UINT { WM_APP = 0x8000 };

// The wait after a change before it is told: a burst of writes and renames (a sync tool's temporary
// file renamed over the file, a save of our own) within it is one notice. A steady stream of
// changes is still told at least once a second.
constexpr UINT kFileWatchDelayMs = 400;

// Watches the paths (absolute, in bytes) for the window. After a change, the window is posted
// `message` once for each path the change touched: wParam is the path's index in `paths`, lParam
// the watch's id. A file is watched by its name, through its folder: replaced by a rename,
// removed and made again, or missing at the start and made later, it goes on being watched. A
// folder's notice is a change of its listing (a name made, removed or renamed). Returns the
// watch's id, or 0 when nothing could be watched. The watch ends with the window, or with
// AfxUnwatchFiles.
UINT_PTR AfxWatchFiles(CWnd* wnd, UINT message, const std::vector<CString>& paths, UINT delayMs = kFileWatchDelayMs);
void AfxUnwatchFiles(UINT_PTR watch);
