/*
 * Writes a refresh plan as "key=value" lines, reads it back and tells whether and for which months
 * to bake again. ParseRefreshPlan checks the first line, hands each later line to ParseLine and
 * then compares what was seen with what a full plan needs. Style fields are written and read
 * through the same key tables, so a field added to a table is handled in both directions. After
 * the first line the keys may come in any order.
 */
#include "calendar/core/RefreshPlan.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

namespace {

constexpr char kFirstLine[] = "PinboardWallCalendarRefresh=1";
// Far enough for any screen and any month a calendar shows.
constexpr long long kMaxCoordinate = 1 << 20;
// In months: 200 years before or after the month of the bake.
constexpr int kMaxOffset = 12 * 200;

// A whole decimal number within low..high.
bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    // strtoull accepts a minus sign and wraps the value round, so "-1" would become the largest
    // number. Asking for a digit first rules that out, and leading blanks too.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

// "a,b,c" of three numbers within their ranges.
bool ParseCalendar(const std::string& text, RefreshCalendar& out) {
    long long values[3];
    const long long limits[3] = {kMaxCoordinate, kMaxCoordinate, kMaxOffset};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The third number takes all the remaining text, so "1,2,3,4" fails because "3,4" is not a
        // whole number.
        const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!ParseNumber(text.substr(start, comma - start), -limits[i], limits[i], values[i])) return false;
        start = comma + 1;
    }
    out = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2])};
    return true;
}

// What ParseLine has met so far. ParseRefreshPlan reads it once the text has ended.
struct Seen {
    bool baked = false;
    bool size = false;
    bool time = false;
    bool font = false;
    int ints = 0;
    int colours = 0;
};

bool ParseLine(const std::string& key, const std::string& value, RefreshPlan& plan, Seen& seen) {
    long long number = 0;
    if (key == "baked") {
        // "2024-08" splits into 2024 and 08. Base 10 is fixed in ParseNumber, so the leading zero
        // does not make the month octal.
        const std::size_t dash = value.find('-');
        long long year = 0;
        long long month = 0;
        if (dash == std::string::npos || !ParseNumber(value.substr(0, dash), 1, 9999, year) ||
            !ParseNumber(value.substr(dash + 1), 1, 12, month))
            return false;
        plan.baked = {static_cast<int>(year), static_cast<int>(month)};
        seen.baked = true;
        return true;
    }
    // The assignment is also the result: a bad number leaves the flag false and fails the whole
    // plan.
    if (key == "size") return seen.size = ParseUnsigned(value, plan.wallpaperSize);
    if (key == "time") return seen.time = ParseUnsigned(value, plan.wallpaperTime);
    if (key == "calendar") {
        // Checked before the count rises, so a calendar line beyond the last slot is refused
        // rather than written past the array.
        if (plan.count >= kCalendarSlots) return false;
        return ParseCalendar(value, plan.calendars[plan.count++]);
    }
    if (key == settings::kCalendarFontName.name) {
        // A name as long as the field is refused, because the copy below includes the terminator.
        if (value.size() >= sizeof plan.style.fontName) return false;
        std::memcpy(plan.style.fontName, value.c_str(), value.size() + 1);
        return seen.font = true;
    }
    // Each table entry pairs a key with a pointer to a style member, so one loop serves all number
    // fields; the colours below work the same way.
    for (const StyleNumberField& field : kStyleNumberFields) {
        if (key != field.key.name) continue;
        if (!ParseNumber(value, -1000, 1000, number)) return false;
        plan.style.*field.field = static_cast<std::int32_t>(number);
        ++seen.ints;
        return true;
    }
    for (const StyleColourField& field : kStyleColourFields) {
        if (key != field.key.name) continue;
        if (!ParseNumber(value, 0, 0xFFFFFF, number)) return false;
        plan.style.*field.field = static_cast<std::uint32_t>(number);
        ++seen.colours;
        return true;
    }
    // An unknown key fails the plan instead of being skipped.
    return false;
}

}  // namespace

std::string FormatRefreshPlan(const RefreshPlan& plan) {
    std::ostringstream out;
    out << kFirstLine << "\n";
    char baked[32];
    std::snprintf(baked, sizeof baked, "%04d-%02d", plan.baked.year, plan.baked.month);
    out << "baked=" << baked << "\n";
    out << "size=" << plan.wallpaperSize << "\n";
    out << "time=" << plan.wallpaperTime << "\n";
    for (const StyleColourField& field : kStyleColourFields) out << field.key.name << "=" << plan.style.*field.field << "\n";
    for (const StyleNumberField& field : kStyleNumberFields) out << field.key.name << "=" << plan.style.*field.field << "\n";
    out << settings::kCalendarFontName.name << "=" << plan.style.fontName << "\n";
    // The second bound keeps the loop inside the array even when count is larger than it.
    for (int i = 0; i < plan.count && i < kCalendarSlots; ++i) {
        const RefreshCalendar& c = plan.calendars[i];
        out << "calendar=" << c.x << "," << c.y << "," << c.offset << "\n";
    }
    return out.str();
}

bool ParseRefreshPlan(const std::string& text, RefreshPlan& plan) {
    plan = RefreshPlan{};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine) return false;
    Seen seen;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Only the first '=' separates, so a font name that contains one stays whole.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !ParseLine(line.substr(0, equals), line.substr(equals + 1), plan, seen))
            return false;
    }
    constexpr int kInts = static_cast<int>(std::size(kStyleNumberFields));
    constexpr int kColours = static_cast<int>(std::size(kStyleColourFields));
    // A plan without a calendar is refused, since there would be nothing to draw.
    return seen.baked && seen.size && seen.time && seen.font && seen.ints == kInts && seen.colours == kColours &&
           plan.count > 0;
}

// Any difference counts, so a clock set back to an earlier month also makes the refresh due.
bool RefreshDue(const RefreshPlan& plan, YearMonth now) { return MonthsBetween(plan.baked, now) != 0; }

// The offset is applied to now, not to the month of the bake: an offset of 2 gives May when now is
// March. calendar is not checked here and must be below plan.count.
YearMonth RefreshedMonth(const RefreshPlan& plan, int calendar, YearMonth now) {
    return ShiftMonth(now, plan.calendars[calendar].offset);
}
