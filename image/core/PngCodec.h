// PNG files to and from packed bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "image/core/LoadCode.h"
#include "image/core/PackedDib.h"

// Reads the PNG that starts skip bytes into the file: 1, 4 and 8-bit samples
// keep their depth (2-bit becomes 8), 16-bit samples are cut to 8, colours in
// blue, green, red order; grey pictures get a grey ramp, palette pictures
// their palette. Returns the allocated length (one spare zero row included) or
// a code above; out stays empty on failure.
int64_t ReadPng(const char* path, size_t skip, PackedDib& out);

// Writes rows of 24-bit pixels as an RGB PNG of 8 bits per sample, top row
// first. header gives width and height; firstRow is the first stored (bottom)
// row, rows (width * 3 + 3) / 4 * 4 bytes apart. With file given the stream is
// written at its position and the file stays open; otherwise path is created.
bool WritePng(const char* path, const DibHeader& header, const uint8_t* firstRow, std::FILE* file = nullptr);
