#include "calendar/CalendarRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ProcessRandom.h"
#include "calendar/core/HolidayText.h"
#include "image/core/PngCodec.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ReadmePictures.h"

namespace {

// A hidden top-level window: the calendar window's stand-in as owner and reference.
class OwnerWindow {
public:
    OwnerWindow() : window_(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr)) {}
    ~OwnerWindow() {
        if (window_) DestroyWindow(window_);
    }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

// The cell of "8" measured here on the owner's context with the font the
// style asks for.
SIZE MeasuredCell(HWND owner, const CalendarStyle& style) {
    const bool bold = style.fontStyle == 1 || style.fontStyle == 3;
    const bool italic = style.fontStyle == 2 || style.fontStyle == 3;
    HFONT font = CreateFontA(style.fontSize, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_CHARACTER_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY, FF_MODERN | VARIABLE_PITCH,
                             style.fontName);
    HDC dc = GetDC(owner);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE cell{};
    GetTextExtentPoint32A(dc, "8", 1, &cell);
    SelectObject(dc, old);
    ReleaseDC(owner, dc);
    DeleteObject(font);
    return cell;
}

// The pixel at (x, y) from the top as a colour reference (0x00BBGGRR).
COLORREF PixelAt(const PackedDib& dib, int x, int y) {
    const DibHeader& h = dib.Header();
    const uint8_t* p = dib.Bits() + static_cast<size_t>(h.height - 1 - y) * RowStride(h.width, 24) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}

int CountInRect(const PackedDib& dib, const RECT& area, COLORREF colour) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += PixelAt(dib, x, y) == colour ? 1 : 0;
    return count;
}

HolidayTable EmptyTable() {
    HolidayTable table{};
    return table;
}

// One fixed-date holiday in slot 0.
HolidayTable TableWith(int month, int day) {
    HolidayTable table{};
    table[0].month = month;
    table[0].day = day;
    std::strcpy(table[0].name, "test");
    return table;
}

// Seven text colours that differ from one another, so every pixel tells its role.
CalendarStyle DistinctColours(int pattern, int year, int month) {
    CalendarStyle style;
    style.pattern = pattern;
    style.year = year;
    style.month = month;
    style.sundayColour = RGB(255, 0, 0);
    style.saturdayColour = RGB(0, 0, 255);
    style.holidayColour = RGB(255, 0, 255);
    style.weekdayColour = RGB(255, 255, 255);
    style.yearColour = RGB(0, 255, 0);
    style.monthColour = RGB(255, 255, 0);
    style.shadowColour = RGB(0, 128, 128);
    return style;
}

class CalendarRendererTest : public testing::Test {
protected:
    OwnerWindow owner;
};

}  // namespace

TEST_F(CalendarRendererTest, SizeFollowsThePatternAndTheMeasuredCell) {
    CalendarStyle style;  // the default look: pattern 2, 18 pixels, margin 8, shadow
    const SIZE cell = MeasuredCell(owner.Get(), style);
    ASSERT_GT(cell.cx, 0);
    ASSERT_GT(cell.cy, 0);
    struct Case {
        int pattern, year, month;
        int shadow;
        int widthCells, heightCells;  // W = Q + widthCells cx, H = Q + heightCells cy
    };
    const Case cases[] = {
        {2, 2026, 12, 1, 20, 8},  {2, 2015, 2, 1, 20, 8},  {2, 2005, 10, 1, 20, 8},
        {0, 2005, 10, 1, 20, 8},  // six week rows
        {0, 2015, 2, 1, 20, 6},   // four week rows: 2 cy shorter
        {1, 2026, 12, 1, 20, 6},  {3, 2015, 2, 1, 20, 7},
        {4, 2001, 2, 1, 88, 2},   {4, 2026, 12, 1, 97, 2}, {5, 2026, 11, 1, 97, 1},
        {6, 2001, 2, 1, 97, 2},   {7, 2001, 2, 0, 100, 1},
        {8, 2001, 2, 1, 6, 30},   {9, 2026, 12, 1, 2, 35}, {10, 2001, 2, 1, 6, 33}, {11, 2001, 2, 0, 2, 35},
        {2, 2026, 12, 0, 20, 8},  {0, 2005, 10, 0, 20, 8},
        {12, 2005, 10, 1, 20, 8}, {-1, 2015, 2, 1, 20, 6},  // outside the table: sized as pattern 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " " << c.year << "/" << c.month << " shadow "
                                        << c.shadow);
        style.pattern = c.pattern;
        style.year = c.year;
        style.month = c.month;
        style.useShadow = c.shadow;
        const PackedDib picture = RenderCalendar(owner.Get(), style, EmptyTable());
        ASSERT_TRUE(picture);
        const int q = 16 + (c.shadow ? 2 : 0);
        EXPECT_EQ(style.width, q + c.widthCells * cell.cx);
        EXPECT_EQ(style.height, q + c.heightCells * cell.cy);
        EXPECT_EQ(picture.Header().width, style.width);
        EXPECT_EQ(picture.Header().height, style.height);
        EXPECT_EQ(picture.Header().bitCount, 24);
        EXPECT_EQ(picture.Header().size, 40u);
        EXPECT_TRUE(picture.IsWorkingForm());
    }
}

TEST_F(CalendarRendererTest, KeyColourFillsTheBackgroundAndNoTextUsesIt) {
    CalendarStyle style = DistinctColours(2, 2026, 12);
    // Text colours inside the generator's range, the first ones it would give.
    SeedProcessRandom(7);
    std::uint32_t* fields[] = {&style.sundayColour, &style.saturdayColour, &style.holidayColour, &style.weekdayColour,
                               &style.yearColour,   &style.monthColour,    &style.shadowColour};
    for (std::uint32_t* field : fields) *field = static_cast<std::uint32_t>(ProcessRandom());
    SeedProcessRandom(7);  // the same values again, now drawn by the renderer
    const PackedDib picture = RenderCalendar(owner.Get(), style, EmptyTable());
    ASSERT_TRUE(picture);
    for (std::uint32_t* field : fields) EXPECT_NE(style.keyColour, *field);
    EXPECT_LE(style.keyColour, 32767u);
    const COLORREF key = style.keyColour;
    const int w = style.width, h = style.height;
    // The margins and the empty grid cells are key-coloured.
    EXPECT_EQ(CountInRect(picture, {0, 0, w, 8}, key), w * 8);
    EXPECT_EQ(CountInRect(picture, {0, h - 8, w, h}, key), w * 8);
    EXPECT_EQ(CountInRect(picture, {0, 0, 8, h}, key), 8 * h);
    EXPECT_GT(CountInRect(picture, {0, 0, w, h}, key), w * h / 2);
    EXPECT_LT(CountInRect(picture, {0, 0, w, h}, key), w * h);  // and something was drawn
}

// Without the shadow: each day's cell holds pixels of its class's colour and
// none of another text colour.
TEST_F(CalendarRendererTest, DayNumbersTakeTheirClassColoursInTheirCells) {
    CalendarStyle style = DistinctColours(3, 2026, 12);  // block grid, no labels
    style.useShadow = 0;
    const PackedDib picture = RenderCalendar(owner.Get(), style, TableWith(12, 23));
    ASSERT_TRUE(picture);
    const SIZE cell = MeasuredCell(owner.Get(), style);
    const COLORREF colours[] = {style.sundayColour, style.saturdayColour, style.holidayColour, style.weekdayColour,
                                style.yearColour,   style.monthColour,    style.shadowColour};
    const int o = style.margin;
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        const int place = 2 + day - 1;  // 1 December 2026 is a Tuesday
        const int column = place % 7, row = place / 7;
        const COLORREF expected = day == 23              ? style.holidayColour
                                  : column == kSunday    ? style.sundayColour
                                  : column == kSaturday  ? style.saturdayColour
                                                         : style.weekdayColour;
        const int left = o + 3 * column * cell.cx, top = o + cell.cy + row * cell.cy;
        const RECT area{left, top, left + 2 * cell.cx, top + cell.cy};
        EXPECT_GT(CountInRect(picture, area, expected), 3);
        for (COLORREF other : colours) {
            if (other != expected) EXPECT_EQ(CountInRect(picture, area, other), 0) << std::hex << other;
        }
        // Right-aligned: a one-digit day leaves its first character's place empty.
        if (day < 10) {
            EXPECT_EQ(CountInRect(picture, {left, top, left + cell.cx, top + cell.cy}, expected), 0);
        }
    }
    // The title: the year digits and the slash in the year colour, the month digits in the month colour.
    EXPECT_GT(CountInRect(picture, {o, o, o + 5 * cell.cx, o + cell.cy}, style.yearColour), 10);
    EXPECT_EQ(CountInRect(picture, {o, o, o + 5 * cell.cx, o + cell.cy}, style.monthColour), 0);
    EXPECT_GT(CountInRect(picture, {o + 5 * cell.cx, o, o + 7 * cell.cx, o + cell.cy}, style.monthColour), 5);
}

TEST_F(CalendarRendererTest, WeekdayLabelsUseSundaySaturdayAndWeekdayColours) {
    CalendarStyle style = DistinctColours(2, 2026, 11);  // 3 November 2026 (a Tuesday) a holiday
    style.useShadow = 0;
    const PackedDib picture = RenderCalendar(owner.Get(), style, TableWith(11, 3));
    ASSERT_TRUE(picture);
    const SIZE cell = MeasuredCell(owner.Get(), style);
    const int o = style.margin;
    const int labelTop = o + cell.cy;  // the label line, the labels below its top by half their size
    for (int weekday = 0; weekday < 7; ++weekday) {
        SCOPED_TRACE(weekday);
        const int left = o + 3 * weekday * cell.cx;
        const RECT area{left, labelTop, left + 3 * cell.cx, labelTop + cell.cy};
        const COLORREF expected = weekday == kSunday     ? style.sundayColour
                                  : weekday == kSaturday ? style.saturdayColour
                                                         : style.weekdayColour;
        EXPECT_GT(CountInRect(picture, area, expected), 3);
        EXPECT_EQ(CountInRect(picture, area, style.holidayColour), 0);
    }
}

// Every pixel of the shadow colour that shows is the normal text's pixel two
// to the right and down; without the shadow there is none.
TEST_F(CalendarRendererTest, ShadowIsTheTextTwoPixelsOnInShadowColour) {
    for (int pattern : {2, 5, 9}) {
        SCOPED_TRACE(pattern);
        CalendarStyle plainStyle = DistinctColours(pattern, 2026, 12);
        plainStyle.useShadow = 0;
        const PackedDib plain = RenderCalendar(owner.Get(), plainStyle, EmptyTable());
        CalendarStyle shadowStyle = DistinctColours(pattern, 2026, 12);
        const PackedDib shadowed = RenderCalendar(owner.Get(), shadowStyle, EmptyTable());
        ASSERT_TRUE(plain);
        ASSERT_TRUE(shadowed);
        ASSERT_EQ(shadowStyle.width, plainStyle.width + 2);
        ASSERT_EQ(shadowStyle.height, plainStyle.height + 2);
        const COLORREF shadow = shadowStyle.shadowColour;
        EXPECT_EQ(CountInRect(plain, {0, 0, plainStyle.width, plainStyle.height}, shadow), 0);
        int shown = 0, matched = 0;
        for (int y = 2; y < shadowStyle.height; ++y)
            for (int x = 2; x < shadowStyle.width; ++x) {
                if (PixelAt(shadowed, x, y) != shadow) continue;
                ++shown;
                if (x - 2 < plainStyle.width && y - 2 < plainStyle.height &&
                    PixelAt(plain, x - 2, y - 2) != plainStyle.keyColour)
                    ++matched;
            }
        EXPECT_GT(shown, 50);
        EXPECT_EQ(matched, shown);
        // The normal pass is where it is without the shadow.
        int same = 0, text = 0;
        for (int y = 0; y < plainStyle.height; ++y)
            for (int x = 0; x < plainStyle.width; ++x) {
                const COLORREF p = PixelAt(plain, x, y);
                if (p != plainStyle.weekdayColour) continue;
                ++text;
                same += PixelAt(shadowed, x, y) == p ? 1 : 0;
            }
        EXPECT_GT(text, 20);
        EXPECT_EQ(same, text);
    }
}

// Every pattern marks the days off of today's law: with the default table a
// month is drawn exactly as with a table of those days only, each a fixed date
// owing nothing (its Sundays left out, which keep their colour).
TEST_F(CalendarRendererTest, EveryPatternDrawsTheDaysOffOfTodaysLaw) {
    struct Case {
        const char* what;
        int year, month;
        std::vector<int> daysOff;
        int workingDay;  // one the law leaves a working day: marking it changes the picture
    } const cases[] = {
        {"May 2025: 6 May owed by Sunday 4 May", 2025, 5, {3, 5, 6}, 7},
        {"March 2027: 22 March owed by the equinox on Sunday 21 March", 2027, 3, {22}, 20},
        {"September 2026: 22 September between two holidays", 2026, 9, {21, 22, 23}, 24},
    };
    HolidayTable defaults{};
    ParseHolidayText(DefaultHolidayText(), defaults);
    auto render = [&](int pattern, const Case& c, const HolidayTable& holidays) {
        CalendarStyle style = DistinctColours(pattern, c.year, c.month);
        SeedProcessRandom(25);  // the same key colour every time
        const PackedDib picture = RenderCalendar(owner.Get(), style, holidays);
        return picture ? std::string(reinterpret_cast<const char*>(picture.Data()), picture.Length()) : "";
    };
    for (const Case& c : cases) {
        HolidayTable daysOff{};
        int slot = 0;
        for (int day : c.daysOff) daysOff[slot++] = {c.month, day, 0, kFixedDateRule, 0, 0, "off"};
        HolidayTable withWorkingDay = daysOff;
        withWorkingDay[slot] = {c.month, c.workingDay, 0, kFixedDateRule, 0, 0, "working"};
        for (int pattern = 0; pattern < kPatternCount; ++pattern) {
            SCOPED_TRACE(testing::Message() << c.what << ", pattern " << pattern);
            const std::string drawn = render(pattern, c, defaults);
            ASSERT_FALSE(drawn.empty());
            EXPECT_TRUE(drawn == render(pattern, c, daysOff));
            EXPECT_FALSE(drawn == render(pattern, c, withWorkingDay));
        }
    }
}

TEST_F(CalendarRendererTest, PatternOutsideTheTableHoldsOnlyTheBackground) {
    for (int pattern : {12, -1, 99}) {
        SCOPED_TRACE(pattern);
        CalendarStyle style = DistinctColours(pattern, 2005, 10);
        const PackedDib picture = RenderCalendar(owner.Get(), style, EmptyTable());
        ASSERT_TRUE(picture);
        CalendarStyle zero = DistinctColours(0, 2005, 10);
        ASSERT_TRUE(RenderCalendar(owner.Get(), zero, EmptyTable()));
        EXPECT_EQ(style.width, zero.width);
        EXPECT_EQ(style.height, zero.height);
        EXPECT_EQ(CountInRect(picture, {0, 0, style.width, style.height}, style.keyColour), style.width * style.height);
    }
}

namespace {

// A 300 x 200 picture whose every pixel tells where it is.
PackedDib MakeWhereaboutsPicture() {
    PackedDib dib = PackedDib::Make24(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            uint8_t* p = dib.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(x & 0xFF);  // blue
            p[1] = static_cast<uint8_t>(y);         // green
            p[2] = static_cast<uint8_t>(200 + x / 256);
        }
    return dib;
}

COLORREF WhereaboutsAt(int x, int y) { return RGB(200 + x / 256, y, x & 0xFF); }

}  // namespace

TEST_F(CalendarRendererTest, BackgroundIsCopiedOneToOneAndKeyColourWhereItDoesNotReach) {
    CVirtualDib background;
    ASSERT_TRUE(background.Attach(MakeWhereaboutsPicture()));
    struct Case {
        int pattern;
        RECT rect;  // only its left and top matter: the picture has the pattern's size
    };
    // Inside the picture, off its left and top edges, off its right and bottom edges.
    const Case cases[] = {{12, {40, 30, 0, 0}}, {12, {-50, -20, 0, 0}}, {12, {250, 150, 0, 0}}, {2, {-30, 60, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " at " << c.rect.left << "," << c.rect.top);
        CalendarStyle style = DistinctColours(c.pattern, 2026, 12);
        // The rectangle of the calendar on the screen is its own size.
        CalendarStyle sizing = style;
        ASSERT_TRUE(RenderCalendar(owner.Get(), sizing, EmptyTable()));
        const RECT screen{c.rect.left, c.rect.top, c.rect.left + sizing.width, c.rect.top + sizing.height};
        const PackedDib picture = RenderCalendar(owner.Get(), style, EmptyTable(), &background, &screen);
        ASSERT_TRUE(picture);
        int wrong = 0, fromPicture = 0, keyed = 0;
        for (int y = 0; y < style.height; ++y)
            for (int x = 0; x < style.width; ++x) {
                const int sx = screen.left + x, sy = screen.top + y;
                const bool covered = sx >= 0 && sy >= 0 && sx < 300 && sy < 200;
                const COLORREF want = covered ? WhereaboutsAt(sx, sy) : style.keyColour;
                const COLORREF got = PixelAt(picture, x, y);
                if (got == want) {
                    (covered ? fromPicture : keyed) += 1;
                    continue;
                }
                // Text pixels of a real pattern cover the background; its margin never does.
                const bool inMargin = x < style.margin || y < style.margin;
                if (c.pattern == 12 || inMargin) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(fromPicture, 0);
        if (c.rect.left < 0 || c.rect.top < 0 || screen.right > 300 || screen.bottom > 200) EXPECT_GT(keyed, 0);
    }
}

TEST_F(CalendarRendererTest, FailuresAreShownAndGiveNoPicture) {
    struct Case {
        const char* what;
        std::function<PackedDib(CalendarStyle&)> render;
        const char* message;
    };
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    const Case cases[] = {
        {"a window that is gone", [gone](CalendarStyle& s) { return RenderCalendar(gone, s, EmptyTable()); },
         "仮想DC用デバイス情報の取得に失敗しました。"},
        {"a canvas too big to make",
         [this](CalendarStyle& s) {
             s.margin = 40000;  // a style made in code, not through the settings
             s.pattern = 10;
             return RenderCalendar(owner.Get(), s, EmptyTable());
         },
         "仮想BMPの作成に失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogDriver driver;
        driver.ThenClick(IDOK);
        CalendarStyle style = DistinctColours(2, 2026, 12);
        EXPECT_FALSE(c.render(style));
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].caption, "Pinboard Wall");
        EXPECT_EQ(driver.seen()[0].text, c.message);
        EXPECT_TRUE(driver.seen()[0].topMost);
    }
}

namespace {

// A dark picture with soft light and a faint check, like an evening photo.
PackedDib MakeDarkPicture(int width, int height) {
    PackedDib dark = PackedDib::Make24(width, height);
    for (int y = 0; dark && y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = dark.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(60 + 40 * y / height + 10 * ((x / 40 + y / 40) % 2));
            p[1] = static_cast<uint8_t>(35 + 30 * x / width);
            p[2] = static_cast<uint8_t>(25 + 20 * y / height);
        }
    return dark;
}

}  // namespace

// The README's sheet of the twelve patterns of one month on a dark picture,
// as the calendar wallpaper bakes them.
class ReadmePicturesCalendar : public CalendarRendererTest {};

TEST_F(ReadmePicturesCalendar, TheTwelvePatterns) {
    const std::string folder = ReadmePicturesFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "calendar-patterns.png";
    HolidayTable table{};
    ParseHolidayText(DefaultHolidayText(), table);
    CalendarStyle styles[kPatternCount];
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        styles[pattern].pattern = pattern;
        styles[pattern].year = 2026;
        styles[pattern].month = 5;
        CalendarStyle sizing = styles[pattern];
        ASSERT_TRUE(RenderCalendar(owner.Get(), sizing, table));
        styles[pattern].width = sizing.width;
        styles[pattern].height = sizing.height;
    }
    // The blocks in a row, the horizontal strips under them, the vertical
    // strips side by side at the right.
    constexpr int kGap = 24;
    POINT places[kPatternCount];
    int x = kGap, y = kGap, blocksHeight = 0, leftWidth = 0;
    for (int pattern = 0; pattern < 4; ++pattern) {
        places[pattern] = {x, y};
        x += styles[pattern].width + kGap;
        blocksHeight = std::max(blocksHeight, styles[pattern].height);
    }
    leftWidth = x;
    y += blocksHeight + kGap;
    for (int pattern = 4; pattern < 8; ++pattern) {
        places[pattern] = {kGap, y};
        y += styles[pattern].height + kGap;
        leftWidth = std::max(leftWidth, kGap + styles[pattern].width + kGap);
    }
    int sheetHeight = y;
    x = leftWidth + kGap;
    for (int pattern = 8; pattern < kPatternCount; ++pattern) {
        places[pattern] = {x, kGap};
        x += styles[pattern].width + kGap;
        sheetHeight = std::max(sheetHeight, kGap + styles[pattern].height + kGap);
    }
    const int sheetWidth = x;

    PackedDib sheet = MakeDarkPicture(sheetWidth, sheetHeight);
    ASSERT_TRUE(sheet);
    CVirtualDib background;
    ASSERT_TRUE(background.Attach(sheet.Copy()));
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        CalendarStyle& style = styles[pattern];
        const POINT at = places[pattern];
        const RECT screen{at.x, at.y, at.x + style.width, at.y + style.height};
        const PackedDib picture = RenderCalendar(owner.Get(), style, table, &background, &screen);
        ASSERT_TRUE(picture);
        for (int row = 0; row < style.height; ++row) {
            const uint8_t* from = picture.Bits() + static_cast<size_t>(style.height - 1 - row) * RowStride(style.width, 24);
            std::memcpy(sheet.Pixel24(at.x, at.y + row), from, static_cast<size_t>(style.width) * 3);
        }
    }
    ASSERT_TRUE(WritePng(path.c_str(), sheet.Header(), sheet.Bits()));
}
