/*
 * Turns holiday text into table slots and back. Feed gathers bytes into a fixed line buffer, and
 * at each CR or LF EndLine filters the line, parses it and stores the entry in the next slot.
 * Finish does the same for a last line without a line end, so it belongs after the last Feed.
 * FormatHolidayText writes the slots in the field order that ParseEntry reads.
 */
#include "calendar/core/HolidayText.h"

#include <algorithm>
#include <cstdio>

#include "base/ShiftJis.h"

namespace {

constexpr int kNumberFields = 6;

struct Range {
    int low;
    int high;
};

// The values each number may hold, in field order.
constexpr Range kRanges[kNumberFields] = {{1, 12}, {1, 31}, {0, 1}, {0, kLastRuleKind}, {0, 4}, {0, 6}};
// Index of the rule in kRanges and in ParseEntry's number list. The month has index 0, so it is
// already stored when the rule is checked.
constexpr int kRuleField = 3;

// Any value past this is out of every field's range; digits stop growing it.
constexpr long kBeyondEveryRange = 1000000;

// An optional sign and one or more digits making up the whole field.
bool ParseNumber(std::string_view field, long& value) {
    std::size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) i = 1;
    if (i == field.size()) return false;
    long magnitude = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        // Capping at each step keeps the product at 10000009 or less, which fits a 32-bit long. A
        // field of twenty nines ends as 1000000 and fails its range check instead of wrapping
        // round to a valid number.
        magnitude = std::min(magnitude * 10 + (field[i] - '0'), kBeyondEveryRange);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

bool IsHolidayLine(std::string_view line) {
    // Six commas or more also guarantee that each find in ParseEntry's loop succeeds, so comma is
    // never npos there.
    return !line.empty() && line[0] != ';' && std::count(line.begin(), line.end(), ',') >= kNumberFields;
}

// The entry of a line with six commas or more; false when a parsed number is
// out of range or an equinox rule names a month without one.
bool ParseEntry(std::string_view line, HolidayEntry& entry) {
    entry = HolidayEntry{};
    std::int32_t* const numbers[kNumberFields] = {&entry.month,       &entry.day,     &entry.substitute,
                                                  &entry.rule, &entry.ordinal, &entry.weekday};
    std::size_t start = 0;
    for (int i = 0; i < kNumberFields; ++i) {
        const std::size_t comma = line.find(',', start);
        long value = 0;
        // The fields before the bad one keep their values: "5,x,1,0,0,0,name" stores month 5 with
        // day 0 and no name.
        if (!ParseNumber(line.substr(start, comma - start), value)) return true;  // partial parse
        if (value < kRanges[i].low || value > kRanges[i].high) return false;
        if (i == kRuleField && value == kEquinoxRule && !HasEquinox(entry.month)) return false;
        *numbers[i] = static_cast<std::int32_t>(value);
        start = comma + 1;
    }
    const std::string_view name = line.substr(start);
    sjis::CopyText(entry.name, sizeof entry.name, name.data(), name.size());
    return true;
}

// The stored name up to its terminator, and never past a line end.
std::string_view NameOf(const HolidayEntry& entry) {
    // The search leaves out the field's last byte, so a name without a terminator still ends
    // inside the field.
    const char* const end = std::find(entry.name, entry.name + sizeof entry.name - 1, '\0');
    const std::string_view stored(entry.name, static_cast<std::size_t>(end - entry.name));
    return stored.substr(0, stored.find_first_of("\r\n"));
}

}  // namespace

HolidayTextReader::HolidayTextReader(HolidayTable& table) : table_(table) { table_.fill(HolidayEntry{}); }

void HolidayTextReader::Feed(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size && !Full(); ++i) {
        const char c = bytes[i];
        // CR LF calls EndLine twice. The second call sees an empty line, which IsHolidayLine
        // rejects, so no slot is lost.
        if (c == '\r' || c == '\n') {
            EndLine();
        } else if (c == '\0') {
            lineStopped_ = true;
        } else if (!lineStopped_ && length_ < kHolidayLineLimit) {
            // length_ stops at kHolidayLineLimit, which leaves the buffer's extra byte for the
            // terminator that EndLine writes.
            line_[length_++] = c;
        }
    }
}

void HolidayTextReader::Finish() { EndLine(); }

void HolidayTextReader::EndLine() {
    line_[length_] = '\0';
    const std::string_view line(line_, length_);
    HolidayEntry entry;
    // A rejected line may leave entry half filled, but it is a local copy and stored_ does not
    // advance, so the next good line takes the same slot.
    if (!Full() && IsHolidayLine(line) && ParseEntry(line, entry)) table_[stored_++] = entry;
    length_ = 0;
    lineStopped_ = false;
}

int ParseHolidayText(std::string_view text, HolidayTable& table) {
    HolidayTextReader reader(table);
    reader.Feed(text.data(), text.size());
    reader.Finish();
    return reader.Stored();
}

std::string FormatHolidayText(const HolidayTable& table) {
    std::string text;
    for (const HolidayEntry& entry : table) {
        // An entry left at month 0 by a partial parse is not written, so the entries after it move
        // up a slot when the text is read again.
        if (entry.month == 0) continue;
        // Six 32-bit numbers of up to 11 characters, six commas and the terminator need 73 bytes
        // at most.
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "%d,%d,%d,%d,%d,%d,", static_cast<int>(entry.month),
                      static_cast<int>(entry.day), static_cast<int>(entry.substitute),
                      static_cast<int>(entry.rule), static_cast<int>(entry.ordinal),
                      static_cast<int>(entry.weekday));
        text += numbers;
        text += NameOf(entry);
        text += "\r\n";
    }
    return text;
}

std::string_view DefaultHolidayText() {
    static constexpr char kLines[] =
        "1,1,1,0,0,0,元日\r\n"
        "1,1,0,1,1,1,成人の日\r\n"
        "2,11,1,0,0,0,建国記念の日\r\n"
        "2,23,1,0,0,0,天皇誕生日\r\n"
        "3,1,1,2,0,0,春分の日\r\n"
        "4,29,1,0,0,0,昭和の日\r\n"
        "5,3,1,0,0,0,憲法記念日\r\n"
        "5,4,1,0,0,0,みどりの日\r\n"
        "5,5,1,0,0,0,こどもの日\r\n"
        "7,1,0,1,2,1,海の日\r\n"
        "8,11,1,0,0,0,山の日\r\n"
        "9,1,0,1,2,1,敬老の日\r\n"
        "9,1,1,2,0,0,秋分の日\r\n"
        "10,1,0,1,1,1,スポーツの日\r\n"
        "11,3,1,0,0,0,文化の日\r\n"
        "11,23,1,0,0,0,勤労感謝の日\r\n";
    // The view covers static storage, so it stays valid after the return; the terminator is left
    // out of its length.
    return std::string_view(kLines, sizeof kLines - 1);
}
