// Working-form pictures for the tests that pin, list or install pictures:
// one of one colour, and one whose light changes along both sides.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/PackedDib.h"

inline PackedDib Solid(int width, int height, COLORREF colour) {
    PackedDib picture = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    return picture;
}

// Three gradients, one per channel, running in different directions: a swap
// of channels, rows or columns, a turn or a cut changes the pixels.
inline PackedDib PatternPicture(int width, int height) {
    PackedDib picture = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            p[2] = static_cast<uint8_t>(255 - (x + y) * 127 / (width + height));
        }
    return picture;
}
