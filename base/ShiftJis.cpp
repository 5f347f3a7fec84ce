/*
 * Tests the end of code page 932 text, copies it and compares it in whole characters, so that a
 * trail byte equal to an ASCII letter or backslash is not taken for one.
 */
#include "base/ShiftJis.h"

#include <cstring>

namespace sjis {

namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EndsWith(const char* text, char c) {
    const std::size_t length = std::strlen(text);
    long last = FindLast(text, length, [](char) { return true; });
    // Empty text gives -1, caught before length - 1 could wrap.
    return last >= 0 && static_cast<std::size_t>(last) == length - 1 && text[last] == c;
}

std::size_t CopyText(char* dst, std::size_t dstSize, const char* src, std::size_t srcLength) {
    if (dstSize == 0) return 0;
    std::size_t i = 0;
    while (i < srcLength && src[i] != '\0') {
        std::size_t n = CharLength(src + i);
        // Keeps one byte for the terminator: two double-byte characters into 4 bytes copy as one,
        // since 2 + 2 > 3.
        if (i + n > srcLength || i + n > dstSize - 1) break;
        i += n;
    }
    std::memcpy(dst, src, i);
    dst[i] = '\0';
    return i;
}

bool EqualNoCase(const char* a, const char* b) {
    while (*a != '\0' && *b != '\0') {
        std::size_t n = CharLength(a);
        if (CharLength(b) != n) return false;
        if (n == 2) {
            if (a[0] != b[0] || a[1] != b[1]) return false;
        } else if (FoldAscii(*a) != FoldAscii(*b)) {
            return false;
        }
        a += n;
        b += n;
    }
    return *a == *b;
}

}  // namespace sjis
