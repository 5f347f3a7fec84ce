// JPEG files to and from packed bitmaps.
#pragma once

#include <cstdint>

#include "image/core/LoadCode.h"
#include "image/core/PackedDib.h"

// The scale denominator the decoder uses for a picture whose larger side is
// longest, to be shown at about targetSize pixels (0: full size): 1, 2, 4, 8 or 16.
int JpegScaleDenominator(int longest, int targetSize);

// Decodes a JPEG into a 24-bit block (grey pictures in all three channels),
// reduced by the rule above. Returns the block length or a code above; out
// stays empty on failure.
int64_t ReadJpeg(PackedDib& out, const char* path, int targetSize);

// Writes a 24-bit block as a baseline JPEG of the given quality (0 to 100).
bool WriteJpeg(const PackedDib& block, const char* path, int quality);
