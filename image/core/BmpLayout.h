// What the headers of a BMP file say about its picture, checked against the
// bytes that are really there: the 12-byte core header (OS/2), the 40-byte
// header and its longer successors (52, 56, 108, 124 bytes) and the OS/2 2.x
// 64-byte header; rows top-down or bottom-up; uncompressed, bit fields, RLE8
// and RLE4.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/core/PictureSource.h"

// Byte offsets inside the 14-byte file header ("BM" first).
constexpr size_t kBmpTotalSizeAt = 2;
constexpr size_t kBmpReservedAt = 6;
constexpr size_t kBmpPixelOffsetAt = 10;

enum class BmpCoding { Plain, BitFields, Rle8, Rle4 };

// Where 16 and 32-bit pixels keep red, green and blue.
struct BmpChannelMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;           // rows, positive whichever way they are stored
    bool topDown = false;         // the first stored row is the top one
    uint16_t bitCount = 0;        // 1, 4, 8, 16, 24 or 32
    BmpCoding coding = BmpCoding::Plain;
    BmpChannelMasks masks;        // 16 and 32 bits
    uint32_t tableEntries = 0;    // colour table of 1, 4 and 8-bit pictures
    uint32_t tableEntrySize = 4;  // blue, green, red (, reserved): 3 behind the core header
    uint64_t tableAt = 0;
    uint32_t colorsUsed = 0;      // for the delivered header: the file's when valid, else 0 (full table)
    uint64_t pixelsAt = 0;        // first byte of the rows or of the RLE stream
};

// Reads the file header, the bitmap header, the bit-field masks and the
// extent of the colour table. Returns 0; kLoadBmpFailed when a header or the
// table is cut or the picture is of a kind we do not read (another
// compression, planes other than 1, an unknown bit count or header size);
// kLoadNoMemory when the picture is beyond the picture size limit.
int64_t ReadBmpLayout(PictureSource& source, BmpLayout& layout);
