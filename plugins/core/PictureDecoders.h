// Decoders of the picture formats our own Susie plug-ins read. Each takes the
// whole file in memory and gives a PackedDib (40-byte header, colour table,
// bottom-up rows padded to 4 bytes) or a Susie result code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/PackedDib.h"

// True when the first bytes (at least the zero-filled sample IsSupported gets)
// start a file of the format.
bool IsGif(const uint8_t* head, size_t length);
bool IsPnm(const uint8_t* head, size_t length);
bool IsWebp(const uint8_t* head, size_t length);  // "RIFF", 4 bytes of size, "WEBP"

// kSpiSuccess with out filled, or kSpiUnknownFormat, kSpiBrokenData or
// kSpiNoMemory with out left empty; kSpiNoMemory for a picture beyond the one
// picture size limit. A PNM file cut short is broken; a GIF whose compressed
// data stops early keeps what arrived, like a partly downloaded picture in a
// viewer (a cut before the first frame's data is broken, and so is a screen
// of more than a few megapixels that the bytes left could not fill).
int DecodeGif(const uint8_t* data, size_t length, PackedDib& out);  // the first frame
int DecodePnm(const uint8_t* data, size_t length, PackedDib& out);  // P1 to P6
// Lossy and lossless WebP in 24 bits, transparency composed over white; of an
// animation the first frame as it first shows (the canvas clear, the frame at
// its place). A file cut short is broken (the demuxer takes whole files only),
// and so is one whose chunks or bitstream headers are damaged.
int DecodeWebp(const uint8_t* data, size_t length, PackedDib& out);
