// Mirror, flip and the rotations of the 24-bit working form.
#include "image/core/Filters.h"

#include <algorithm>
#include <cstddef>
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

// Source pixels are visited in tiles of this many pixels square: a quarter
// turn writes each source row down a column of the new block, and within a
// tile the rows it touches stay in the cache (row by row, a 12 Mpx turn
// took about a third longer).
constexpr int kTilePixels = 64;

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
    const ptrdiff_t newStride = static_cast<ptrdiff_t>(Stride(rotated));
    // The placement is affine, so the target of (x, y) is origin + x * xStep + y * yStep.
    const auto offset = [&](int x, int y) {
        const Place at = place(x, y, old.width, old.height);
        return static_cast<ptrdiff_t>(old.width - 1 - at.row) * newStride + ptrdiff_t{kBytesPerPixel} * at.column;
    };
    const ptrdiff_t origin = offset(0, 0);
    const ptrdiff_t xStep = offset(1, 0) - origin;
    const ptrdiff_t yStep = offset(0, 1) - origin;
    const uint8_t* source = dib.Bits();
    uint8_t* target = rotated.Bits();
    for (int top = 0; top < old.height; top += kTilePixels) {
        const int bottom = std::min(top + kTilePixels, old.height);
        for (int left = 0; left < old.width; left += kTilePixels) {
            const int right = std::min(left + kTilePixels, old.width);
            for (int y = top; y < bottom; ++y) {
                const uint8_t* from = source + static_cast<size_t>(old.height - 1 - y) * oldStride +
                                      static_cast<size_t>(kBytesPerPixel) * static_cast<size_t>(left);
                ptrdiff_t at = origin + left * xStep + y * yStep;
                for (int x = left; x < right; ++x, from += kBytesPerPixel, at += xStep)
                    std::copy(from, from + kBytesPerPixel, target + at);
            }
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

bool Transpose(PackedDib& dib) {
    return RotateQuarter(dib, [](int x, int y, int, int) { return Place{y, x}; });
}

bool Transverse(PackedDib& dib) {
    return RotateQuarter(dib, [](int x, int y, int width, int height) { return Place{height - 1 - y, width - 1 - x}; });
}

bool Rotate180(PackedDib& dib) { return Mirror(dib) && Flip(dib); }
