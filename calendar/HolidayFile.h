// The holiday file "Holiday.txt" in the program folder, beside PinWall.ini.
// Failures are told to the user in a warning owned by owner.
#pragma once

#include <windows.h>

#include <cstddef>

#include "calendar/core/CalendarModel.h"

// The holiday file's path in the program folder; false when it does not fit.
bool HolidayFilePath(char* out, std::size_t outSize);

// Fills the table from the file; when there is no file it is created first
// with the default holidays (an existing file, even an empty one, is kept).
// On failure the table is empty.
bool ReadHolidayFile(HWND owner, HolidayTable& table);

// Writes one line per used slot. The new file replaces the old one only once
// it is complete, so a failed write leaves the old file as it was.
bool WriteHolidayFile(HWND owner, const HolidayTable& table);
