// BMP files to and from packed bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/core/LoadCode.h"
#include "image/core/PackedDib.h"

// Reads the BMP that starts skip bytes into the file, or into memory when
// memory is given (then path is not opened). The block is everything after the
// 14-byte file header; an image-size field of 0 is filled in. Returns the block
// length, or kLoadBmpFailed (out stays empty) when the file cannot be read or
// its sizes disagree with the file or describe no picture we can hold.
int64_t ReadBmp(const char* path, size_t skip, const uint8_t* memory, size_t memoryLength, PackedDib& out);

// Writes "BM", the total size length + 14, two zero reserved words, the pixel
// offset (14 + header + colour table) and the block's length bytes.
bool WriteBmp(const char* path, const PackedDib& block, size_t length);
