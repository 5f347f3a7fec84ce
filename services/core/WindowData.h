// The last placement of a resizable window, kept as one text
// "flags:showCmd:minX:minY:maxX:maxY:left:top:right:bottom".
#pragma once

#include <cstddef>
#include <cstdint>

struct WindowData {
    int32_t flags;
    int32_t showCmd;
    int32_t minX;
    int32_t minY;
    int32_t maxX;
    int32_t maxY;
    int32_t normalLeft;
    int32_t normalTop;
    int32_t normalRight;
    int32_t normalBottom;
};

// Room for ten values of eleven characters, nine colons and the terminator,
// so no record is ever cut.
constexpr std::size_t kWindowDataTextBytes = 128;

void FormatWindowData(const WindowData& data, char (&text)[kWindowDataTextBytes]);

// Reads ten integers (decimal, 0x hexadecimal or 0 octal, as "%i" takes them)
// separated by colons. True only when all ten were read and each fits 32 bits;
// otherwise data must not be used.
bool ParseWindowData(const char* text, WindowData& data);
