// The camera orientation a JPEG's Exif block records (TIFF tag 0x0112), and
// how a picture stored that way is turned upright.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/PackedDib.h"

// Orientation values 1 to 8: how the stored rows and columns lie against the
// upright picture. 1 is upright as stored; it is also the answer for a missing,
// damaged or contradictory Exif block.
enum class Orientation : uint8_t {
    AsStored = 1,
    Mirrored = 2,     // left and right exchanged
    Turned180 = 3,
    Flipped = 4,      // top and bottom exchanged
    Transposed = 5,   // rows stored as columns, first row as first column
    TurnedLeft = 6,   // stored turned a quarter left: a quarter right makes it upright
    Transversed = 7,  // rows stored as columns, first row as last column, bottom up
    TurnedRight = 8,  // stored turned a quarter right: a quarter left makes it upright
};

// True for the four orientations stored with rows as columns: the upright
// picture's width is the stored height.
bool ExchangesSides(Orientation orientation);

// True when an APP1 segment's payload (the bytes after its length field)
// opens with the id "Exif\0\0" (other APP1 segments hold XMP and the like).
bool IsExifSegment(const uint8_t* payload, size_t length);

// The orientation held in the payload of an Exif APP1 segment (the id, then
// the TIFF header and IFD0). Reads only
// within those length bytes; anything that is not a consistent Exif block
// with one SHORT Orientation entry of 1 to 8 in IFD0 gives AsStored.
Orientation ExifSegmentOrientation(const uint8_t* payload, size_t length);

// Turns a working-form picture stored with the given orientation upright:
// mirror, flip and half turn in place, the four others into a new block of
// the exchanged size (the old block is freed). False, the picture unchanged,
// when it is not the working form or the new block cannot be had.
bool TurnUpright(PackedDib& dib, Orientation orientation);
