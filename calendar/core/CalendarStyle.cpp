/*
 * Works out where each text of a month picture goes, in which font and colour, and how large the
 * picture must be, without drawing anything itself. PassOperations looks up the style's pattern,
 * lets one of three family functions fill an OperationList, and returns the collected vector.
 * PatternSize holds the same column and line counts as plain formulas, so a change to a layout
 * function needs the matching change there. ChooseKeyColour reads the text colours through
 * ColourOf to pick a background unlike them. No state outlives a call; the tables are constant.
 */
#include "calendar/core/CalendarStyle.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using Family = PatternFamily;

// FindPattern indexes this table by pattern number, so an entry's position must equal its first
// field. Family and hasLabels choose the layout; the size comes from the switch in PatternSize,
// not from fixedSize.
const std::array<CalendarPattern, kPatternCount> kPatterns{{
    {0, "ブロック型カレンダー：可変サイズ版", "ブロック型カレンダーの可変サイズ版。\n少数のカレンダー出力に向いている。",
     Family::Block, true, false},
    {1, "ブロック型カレンダー：可変サイズ版（曜日無し）", "ブロック型カレンダーの可変サイズ版。\nこちらは曜日を出力しない。",
     Family::Block, false, false},
    {2, "ブロック型カレンダー：固定サイズ版",
     "ブロック型カレンダーの固定サイズ版。\n複数のカレンダーを整列すると仕上がりが綺麗。", Family::Block, true, true},
    {3, "ブロック型カレンダー：固定サイズ版（曜日無し）", "ブロック型カレンダーの固定サイズ版。\nこちらは曜日を出力しない。",
     Family::Block, false, true},
    {4, "横型カレンダー：可変サイズ版", "横型カレンダーの可変サイズ版。\n少数のカレンダー出力に向いている。",
     Family::Horizontal, true, false},
    {5, "横型カレンダー：可変サイズ版（曜日無し）", "横型カレンダーの可変サイズ版。\nこちらは曜日を出力しない。",
     Family::Horizontal, false, false},
    {6, "横型カレンダー：固定サイズ版", "横型カレンダーの固定サイズ版。\n複数のカレンダーを整列すると仕上がりが綺麗。",
     Family::Horizontal, true, true},
    {7, "横型カレンダー：固定サイズ版（曜日無し）", "横型カレンダーの固定サイズ版。\nこちらは曜日を出力しない。",
     Family::Horizontal, false, true},
    {8, "縦型カレンダー：可変サイズ版", "縦型カレンダーの可変サイズ版。\n少数のカレンダー出力に向いている。",
     Family::Vertical, true, false},
    {9, "縦型カレンダー：可変サイズ版（曜日無し）", "縦型カレンダーの可変サイズ版。\nこちらは曜日を出力しない。",
     Family::Vertical, false, false},
    {10, "縦型カレンダー：固定サイズ版", "縦型カレンダーの固定サイズ版。\n複数のカレンダーを整列すると仕上がりが綺麗。",
     Family::Vertical, true, true},
    {11, "縦型カレンダー：固定サイズ版（曜日無し）", "縦型カレンダーの固定サイズ版。\nこちらは曜日を出力しない。",
     Family::Vertical, false, true},
}};

constexpr std::array<const char*, 7> kWeekdayLabels{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// The pixel colour of a colour reference: its red, green and blue bytes.
constexpr std::uint32_t kRgbBits = 0x00FFFFFF;
// Remainders run from 0 to 16777214, so draws of 0 to 32767 pass through unchanged.
constexpr std::uint32_t kKeyModulus = 16777215;
constexpr int kGeneratorMaximum = 32767;
// Draws before a generator that repeats text colours is given up on.
constexpr int kKeyColourDraws = 4096;

// Collects the texts of one pass: positions from the origin and cell, colours
// by role unless the pass is the shadow's.
class OperationList {
public:
    OperationList(int origin, int cx, int cy, Pass pass) : o(origin), cx(cx), cy(cy), pass_(pass) {}

    void At(std::string text, TextFont font, ColourRole role, int x, int y) {
        list_.push_back({std::move(text), font, Role(role), false, x, y, 0, 0});
    }
    // The "%2d" day number right-aligned in the 2-character cell at (left, top).
    void DayCell(int day, ColourRole role, int left, int top) {
        list_.push_back({DayText(day), TextFont::Main, Role(role), true, left, top, left + 2 * cx, top + cy});
    }
    // Each character of text on one line from x, in the year colour up to
    // monthFrom and in the month colour from there.
    void TitleCharacters(const std::string& text, std::size_t monthFrom, int x, int y) {
        // "2024/05" with monthFrom 5 puts "2024/" in the year colour and "05" in the month colour;
        // "202405" needs monthFrom 4.
        for (std::size_t i = 0; i < text.size(); ++i) {
            At(text.substr(i, 1), TextFont::Main, i < monthFrom ? ColourRole::Year : ColourRole::Month,
               x + static_cast<int>(i) * cx, y);
        }
    }
    static std::string DayText(int day) { return Format("%2d", day); }
    static std::string Format(const char* format, int a, int b = 0) {
        char text[32];
        // Formats that use only one number may still be given b, because printf ignores surplus
        // arguments.
        std::snprintf(text, sizeof text, format, a, b);
        return text;
    }

    // Moves the collected texts out, so it must be the last call on a list.
    std::vector<TextOperation> Take() { return std::move(list_); }

    const int o;
    const int cx;
    const int cy;

private:
    // Replacing the role here lets the layout functions serve both passes without knowing which
    // one they fill.
    ColourRole Role(ColourRole role) const { return pass_ == Pass::Shadow ? ColourRole::Shadow : role; }

    Pass pass_;
    std::vector<TextOperation> list_;
};

ColourRole RoleOfDay(DayClass dayClass) {
    switch (dayClass) {
    case DayClass::Sunday: return ColourRole::Sunday;
    case DayClass::Saturday: return ColourRole::Saturday;
    case DayClass::Holiday: return ColourRole::Holiday;
    case DayClass::Weekday: break;
    }
    return ColourRole::Weekday;
}

// Depends on the weekday alone: a holiday on a Monday has its number in the holiday colour but its
// label in the weekday colour.
ColourRole RoleOfLabel(int weekday) {
    if (weekday == kSunday) return ColourRole::Sunday;
    if (weekday == kSaturday) return ColourRole::Saturday;
    return ColourRole::Weekday;
}

std::string YearMonthTitle(const MonthModel& month) { return OperationList::Format("%04d/%02d", month.year, month.month); }

// Each column takes 3 characters, two digits and a gap. Seven columns without the last gap give 7
// * 3 - 1 = 20, the width PatternSize uses.
void AddBlock(OperationList& list, const CalendarPattern& pattern, const MonthModel& month, int labelSize) {
    const int o = list.o, cx = list.cx, cy = list.cy;
    list.TitleCharacters(YearMonthTitle(month), 5, o, o);
    const int gridTop = o + (pattern.hasLabels ? 2 : 1) * cy;
    constexpr int kMaxRows = 6;
    for (int day = 1; day <= month.days; ++day) {
        // Cells are counted from the Sunday of the first week. With firstWeekday 3, day 15 has
        // place 17, which is row 2, column 3.
        const int place = month.firstWeekday + day - 1;
        const int row = place / 7, column = place % 7;
        // Six rows always suffice for a valid month: firstWeekday 6 and 31 days end at place 36,
        // in row 5.
        if (row >= kMaxRows) break;
        list.DayCell(day, RoleOfDay(month.dayClass[day]), o + 3 * column * cx, gridTop + row * cy);
    }
    // Labels come after all day cells, which keeps the main-font texts first in the list.
    if (!pattern.hasLabels) return;
    for (int weekday = 0; weekday < 7; ++weekday) {
        // Half the label size moves the smaller text down towards the bottom of its line: for font
        // size 18 the label is 12 high and starts 6 lower, so it ends at 18.
        list.At(WeekdayLabel(weekday), TextFont::Label, RoleOfLabel(weekday), o + 3 * weekday * cx,
                o + cy + labelSize / 2);
    }
}

void AddHorizontal(OperationList& list, const CalendarPattern& pattern, const MonthModel& month, int labelSize) {
    const int o = list.o, cx = list.cx, cy = list.cy;
    if (pattern.hasLabels) {
        list.At(OperationList::Format("%04d", month.year), TextFont::Main, ColourRole::Year, o, o);
        list.At(OperationList::Format("%02d", month.month), TextFont::Main, ColourRole::Month, o, o + cy);
    } else {
        list.TitleCharacters(YearMonthTitle(month), 5, o, o);
    }
    // Five columns are the four year digits and a gap; eight are the seven characters of "2024/05"
    // and a gap. Day 31 then ends at column 5 + 90 + 2 = 97 or 8 + 90 + 2 = 100, the fixed widths
    // in PatternSize.
    const int firstColumn = pattern.hasLabels ? 5 : 8;
    const int top = pattern.hasLabels ? o + cy : o;
    for (int day = 1; day <= month.days; ++day) {
        list.DayCell(day, RoleOfDay(month.dayClass[day]), o + (firstColumn + 3 * (day - 1)) * cx, top);
    }
    if (!pattern.hasLabels) return;
    for (int day = 1; day <= month.days; ++day) {
        const int weekday = month.weekday[day];
        list.At(WeekdayLabel(weekday), TextFont::Label, RoleOfLabel(weekday), o + (5 + 3 * (day - 1)) * cx,
                o + labelSize / 2);
    }
}

void AddVertical(OperationList& list, const CalendarPattern& pattern, const MonthModel& month, int labelSize) {
    const int o = list.o, cx = list.cx, cy = list.cy;
    if (pattern.hasLabels) {
        list.TitleCharacters(OperationList::Format("%04d%02d", month.year, month.month), 4, o, o);
    } else {
        const std::string year = OperationList::Format("%04d", month.year);
        const std::string monthDigits = OperationList::Format("%02d", month.month);
        for (int i = 0; i < 4; ++i) {
            // The year is folded into two lines of two digits, "20" above "24", because this
            // layout is only two characters wide.
            list.At(year.substr(i, 1), TextFont::Main, ColourRole::Year, o + (i % 2) * cx, o + (i / 2) * cy);
        }
        for (int i = 0; i < 2; ++i) {
            list.At(monthDigits.substr(i, 1), TextFont::Main, ColourRole::Month, o + i * cx, o + 2 * cy);
        }
    }
    const int firstLine = (pattern.hasLabels ? 2 : 4) * cy;
    const int firstColumn = pattern.hasLabels ? 4 : 0;
    for (int day = 1; day <= month.days; ++day) {
        const std::string text = OperationList::DayText(day);
        // Both characters are placed singly. "%2d" gives a one-digit day a leading blank, so
        // substr finds two characters and the units stay in the right-hand column.
        for (int i = 0; i < 2; ++i) {
            list.At(text.substr(i, 1), TextFont::Main, RoleOfDay(month.dayClass[day]), o + (firstColumn + i) * cx,
                    o + firstLine + (day - 1) * cy);
        }
    }
    if (!pattern.hasLabels) return;
    for (int day = 1; day <= month.days; ++day) {
        const int weekday = month.weekday[day];
        list.At(WeekdayLabel(weekday), TextFont::Label, RoleOfLabel(weekday), o,
                o + 2 * cy + labelSize / 2 + (day - 1) * cy);
    }
}

bool DiffersFromTexts(std::uint32_t value, const CalendarStyle& style) {
    for (ColourRole role : {ColourRole::Sunday, ColourRole::Saturday, ColourRole::Holiday, ColourRole::Weekday,
                            ColourRole::Year, ColourRole::Month, ColourRole::Shadow}) {
        // Only the red, green and blue bytes count, so a difference in the high byte alone does
        // not make two colours distinct.
        if ((ColourOf(style, role) & kRgbBits) == (value & kRgbBits)) return false;
    }
    return true;
}

}  // namespace

// Works in place: colours lose their high byte by masking, while numbers move to the nearest
// limit, so a margin of -5 becomes 0 and a font size of 4 becomes 8.
void KeepStoredFieldsInRange(CalendarStyle& style) {
    for (std::uint32_t* colour : {&style.sundayColour, &style.saturdayColour, &style.holidayColour, &style.weekdayColour,
                                  &style.yearColour, &style.monthColour, &style.shadowColour, &style.frameColour}) {
        *colour &= kRgbBits;
    }
    style.margin = std::clamp(style.margin, 0, kMaxMargin);
    style.spacing = std::clamp(style.spacing, 0, kMaxSpacing);
    style.fontSize = std::clamp(style.fontSize, kMinFontSize, kMaxFontSize);
}

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
const CalendarPattern* FindPattern(int number) {
    if (number < 0 || number >= kPatternCount) return nullptr;
    return &kPatterns[number];
}

const char* WeekdayLabel(int weekday) {
    if (weekday < 0 || weekday >= static_cast<int>(kWeekdayLabels.size())) return "";
    return kWeekdayLabels[weekday];
}

FontLook FontLookOf(int fontStyle) {
    const bool bold = fontStyle == 1 || fontStyle == 3;
    const bool italic = fontStyle == 2 || fontStyle == 3;
    return {bold ? 700 : 400, italic};
}

// Multiplying before dividing keeps the integer result: 18 gives 12 and 20 gives 13, whereas 2 / 3
// on its own would be 0.
int LabelFontSize(int fontSize) { return 2 * fontSize / 3; }

CalendarSize PatternSize(int pattern, int cx, int cy, int weekRows, int days, int margin, bool shadow) {
    // Both margins, plus the 2 pixels by which PassOrigin shifts the shadow: margin 8 with a
    // shadow gives 18. The two functions must agree on that shift or the shadow is cut off or
    // leaves a gap.
    const int q = 2 * margin + (shadow ? 2 : 0);
    switch (pattern) {
    case 1: return {q + 20 * cx, q + (weekRows + 1) * cy};
    // Title, labels and six week rows, whatever the month needs; the variable pattern in the
    // default branch counts weekRows instead.
    case 2: return {q + 20 * cx, q + 8 * cy};
    case 3: return {q + 20 * cx, q + 7 * cy};
    case 4: return {q + (3 * days + 4) * cx, q + 2 * cy};
    case 5: return {q + (3 * days + 7) * cx, q + cy};
    case 6: return {q + 97 * cx, q + 2 * cy};
    case 7: return {q + 100 * cx, q + cy};
    case 8: return {q + 6 * cx, q + (days + 2) * cy};
    case 9: return {q + 2 * cx, q + (days + 4) * cy};
    // Room for 31 days below the two heading lines; pattern 11 has four heading lines and so 35.
    case 10: return {q + 6 * cx, q + 33 * cy};
    case 11: return {q + 2 * cx, q + 35 * cy};
    default: return {q + 20 * cx, q + (weekRows + 2) * cy};
    }
}

int PassOrigin(const CalendarStyle& style, Pass pass) { return style.margin + (pass == Pass::Shadow ? 2 : 0); }

// Does not look at useShadow: the caller decides whether to ask for the shadow pass. The sizes cx
// and cy must be the ones given to PatternSize, or the texts will not fit the picture.
std::vector<TextOperation> PassOperations(const CalendarStyle& style, const MonthModel& month, int cx, int cy,
                                          Pass pass) {
    const CalendarPattern* pattern = FindPattern(style.pattern);
    if (!pattern) return {};
    OperationList list(PassOrigin(style, pass), cx, cy, pass);
    const int labelSize = LabelFontSize(style.fontSize);
    switch (pattern->family) {
    case PatternFamily::Block: AddBlock(list, *pattern, month, labelSize); break;
    case PatternFamily::Horizontal: AddHorizontal(list, *pattern, month, labelSize); break;
    case PatternFamily::Vertical: AddVertical(list, *pattern, month, labelSize); break;
    }
    return list.Take();
}

std::uint32_t ColourOf(const CalendarStyle& style, ColourRole role) {
    switch (role) {
    case ColourRole::Sunday: return style.sundayColour;
    case ColourRole::Saturday: return style.saturdayColour;
    case ColourRole::Holiday: return style.holidayColour;
    case ColourRole::Weekday: return style.weekdayColour;
    case ColourRole::Year: return style.yearColour;
    case ColourRole::Month: return style.monthColour;
    case ColourRole::Shadow: break;
    }
    return style.shadowColour;
}

std::uint32_t ChooseKeyColour(const CalendarStyle& style, const std::function<int()>& generator) {
    for (int draw = 0; draw < kKeyColourDraws; ++draw) {
        // The cast comes before the remainder, so a negative draw also ends up in range instead of
        // giving a negative remainder.
        const std::uint32_t value = static_cast<std::uint32_t>(generator()) % kKeyModulus;
        if (DiffersFromTexts(value, style)) return value;
    }
    // Seven text colours can rule out at most seven values, so this search ends by 7. With the
    // default style 0 is the shadow colour and 1 is returned.
    std::uint32_t value = 0;
    while (!DiffersFromTexts(value, style) && value < kGeneratorMaximum) ++value;
    return value;
}
