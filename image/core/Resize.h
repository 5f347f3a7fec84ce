// Resizing the 24-bit working form: area averaging to shrink, cubic
// convolution (a = -1, separable, vertical pass first) to enlarge.
#pragma once

#include "base/PackedDib.h"
#include "image/core/Progress.h"

// The cubic pass keeps a column in a 50000-byte line: no side may exceed this.
constexpr int kCubicMaxSide = 50000 / 3;

// Chooses the variant by the sizes (same size: nothing; shrink both: average;
// enlarge both: cubic; mixed: average the shrinking side, then cubic) and
// replaces the block; false, block unchanged, when a step fails.
bool Resize(PackedDib& dib, int newWidth, int newHeight, Progress* progress);
// The same into out with the source unchanged (the same size gives a copy);
// out is not to be used after a failure.
bool ResizedCopy(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress);

// One variant each, source unchanged; false when the sizes do not suit the
// variant, the picture is not 24-bit or memory runs out.
bool AreaAverage(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress);
bool CubicEnlarge(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress);

// AreaAverage with its new rows shared among `threads` threads, the calling
// one included, which alone reports progress; the bytes do not depend on the
// number of threads. False also when a helper thread runs out of memory.
bool AreaAverageInThreads(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress,
                          int threads);
