// Window styles the program's templates share.
#pragma once

#include "Resource.h"

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
inline constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr DWORD kFlatButton = kButton | BS_FLAT;
inline constexpr DWORD kLabel = kChild | SS_LEFT;
// A label that shows "&" as it is, for texts such as a category's name.
inline constexpr DWORD kPlainLabel = kLabel | SS_NOPREFIX;
inline constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
inline constexpr DWORD kList = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
