// BMP files to and from packed bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/PackedDib.h"
#include "image/core/LoadCode.h"

// Reads the BMP that starts skip bytes into the file, or into memory when
// memory is given (then path is not opened), whatever its header kind, row
// order, depth and compression, into one of two plain forms (40-byte header,
// bottom-up, uncompressed, image size = stride x height): the 24-bit working
// form for more than 8 bits per pixel, else the picture's own 1, 4 or 8 bits
// with a colour table of 4-byte entries. The file's own total-size and
// image-size fields are not trusted; rows the file lacks are delivered as
// zero. Returns the block length; kLoadNoMemory (out stays empty) when the
// picture is beyond the picture size limit or no memory is left;
// kLoadBmpFailed when the file cannot be read, its headers or colour table
// are cut, or it is of a kind we do not read.
int64_t ReadBmp(const char* path, size_t skip, const uint8_t* memory, size_t memoryLength, PackedDib& out);

// Writes "BM", the total size length + 14, two zero reserved words, the pixel
// offset (14 + header + colour table) and the block's length bytes. With file
// given they are written at its position and the file stays open; otherwise
// path is created.
bool WriteBmp(const char* path, const PackedDib& block, size_t length, std::FILE* file = nullptr);
