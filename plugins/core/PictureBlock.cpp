/*
 * Plans, allocates and colours the bitmap block a decoder fills. PlanPicture must succeed first,
 * as AllocatePicture sizes the block from its shape without checking it again; the table functions
 * then write into that block.
 */
#include "plugins/core/PictureBlock.h"

#include <cstddef>
#include <utility>

#include "susie/SusieRecords.h"

int PlanPicture(uint64_t width, uint64_t height, uint16_t bitCount, uint32_t tableEntries, PictureShape& shape) {
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return kSpiBrokenData;
    const uint32_t stride = RowStride(static_cast<int32_t>(width), bitCount);
    if (stride == 0) return kSpiBrokenData;
    // Both factors are below 2^32, so the 64-bit product cannot wrap before it is checked.
    const uint64_t rows = uint64_t{stride} * height;
    if (rows > UINT32_MAX) return kSpiBrokenData;
    if (!FitsPictureLimit(static_cast<int64_t>(width), static_cast<int64_t>(height))) return kSpiNoMemory;
    // Reached only after every check has passed, so a failure leaves shape untouched.
    shape.width = static_cast<int32_t>(width);
    shape.height = static_cast<int32_t>(height);
    shape.bitCount = bitCount;
    shape.tableEntries = tableEntries;
    shape.stride = stride;
    shape.imageSize = static_cast<uint32_t>(rows);
    return kSpiSuccess;
}

int AllocatePicture(const PictureShape& shape, PackedDib& out) {
    // Within the picture size limit the block stays far below 2 GB.
    const size_t length = kDibHeaderSize + size_t{shape.tableEntries} * 4 + shape.imageSize;
    PackedDib block = PackedDib::Allocate(length);
    if (!block) return kSpiNoMemory;
    block.Header() = PlainHeader(shape.width, shape.height, shape.bitCount, shape.imageSize, shape.tableEntries);
    out = std::move(block);
    return kSpiSuccess;
}

void SetTableColor(PackedDib& block, uint32_t index, uint8_t red, uint8_t green, uint8_t blue) {
    // The colour table starts right behind the header.
    uint8_t* entry = block.Data() + block.Header().size + size_t{index} * 4;
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = 0;
}

void SetGreyRamp(PackedDib& block, uint32_t steps) {
    for (uint32_t i = 0; i < steps; ++i) {
        // Adding half the divisor rounds to the nearest: with 8 steps, entry 2 is (510 + 3) / 7 =
        // 73, not 72. A single step would divide by zero.
        const auto grey = static_cast<uint8_t>((i * 255 + (steps - 1) / 2) / (steps - 1));
        SetTableColor(block, i, grey, grey, grey);
    }
}
