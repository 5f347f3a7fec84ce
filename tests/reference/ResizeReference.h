// The resize variants computed pixel by pixel, in the plainest order: the
// reference the fast variants (image/core/Resize.h) must match byte for
// byte. For the tests and the benchmarks; the program does not link it.
#pragma once

#include "base/PackedDib.h"

namespace reference {

// As AreaAverage and CubicEnlarge, without progress.
bool AreaAverage(const PackedDib& source, int newWidth, int newHeight, PackedDib& out);
bool CubicEnlarge(const PackedDib& source, int newWidth, int newHeight, PackedDib& out);

}  // namespace reference
