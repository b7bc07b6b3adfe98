// Tip texts asked from a tool's owner, the program module's strings, and the answers to a
// click's activation request.
#pragma once

#include "core/Types.h"

#include <cstdint>

// The program module, as the holder of its resources.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
HINSTANCE AfxGetResourceHandle();
// Copies string id of the module's string table into buffer (at most size - 1 characters and a
// terminating null); returns the number of characters copied, 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int size);
// A string number where a text pointer is expected.
inline LPCTSTR MAKEINTRESOURCE(UINT id)
{
    return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(id & 0xFFFF));
}

// Given instead of a tip text: the text is asked from the owner whenever it is needed.
inline const LPTSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPTSTR>(static_cast<std::intptr_t>(-1));

// The request for a tip text: WM_NOTIFY to the owner, wParam the tool id. The owner answers
// with a string number in lpszText and the module in hinst, a text pointer in lpszText, or the
// text itself in szText.
constexpr UINT TTN_NEEDTEXTA = 0u - 520;
struct TOOLTIPTEXTA {
    NMHDR hdr;
    LPCTSTR lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using NMTTDISPINFOA = TOOLTIPTEXTA;

// Answers to WM_MOUSEACTIVATE.
enum : int { MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4 };
