// What the calendar style dialog offers in its lists and which item it selects
// for a stored value: decisions that need no window.
#pragma once

#include <string>
#include <vector>

// The font types and character sets of the font enumeration that the face
// list accepts: TrueType faces of the Western and the Japanese sets.
constexpr int kTrueTypeFontType = 4;
constexpr int kAnsiCharSet = 0;
constexpr int kShiftJisCharSet = 128;

// True for an enumerated face the face list offers: exactly a TrueType font,
// of the ANSI or Shift_JIS character set, with a full name that is neither
// empty nor begins with '$' or '@' (vertical-writing faces begin with '@').
bool IsOfferedFontFace(int fontType, int charSet, const char* fullName);

// The texts of the font size list: "8" to "120", one a pixel.
std::vector<std::string> FontSizeItems();

// The item that shows a stored value: the first equal to it, else the first
// that begins with it; -1 when none does or the value is empty.
int ItemShowing(const std::vector<std::string>& items, const std::string& value);
