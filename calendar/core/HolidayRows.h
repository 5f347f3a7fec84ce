// The rows of the holiday editor's list: each non-empty slot of a holiday
// table shown as four column texts, their order, the column table of the
// list, and where a registered or deleted entry goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/core/CalendarModel.h"

namespace holidayrows {

// The list's columns: the icon, the date or rule, the substitute mark, the name.
constexpr int kIconColumn = 0;
constexpr int kDateColumn = 1;
constexpr int kSubstituteColumn = 2;
constexpr int kNameColumn = 3;
constexpr int kColumnCount = 4;

// The row text of a non-empty slot, columns separated by commas (the first empty):
// ", 2月 11日,●,建国記念の日", ", 1月 第２月曜日,－,成人の日" or
// ", 3月 春分日（計算）,●,春分の日".
std::string RowText(const HolidayEntry& entry);
// The column texts of a row text: split at its first three commas, so a name
// holding a comma stays whole in the last column; missing columns are empty.
std::vector<std::string> SplitColumns(const std::string& rowText);
// The column texts of a slot.
std::vector<std::string> RowColumns(const HolidayEntry& entry);

// Order of two column texts: negative, 0 or positive. Two texts made only of
// digits compare as numbers, however long; any other pair byte by byte.
int CompareTexts(const std::string& a, const std::string& b);
// Sort order of two slots by one column, ties by slot order; descending
// reverses the texts' order only.
int CompareSlots(const HolidayTable& table, int slotA, int slotB, int column, bool descending);

// The slots that hold an entry, in slot order.
std::vector<int> UsedSlots(const HolidayTable& table);

// The holiday's name of an entry (never more than its field).
std::string NameOf(const HolidayEntry& entry);
// Stores a name in an entry's field, cut before a character that would not fit.
void SetName(HolidayEntry& entry, const std::string& name);

// Where registering a name puts its entry.
enum class Placement {
    Replace,  // a slot with that name exists: it is replaced (after asking)
    Empty,    // the first empty slot
    Full,     // every slot is in use: not stored
};
struct Target {
    Placement placement;
    int slot;  // -1 when Full
};
Target FindTarget(const HolidayTable& table, const std::string& name);

// Empties a slot (all zero); false when slot is outside the table.
bool DeleteSlot(HolidayTable& table, int slot);
// The row to select after the row at removedRow went, rowsLeft rows remaining:
// the same position, the last row when the removed one was last, -1 when none is left.
int SelectionAfterDelete(int removedRow, int rowsLeft);

// One record of a list's column table. A record whose heading is
// kEndOfColumns ends the table.
constexpr std::size_t kHeadingBytes = 20;
constexpr char kEndOfColumns[] = "END-LISTHEAD";
constexpr int kFormatLeft = 0;
constexpr int kFormatRight = 1;
constexpr int kFormatCentre = 2;
// The mark of a column drawn in its own colours.
constexpr int kColourColumn = 99;

struct ColumnRecord {
    char heading[kHeadingBytes];
    std::int32_t format;       // kFormatLeft, kFormatRight or kFormatCentre
    std::int32_t width;        // pixels
    std::int32_t colourMark;   // kColourColumn: the colours below apply
    std::uint32_t textColour;  // 0x00BBGGRR
    std::uint32_t backColour;  // 0x00BBGGRR
};

// The columns of a table, the records before its end record; at most
// maxRecords are looked at, so a table without an end record still stops.
std::size_t ColumnCount(const ColumnRecord* records, std::size_t maxRecords);

// The holiday list's column table, its end record included.
extern const ColumnRecord kHolidayColumns[kColumnCount + 1];

// Column widths from the widest text of each column (heading and rows, in
// pixels): that width plus 12, the first column its table width plus 4, the
// last column widened to fill listWidth.
std::vector<int> ColumnWidths(const std::vector<int>& widestTexts, int firstTableWidth, int listWidth);

}  // namespace holidayrows
