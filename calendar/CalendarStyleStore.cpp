#include "calendar/CalendarStyleStore.h"

#include <cstdint>
#include <string>

namespace {

struct ColourKey {
    const char* key;
    std::uint32_t CalendarStyle::*field;
};
struct NumberKey {
    const char* key;
    std::int32_t CalendarStyle::*field;
};

using namespace calendar_key;

constexpr ColourKey kColourKeys[] = {
    {kColSunday, &CalendarStyle::sundayColour}, {kColSaturday, &CalendarStyle::saturdayColour},
    {kColHoliday, &CalendarStyle::holidayColour}, {kColWeekday, &CalendarStyle::weekdayColour},
    {kColYear, &CalendarStyle::yearColour},     {kColMonth, &CalendarStyle::monthColour},
    {kColShadow, &CalendarStyle::shadowColour}, {kColFrame, &CalendarStyle::frameColour},
};
constexpr NumberKey kNumberKeys[] = {
    {kUseShadow, &CalendarStyle::useShadow}, {kUseFrame, &CalendarStyle::useFrame},
    {kFontStyle, &CalendarStyle::fontStyle}, {kFontSize, &CalendarStyle::fontSize},
    {kMargin, &CalendarStyle::margin},       {kSpacing, &CalendarStyle::spacing},
    {kPattern, &CalendarStyle::pattern},
};

}  // namespace

void LoadCalendarStyle(const CSettingIO& settings, CalendarStyle& style) {
    for (const ColourKey& colour : kColourKeys) {
        const int stored = settings.ReadInt(kSection, colour.key, static_cast<int>(style.*colour.field));
        style.*colour.field = static_cast<std::uint32_t>(stored);
    }
    for (const NumberKey& number : kNumberKeys) {
        style.*number.field = settings.ReadInt(kSection, number.key, style.*number.field);
    }
    const std::string current = style.fontName;
    settings.ReadString(kSection, kFontName, current.c_str(), style.fontName, sizeof style.fontName);
    KeepStoredFieldsInRange(style);
}

bool SaveCalendarStyle(const CSettingIO& settings, const CalendarStyle& style) {
    bool written = true;
    for (const ColourKey& colour : kColourKeys) {
        written = settings.WriteInt(kSection, colour.key, static_cast<int>(style.*colour.field)) && written;
    }
    for (const NumberKey& number : kNumberKeys) {
        written = settings.WriteInt(kSection, number.key, style.*number.field) && written;
    }
    return settings.WriteString(kSection, kFontName, style.fontName) && written;
}
