// Checking and packing what a Susie picture plug-in delivers: a bitmap
// information block (header, then colour table or masks) and a block of pixel
// rows, each as long as its handle says. Plug-ins are outside code, so
// nothing in either block is trusted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/PackedDib.h"

enum class PluginPictureResult {
    Packed,
    Refused,   // the blocks disagree with each other or describe no picture we can hold
    NoMemory,
};

// Packs the picture into out (40-byte header, the colour table of its depth,
// bottom-up rows) or leaves out empty. A header longer than 40 bytes, a
// top-down picture and bit-field masks equal to the plain layout of 16 or
// 32 bits are accepted and packed in the plain form. A picture beyond the one
// picture size limit (FitsPictureLimit) gives NoMemory.
PluginPictureResult PackPluginPicture(const uint8_t* info, size_t infoLength, const uint8_t* rows,
                                      size_t rowsLength, PackedDib& out);
