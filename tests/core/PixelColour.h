// Reading a test picture's pixels back, whatever its depth.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/PackedDib.h"

// The colour at column x of row y counted from the top of a 1, 2, 4, 8 or
// 24-bit block, as 0xRRGGBB (through the colour table below 24 bits).
inline uint32_t ColourAt(const PackedDib& dib, int x, int y) {
    const DibHeader& h = dib.Header();
    const uint8_t* row = dib.Bits() + static_cast<size_t>(h.height - 1 - y) * RowStride(h.width, h.bitCount);
    const uint8_t* bgr = nullptr;
    if (h.bitCount == 24) {
        bgr = row + 3 * x;
    } else {
        const int perByte = 8 / h.bitCount;
        const int shift = 8 - h.bitCount * (x % perByte + 1);
        const int index = (row[x / perByte] >> shift) & ((1 << h.bitCount) - 1);
        bgr = dib.Data() + h.size + 4 * index;
    }
    return uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0];
}
