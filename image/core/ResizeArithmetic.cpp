/*
 * Provides the size checks, the result block and the per-pixel arithmetic for two ways of
 * resizing. For averaging, CoverOf turns a new cell into a span of source cells, and AveragePixel
 * weights a row span against a column span through Overlap. For cubic enlarging, CubicFactor gives
 * the step between new cells, from which TapsAt picks four source cells and their KernelWeight
 * values.
 */
#include "image/core/ResizeArithmetic.h"

#include <cmath>

#include "image/core/Resize.h"

namespace resize_arithmetic {

namespace {

int CeilOf(double value) {
    const int whole = static_cast<int>(value);
    return whole == value ? whole : whole + 1;
}

}  // namespace

PackedDib MakeResult(const PackedDib& source, int width, int height) {
    PackedDib result = PackedDib::Make24(width, height);
    if (!result) return result;
    // Copied by value, because the whole-header assignment below overwrites these fields in place.
    const DibHeader fresh = result.Header();
    DibHeader& header = result.Header();
    header = source.Header();
    header.size = fresh.size;
    header.width = fresh.width;
    header.height = fresh.height;
    header.imageSize = fresh.imageSize;
    header.colorsUsed = 0;  // the result never has a colour table
    return result;
}

bool SuitsAverage(const PackedDib& source, int newWidth, int newHeight) {
    return source.IsWorkingForm() && newWidth >= 1 && newHeight >= 1 && newWidth <= source.Header().width &&
           newHeight <= source.Header().height;
}

bool SuitsCubic(const PackedDib& source, int newWidth, int newHeight) {
    if (!source.IsWorkingForm()) return false;
    const int width = source.Header().width;
    const int height = source.Header().height;
    return width <= kCubicMaxSide && height <= kCubicMaxSide && newWidth >= width && newHeight >= height;
}

// The end is kept inside the side: (i + 1) * (side / newSide) can come out a
// hair above the side for the last cell.
Cover CoverOf(int index, double scale, int side) {
    // Side 5 shrunk to 2 has scale 2.5: cell 0 spans 0 to 2.5 and takes cells [0, 3), cell 1 spans
    // 2.5 to 5 and takes [2, 5), so source cell 2 counts half in each.
    const double from = index * scale;
    const double to = (index + 1) * scale;
    return Cover{static_cast<int>(from), std::min(CeilOf(to), side), from, to};
}

double Overlap(int cell, const Cover& cover) {
    return std::min(cell + 1.0, cover.to) - std::max(static_cast<double>(cell), cover.from);
}

void AveragePixel(const PackedDib& source, const Cover& rows, const Cover& columns, uint8_t* out) {
    double sums[kBytesPerPixel] = {};
    double weightSum = 0;
    for (int k = rows.first; k < rows.end; ++k) {
        const uint8_t* row = StoredRow(source, k);
        const double rowWeight = Overlap(k, rows);
        for (int m = columns.first; m < columns.end; ++m) {
            const double weight = rowWeight * Overlap(m, columns);
            for (int c = 0; c < kBytesPerPixel; ++c) sums[c] += weight * row[m * kBytesPerPixel + c];
            weightSum += weight;
        }
    }
    for (int c = 0; c < kBytesPerPixel; ++c) out[c] = RoundedMean(sums[c], weightSum);
}

double KernelWeight(double d) {
    // Both pieces are 0 at d = 1 and the second again at d = 2, so a new cell exactly on a source
    // cell takes that value alone.
    if (d < 1) return 1 - 2 * (d * d) + d * d * d;
    if (d < 2) return 4 - 8 * d + 5 * (d * d) - d * d * d;
    return 0;
}

double CubicFactor(int side, int newSide) {
    return side / (newSide + static_cast<double>(newSide) / side - 1);
}

Taps TapsAt(int k, double factor, int side) {
    // Indexes past an edge repeat the edge cell. Enlarging 4 to 8 gives factor 4 / 9, so k = 7
    // lies at about 3.11 and its taps are 2, 3, 3, 3.
    const double position = k * factor;
    const int n = static_cast<int>(position);
    const double t = position - n;
    return Taps{{std::max(n - 1, 0), n, std::min(n + 1, side - 1), std::min(n + 2, side - 1)},
                {KernelWeight(std::fabs(t + 1)), KernelWeight(std::fabs(t)), KernelWeight(std::fabs(1 - t)),
                 KernelWeight(std::fabs(2 - t))}};
}

}  // namespace resize_arithmetic
