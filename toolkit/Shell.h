// The shell and the registry as the program calls them: opening a target with the desktop's
// handler, reading what opens web pages, starting a program, and the hand pointer. Each goes
// through a seam (Seams.h) that tests replace.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

#include <cstdint>
#include <vector>

// The shell's error codes (results of 32 and below).
enum : int {
    SE_ERR_FNF = 2,
    SE_ERR_PNF = 3,
    SE_ERR_ACCESSDENIED = 5,
    SE_ERR_OOM = 8,
    ERROR_BAD_FORMAT = 11,
    SE_ERR_SHARE = 26,
    SE_ERR_ASSOCINCOMPLETE = 27,
    SE_ERR_DDETIMEOUT = 28,
    SE_ERR_DDEFAIL = 29,
    SE_ERR_DDEBUSY = 30,
    SE_ERR_NOASSOC = 31,
    SE_ERR_DLLNOTFOUND = 32,
};

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// Hands a file or URL to the desktop's handler for it (xdg-open, started with an argument
// list, never through a shell). Only the verb "open" is known; parameters and directory are
// not passed on, as the desktop's handler takes the target alone. The result, as a number, is
// above 32 on success, else one of the SE_ERR_ codes: 31 when there is no handler.
HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int showCmd);

// The registry: only HKEY_CLASSES_ROOT, read-only, and only what opens web pages is in it:
// ".htm" names the file type "htmlfile" and "htmlfile\shell\open\command" holds the command
// of the desktop's default web browser, with "%1" where the page goes. Any other key is missing.
struct HKEY__;
using HKEY = HKEY__*;
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
enum : LONG {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_MORE_DATA = 234,
};
constexpr DWORD KEY_QUERY_VALUE = 0x0001;

LONG RegOpenKeyEx(HKEY root, LPCTSTR subKey, DWORD options, DWORD access, HKEY* result);
// Reads the default value of key (subKey must be null or empty) into value, whose size in bytes
// *size gives; *size becomes the value's size with its terminating zero. A value that does not
// fit is not copied: ERROR_MORE_DATA.
LONG RegQueryValue(HKEY key, LPCTSTR subKey, LPTSTR value, LONG* size);
LONG RegCloseKey(HKEY key);

// Starts a program: the command line is split into words at blanks, double quotes grouping (a
// backslash before a quote makes it literal), and argument, if given, is added as one more word
// exactly as it is, however long and whatever it holds. Nothing goes through a shell. The
// result is above 31 on success, else ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED or ERROR_BAD_FORMAT.
UINT WinExec(LPCTSTR commandLine, LPCTSTR argument, int showCmd);

// The words of a command line, by the rules of WinExec.
std::vector<CString> AfxSplitCommandLine(const CString& commandLine);

// The desktop's pointing-hand pointer, or null where the desktop has none. It lasts for the
// whole run; callers do not free it.
HCURSOR AfxLoadHandCursor();
