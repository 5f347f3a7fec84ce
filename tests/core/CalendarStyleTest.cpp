/*
 * Tests the calendar's look as plain data: the default style, the pattern table, sizes in pixels,
 * the texts of a drawing pass, the choice of key colour and the limits on stored values. The
 * layout tests build a month by hand, get the texts of one pass from PassOperations and look up
 * expected ones with CountOf, where a result of 1 rules out both a missing and a doubled text.
 * Positions are written as margin plus multiples of kCx and kCy, so they can be checked against
 * the PatternSize table. The key colour tests mostly replace the random generator with a
 * predictable one; those that use ProcessRandom seed it first, because its sequence is state
 * shared by the process.
 */
#include "calendar/core/CalendarStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>
#include <tuple>

#include "base/ProcessRandom.h"

namespace {

// A cell of "8" as a font of about 18 pixels gives it; odd on purpose so that
// a swapped cx and cy shows.
constexpr int kCx = 9;
constexpr int kCy = 19;

// A month made by hand (not by the month builder): the weekday of day 1, the
// length, and the days of other classes than their weekday gives.
MonthModel MakeMonth(int year, int month, int firstWeekday, int days, std::initializer_list<int> holidays = {}) {
    MonthModel model;
    model.year = year;
    model.month = month;
    model.firstWeekday = firstWeekday;
    model.days = days;
    // Rounds up to whole weeks, counting the empty cells before day 1: October 2005 gives (6 + 31
    // + 6) / 7 = 6 rows, February 2015 gives (0 + 28 + 6) / 7 = 4.
    model.weekRows = (firstWeekday + days + 6) / 7;
    // Days index the arrays from 1, so element 0 is not set here.
    for (int day = 1; day <= days; ++day) {
        const int weekday = (firstWeekday + day - 1) % 7;
        model.weekday[day] = weekday;
        model.dayClass[day] = weekday == kSunday     ? DayClass::Sunday
                              : weekday == kSaturday ? DayClass::Saturday
                                                     : DayClass::Weekday;
    }
    // Runs after the loop so that it overrides the class. The weekday itself stays, which lets the
    // tests tell a day's colour (by class) from its label's colour (by weekday).
    for (int day : holidays) model.dayClass[day] = DayClass::Holiday;
    return model;
}

// The other fields keep their defaults, and the layout tests depend on that: the 8 in their
// positions is the default margin, and the label font of 12 follows from the default size of 18.
CalendarStyle StyleWithPattern(int pattern) {
    CalendarStyle style;
    style.pattern = pattern;
    return style;
}

// Every text of the normal pass that is exactly this one.
int CountOf(const std::vector<TextOperation>& list, const TextOperation& wanted) {
    int count = 0;
    for (const TextOperation& op : list) {
        // The right and bottom edges count only for texts placed in a cell. Point leaves both at
        // 0, so comparing them for the other texts would tie the tests to values that have no part
        // in the placing.
        if (op.text == wanted.text && op.font == wanted.font && op.colour == wanted.colour &&
            op.inCell == wanted.inCell && op.left == wanted.left && op.top == wanted.top &&
            (!op.inCell || (op.right == wanted.right && op.bottom == wanted.bottom))) {
            ++count;
        }
    }
    return count;
}

// A text placed by its top left corner alone, hence inCell false and no right or bottom edge.
TextOperation Point(const char* text, ColourRole role, int x, int y, TextFont font = TextFont::Main) {
    return {text, font, role, false, x, y, 0, 0};
}
// A day number's cell is two characters wide and one line high, 18 by 19 here. One-digit days are
// passed with a leading blank, as in " 1", so that they fill it too.
TextOperation Cell(const char* text, ColourRole role, int left, int top) {
    return {text, TextFont::Main, role, true, left, top, left + 2 * kCx, top + kCy};
}

}  // namespace

TEST(CalendarStyle, DefaultsAreTheStoredLookOfANewInstallation) {
    const CalendarStyle style;
    // Colours are numbers with red in the lowest byte: 255 is pure red, 16711680 (0xFF0000) pure
    // blue and 65535 (0x00FFFF) yellow.
    EXPECT_EQ(style.sundayColour, 255u);
    EXPECT_EQ(style.saturdayColour, 16711680u);
    EXPECT_EQ(style.holidayColour, 16711935u);
    EXPECT_EQ(style.weekdayColour, 16777215u);
    EXPECT_EQ(style.yearColour, 16777215u);
    EXPECT_EQ(style.monthColour, 65535u);
    EXPECT_EQ(style.shadowColour, 0u);
    EXPECT_EQ(style.frameColour, 16777215u);
    EXPECT_EQ(style.useShadow, 1);
    EXPECT_EQ(style.useFrame, 0);
    // The literal takes its bytes from the character set the compiler uses for strings, while the
    // next check spells the bytes out. Both pass only if the tests are compiled with code page 932
    // as that set.
    EXPECT_STREQ(style.fontName, "ＭＳ ゴシック");
    EXPECT_STREQ(style.fontName, "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");  // in code page 932
    EXPECT_EQ(style.fontStyle, 1);
    EXPECT_EQ(style.fontSize, 18);
    EXPECT_EQ(style.margin, 8);
    EXPECT_EQ(style.spacing, 3);
    EXPECT_EQ(style.pattern, 2);
    // The size is in bytes, not characters: a double-byte character of code page 932 takes two of
    // the 80, and the closing zero takes one.
    EXPECT_EQ(sizeof style.fontName, 80u);
}

TEST(CalendarStyle, PatternTableGivesNamesDescriptionsAndKinds) {
    struct Row {
        int number;
        PatternFamily family;
        bool labels;
        bool fixed;
    };
    // The numbers are regular: number / 4 is the family, an even number has labels, and a
    // remainder by 4 of 2 or 3 means fixed size. For 7 that gives family 1 (horizontal), no
    // labels, fixed.
    const Row rows[] = {
        {0, PatternFamily::Block, true, false},       {1, PatternFamily::Block, false, false},
        {2, PatternFamily::Block, true, true},        {3, PatternFamily::Block, false, true},
        {4, PatternFamily::Horizontal, true, false},  {5, PatternFamily::Horizontal, false, false},
        {6, PatternFamily::Horizontal, true, true},   {7, PatternFamily::Horizontal, false, true},
        {8, PatternFamily::Vertical, true, false},    {9, PatternFamily::Vertical, false, false},
        {10, PatternFamily::Vertical, true, true},    {11, PatternFamily::Vertical, false, true},
    };
    // Indexed by the value of PatternFamily, so the order must be that of the enumeration: block,
    // horizontal, vertical.
    const char* familyNames[] = {"ブロック型", "横型", "縦型"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const CalendarPattern* pattern = FindPattern(row.number);
        // Must be an ASSERT: the lines below read through the pointer, and a null one would crash
        // the whole test program instead of failing this test.
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->number, row.number);
        EXPECT_EQ(pattern->family, row.family);
        EXPECT_EQ(pattern->hasLabels, row.labels);
        EXPECT_EQ(pattern->fixedSize, row.fixed);
        const std::string name = pattern->name;
        const std::string description = pattern->description;
        // The rfind with position 0 below can match only at the very start, so it tests for a
        // prefix: each name has to begin with its family.
        const std::string family = familyNames[static_cast<int>(row.family)];
        // The name and the explanation text agree with the kind in the table.
        EXPECT_EQ(name.rfind(family + "カレンダー：", 0), 0u) << name;
        EXPECT_EQ(name.find(row.fixed ? "固定サイズ版" : "可変サイズ版") != std::string::npos, true) << name;
        EXPECT_EQ(name.find("（曜日無し）") != std::string::npos, !row.labels) << name;
        // The first and the last line break are at the same place, so a description never has a
        // second one.
        EXPECT_EQ(description.find("\n"), description.rfind("\n"));
        // This sentence says that the weekdays are left out, so it has to appear exactly in the
        // patterns without labels.
        EXPECT_EQ(description.find("こちらは曜日を出力しない。") != std::string::npos, !row.labels) << description;
    }
    EXPECT_STREQ(FindPattern(0)->name, "ブロック型カレンダー：可変サイズ版");
    EXPECT_STREQ(FindPattern(0)->description, "ブロック型カレンダーの可変サイズ版。\n少数のカレンダー出力に向いている。");
    EXPECT_STREQ(FindPattern(7)->name, "横型カレンダー：固定サイズ版（曜日無し）");
    EXPECT_STREQ(FindPattern(10)->description, "縦型カレンダーの固定サイズ版。\n複数のカレンダーを整列すると仕上がりが綺麗。");
    EXPECT_STREQ(FindPattern(11)->description, "縦型カレンダーの固定サイズ版。\nこちらは曜日を出力しない。");
    // Numbers on either side of the table give null, so a caller with an unchecked number has to
    // test the result before using it.
    EXPECT_EQ(FindPattern(-1), nullptr);
    EXPECT_EQ(FindPattern(12), nullptr);
}

TEST(CalendarStyle, WeekdayLabelsFollowTheWeekdayNumbering) {
    const char* expected[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (int weekday = 0; weekday < 7; ++weekday) EXPECT_STREQ(WeekdayLabel(weekday), expected[weekday]);
    // A weekday out of range gives an empty string and not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(WeekdayLabel(-1), "");
    EXPECT_STREQ(WeekdayLabel(7), "");
}

TEST(CalendarStyle, FontStyleGivesWeightAndSlant) {
    // 1 is bold, 2 italic and 3 both, but the value is not a set of flags: -1 has both low bits
    // set and still has to give weight 400 and no slant, like 4.
    const std::tuple<int, int, bool> cases[] = {{0, 400, false}, {1, 700, false}, {2, 400, true},
                                                {3, 700, true},  {4, 400, false}, {-1, 400, false}};
    for (const auto& [style, weight, italic] : cases) {
        SCOPED_TRACE(style);
        EXPECT_EQ(FontLookOf(style).weight, weight);
        EXPECT_EQ(FontLookOf(style).italic, italic);
    }
}

TEST(CalendarStyle, LabelFontIsTwoThirdsRoundedDown) {
    // The multiplication has to come before the division: 8 * 2 / 3 is 5, whereas 8 / 3 * 2 would
    // be 4. A size of 1 gives 0.
    const std::pair<int, int> cases[] = {{8, 5}, {120, 80}, {18, 12}, {10, 6}, {9, 6}, {1, 0}};
    for (const auto& [size, label] : cases) EXPECT_EQ(LabelFontSize(size), label) << size;
}

// Sizes with cx 9, cy 19, margin 8 and the shadow: Q = 18.
TEST(CalendarStyle, SizeByPatternAndMonth) {
    struct Case {
        int pattern, rows, days, width, height;
    };
    // Widths and heights are Q plus whole characters and lines. Block: 7 columns of 3 cx less the
    // last gap, 20 cx, so 18 + 180 = 198; the height is rows plus 2 lines with labels or 1
    // without, so 6 rows give 18 + 8 * 19 = 170. Horizontal: 5 cx of title with labels or 8
    // without, then 3 cx a day less the last gap, so 31 days give 97 or 100 cx. Vertical: 6 or 2
    // cx wide, with 2 or 4 lines above the days. Fixed patterns always count 6 rows and 31 days.
    const Case cases[] = {
        {0, 6, 31, 198, 170},  // October 2005
        {0, 4, 28, 198, 132},  // February 2015: 2 cy shorter
        {1, 5, 30, 198, 132},  {1, 4, 28, 198, 113},
        {2, 4, 28, 198, 170},  {2, 6, 31, 198, 170},
        {3, 5, 31, 198, 151},
        {4, 5, 28, 810, 56},   // February 2001: Q + 88 cx
        {4, 5, 31, 891, 56},
        {5, 5, 30, 891, 37},   {5, 5, 28, 837, 37},
        {6, 5, 28, 891, 56},   {6, 6, 31, 891, 56},    // always Q + 97 cx
        {7, 4, 28, 918, 37},
        {8, 5, 31, 72, 645},   {8, 4, 28, 72, 588},
        {9, 5, 31, 36, 683},   {9, 5, 29, 36, 645},
        {10, 4, 28, 72, 645},  {11, 4, 28, 36, 683},
        {12, 6, 31, 198, 170}, {-1, 4, 28, 198, 132},  // outside the table: as pattern 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " rows " << c.rows << " days " << c.days);
        const CalendarSize size = PatternSize(c.pattern, kCx, kCy, c.rows, c.days, 8, true);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(CalendarStyle, FixedPatternsKeepTheirSizeAndShadowAddsTwoPixels) {
    // Varies rows as well as days, since the block patterns grow with the rows and the other two
    // families with the days.
    const std::pair<int, int> months[] = {{4, 28}, {5, 29}, {5, 30}, {5, 31}, {6, 30}, {6, 31}};
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        SCOPED_TRACE(pattern);
        const CalendarSize first = PatternSize(pattern, kCx, kCy, 4, 28, 8, true);
        bool sameForAll = true;
        for (const auto& [rows, days] : months) {
            const CalendarSize shadowed = PatternSize(pattern, kCx, kCy, rows, days, 8, true);
            const CalendarSize plain = PatternSize(pattern, kCx, kCy, rows, days, 8, false);
            EXPECT_EQ(shadowed.width - plain.width, 2);
            EXPECT_EQ(shadowed.height - plain.height, 2);
            sameForAll = sameForAll && shadowed.width == first.width && shadowed.height == first.height;
        }
        // Works in both directions: a fixed pattern must not change for any of these months, and a
        // variable one must change for at least one.
        EXPECT_EQ(sameForAll, FindPattern(pattern)->fixedSize);
    }
    // The margin counts on both sides.
    EXPECT_EQ(PatternSize(2, 10, 20, 5, 31, 0, false).width, 200);
    EXPECT_EQ(PatternSize(2, 10, 20, 5, 31, 100, false).width, 400);
    // Five rows are passed, but pattern 2 always reserves six: 2 + 6 lines of 20 are 160, and the
    // margin of 100 on both sides makes 360.
    EXPECT_EQ(PatternSize(2, 10, 20, 5, 31, 100, false).height, 360);
}

TEST(CalendarStyle, BlockPlacesTitleGridAndLabels) {
    const MonthModel october = MakeMonth(2005, 10, 6, 31, {10});  // Monday the 10th a holiday
    const auto list = PassOperations(StyleWithPattern(0), october, kCx, kCy, Pass::Normal);
    // 7 title characters, 31 days, 7 labels.
    ASSERT_EQ(list.size(), 45u);
    const char* title = "2005/10";
    for (int i = 0; i < 7; ++i) {
        // The title is drawn one character at a time, so each expected text is a string of one
        // character and its closing zero.
        const char character[2] = {title[i], 0};
        // The first five characters, "2005/", have the year's colour: the slash belongs to the
        // year, and only "10" has the month's.
        EXPECT_EQ(CountOf(list, Point(character, i < 5 ? ColourRole::Year : ColourRole::Month, 8 + i * kCx, 8)), 1)
            << i;
    }
    // Day 1 is a Saturday in the last column of the first row (top o + 2 cy).
    EXPECT_EQ(CountOf(list, Cell(" 1", ColourRole::Saturday, 8 + 18 * kCx, 8 + 2 * kCy)), 1);
    EXPECT_EQ(CountOf(list, Cell(" 2", ColourRole::Sunday, 8, 8 + 3 * kCy)), 1);
    // A day's cell number is firstWeekday + day - 1. For the 10th that is 15: column 15 % 7 = 1 at
    // 3 cx, and row 15 / 7 = 2, which lies at 2 + 2 = 4 cy below the margin.
    EXPECT_EQ(CountOf(list, Cell("10", ColourRole::Holiday, 8 + 3 * kCx, 8 + 4 * kCy)), 1);
    EXPECT_EQ(CountOf(list, Cell("11", ColourRole::Weekday, 8 + 6 * kCx, 8 + 4 * kCy)), 1);
    EXPECT_EQ(CountOf(list, Cell("31", ColourRole::Weekday, 8 + 3 * kCx, 8 + 7 * kCy)), 1);  // the sixth row
    // Labels with the label font (18 -> 12) at o + cy + 6.
    EXPECT_EQ(CountOf(list, Point("SUN", ColourRole::Sunday, 8, 33, TextFont::Label)), 1);
    EXPECT_EQ(CountOf(list, Point("MON", ColourRole::Weekday, 8 + 3 * kCx, 33, TextFont::Label)), 1);
    EXPECT_EQ(CountOf(list, Point("SAT", ColourRole::Saturday, 8 + 18 * kCx, 33, TextFont::Label)), 1);

    // Without labels the grid moves up one line.
    const auto bare = PassOperations(StyleWithPattern(3), october, kCx, kCy, Pass::Normal);
    // 7 title characters and 31 days; the seven labels are gone.
    ASSERT_EQ(bare.size(), 38u);
    EXPECT_EQ(CountOf(bare, Cell(" 1", ColourRole::Saturday, 8 + 18 * kCx, 8 + kCy)), 1);
    EXPECT_EQ(CountOf(bare, Cell("31", ColourRole::Weekday, 8 + 3 * kCx, 8 + 6 * kCy)), 1);
    for (const TextOperation& op : bare) EXPECT_EQ(op.font, TextFont::Main) << op.text;
}

TEST(CalendarStyle, HorizontalPlacesDaysOnOneLine) {
    const MonthModel february = MakeMonth(2001, 2, 4, 28, {12});  // Monday the 12th a holiday
    const auto list = PassOperations(StyleWithPattern(4), february, kCx, kCy, Pass::Normal);
    // Year and month are one text each here, not single characters, so the title adds only 2 to
    // the 28 days and 28 labels.
    ASSERT_EQ(list.size(), 2u + 28u + 28u);
    EXPECT_EQ(CountOf(list, Point("2001", ColourRole::Year, 8, 8)), 1);
    EXPECT_EQ(CountOf(list, Point("02", ColourRole::Month, 8, 8 + kCy)), 1);
    EXPECT_EQ(CountOf(list, Cell(" 1", ColourRole::Weekday, 8 + 5 * kCx, 8 + kCy)), 1);
    // Day d starts at 5 + 3 * (d - 1) characters: four for the year and a gap, then two digits and
    // a gap for each day. The 3rd is at 11, the 12th at 38 and the 28th at 86.
    EXPECT_EQ(CountOf(list, Cell(" 3", ColourRole::Saturday, 8 + 11 * kCx, 8 + kCy)), 1);
    EXPECT_EQ(CountOf(list, Cell("12", ColourRole::Holiday, 8 + 38 * kCx, 8 + kCy)), 1);
    EXPECT_EQ(CountOf(list, Cell("28", ColourRole::Weekday, 8 + 86 * kCx, 8 + kCy)), 1);
    // A label over every day, in its weekday's colour even on a holiday.
    EXPECT_EQ(CountOf(list, Point("THU", ColourRole::Weekday, 8 + 5 * kCx, 8 + 6, TextFont::Label)), 1);
    EXPECT_EQ(CountOf(list, Point("SUN", ColourRole::Sunday, 8 + 14 * kCx, 8 + 6, TextFont::Label)), 1);
    EXPECT_EQ(CountOf(list, Point("MON", ColourRole::Weekday, 8 + 38 * kCx, 8 + 6, TextFont::Label)), 1);

    const auto bare = PassOperations(StyleWithPattern(7), february, kCx, kCy, Pass::Normal);
    // Without labels the title is "2001/02" on the same line as the days, drawn as 7 single
    // characters. It takes 7 cx and a gap, so the days start at 8 cx. The fixed size does not add
    // texts for days 29 to 31.
    ASSERT_EQ(bare.size(), 7u + 28u);
    EXPECT_EQ(CountOf(bare, Point("/", ColourRole::Year, 8 + 4 * kCx, 8)), 1);
    EXPECT_EQ(CountOf(bare, Point("2", ColourRole::Month, 8 + 6 * kCx, 8)), 1);
    EXPECT_EQ(CountOf(bare, Cell(" 1", ColourRole::Weekday, 8 + 8 * kCx, 8)), 1);
    EXPECT_EQ(CountOf(bare, Cell("28", ColourRole::Weekday, 8 + 89 * kCx, 8)), 1);
}

TEST(CalendarStyle, VerticalPlacesOneDayPerLineCharacterByCharacter) {
    const MonthModel october = MakeMonth(2005, 10, 6, 31, {10});
    const auto list = PassOperations(StyleWithPattern(8), october, kCx, kCy, Pass::Normal);
    // 6 title characters without a slash, two characters for each of the 31 days, and 31 labels.
    ASSERT_EQ(list.size(), 6u + 62u + 31u);
    const char* title = "200510";
    for (int i = 0; i < 6; ++i) {
        const char character[2] = {title[i], 0};
        EXPECT_EQ(CountOf(list, Point(character, i < 4 ? ColourRole::Year : ColourRole::Month, 8 + i * kCx, 8)), 1)
            << i;
    }
    // The leading blank of a one-digit day is a text of its own; this is why the days count 62.
    EXPECT_EQ(CountOf(list, Point(" ", ColourRole::Saturday, 8 + 4 * kCx, 8 + 2 * kCy)), 1);
    EXPECT_EQ(CountOf(list, Point("1", ColourRole::Saturday, 8 + 5 * kCx, 8 + 2 * kCy)), 1);
    // Day d is on line d + 1 below the margin, with one line for the title and one left empty, so
    // the 10th is at 11 cy. Its digits have the holiday colour, while its MON label below keeps
    // the weekday colour.
    EXPECT_EQ(CountOf(list, Point("1", ColourRole::Holiday, 8 + 4 * kCx, 8 + 11 * kCy)), 1);
    EXPECT_EQ(CountOf(list, Point("0", ColourRole::Holiday, 8 + 5 * kCx, 8 + 11 * kCy)), 1);
    EXPECT_EQ(CountOf(list, Point("SAT", ColourRole::Saturday, 8, 8 + 2 * kCy + 6, TextFont::Label)), 1);
    EXPECT_EQ(CountOf(list, Point("MON", ColourRole::Weekday, 8, 8 + 11 * kCy + 6, TextFont::Label)), 1);
    EXPECT_EQ(CountOf(list, Point("MON", ColourRole::Weekday, 8, 8 + 32 * kCy + 6, TextFont::Label)), 1);

    const auto bare = PassOperations(StyleWithPattern(11), october, kCx, kCy, Pass::Normal);
    ASSERT_EQ(bare.size(), 6u + 62u);
    // Only two characters wide, so the title breaks into three lines, "20", "05" and "10". With an
    // empty line after it, day d is on line d + 3: the 1st at 4 cy and the 31st at 34 cy.
    const std::tuple<const char*, ColourRole, int, int> title2x2[] = {
        {"2", ColourRole::Year, 8, 8},       {"0", ColourRole::Year, 8 + kCx, 8},
        {"0", ColourRole::Year, 8, 8 + kCy}, {"5", ColourRole::Year, 8 + kCx, 8 + kCy},
        {"1", ColourRole::Month, 8, 8 + 2 * kCy}, {"0", ColourRole::Month, 8 + kCx, 8 + 2 * kCy},
    };
    for (const auto& [text, role, x, y] : title2x2) EXPECT_EQ(CountOf(bare, Point(text, role, x, y)), 1) << x << "," << y;
    EXPECT_EQ(CountOf(bare, Point("1", ColourRole::Saturday, 8 + kCx, 8 + 4 * kCy)), 1);
    EXPECT_EQ(CountOf(bare, Point("3", ColourRole::Weekday, 8, 8 + 34 * kCy)), 1);
    EXPECT_EQ(CountOf(bare, Point("1", ColourRole::Weekday, 8 + kCx, 8 + 34 * kCy)), 1);
}

TEST(CalendarStyle, ShadowPassIsTheNormalPassTwoPixelsOnInShadowColour) {
    const MonthModel december = MakeMonth(2026, 12, 2, 31, {23});
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        SCOPED_TRACE(pattern);
        const CalendarStyle style = StyleWithPattern(pattern);
        const auto normal = PassOperations(style, december, kCx, kCy, Pass::Normal);
        const auto shadow = PassOperations(style, december, kCx, kCy, Pass::Shadow);
        // An ASSERT because the loop below uses one index for both lists.
        ASSERT_EQ(normal.size(), shadow.size());
        for (size_t i = 0; i < normal.size(); ++i) {
            TextOperation moved = normal[i];
            moved.colour = ColourRole::Shadow;
            moved.left += 2;
            moved.top += 2;
            // A cell has to move as a whole; if its right and bottom edges stayed, the shadow's
            // cell would be two pixels smaller each way and the text could sit differently in it.
            if (moved.inCell) {
                moved.right += 2;
                moved.bottom += 2;
            }
            // CountOf on a list of one serves as a comparison of two texts. Taking them by index
            // also requires both passes to give their texts in the same order.
            EXPECT_EQ(CountOf({shadow[i]}, moved), 1) << i << " " << normal[i].text;
        }
        // Main-font texts come first, so each font is made once per pass.
        bool labelSeen = false;
        for (const TextOperation& op : normal) {
            if (op.font == TextFont::Label) labelSeen = true;
            EXPECT_FALSE(labelSeen && op.font == TextFont::Main) << op.text;
        }
        EXPECT_EQ(labelSeen, FindPattern(pattern)->hasLabels);
    }
}

TEST(CalendarStyle, PatternOutsideTheTableDrawsNothing) {
    const MonthModel december = MakeMonth(2026, 12, 2, 31);
    // PatternSize treats such numbers as pattern 0, so a calendar of that size still results, but
    // with no texts on it.
    for (int pattern : {-1, 12, 1000}) {
        EXPECT_TRUE(PassOperations(StyleWithPattern(pattern), december, kCx, kCy, Pass::Normal).empty()) << pattern;
        EXPECT_TRUE(PassOperations(StyleWithPattern(pattern), december, kCx, kCy, Pass::Shadow).empty()) << pattern;
    }
}

TEST(CalendarStyle, ColourRolesReadTheirFields) {
    CalendarStyle style;
    // Each field has a different value, so a role that reads a wrong field fails.
    style.sundayColour = 1;
    style.saturdayColour = 2;
    style.holidayColour = 3;
    style.weekdayColour = 4;
    style.yearColour = 5;
    style.monthColour = 6;
    style.shadowColour = 7;
    const std::pair<ColourRole, std::uint32_t> cases[] = {
        {ColourRole::Sunday, 1}, {ColourRole::Saturday, 2}, {ColourRole::Holiday, 3}, {ColourRole::Weekday, 4},
        {ColourRole::Year, 5},   {ColourRole::Month, 6},    {ColourRole::Shadow, 7},
    };
    for (const auto& [role, colour] : cases) EXPECT_EQ(ColourOf(style, role), colour);
}

namespace {

// Hands out the scripted values, then counts up from 1000.
class ScriptedGenerator {
public:
    explicit ScriptedGenerator(std::deque<int> values) : values_(std::move(values)) {}
    int operator()() {
        // Counts scripted and counted-up values alike.
        ++draws;
        // Going on with new values lets a search that refuses the whole script still end, with a
        // wrong key that fails the test rather than an endless loop.
        if (values_.empty()) return next_++;
        const int value = values_.front();
        values_.pop_front();
        return value;
    }
    int draws = 0;

private:
    std::deque<int> values_;
    int next_ = 1000;
};

CalendarStyle StyleWithTextColours(std::uint32_t first) {
    CalendarStyle style;
    std::uint32_t* fields[] = {&style.sundayColour, &style.saturdayColour, &style.holidayColour, &style.weekdayColour,
                               &style.yearColour,   &style.monthColour,    &style.shadowColour};
    // Gives the seven text colours consecutive values in the order listed, so a first value of 10
    // fills 10 to 16. The frame colour keeps its default.
    for (std::uint32_t* field : fields) *field = first++;
    return style;
}

}  // namespace

TEST(CalendarKeyColour, SkipsEveryTextColour) {
    CalendarStyle style = StyleWithTextColours(10);  // 10 to 16, all in the generator's range
    style.frameColour = 40;                          // the frame colour does not take part
    ScriptedGenerator generator({16, 10, 13, 11, 12, 14, 15, 40});
    // With std::ref a copy of the callable still draws from this object, so draws can be read
    // afterwards. The result is 40 although the frame has that colour.
    EXPECT_EQ(ChooseKeyColour(style, std::ref(generator)), 40u);
    // Seven refused values and the accepted one: the search has to stop at the first value that
    // fits.
    EXPECT_EQ(generator.draws, 8);
}

TEST(CalendarKeyColour, ComparesRedGreenAndBlueOnly) {
    // A colour reference with a high byte (a hand-edited value) is drawn as
    // its low three bytes: the key colour must not match those pixels.
    CalendarStyle style = StyleWithTextColours(10);
    // The low three bytes are 0x64, which is 100. The first scripted value has to be refused
    // although the full numbers differ, and 101 is taken.
    style.holidayColour = 0x01000064;
    ScriptedGenerator generator({100, 101});
    EXPECT_EQ(ChooseKeyColour(style, std::ref(generator)), 101u);
}

TEST(CalendarKeyColour, GivesUpOnAGeneratorStuckOnTextColours) {
    CalendarStyle style = StyleWithTextColours(0);  // 0 to 6
    int draws = 0;
    // Runs through 1 to 6 and 0 again and again, so every value it gives is a text colour.
    const auto stuck = [&draws] { return ++draws % 7; };
    const std::uint32_t key = ChooseKeyColour(style, stuck);
    // The generator cannot give 7, so ChooseKeyColour has to find this value itself, outside the
    // colours 0 to 6.
    EXPECT_EQ(key, 7u);
    // The fallback may come only after many attempts; giving up early would make the key colour
    // predictable with an ordinary generator.
    EXPECT_GT(draws, 100);
}

TEST(CalendarKeyColour, ProcessGeneratorNeverGivesATextColour) {
    // A fixed seed makes the run repeatable and independent of the tests that drew before it.
    SeedProcessRandom(12345);
    const CalendarStyle style = StyleWithTextColours(0);
    std::set<std::uint32_t> keys;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t key = ChooseKeyColour(style, ProcessRandom);
        ASSERT_GE(key, 7u);
        ASSERT_LE(key, 32767u);
        keys.insert(key);
    }
    // 20000 even draws from the 32761 values left would give about 15000 different ones, so the
    // limit leaves ample room.
    EXPECT_GT(keys.size(), 10000u);  // values from the whole range, not a few
}

TEST(ProcessRandom, SeedRestartsTheSequenceInRange) {
    SeedProcessRandom(1);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) first.push_back(ProcessRandom());
    SeedProcessRandom(1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ProcessRandom(), first[i]) << i;
    // The classic generator's first values from seed 1, worked out by hand:
    // state 1 * 214013 + 2531011 = 2745024, 2745024 >> 16 = 41.
    EXPECT_EQ(first[0], 41);
    // Each starts at the opposite end of the range, so that the values drawn move them.
    int lowest = kProcessRandomMaximum, highest = 0;
    for (int value : first) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, kProcessRandomMaximum);
    // Values that keep within the range but fill only a small part of it would pass the two checks
    // above and fail here.
    EXPECT_GT(highest - lowest, 30000);
}

TEST(CalendarStyle, StoredNumbersAreKeptInDrawableRanges) {
    struct Case {
        int margin, spacing, fontSize, pattern;
        int wantMargin, wantSpacing, wantFontSize;
    };
    // Margin and spacing are kept within 0 to 100 and the font size within 8 to 120. The rows hold
    // the limits themselves, values just outside them and the extreme integers. The smallest int
    // is written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {8, 3, 18, 2, 8, 3, 18},           {0, 0, 8, 0, 0, 0, 8},
        {100, 100, 120, 11, 100, 100, 120}, {-5, -1, 7, 12, 0, 0, 8},
        {101, 5000, 121, -3, 100, 100, 120}, {-2147483647 - 1, 2147483647, 0, 99, 0, 100, 8},
    };
    for (const Case& c : cases) {
        CalendarStyle style;
        style.margin = c.margin;
        style.spacing = c.spacing;
        style.fontSize = c.fontSize;
        style.pattern = c.pattern;
        KeepStoredFieldsInRange(style);
        EXPECT_EQ(style.margin, c.wantMargin) << c.margin;
        EXPECT_EQ(style.spacing, c.wantSpacing) << c.spacing;
        EXPECT_EQ(style.fontSize, c.wantFontSize) << c.fontSize;
        // The pattern is left as stored, even at 99 or -3.
        EXPECT_EQ(style.pattern, c.pattern);  // drawn as the background only when outside the table
    }
    CalendarStyle style;
    // Only the high byte is cleared: 0xFF0000FF becomes 0x000000FF, and a colour without a high
    // byte stays as it is. The frame colour is treated like the text colours here.
    style.sundayColour = 0xFF0000FF;
    style.frameColour = 0x01FFEEDD;
    style.shadowColour = 0x00123456;
    KeepStoredFieldsInRange(style);
    EXPECT_EQ(style.sundayColour, 0x000000FFu);
    EXPECT_EQ(style.frameColour, 0x00FFEEDDu);
    EXPECT_EQ(style.shadowColour, 0x00123456u);
}
