// The picture path a second start hands to an open Wallpaper Direct.
#pragma once

#include <string>

// The text without any double quote and without the blanks (spaces, tabs,
// line ends) at both ends. A double quote is never the second byte of a
// Shift_JIS character, so every one of them can go.
std::string PathFromHandOverText(const char* text);
