// The program's fixed settings.
#pragma once

// Where the mail link sends its message: the maker's address.
inline constexpr const char* kMakerMailAddress = "maker@minvaro.example";
