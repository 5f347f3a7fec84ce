// The text form of the holiday table ("Holiday.txt"): Shift_JIS lines
// "month,day,substitute,rule,ordinal,weekday,name" ending in CR LF. The rule
// is 0 for a fixed date, 1 for the n-th weekday of the month and 2 for the
// equinox day of March or September ("3,1,1,2,0,0,春分の日"), computed for the
// year; a reader that knows only 0 and 1 skips such a line as out of range.
//
// Reading rules:
// - CR and LF end a line. A line holds at most kHolidayLineLimit bytes: the
//   rest of a longer line is dropped (it never becomes a line of its own), and
//   so is everything after a NUL byte.
// - Empty lines and lines beginning with ';' are skipped, and so is every line
//   with fewer than six commas.
// - Each of the six numbers is an optional sign and decimal digits filling its
//   field. A number that does not parse (a blank before it, an empty field)
//   ends the line's parsing: it and the later numbers stay 0, the name stays
//   empty, and the line still takes its slot.
// - A line with a parsed number out of its range (month 1 to 12, day 1 to 31,
//   substitute 0 or 1, rule 0 to 2, ordinal 0 to 4, weekday 0 to 6) is
//   skipped, and so is an equinox rule of a month other than March or September.
//   The zeros the partial parse leaves behind are not checked: such an entry
//   marks no day (day 0 is no date) but keeps its slot.
// - The name is the rest of the line after the sixth comma, blanks and commas
//   kept, cut to 43 bytes without splitting a double-byte character.
// - Entries fill the table from slot 0; once all 372 slots are used the rest
//   of the text is ignored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "calendar/core/CalendarModel.h"

// Bytes of a holiday line that are read; the rest of a longer line is dropped.
constexpr std::size_t kHolidayLineLimit = 255;

// Reads holiday text that arrives in pieces (a file read in blocks) into a
// table, which it clears first.
class HolidayTextReader {
public:
    explicit HolidayTextReader(HolidayTable& table);
    HolidayTextReader(const HolidayTextReader&) = delete;
    HolidayTextReader& operator=(const HolidayTextReader&) = delete;

    void Feed(const char* bytes, std::size_t size);
    // Takes the last line when the text does not end with a line end.
    void Finish();
    // All slots are used: further text changes nothing.
    bool Full() const { return stored_ == kHolidaySlots; }
    int Stored() const { return stored_; }

private:
    void EndLine();

    HolidayTable& table_;
    int stored_ = 0;
    char line_[kHolidayLineLimit + 1] = {};
    std::size_t length_ = 0;
    bool lineStopped_ = false;  // a NUL came: the rest of the line is dropped
};

// Reads a whole text into the table; returns the entries stored.
int ParseHolidayText(std::string_view text, HolidayTable& table);

// One line per slot whose month is not 0, in slot order, with
// "%d,%d,%d,%d,%d,%d,%s\r\n". A name ends at its terminator (at most 43
// bytes) or at a CR or LF, so that it never breaks its line.
std::string FormatHolidayText(const HolidayTable& table);

// The file a new installation starts with: the national holidays of Japan
// by today's law, 春分の日 and 秋分の日 by the equinox rule. A day between two
// holidays (国民の休日) needs no line: every table marks it.
std::string_view DefaultHolidayText();
