// The block a decoder fills: its shape is checked before anything is
// allocated, so that a header's sizes alone can never overrun it.
#pragma once

#include <cstdint>

#include "base/PackedDib.h"

struct PictureShape {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t tableEntries = 0;
    uint32_t stride = 0;     // bytes of one stored row
    uint32_t imageSize = 0;  // stride x height
};

// kSpiSuccess with shape filled in; kSpiBrokenData when a side is 0, does not
// fit a bitmap header or the rows do not fit 32 bits; kSpiNoMemory when the
// picture is beyond the one picture size limit (FitsPictureLimit).
int PlanPicture(uint64_t width, uint64_t height, uint16_t bitCount, uint32_t tableEntries, PictureShape& shape);

// kSpiSuccess with out a zero-filled block whose header (colours used = the
// table's entries) describes the planned shape; kSpiNoMemory when it cannot
// be allocated.
int AllocatePicture(const PictureShape& shape, PackedDib& out);

// Entry index of the block's colour table (which must hold it).
void SetTableColor(PackedDib& block, uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
// Entries 0 to steps - 1 (2 to 256) running evenly from black to white.
void SetGreyRamp(PackedDib& block, uint32_t steps);
