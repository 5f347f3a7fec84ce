// How the filters walk the 24-bit working form: row by row with progress,
// in spans with prefetching, or pixel by pixel for the reference arithmetic.
// Shared by the filter files only (ColourFilters, HslFilter, PictureGeometry).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/PackedDib.h"
#include "image/core/PixelLanes.h"
#include "image/core/Progress.h"

namespace filter_rows {

constexpr int kChannelMax = 255;
constexpr int kChannelValues = 256;
using pixel_lanes::kBytesPerPixel;

inline size_t Stride(const PackedDib& dib) { return RowStride(dib.Header().width, 24); }

// Calls process(row, width) on every stored row in order, reporting progress
// before each one; false, nothing touched, unless dib is the working form.
template <typename RowFunction>
bool ForEachRow(PackedDib& dib, Progress* progress, RowFunction&& process) {
    if (!dib.IsWorkingForm()) return false;
    const int width = dib.Header().width;
    const int height = dib.Header().height;
    const size_t stride = Stride(dib);
    uint8_t* row = dib.Bits();
    for (int y = 0; y < height; ++y, row += stride) {
        ReportPercent(progress, y, height);
        process(row, width);
    }
    return true;
}

// The filters that treat every pixel alike get each row in spans, each after
// asking for the bytes a few kilobytes on (on a 12 Mpx picture they took up
// to twice the time without that).
constexpr int kSpanPixels = 256;

template <typename SpanFunction>
bool ForEachSpan(PackedDib& dib, Progress* progress, SpanFunction&& process) {
    if (!dib.IsWorkingForm()) return false;
    const uint8_t* end = dib.Bits() + Stride(dib) * static_cast<size_t>(dib.Header().height);
    return ForEachRow(dib, progress, [&](uint8_t* row, int width) {
        for (int x = 0; x < width; x += kSpanPixels) {
            uint8_t* span = row + kBytesPerPixel * x;
            const int pixels = std::min(kSpanPixels, width - x);
            pixel_lanes::PrefetchAhead(span, static_cast<size_t>(kBytesPerPixel) * pixels, end);
            process(span, pixels);
        }
    });
}

// The reference filters see one pixel at a time as its blue, green and red bytes.
template <typename PixelFunction>
bool ForEachPixel(PackedDib& dib, PixelFunction&& process) {
    return ForEachRow(dib, nullptr, [&](uint8_t* row, int width) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + kBytesPerPixel * x;
            process(p[0], p[1], p[2]);
        }
    });
}

}  // namespace filter_rows
