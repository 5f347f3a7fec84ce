/*
 * Picks one field of a local time by its number, without checking the field's range.
 */
#include "base/TimeParts.h"

int SelectTimePart(const LocalTime& time, int kind) {
    switch (kind) {
    case 0: return time.year;
    case 1: return time.month;
    case 2: return time.day;
    case 3: return time.hour;
    case 4: return time.minute;
    case 5: return time.second;
    default: return 0;
    }
}
