/*
 * Loads and saves a style by walking the same two tables of key and field in both directions; the
 * font name, being text, is handled apart.
 */
#include "calendar/CalendarStyleStore.h"

#include <cstdint>
#include <string>

void LoadCalendarStyle(const CSettingIO& settings, CalendarStyle& style) {
    for (const StyleColourField& colour : kStyleColourFields) {
        const int stored = settings.Read(colour.key, static_cast<int>(style.*colour.field));
        style.*colour.field = static_cast<std::uint32_t>(stored);
    }
    for (const StyleNumberField& number : kStyleNumberFields) {
        style.*number.field = settings.Read(number.key, style.*number.field);
    }
    // A copy, because ReadText writes into style.fontName while it may still need the default.
    const std::string current = style.fontName;
    settings.ReadText(settings::kCalendarFontName, current.c_str(), style.fontName, sizeof style.fontName);
    KeepStoredFieldsInRange(style);
}

bool SaveCalendarStyle(const CSettingIO& settings, const CalendarStyle& style) {
    bool written = true;
    for (const StyleColourField& colour : kStyleColourFields) {
        // Write stands first, so a failed key does not keep later ones from being written.
        written = settings.Write(colour.key, static_cast<int>(style.*colour.field)) && written;
    }
    for (const StyleNumberField& number : kStyleNumberFields) {
        written = settings.Write(number.key, style.*number.field) && written;
    }
    return settings.Write(settings::kCalendarFontName, style.fontName) && written;
}
