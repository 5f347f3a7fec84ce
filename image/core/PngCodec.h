// PNG files to and from packed bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/PackedDib.h"
#include "image/core/LoadCode.h"

// Reads the PNG that starts skip bytes into the picture in memory (when
// memory is given) or into the file. Grey and palette pictures keep 1, 4 or
// 8-bit samples with their grey ramp or palette (2-bit samples become 8);
// colour pictures give 24 bits in blue, green, red order; 16-bit samples are
// cut to 8. Transparency shows over white: an alpha channel or a transparent
// colour gives the 24-bit working form composited over white, a palette's
// transparent entries are composited over white in the table. A picture that
// ends early keeps the rows that arrived (the rest stay zero); one that ends
// before its first row fails. A picture beyond the size limit gives
// kLoadNoMemory before anything is allocated for it. Returns the allocated
// length (one spare zero row included) or a code; out stays empty on failure.
int64_t ReadPng(const char* path, size_t skip, const uint8_t* memory, size_t memoryLength, PackedDib& out);

// Writes rows of 24-bit pixels as an RGB PNG of 8 bits per sample, not
// interlaced, top row first. header gives width and height (within the picture
// size limit); firstRow is the first stored (bottom) row, rows
// (width * 3 + 3) / 4 * 4 bytes apart. The rows are filtered with Up or Paeth,
// whichever suits the picture, and compressed by libdeflate's fastest level.
// With file given the stream is written at its position and the file stays
// open; otherwise path is created (and removed again when the write fails).
// False when a write or the final flush fails.
bool WritePng(const char* path, const DibHeader& header, const uint8_t* firstRow, std::FILE* file = nullptr);
