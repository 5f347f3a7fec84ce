// The arithmetic the fast resize variants and their pixel-by-pixel reference
// share, open to their tests: what a variant accepts, the result block, the
// covers of the area averaging and the taps of the cubic convolution.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/PackedDib.h"

namespace resize_arithmetic {

constexpr int kBytesPerPixel = 3;
constexpr int kCubicTaps = 4;

inline const uint8_t* StoredRow(const PackedDib& dib, int y) {
    return dib.Bits() + static_cast<size_t>(y) * RowStride(dib.Header().width, 24);
}

inline uint8_t* StoredRow(PackedDib& dib, int y) {
    return dib.Bits() + static_cast<size_t>(y) * RowStride(dib.Header().width, 24);
}

// A working-form block of the new size carrying the source's header fields;
// empty without memory.
PackedDib MakeResult(const PackedDib& source, int width, int height);

// Whether the variant takes the picture and the new size.
bool SuitsAverage(const PackedDib& source, int newWidth, int newHeight);
bool SuitsCubic(const PackedDib& source, int newWidth, int newHeight);

// ---- Area averaging

// The source cells [first, end) under one new cell spanning from..to.
struct Cover {
    int first;
    int end;
    double from;
    double to;
};

// New cell `index` of a side of `side` cells shrunk by scale = side / newSide.
Cover CoverOf(int index, double scale, int side);
// The length of source cell `cell` that lies under the cover.
double Overlap(int cell, const Cover& cover);

inline uint8_t RoundedMean(double sum, double weightSum) {
    return static_cast<uint8_t>(static_cast<int>(sum / weightSum + 0.5));
}

// One new pixel, every source pixel weighted by its overlap, in row order.
void AveragePixel(const PackedDib& source, const Cover& rows, const Cover& columns, uint8_t* out);

// ---- Cubic convolution

// The cubic convolution kernel (a = -1) at distance d >= 0.
double KernelWeight(double d);

// The source cells one new cell is convolved from, and their weights.
struct Taps {
    int index[kCubicTaps];
    double weight[kCubicTaps];
};

// side / (newSide + newSide / side - 1): the last new cell lands just short of
// the last source cell.
double CubicFactor(int side, int newSide);
// The taps of new cell k, at k * factor on a side of `side` cells.
Taps TapsAt(int k, double factor, int side);

inline uint8_t Convolve(const double* weight, double p0, double p1, double p2, double p3) {
    const double value = weight[0] * p0 + weight[1] * p1 + weight[2] * p2 + weight[3] * p3;
    return static_cast<uint8_t>(std::min(std::max(value, 0.0), 255.0));
}

// The taps sampled from one line whose neighbouring cells lie step bytes apart.
inline uint8_t ConvolveLine(const Taps& taps, const uint8_t* line, size_t step) {
    return Convolve(taps.weight, line[taps.index[0] * step], line[taps.index[1] * step],
                    line[taps.index[2] * step], line[taps.index[3] * step]);
}

}  // namespace resize_arithmetic
