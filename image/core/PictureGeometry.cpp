// Mirror, flip and the rotations of the 24-bit working form.
#include "image/core/Filters.h"

#include <algorithm>
#include <utility>

#include "image/core/FilterRows.h"

namespace {

using filter_rows::ForEachRow;
using filter_rows::kBytesPerPixel;
using filter_rows::Stride;

void MirrorRow(uint8_t* row, int width) {
    uint8_t* left = row;
    uint8_t* right = row + kBytesPerPixel * (width - 1);
    for (; left < right; left += kBytesPerPixel, right -= kBytesPerPixel) {
        std::swap_ranges(left, left + kBytesPerPixel, right);
    }
}

// Column and row of the rotated picture, both counted from the top.
struct Place {
    int column, row;
};

// A new block of the exchanged size; the pixel at (x, y) from the top lands at
// place(x, y, width, height).
template <typename Placement>
bool RotateQuarter(PackedDib& dib, Placement&& place) {
    if (!dib.IsWorkingForm()) return false;
    const DibHeader old = dib.Header();
    PackedDib rotated = PackedDib::Make24(old.height, old.width);
    if (!rotated) return false;
    const uint32_t imageSize = rotated.Header().imageSize;
    rotated.Header() = old;
    rotated.Header().width = old.height;
    rotated.Header().height = old.width;
    rotated.Header().imageSize = imageSize;  // the padding differs with the new width
    const size_t oldStride = Stride(dib);
    const size_t newStride = Stride(rotated);
    const uint8_t* source = dib.Bits();
    uint8_t* target = rotated.Bits();
    for (int y = 0; y < old.height; ++y) {
        const uint8_t* from = source + static_cast<size_t>(old.height - 1 - y) * oldStride;
        for (int x = 0; x < old.width; ++x, from += kBytesPerPixel) {
            const Place at = place(x, y, old.width, old.height);
            uint8_t* to = target + static_cast<size_t>(old.width - 1 - at.row) * newStride +
                          static_cast<size_t>(kBytesPerPixel) * at.column;
            std::copy(from, from + kBytesPerPixel, to);
        }
    }
    dib = std::move(rotated);
    return true;
}

}  // namespace

bool Mirror(PackedDib& dib) { return ForEachRow(dib, nullptr, MirrorRow); }

bool Flip(PackedDib& dib) {
    if (!dib.IsWorkingForm()) return false;
    const int height = dib.Header().height;
    const size_t stride = Stride(dib);
    uint8_t* bits = dib.Bits();
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* low = bits + static_cast<size_t>(i) * stride;
        std::swap_ranges(low, low + stride, bits + static_cast<size_t>(height - 1 - i) * stride);
    }
    return true;
}

bool RotateRight(PackedDib& dib) {
    return RotateQuarter(dib, [](int x, int y, int, int height) { return Place{height - 1 - y, x}; });
}

bool RotateLeft(PackedDib& dib) {
    return RotateQuarter(dib, [](int x, int y, int width, int) { return Place{y, width - 1 - x}; });
}

bool Rotate180(PackedDib& dib) { return Mirror(dib) && Flip(dib); }
