// The calendar look kept in PinWall.ini: the stored fields of a CalendarStyle
// in "DefaultData".
#pragma once

#include "calendar/core/CalendarStyle.h"
#include "services/SettingIO.h"

// Reads every stored field; a missing key keeps the field's value. The font
// name is cut to 79 bytes at a character boundary, and numbers a hand-edited
// file set out of range are brought back into them.
void LoadCalendarStyle(const CSettingIO& settings, CalendarStyle& style);
// Writes every stored field; false when one could not be written.
bool SaveCalendarStyle(const CSettingIO& settings, const CalendarStyle& style);
