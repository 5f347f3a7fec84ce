/*
 * Checks how a holiday table becomes a sortable four-column list and how entries are placed in it
 * and removed. An entry is first written as one comma-separated row text, which is then split into
 * columns; sorting works on those texts, not on the numbers behind them. The table has fixed slots
 * that may be empty anywhere, so list positions and slot numbers differ, and UsedSlots links the
 * two. Deleting leaves a hole that the next new name fills. The last tests cover the column
 * records and the widths computed from measured texts.
 */
#include "calendar/core/HolidayRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace holidayrows;

namespace {

// The zeroed entry leaves rule, ordinal and weekday at 0, which makes it a fixed date. The name
// goes through SetName, so it is cut to the field like a typed one.
HolidayEntry Fixed(int month, int day, int substitute, const char* name) {
    HolidayEntry entry{};
    entry.month = month;
    entry.day = day;
    entry.substitute = substitute;
    SetName(entry, name);
    return entry;
}

// Ordinal and weekday both count from 0: ordinal 1 with weekday 1 is the second Monday. The day is
// set to 1 but does not appear in the row text of such a rule.
HolidayEntry Rule(int month, int ordinal, int weekday, const char* name) {
    HolidayEntry entry{};
    entry.month = month;
    entry.day = 1;
    entry.rule = kWeekdayRule;
    entry.ordinal = ordinal;
    entry.weekday = weekday;
    SetName(entry, name);
    return entry;
}

// Builds on Fixed and then changes the rule; the day of 1 is not shown, since the month alone
// picks the equinox named in the row.
HolidayEntry Equinox(int month, int substitute, const char* name) {
    HolidayEntry entry = Fixed(month, 1, substitute, name);
    entry.rule = kEquinoxRule;
    return entry;
}

}  // namespace

// Each text begins with a comma because the icon column in front is empty. Month and day are
// padded to two places, which lets plain byte order put month 2 before month 12 when the list is
// sorted by date.
TEST(HolidayRows, RowTextsOfEveryRuleKind) {
    struct Case {
        HolidayEntry entry;
        const char* text;
    } const cases[] = {
        {Fixed(1, 1, 0, "元日"), ", 1月  1日,×,元日"},
        {Fixed(2, 11, 1, "建国記念の日"), ", 2月 11日,●,建国記念の日"},
        {Fixed(12, 31, 1, "大晦日"), ",12月 31日,●,大晦日"},
        {Rule(1, 1, 1, "成人の日"), ", 1月 第２月曜日,－,成人の日"},
        {Rule(10, 0, 0, "first"), ",10月 第１日曜日,－,first"},
        {Rule(11, 4, 6, "fifth"), ",11月 第５土曜日,－,fifth"},
        // A weekday rule shows no substitute mark even with the flag set.
        {[] { HolidayEntry e = Rule(3, 2, 3, "x"); e.substitute = 1; return e; }(), ", 3月 第３水曜日,－,x"},
        // Values outside their ranges show a mark, never read past the names.
        {Rule(5, 5, 7, "bad"), ", 5月 第？？曜日,－,bad"},
        {Rule(5, -1, -1, "bad"), ", 5月 第？？曜日,－,bad"},
        {Fixed(4, 1, 1, "blanks  inside !"), ", 4月  1日,●,blanks  inside !"},
        // An equinox rule names its equinox in place of the day and keeps its substitute mark.
        {Equinox(3, 1, "春分の日"), ", 3月 春分日（計算）,●,春分の日"},
        {Equinox(9, 0, "秋分の日"), ", 9月 秋分日（計算）,×,秋分の日"},
        {Equinox(5, 1, "bad"), ", 5月 ？,●,bad"},
    };
    for (const Case& c : cases) EXPECT_EQ(RowText(c.entry), c.text) << c.text;
}

// Only three commas separate columns, so a name may hold commas of its own and still come back
// whole. A text with fewer commas gives empty strings for the missing columns, never a shorter
// list.
TEST(HolidayRows, ColumnsSplitAtTheFirstThreeCommas) {
    struct Case {
        const char* text;
        std::vector<std::string> columns;
    } const cases[] = {
        {", 2月 11日,●,建国記念の日", {"", " 2月 11日", "●", "建国記念の日"}},
        {",a,b,name, with, commas", {"", "a", "b", "name, with, commas"}},
        {",a,b,", {"", "a", "b", ""}},
        {",a", {"", "a", "", ""}},
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitColumns(c.text), c.columns) << c.text;
    EXPECT_EQ(RowColumns(Fixed(7, 20, 1, "海の日")), (std::vector<std::string>{"", " 7月 20日", "●", "海の日"}));
}

// All 44 bytes of the field are filled, yet the name ends after 43: the last byte is reserved for
// the terminator and is not read as text.
TEST(HolidayRows, AnUnterminatedNameFieldGivesAtMostItsStoredBytes) {
    HolidayEntry entry = Fixed(1, 1, 0, "");
    std::memset(entry.name, 'A', sizeof entry.name);
    EXPECT_EQ(NameOf(entry), std::string(43, 'A'));
    EXPECT_EQ(SplitColumns(RowText(entry))[kNameColumn], std::string(43, 'A'));
}

TEST(HolidayRows, NamesAreCutBeforeACharacterThatDoesNotFit) {
    // Forty double-byte characters (what the name box accepts) are 80 bytes;
    // the field holds 43 and its terminator.
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "祝";
    HolidayEntry entry{};
    SetName(entry, forty);
    // Twenty-one characters take 42 bytes; the next would need bytes 43 and 44, so it is dropped
    // whole rather than halved.
    EXPECT_EQ(NameOf(entry), forty.substr(0, 42));
    EXPECT_EQ(entry.name[42], '\0');

    SetName(entry, "a" + forty);  // a double-byte character would straddle byte 43
    EXPECT_EQ(NameOf(entry), ("a" + forty).substr(0, 43));
    // One letter and 21 characters fill all 43 bytes, but two letters leave room for only 20
    // characters, which makes 42.
    SetName(entry, "aa" + forty);
    EXPECT_EQ(NameOf(entry), ("aa" + forty).substr(0, 42));
}

// Numeric order applies only when both texts are digits throughout. Leading zeros do not count, so
// "007" equals "7", while "9a" against "10a" is decided by '9' being greater than '1'.
TEST(HolidayRows, DigitTextsCompareAsNumbersOthersByBytes) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } const cases[] = {
        {"9", "10", -1},
        {"10", "9", 1},
        {"007", "7", 0},
        {"0", "00", 0},
        {"12", "12", 0},
        {"123", "124", -1},
        // Longer than any integer type: still compared as numbers.
        {"99999999999999999999999999", "100000000000000000000000000", -1},
        {"000000000000000000000000000000001", "2", -1},
        {"18446744073709551617", "18446744073709551616", 1},
        // Not only digits: byte by byte.
        {"9a", "10a", 1},
        {" 9", "10", -1},
        {"", "1", -1},
        {"", "", 0},
        {"-1", "-2", -1},
        {"a", "b", -1},
        {"ab", "a", 1},
        {" 2月 11日", "12月 23日", -1},
        {" 1月  1日", " 1月 第２月曜日", -1},
        // Double-byte characters sort after ASCII (bytes are unsigned).
        {"元日", "z", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareTexts(c.a, c.b), c.order) << c.a << " : " << c.b;
        // The swapped call must give the exact opposite, which a sort comparator depends on.
        EXPECT_EQ(CompareTexts(c.b, c.a), -c.order) << c.b << " : " << c.a;
    }
}

TEST(HolidayRows, SlotsSortByAColumnEitherWayWithTiesInSlotOrder) {
    HolidayTable table{};
    table[0] = Fixed(11, 3, 1, "100");
    table[1] = Fixed(2, 11, 1, "9");
    table[2] = Rule(1, 1, 1, "20");
    table[3] = Fixed(11, 3, 1, "9");
    table[5] = Fixed(1, 1, 0, "100");
    const std::vector<int> used = UsedSlots(table);
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 3, 5}));

    auto sorted = [&](int column, bool descending) {
        std::vector<int> slots = used;
        // std::sort does not keep the order of equal elements, so CompareSlots itself has to
        // settle ties by slot number.
        std::sort(slots.begin(), slots.end(),
                  [&](int a, int b) { return CompareSlots(table, a, b, column, descending) < 0; });
        return slots;
    };
    EXPECT_EQ(sorted(kDateColumn, false), (std::vector<int>{5, 2, 1, 0, 3}));
    // Descending is not the ascending list reversed: slots 0 and 3 share the date 3 November and
    // stay in the order 0, 3 both ways.
    EXPECT_EQ(sorted(kDateColumn, true), (std::vector<int>{0, 3, 1, 2, 5}));
    EXPECT_EQ(sorted(kNameColumn, false), (std::vector<int>{1, 3, 2, 0, 5}));
    EXPECT_EQ(sorted(kNameColumn, true), (std::vector<int>{0, 5, 2, 1, 3}));
    // "－" < "×" < "●" in Shift_JIS.
    EXPECT_EQ(sorted(kSubstituteColumn, false), (std::vector<int>{2, 5, 0, 1, 3}));
}

// Names match whole and byte by byte: "元" and "元日" with a blank behind it are both new and go to
// slot 1, the first hole. An empty name matches the unnamed entry in slot 4, so it replaces that
// one instead of taking the hole.
TEST(HolidayRows, RegisteringFindsTheSameNameThenTheFirstEmptySlot) {
    HolidayTable table{};
    table[0] = Fixed(1, 1, 0, "元日");
    table[2] = Fixed(5, 5, 1, "こどもの日");
    table[4] = Fixed(5, 3, 1, "");  // an unnamed entry from a file

    struct Case {
        const char* name;
        Placement placement;
        int slot;
    } const cases[] = {
        {"こどもの日", Placement::Replace, 2},
        {"元日", Placement::Replace, 0},
        {"元", Placement::Empty, 1},
        {"元日 ", Placement::Empty, 1},
        {"", Placement::Replace, 4},
    };
    for (const Case& c : cases) {
        const Target target = FindTarget(table, c.name);
        EXPECT_EQ(target.placement, c.placement) << c.name;
        EXPECT_EQ(target.slot, c.slot) << c.name;
    }

    // An empty slot holding an old name does not count as that name.
    std::strcpy(table[1].name, "残り");
    EXPECT_EQ(FindTarget(table, "残り").placement, Placement::Empty);
}

TEST(HolidayRows, AFullTableStoresNoNewNameButStillReplaces) {
    HolidayTable table{};
    // Months run from 1 to 12 and days from 1 to 28, so no slot counts as empty, and each name
    // carries its slot number.
    for (int slot = 0; slot < kHolidaySlots; ++slot)
        table[slot] = Fixed(1 + slot % 12, 1 + slot % 28, 0, ("n" + std::to_string(slot)).c_str());
    const Target full = FindTarget(table, "new");
    EXPECT_EQ(full.placement, Placement::Full);
    EXPECT_EQ(full.slot, -1);
    const Target last = FindTarget(table, "n371");
    EXPECT_EQ(last.placement, Placement::Replace);
    EXPECT_EQ(last.slot, 371);

    ASSERT_TRUE(DeleteSlot(table, 200));
    EXPECT_EQ(FindTarget(table, "new").slot, 200);
}

// The slot is zeroed in full, name included, and later entries do not move up, so slot numbers
// held elsewhere remain valid. A slot outside the table gives false.
TEST(HolidayRows, DeletingClearsOnlyThatSlot) {
    HolidayTable table{};
    table[3] = Rule(9, 2, 1, "敬老の日");
    table[4] = Fixed(9, 23, 1, "秋分の日");
    ASSERT_TRUE(DeleteSlot(table, 3));
    const HolidayEntry zero{};
    EXPECT_EQ(std::memcmp(&table[3], &zero, sizeof zero), 0);
    EXPECT_EQ(NameOf(table[4]), "秋分の日");
    EXPECT_FALSE(DeleteSlot(table, -1));
    EXPECT_FALSE(DeleteSlot(table, kHolidaySlots));
    EXPECT_EQ(UsedSlots(table), std::vector<int>{4});
}

// The second number is the count after the deletion. Removing position 5 of six rows leaves five,
// so the selection moves to 4; removing the only row leaves nothing to select, which is -1.
TEST(HolidayRows, SelectionAfterDeleteKeepsThePositionOrTakesTheNewLast) {
    struct Case {
        int removed;
        int left;
        int selected;
    } const cases[] = {
        {0, 5, 0}, {2, 5, 2}, {5, 5, 4}, {4, 4, 3}, {0, 0, -1}, {0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionAfterDelete(c.removed, c.left), c.selected) << c.removed << " of " << c.left;
}

TEST(HolidayRows, TheColumnTableEndsAtItsEndRecord) {
    // The limit is one more than the columns so that the end record itself can be found; it is not
    // counted.
    ASSERT_EQ(ColumnCount(kHolidayColumns, kColumnCount + 1), static_cast<std::size_t>(kColumnCount));
    EXPECT_STREQ(kHolidayColumns[kColumnCount].heading, "END-LISTHEAD");
    EXPECT_EQ(kHolidayColumns[kIconColumn].width, 10);
    EXPECT_STREQ(kHolidayColumns[kDateColumn].heading, "祝日");
    EXPECT_EQ(kHolidayColumns[kDateColumn].colourMark, kColourColumn);
    EXPECT_EQ(kHolidayColumns[kDateColumn].textColour, 0x000000u);
    EXPECT_EQ(kHolidayColumns[kDateColumn].backColour, 0x78FFFFu);  // red 255, green 255, blue 120
    EXPECT_EQ(kHolidayColumns[kSubstituteColumn].format, kFormatCentre);
    EXPECT_STREQ(kHolidayColumns[kNameColumn].heading, "祝日名称");
    for (int column : {kIconColumn, kSubstituteColumn, kNameColumn})
        EXPECT_NE(kHolidayColumns[column].colourMark, kColourColumn) << column;

    // A table without its end record stops at the records given.
    const ColumnRecord unended[2] = {{"a", 0, 1, 0, 0, 0}, {"END-LISTHEADX", 0, 1, 0, 0, 0}};
    // The heading must equal the end mark exactly; one more letter makes it an ordinary column.
    EXPECT_EQ(ColumnCount(unended, 2), 2u);
    const ColumnRecord first[1] = {{"END-LISTHEAD", 0, 0, 0, 0, 0}};
    EXPECT_EQ(ColumnCount(first, 1), 0u);
}

// Text columns get 12 more than their widest text, 80 giving 92, and the last one takes what is
// left: 400 - 14 - 92 - 60 = 234. The first column does not follow its text, as the 99 in a list
// of 50 shows. From 238 on, the sum of the four, each further pixel goes to the last column.
TEST(HolidayRows, ColumnWidthsFollowTheWidestTextsAndFillTheList) {
    struct Case {
        std::vector<int> widest;
        int listWidth;
        std::vector<int> widths;
    } const cases[] = {
        {{0, 80, 48, 60}, 400, {14, 92, 60, 234}},
        {{0, 80, 48, 60}, 100, {14, 92, 60, 72}},  // narrower list: nothing shrinks
        {{0, 80, 48, 60}, 238, {14, 92, 60, 72}},
        {{0, 80, 48, 60}, 239, {14, 92, 60, 73}},
        {{99}, 50, {50}},
        {{}, 300, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnWidths(c.widest, 10, c.listWidth), c.widths) << c.listWidth;
}
