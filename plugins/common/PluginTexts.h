// The information texts of GetPluginInfo: number 0 the interface version, 1
// the plug-in's name, then a filter and its type name for each format.
#pragma once

#include <windows.h>

#include <cstddef>

struct PluginTexts {
    template <size_t N>
    constexpr PluginTexts(const char* const (&texts)[N]) : texts(texts), count(static_cast<int>(N)) {}

    const char* const* texts;
    int count;
};

// Copies text number into buf, cut to buflen - 1 bytes and always ended by a
// NUL. The length written without the NUL; 0 for an unknown number or no room.
int CopyPluginInfo(const PluginTexts& texts, int number, LPSTR buf, int buflen);
