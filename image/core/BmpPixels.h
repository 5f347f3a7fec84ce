// The colour table and the pixel rows of a BMP, turned into a plain block:
// rows bottom-up and uncompressed; 16 and 32-bit pixels through their masks
// into 24 bits; RLE8 and RLE4 streams decoded.
#pragma once

#include "base/PackedDib.h"
#include "image/core/BmpLayout.h"
#include "image/core/PictureSource.h"

// Copies the file's colour table into out as 4-byte entries (blue, green,
// red, 0); false when the bytes cannot be read.
bool ReadColourTable(PictureSource& source, const BmpLayout& layout, PackedDib& out);

// Decodes the rows into out, a zero-filled plain block of the layout's width
// and height: 24 bits for pictures of more than 8 bits, else the picture's own
// bit count. Rows the file does not hold stay zero, so do pixels an RLE delta
// skips; RLE runs are clipped at the row's and the picture's edges. False only
// when a row buffer cannot be allocated.
bool DecodeBmpRows(PictureSource& source, const BmpLayout& layout, PackedDib& out);
