/*
 * Writes a window placement as ten colon-separated integers and reads such text back. Both
 * directions go through Fields, which views the struct as an array, so the declared member order
 * is also the order in the text.
 */
#include "services/core/WindowData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int32_t* Fields(WindowData& data) { return &data.flags; }
const int32_t* Fields(const WindowData& data) { return &data.flags; }
constexpr int kFieldCount = 10;
// Padding or an added member would make indexing from flags miss fields, so the build stops
// instead.
static_assert(sizeof(WindowData) == kFieldCount * sizeof(int32_t), "WindowData is ten packed integers");

}  // namespace

void FormatWindowData(const WindowData& data, char (&text)[kWindowDataTextBytes]) {
    const int32_t* f = Fields(data);
    std::snprintf(text, sizeof text, "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", static_cast<int>(f[0]),
                  static_cast<int>(f[1]), static_cast<int>(f[2]), static_cast<int>(f[3]),
                  static_cast<int>(f[4]), static_cast<int>(f[5]), static_cast<int>(f[6]),
                  static_cast<int>(f[7]), static_cast<int>(f[8]), static_cast<int>(f[9]));
}

bool ParseWindowData(const char* text, WindowData& data) {
    int32_t* f = Fields(data);
    const char* p = text;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0) {
            // "1:2" fails here at i = 2, with the first two fields already overwritten.
            if (*p != ':') return false;
            ++p;
        }
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(p, &end, 0);
        // No digits, overflow of long long, or a value such as 3000000000 ends the parse before
        // the narrowing cast.
        if (end == p || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
        f[i] = static_cast<int32_t>(value);
        p = end;
    }
    return true;
}
