// The picture path a second start hands to an open Wallpaper Direct.
#pragma once

#include <cstddef>
#include <string>

// The text without any double quote and without the blanks (spaces, tabs,
// line ends) at both ends. A double quote is never the second byte of a
// Shift_JIS character, so every one of them can go.
std::string PathFromHandOverText(const char* text);

// Whether a path handed over in copy data (data, byteCount) can be taken: 1 to
// kPathBytes bytes holding a terminating zero, so the text fits a path buffer.
bool IsAcceptablePathPayload(const void* data, std::size_t byteCount);
