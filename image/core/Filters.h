// Colour filters and geometry on the 24-bit working form (ColourFilters.cpp,
// HslFilter.cpp, PictureGeometry.cpp). Every operation except ScaleBrightness
// changes nothing and returns false for another depth.
// The row loops report through progress (may be null) before every
// height / 100 rows.
#pragma once

#include <cstdint>

#include "base/PackedDib.h"
#include "image/core/Progress.h"

bool Monochrome(PackedDib& dib, Progress* progress);
bool Sepia(PackedDib& dib, Progress* progress);
bool Invert(PackedDib& dib, Progress* progress);
// New blue = old green, new green = old red, new red = old blue.
bool RotateChannels(PackedDib& dib, Progress* progress);
// hue -180..180, saturation and lightness -100..100.
bool AdjustHsl(PackedDib& dib, int hue, int saturation, int lightness, Progress* progress);
// colour: red in the lowest byte, then green, then blue.
bool FillSolid(PackedDib& dib, uint32_t colour, Progress* progress);
// Every byte of the pixel rows, padding included, becomes byte * factor >> 8;
// position messages every 1000 bytes (bytes done * 100 / total).
void ScaleBrightness(PackedDib& dib, int factor, Progress* progress);

bool Mirror(PackedDib& dib);
bool Flip(PackedDib& dib);
// Clockwise; the block is replaced (unchanged when a new one cannot be had).
bool RotateRight(PackedDib& dib);
bool RotateLeft(PackedDib& dib);
// The pixel at (x, y) from the top moves to (y, x): the top row becomes the
// left column, top down. A new block, as for the quarter turns.
bool Transpose(PackedDib& dib);
// The pixel at (x, y) moves to (height - 1 - y, width - 1 - x): the top row
// becomes the right column, bottom up.
bool Transverse(PackedDib& dib);
bool Rotate180(PackedDib& dib);

// The straightforward per-pixel arithmetic, kept as the reference the fast
// filters above must match byte for byte (tests and benchmarks use it).
namespace reference {
bool Monochrome(PackedDib& dib);
bool Sepia(PackedDib& dib);
bool Invert(PackedDib& dib);
bool RotateChannels(PackedDib& dib);
bool AdjustHsl(PackedDib& dib, int hue, int saturation, int lightness);
}  // namespace reference
