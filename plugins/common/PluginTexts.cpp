/*
 * Hands out a plug-in's information texts by number.
 */
#include "plugins/common/PluginTexts.h"

#include <algorithm>
#include <cstring>

int CopyPluginInfo(const PluginTexts& texts, int number, LPSTR buf, int buflen) {
    if (number < 0 || number >= texts.count || !buf || buflen <= 0) return 0;
    const char* text = texts.texts[number];
    // One byte is kept for the NUL: with buflen 3, "00AM" gives "00" and the result 2.
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(buflen - 1));
    std::memcpy(buf, text, length);
    buf[length] = '\0';
    return static_cast<int>(length);
}
