// A working-form picture of one colour, for the tests that pin, list or
// install pictures.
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
