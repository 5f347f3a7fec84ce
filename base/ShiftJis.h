// Shift_JIS (code page 932) text scanning. A trail byte can be 0x5C ('\'),
// so every byte-wise scan of a path or text steps over double-byte characters.
#pragma once

#include <cstddef>

namespace sjis {

// Lead byte of a double-byte character in code page 932.
constexpr bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Byte that can follow a lead byte in a double-byte character of code page 932:
// never a control character, a digit or one of the punctuation marks below '@'.
constexpr bool IsTrailByte(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// Bytes of the character at p: 2 for a complete double-byte character, else 1
// (a lead byte just before the terminator counts alone).
inline std::size_t CharLength(const char* p) {
    return IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}

// Offset of the last single-byte character of text[0, length) for which
// isTarget is true, or -1 when there is none.
template <typename Predicate>
long FindLast(const char* text, std::size_t length, Predicate isTarget) {
    long found = -1;
    for (std::size_t i = 0; i < length && text[i] != '\0';) {
        std::size_t n = CharLength(text + i);
        if (n == 1 && isTarget(text[i])) found = static_cast<long>(i);
        i += n;
    }
    return found;
}

// True when the last character of the text is the single byte c.
bool EndsWith(const char* text, char c);

// Copies src (at most srcLength bytes) into dst of dstSize bytes, cutting before
// a double-byte character that would not fit; dst is always terminated.
// Returns the bytes copied.
std::size_t CopyText(char* dst, std::size_t dstSize, const char* src, std::size_t srcLength);

// Compares two texts without regard to the case of ASCII letters; double-byte
// characters compare byte for byte, so a trail byte is never case-folded.
bool EqualNoCase(const char* a, const char* b);

}  // namespace sjis
