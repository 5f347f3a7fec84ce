// The thumbnails of a catalogue: a picture shrunk to fit an S x S cell and
// placed centred on a white cell, and the cell's pixels in the screen's depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/PackedDib.h"
#include "image/core/Progress.h"

// The thumbnail's size and its place in the cell.
struct ThumbnailPlacement {
    int width;
    int height;
    int left;   // (side - width) / 2
    int top;    // (side - height) / 2, rows counted from the top
    bool resized;
};

// A picture larger than the cell on either side shrinks: a taller one (width <
// height) to (side x width / height) x side, otherwise to side x (side x height
// / width), integer division, each at least 1. A smaller one keeps its size.
ThumbnailPlacement PlaceThumbnail(int width, int height, int side);

// Pixel rows top first, without padding unless the format pads them.
struct PixelBuffer {
    std::unique_ptr<uint8_t[]> bytes;
    size_t length = 0;
    explicit operator bool() const { return bytes != nullptr; }
};

// The S x S cell: white, the thumbnail at its place; 3 bytes a pixel (blue,
// green, red), side x 3 bytes a row, top row first. Empty when the picture is
// not the working form, the side is not positive or memory runs out.
PixelBuffer MakeThumbnailCell(const PackedDib& picture, int side, Progress* progress);

// The cell for a 32-bit screen: blue, green, red, 255 a pixel.
PixelBuffer CellFor32BitScreen(const PixelBuffer& cell, int side);
// The cell for a 16-bit screen: one little-endian 16-bit value a pixel, red's
// top 5 bits at bits 11 to 15, green's at 6 to 10 (bit 5 zero), blue's at 0 to
// 4; each row padded to 4 bytes.
PixelBuffer CellFor16BitScreen(const PixelBuffer& cell, int side);
// Bytes of one 16-bit cell row: side x 2 rounded up to 4.
size_t Cell16RowBytes(int side);
