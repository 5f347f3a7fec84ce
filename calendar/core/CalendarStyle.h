// The look of one month calendar: its colours, font, margins and pattern, the
// twelve patterns, and the layout arithmetic that places every text of a
// calendar picture, so that drawing it is only executing a list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calendar/core/CalendarModel.h"
#include "services/core/SettingsSchema.h"

// Colours are colour references: 0x00BBGGRR, red in the low byte.
struct CalendarStyle {
    std::uint32_t sundayColour = 255;         // class Sunday and the label "SUN"
    std::uint32_t saturdayColour = 16711680;  // class Saturday and the label "SAT"
    std::uint32_t holidayColour = 16711935;   // class Holiday
    std::uint32_t weekdayColour = 16777215;   // class Weekday and the labels "MON" to "FRI"
    std::uint32_t yearColour = 16777215;      // year digits of the title and the slash
    std::uint32_t monthColour = 65535;        // month digits of the title
    std::uint32_t shadowColour = 0;           // every text of the shadow pass
    std::uint32_t frameColour = 16777215;     // the frame line drawn around a panel
    std::uint32_t keyColour = 0;              // background of the last rendering
    std::int32_t useShadow = 1;               // 1: a drop shadow 2 pixels right and down
    std::int32_t useFrame = 0;                // 1: panels draw the frame line
    char fontName[80] = "ＭＳ ゴシック";
    std::int32_t fontStyle = 1;               // 0 normal, 1 bold, 2 italic, 3 bold italic
    std::int32_t fontSize = 18;               // cell height of the main font, pixels
    std::int32_t margin = 8;                  // blank border inside the picture
    std::int32_t spacing = 3;                 // gap between aligned calendars
    std::int32_t pattern = 2;                 // 0 to 11
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t width = 0;                   // picture size of the last rendering
    std::int32_t height = 0;
};

// The stored fields with their settings keys: the style store and the
// monthly refresh's plan file keep the same fields under the same names.
struct StyleColourField {
    const settings::Key& key;
    std::uint32_t CalendarStyle::*field;
};
struct StyleNumberField {
    const settings::Key& key;
    std::int32_t CalendarStyle::*field;
};
inline constexpr StyleColourField kStyleColourFields[] = {
    {settings::kCalendarSundayColour, &CalendarStyle::sundayColour},
    {settings::kCalendarSaturdayColour, &CalendarStyle::saturdayColour},
    {settings::kCalendarHolidayColour, &CalendarStyle::holidayColour},
    {settings::kCalendarWeekdayColour, &CalendarStyle::weekdayColour},
    {settings::kCalendarYearColour, &CalendarStyle::yearColour},
    {settings::kCalendarMonthColour, &CalendarStyle::monthColour},
    {settings::kCalendarShadowColour, &CalendarStyle::shadowColour},
    {settings::kCalendarFrameColour, &CalendarStyle::frameColour},
};
inline constexpr StyleNumberField kStyleNumberFields[] = {
    {settings::kCalendarUseShadow, &CalendarStyle::useShadow}, {settings::kCalendarUseFrame, &CalendarStyle::useFrame},
    {settings::kCalendarFontStyle, &CalendarStyle::fontStyle}, {settings::kCalendarFontSize, &CalendarStyle::fontSize},
    {settings::kCalendarMargin, &CalendarStyle::margin},       {settings::kCalendarSpacing, &CalendarStyle::spacing},
    {settings::kCalendarPattern, &CalendarStyle::pattern},
};

// The ranges of the stored numbers: what the style dialog offers.
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 120;
constexpr int kMaxMargin = 100;
constexpr int kMaxSpacing = 100;
// Brings values a hand-edited settings file could set out of range back into
// them: margin and spacing 0 to 100, font size 8 to 120, colours to their red,
// green and blue bytes. The pattern is kept: one outside the table draws only
// the background.
void KeepStoredFieldsInRange(CalendarStyle& style);

enum class PatternFamily { Block, Horizontal, Vertical };

struct CalendarPattern {
    int number;
    const char* name;
    const char* description;  // two lines
    PatternFamily family;
    bool hasLabels;           // weekday labels
    bool fixedSize;           // the same size for every month
};

constexpr int kPatternCount = 12;
// The patterns in the order of their numbers; null outside 0 to 11.
const CalendarPattern* FindPattern(int number);

// "SUN" to "SAT" by weekday; empty for another value.
const char* WeekdayLabel(int weekday);

struct FontLook {
    int weight;   // 400 or 700
    bool italic;
};
// Weight and slant of a font style; a value outside 0 to 3 as 0.
FontLook FontLookOf(int fontStyle);
// Cell height of the weekday label font: two thirds of the main font's, rounded down.
int LabelFontSize(int fontSize);

struct CalendarSize {
    int width;
    int height;
};
// Picture size of a month in a pattern from the main font's cell cx x cy; a
// pattern outside 0 to 11 is sized as pattern 0. With shadow the picture is
// 2 pixels wider and higher.
CalendarSize PatternSize(int pattern, int cx, int cy, int weekRows, int days, int margin, bool shadow);

enum class ColourRole { Sunday, Saturday, Holiday, Weekday, Year, Month, Shadow };
enum class TextFont { Main, Label };

// One text of a calendar picture. At a point, its top-left corner is at
// (left, top); in a cell, it is one line aligned to the cell's right and
// bottom edges.
struct TextOperation {
    std::string text;
    TextFont font;
    ColourRole colour;
    bool inCell;
    int left;
    int top;
    int right;   // cells only
    int bottom;  // cells only
};

enum class Pass { Shadow, Normal };
// Origin of a pass: the shadow pass lies 2 pixels right and down.
int PassOrigin(const CalendarStyle& style, Pass pass);

// Every text one pass draws for the style's pattern and month, main-font texts
// first; in the shadow pass every colour is the shadow colour. A pattern
// outside 0 to 11 draws nothing.
std::vector<TextOperation> PassOperations(const CalendarStyle& style, const MonthModel& month, int cx, int cy,
                                          Pass pass);

// The colour reference a role stands for in the style.
std::uint32_t ColourOf(const CalendarStyle& style, ColourRole role);

// A background colour no text uses: the first generator value (0 to 32767),
// taken modulo 16777215, whose red, green and blue differ from each of the
// seven text colours. A generator that keeps repeating text colours is given
// up on after a while for the smallest such value.
std::uint32_t ChooseKeyColour(const CalendarStyle& style, const std::function<int()>& generator);
