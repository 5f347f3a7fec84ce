// Draws one month calendar in its style's pattern into a new 24-bit picture,
// on a key colour no text uses or on the wallpaper picture behind it.
#pragma once

#include <windows.h>

#include "base/PackedDib.h"
#include "calendar/core/CalendarModel.h"
#include "calendar/core/CalendarStyle.h"
#include "image/VirtualDib.h"

// The month of style.year and style.month, measured and drawn on owner's
// device context. On success style.width, style.height and style.keyColour
// hold the picture's size and background colour. With a background picture
// its part under screenRect (screen coordinates) is copied 1:1 onto the key
// colour. Every failure is shown to the user (owned by owner) and gives an
// empty block; the style's size may already be the new one.
PackedDib RenderCalendar(HWND owner, CalendarStyle& style, const HolidayTable& table,
                         CVirtualDib* background = nullptr, const RECT* screenRect = nullptr);
