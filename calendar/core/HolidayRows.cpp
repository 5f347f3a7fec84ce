/*
 * Turns holiday table entries into the rows of a list, and helps to sort, place and delete them.
 * RowText writes an entry as one comma-separated line, SplitColumns cuts it into cells, and
 * CompareSlots compares those cells for sorting. Other functions work on slot numbers, where month
 * 0 means empty; deleting clears a slot in place, so the remaining rules keep their order. The
 * last ones compute column counts and widths from plain numbers, without touching a window.
 */
#include "calendar/core/HolidayRows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ShiftJis.h"

namespace holidayrows {

namespace {

constexpr const char* kOrdinals[] = {"１", "２", "３", "４", "５"};
constexpr const char* kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
// Shown for an ordinal or weekday outside its range.
constexpr char kUnknown[] = "？";
constexpr char kWithSubstitute[] = "●";
constexpr char kWithoutSubstitute[] = "×";
constexpr char kNoSubstitute[] = "－";
constexpr char kVernalEquinox[] = "春分日（計算）";
constexpr char kAutumnalEquinox[] = "秋分日（計算）";

// Pixels added to a column's widest text, and to the first column's table width.
constexpr int kTextMargin = 12;
constexpr int kFirstColumnMargin = 4;

// Red goes in the low byte: Rgb(255, 255, 120) is 0x0078FFFF.
constexpr std::uint32_t Rgb(unsigned red, unsigned green, unsigned blue) { return red | (green << 8) | (blue << 16); }

template <std::size_t Count>
const char* Pick(const char* const (&texts)[Count], std::int32_t index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The array size is deduced, so an added text extends the range by itself.
    return index >= 0 && static_cast<std::size_t>(index) < Count ? texts[index] : kUnknown;
}

// A number as two characters, right-aligned with a blank.
std::string TwoWide(std::int32_t number) {
    char text[16];
    // The blank sorts before any digit, so " 9" precedes "10" even when cells are compared byte by
    // byte.
    std::snprintf(text, sizeof text, "%2d", static_cast<int>(number));
    return text;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Two digit strings as numbers: leading zeros skipped, then the longer is
// greater, then the bytes decide.
int CompareNumbers(const std::string& a, const std::string& b) {
    // A text of zeros only gives npos, which min turns into the size. "000" thus has length 0 and
    // equals "0".
    const std::size_t aStart = std::min(a.find_first_not_of('0'), a.size());
    const std::size_t bStart = std::min(b.find_first_not_of('0'), b.size());
    const std::size_t aLength = a.size() - aStart;
    const std::size_t bLength = b.size() - bStart;
    // Comparing lengths avoids converting to an integer, so long digit strings cannot overflow:
    // "007" against "10" is length 1 against 2.
    if (aLength != bLength) return aLength < bLength ? -1 : 1;
    return Sign(a.compare(aStart, aLength, b, bStart, bLength));
}

// Byte by byte, each byte unsigned, so a double-byte character follows ASCII.
int CompareBytes(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);
    if (order != 0) return Sign(order);
    // When the common part is equal the shorter text comes first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

const ColumnRecord kHolidayColumns[kColumnCount + 1] = {
    {"", kFormatLeft, 10, 0, 0, 0},
    {"祝日", kFormatLeft, 100, kColourColumn, Rgb(0, 0, 0), Rgb(255, 255, 120)},
    {"振替休日", kFormatCentre, 60, 0, 0, 0},
    {"祝日名称", kFormatLeft, 100, 0, 0, 0},
    {"END-LISTHEAD", 0, 0, 0, 0, 0},
};

std::string NameOf(const HolidayEntry& entry) {
    const void* end = std::memchr(entry.name, '\0', sizeof entry.name);
    // A name that fills the field without a terminator is cut to 43 bytes, so reading never runs
    // past the array.
    const std::size_t length = end ? static_cast<const char*>(end) - entry.name : sizeof entry.name - 1;
    return std::string(entry.name, length);
}

void SetName(HolidayEntry& entry, const std::string& name) {
    sjis::CopyText(entry.name, sizeof entry.name, name.c_str(), name.size());
}

// The leading comma makes the first cell empty, under the column without a heading. A fixed date
// of 1 January with a substitute day and the name X becomes ", 1月  1日,●,X".
std::string RowText(const HolidayEntry& entry) {
    std::string text = "," + TwoWide(entry.month) + "月 ";
    const char* const substituteMark = entry.substitute == 1 ? kWithSubstitute : kWithoutSubstitute;
    switch (entry.rule) {
    case kWeekdayRule:
        // Ordinals count from 0, so ordinal 1 with weekday 1 reads "第２月曜日". The substitute flag is
        // not shown, as it applies to dated kinds only.
        text += std::string("第") + Pick(kOrdinals, entry.ordinal) + Pick(kWeekdays, entry.weekday) + "曜日," +
                kNoSubstitute;
        break;
    case kEquinoxRule:
        text += std::string(entry.month == kVernalEquinoxMonth     ? kVernalEquinox
                            : entry.month == kAutumnalEquinoxMonth ? kAutumnalEquinox
                                                                   : kUnknown) +
                "," + substituteMark;
        break;
    // An unknown rule number is also shown as a fixed date.
    default:
        text += TwoWide(entry.day) + "日," + substituteMark;
        break;
    }
    return text + "," + NameOf(entry);
}

std::vector<std::string> SplitColumns(const std::string& rowText) {
    std::vector<std::string> columns;
    std::size_t start = 0;
    // Stops one cell short, so the last cell takes the rest of the line and a holiday name may
    // itself contain commas.
    while (static_cast<int>(columns.size()) < kColumnCount - 1) {
        const std::size_t comma = rowText.find(',', start);
        if (comma == std::string::npos) break;
        columns.push_back(rowText.substr(start, comma - start));
        start = comma + 1;
    }
    columns.push_back(rowText.substr(std::min(start, rowText.size())));
    // A row with too few commas is filled up with empty cells, so callers can index every column.
    columns.resize(kColumnCount);
    return columns;
}

std::vector<std::string> RowColumns(const HolidayEntry& entry) { return SplitColumns(RowText(entry)); }

int CompareTexts(const std::string& a, const std::string& b) {
    return AllDigits(a) && AllDigits(b) ? CompareNumbers(a, b) : CompareBytes(a, b);
}

int CompareSlots(const HolidayTable& table, int slotA, int slotB, int column, bool descending) {
    const int order =
        CompareTexts(RowColumns(table[slotA]).at(column), RowColumns(table[slotB]).at(column));
    if (order != 0) return descending ? -order : order;
    // Equal cells fall back to slot order, which descending does not reverse.
    return Sign(slotA - slotB);
}

std::vector<int> UsedSlots(const HolidayTable& table) {
    std::vector<int> slots;
    for (int slot = 0; slot < kHolidaySlots; ++slot)
        if (table[slot].month != 0) slots.push_back(slot);
    return slots;
}

Target FindTarget(const HolidayTable& table, const std::string& name) {
    int firstEmpty = -1;
    for (int slot = 0; slot < kHolidaySlots; ++slot) {
        const HolidayEntry& entry = table[slot];
        if (entry.month == 0) {
            // The empty slot is only remembered, because a later slot may hold the same name: with
            // slot 0 empty and the name in slot 5, the answer is Replace at 5.
            if (firstEmpty < 0) firstEmpty = slot;
        } else if (NameOf(entry) == name) {
            return {Placement::Replace, slot};
        }
    }
    return firstEmpty >= 0 ? Target{Placement::Empty, firstEmpty} : Target{Placement::Full, -1};
}

bool DeleteSlot(HolidayTable& table, int slot) {
    if (slot < 0 || slot >= kHolidaySlots) return false;
    // Later entries are not moved up, so slot numbers held elsewhere still point to the same
    // entries.
    table[slot] = HolidayEntry{};
    return true;
}

int SelectionAfterDelete(int removedRow, int rowsLeft) {
    if (rowsLeft <= 0) return -1;
    // The row that moved up takes the selection. Deleting row 4 of 5 leaves 4 rows and selects row
    // 3, the new last one.
    return std::min(removedRow, rowsLeft - 1);
}

// The end mark itself is not counted, and maxRecords bounds the search if there is none.
std::size_t ColumnCount(const ColumnRecord* records, std::size_t maxRecords) {
    for (std::size_t i = 0; i < maxRecords; ++i)
        if (std::strncmp(records[i].heading, kEndOfColumns, kHeadingBytes) == 0) return i;
    return maxRecords;
}

// Texts of 0, 80, 50 and 90 with a first table width of 10 give 14, 92, 62 and 102, together 270.
// In a list 300 wide the last column takes the spare 30 and becomes 132; in a narrower list the
// widths stay as they are.
std::vector<int> ColumnWidths(const std::vector<int>& widestTexts, int firstTableWidth, int listWidth) {
    std::vector<int> widths;
    for (std::size_t column = 0; column < widestTexts.size(); ++column)
        widths.push_back(column == 0 ? firstTableWidth + kFirstColumnMargin : widestTexts[column] + kTextMargin);
    if (widths.empty()) return widths;
    int used = 0;
    for (int width : widths) used += width;
    if (used < listWidth) widths.back() += listWidth - used;
    return widths;
}

}  // namespace holidayrows
