// The calendar mode's arithmetic: aligning, the batch count rule, the month
// item labels and the month shift.
#include "calendar/core/CalendarLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placed {
    int x;
    int y;
};

// Returns the places by slot, not by month: got[i] belongs to calendars[i], whatever position the
// month order gave it.
std::vector<Placed> Align(const std::vector<AlignedCalendar>& calendars, AlignDirection direction, int perLine,
                          int spacing = 3, int screenWidth = 1024, int screenHeight = 768) {
    // The preset -1, -1 is what the tests expect back for a free slot, since 0, 0 is a real place.
    std::vector<PanelPoint> places(calendars.size(), PanelPoint{-1, -1});
    AlignCalendars(calendars.data(), static_cast<int>(calendars.size()), direction, perLine, spacing, screenWidth,
                   screenHeight, places.data());
    std::vector<Placed> out;
    for (const PanelPoint& p : places) out.push_back({p.x, p.y});
    return out;
}

void ExpectPlaces(const std::vector<Placed>& got, const std::vector<Placed>& want) {
    // A fatal failure leaves only this helper, which is why it must return void; it also keeps the
    // loop from indexing past a shorter result.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "calendar " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "calendar " << i;
    }
}

}  // namespace

TEST(CalendarAlign, RowsOfThreeInMonthOrderFromTheTopLeftCorner) {
    // Slots hold the months out of order, with a free slot between; sizes differ.
    const std::vector<AlignedCalendar> calendars = {
        {true, 2027, 2, 100, 50},  {true, 2026, 12, 120, 70}, {false, 0, 0, 0, 0},
        {true, 2027, 1, 100, 40},  {true, 2027, 3, 90, 60},   {true, 2026, 11, 80, 30},
    };
    // Order: 2026-11, 2026-12, 2027-1 | 2027-2, 2027-3. Row height = tallest so far + 3.
    ExpectPlaces(Align(calendars, AlignDirection::Rows, 3),
                 {{0, 73}, {83, 0}, {-1, -1}, {206, 0}, {103, 73}, {0, 0}});
}

TEST(CalendarAlign, ColumnsAndTheScreenEdgeStartNewLines) {
    struct Case {
        const char* name;
        AlignDirection direction;
        int perLine;
        std::vector<Placed> want;
    };
    // Four 300 x 200 calendars on a 700 x 500 screen with spacing 10.
    const std::vector<AlignedCalendar> calendars(4, AlignedCalendar{true, 2026, 1, 300, 200});
    // Distinct months make the order certain, so slot i is also the i-th calendar placed.
    std::vector<AlignedCalendar> months = calendars;
    for (int i = 0; i < 4; ++i) months[i].month = i + 1;
    const Case cases[] = {
        {"rows, no limit: two fit a row", AlignDirection::Rows, kNoLineLimit, {{0, 0}, {310, 0}, {0, 210}, {310, 210}}},
        {"rows of one", AlignDirection::Rows, 1, {{0, 0}, {0, 210}, {0, 420}, {0, 630}}},
        {"columns, no limit: two fit a column", AlignDirection::Columns, kNoLineLimit,
         {{0, 0}, {0, 210}, {310, 0}, {310, 210}}},
        {"columns of three", AlignDirection::Columns, 3, {{0, 0}, {0, 210}, {0, 420}, {310, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Columns of three get a 1000 high screen: the third ends at 420 + 200 = 620, which 500
        // would push into a new column. A fourth would end at 830 and still fit, so there the
        // count alone breaks the line.
        ExpectPlaces(Align(months, c.direction, c.perLine, 10, 700, c.perLine == 3 ? 1000 : 500), c.want);
    }
}

// With a gap taken from each row alone, the third calendar would land at 300 + 100 = 400 instead
// of 600.
TEST(CalendarAlign, TheLineGapIsTheLargestExtentSoFarNeverReset) {
    // A tall first row: the third row starts below it by the tall height again.
    const std::vector<AlignedCalendar> calendars = {
        {true, 2026, 1, 100, 300}, {true, 2026, 2, 100, 100}, {true, 2026, 3, 100, 100}};
    ExpectPlaces(Align(calendars, AlignDirection::Rows, 1, 0), {{0, 0}, {0, 300}, {0, 600}});
}

// Calendars already open count once: 20 open plus 3 asked for, less 2 among them, makes 21 and is
// refused, while 20 + 2 - 2 = 20 still fits.
TEST(CalendarBatch, MoreThanTwentyIsRefused) {
    EXPECT_TRUE(BatchExceedsSlots(20, 1, 0));
    EXPECT_TRUE(BatchExceedsSlots(20, 3, 2));  // two of them already open, one new
    EXPECT_FALSE(BatchExceedsSlots(20, 2, 2));
    EXPECT_FALSE(BatchExceedsSlots(0, 20, 0));
    EXPECT_TRUE(BatchExceedsSlots(0, 21, 0));
    EXPECT_FALSE(BatchExceedsSlots(5, 15, 0));
}

// Months 1 to 9 take one full-width character, 10 to 12 two ASCII digits. The comparison is byte
// by byte, so both sides need the same text encoding.
TEST(CalendarMonthItems, FullWidthDigitsUpToNine) {
    EXPECT_STREQ(MonthItemDigits(1), "１");
    EXPECT_STREQ(MonthItemDigits(9), "９");
    EXPECT_STREQ(MonthItemDigits(10), "10");
    EXPECT_STREQ(MonthItemDigits(12), "12");
    EXPECT_STREQ(MonthItemDigits(0), "");
    EXPECT_STREQ(MonthItemDigits(13), "");
}

TEST(CalendarMonthShift, CarriesYearsBothWays) {
    struct Case {
        YearMonth from;
        int months;
        YearMonth want;
    };
    // Counting months from zero, March is 2: 2 + 22 = 24 gives two years on and January, while 2 -
    // 15 = -13 must round down to two years back and December, not toward zero.
    const Case cases[] = {
        {{2026, 12}, 1, {2027, 1}}, {{2027, 1}, -1, {2026, 12}}, {{2026, 5}, 0, {2026, 5}},
        {{2026, 3}, 22, {2028, 1}}, {{2026, 3}, -15, {2024, 12}}, {{2026, 1}, -12, {2025, 1}},
    };
    for (const Case& c : cases) {
        const YearMonth got = ShiftMonth(c.from, c.months);
        EXPECT_EQ(got.year, c.want.year) << c.from.year << "-" << c.from.month << " + " << c.months;
        EXPECT_EQ(got.month, c.want.month) << c.from.year << "-" << c.from.month << " + " << c.months;
        // Measuring the distance back must return the shift with its sign, so the two functions
        // stay inverses.
        EXPECT_EQ(MonthsBetween(c.from, got), c.months);
    }
}
