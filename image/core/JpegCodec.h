// JPEG files to and from packed bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/PackedDib.h"
#include "image/core/LoadCode.h"
#include "image/core/PictureSize.h"

// The scale denominator the decoder uses for a picture whose larger side is
// longest, to be shown at about targetSize pixels (0: full size): 1, 2, 4, 8 or 16.
int JpegScaleDenominator(int longest, int targetSize);

// Decodes a JPEG as stored, whatever its Exif orientation says, from the
// picture in memory (when memory is given) or from the file into a 24-bit
// block (grey pictures in all three channels), reduced by the rule above. A
// picture whose data ends early keeps the rows that arrived, the rest stay
// zero, and nothing past the end is decoded: the end is where the data runs
// out, a scan opens with a marker instead of data, or, in arithmetic coding,
// a scan runs on past its marker further than its last bits can reach. One
// whose data ends in its header or inside its first row of blocks fails. An output size beyond the picture size limit, or libjpeg needing
// more working memory than a picture at the limit, gives kLoadNoMemory before
// the memory is taken; a picture of more than 100 scans fails. Returns the
// block length or a code above; out stays empty on failure.
int64_t ReadJpeg(PackedDib& out, const char* path, int targetSize, const uint8_t* memory = nullptr,
                 size_t memoryLength = 0);

// ReadJpeg, then the picture turned upright by the orientation its Exif
// block records (a camera or phone held sideways or upside down); a missing
// or damaged Exif block leaves it as stored, and so does a quarter turn that
// finds no memory for its new block. Of a picture whose data ended early only
// the rows that arrived are turned, into a block taken after the stored one
// is freed: when that cannot be had, kLoadNoMemory. The loader reads every
// JPEG this way.
int64_t ReadJpegUpright(PackedDib& out, const char* path, int targetSize, const uint8_t* memory = nullptr,
                        size_t memoryLength = 0);

// The size of a JPEG as ReadJpegUpright gives it (a quarter-turning Exif
// orientation exchanges the sides), from the header the decoder reads up to
// the first scan in bytes[0, length); false when those bytes are no JPEG (see
// IsJpegStart) or end before the first scan.
bool JpegUprightSize(const uint8_t* bytes, size_t length, PictureSize& size);

// JpegUprightSize of the file at path: its first 256 KiB, which hold a
// camera's header (Exif with its thumbnail, XMP, a colour profile) before the
// first scan, or the whole file when a JPEG's header runs on past them; false
// when the file cannot be read or is no JPEG whose header reads.
bool JpegFileUprightSize(const char* path, PictureSize& size);

// Writes a 24-bit block as a baseline JPEG of the given quality (0 to 100).
// With file given the stream is written at its position and the file stays
// open; otherwise path is created.
bool WriteJpeg(const PackedDib& block, const char* path, int quality, std::FILE* file = nullptr);
