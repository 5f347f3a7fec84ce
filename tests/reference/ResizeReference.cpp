/*
 * Computes each output pixel directly from its definition, recalculating covers and taps inside
 * the loops rather than sharing them between pixels. Both functions reject unsuitable sizes first,
 * then build into a local picture and move it to the caller last, so a false return leaves out
 * untouched.
 */
#include "tests/reference/ResizeReference.h"

#include <utility>

#include "image/core/ResizeArithmetic.h"

using namespace resize_arithmetic;

namespace reference {

bool AreaAverage(const PackedDib& source, int newWidth, int newHeight, PackedDib& out) {
    if (!SuitsAverage(source, newWidth, newHeight)) return false;
    PackedDib result = MakeResult(source, newWidth, newHeight);
    if (!result) return false;
    // Source pixels per result pixel. The cast keeps the fraction: 10 columns made 4 give 2.5,
    // where integer division would give 2.
    const double sx = static_cast<double>(source.Header().width) / newWidth;
    const double sy = static_cast<double>(source.Header().height) / newHeight;
    for (int i = 0; i < newHeight; ++i) {
        const Cover rows = CoverOf(i, sy, source.Header().height);
        for (int j = 0; j < newWidth; ++j) {
            const Cover columns = CoverOf(j, sx, source.Header().width);
            AveragePixel(source, rows, columns, StoredRow(result, i) + j * kBytesPerPixel);
        }
    }
    out = std::move(result);
    return true;
}

bool CubicEnlarge(const PackedDib& source, int newWidth, int newHeight, PackedDib& out) {
    if (!SuitsCubic(source, newWidth, newHeight)) return false;
    const int width = source.Header().width;
    const int height = source.Header().height;
    PackedDib result = MakeResult(source, newWidth, newHeight);
    // Source width but final height: the first pass changes only the height, the second only the
    // width.
    PackedDib intermediate = MakeResult(source, width, newHeight);
    if (!result || !intermediate) return false;
    // Bytes from one row to the next, padding included: 5 pixels take 15 bytes but step 16.
    // Stepping by it keeps the first pass in one column and channel.
    const size_t stride = RowStride(width, 24);
    const double fy = CubicFactor(height, newHeight);
    for (int x = 0; x < width; ++x) {
        for (int k = 0; k < newHeight; ++k) {
            const Taps taps = TapsAt(k, fy, height);
            for (int c = 0; c < kBytesPerPixel; ++c)
                StoredRow(intermediate, k)[x * kBytesPerPixel + c] =
                    ConvolveLine(taps, source.Bits() + x * kBytesPerPixel + c, stride);
        }
    }
    // Starts only once the intermediate is complete, as a result pixel draws on several columns of
    // its row.
    const double fx = CubicFactor(width, newWidth);
    for (int i = 0; i < newHeight; ++i) {
        for (int j = 0; j < newWidth; ++j) {
            const Taps taps = TapsAt(j, fx, width);
            for (int c = 0; c < kBytesPerPixel; ++c)
                StoredRow(result, i)[j * kBytesPerPixel + c] =
                    ConvolveLine(taps, StoredRow(intermediate, i) + c, kBytesPerPixel);
        }
    }
    out = std::move(result);
    return true;
}

}  // namespace reference
