#include "image/core/PluginPicture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kBitFields = 3;
constexpr size_t kMaskCount = 3;
constexpr size_t kTableEntryBytes = 4;
constexpr uint32_t kMaxTableEntries = 256;
// A header of this size or more (BITMAPV4HEADER and later) holds the masks itself.
constexpr uint32_t kHeaderWithMasks = 52;

// The masks of the uncompressed layouts: 5-5-5 for 16 bits, 8-8-8 for 32.
constexpr uint32_t kPlainMasks16[kMaskCount] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kPlainMasks32[kMaskCount] = {0x00FF0000, 0x0000FF00, 0x000000FF};

struct Layout {
    size_t tableOffset;   // where the colour table starts in the information block
    uint32_t entries;     // entries the packed block gets
    uint64_t rowBytes;    // stride times height
    bool topDown;
};

// Bit fields are acceptable only when they describe the uncompressed layout.
bool HasPlainMasks(const DibHeader& h, const uint8_t* info, size_t infoLength, size_t masksAt) {
    if (h.bitCount != 16 && h.bitCount != 32) return false;
    if (masksAt + kMaskCount * sizeof(uint32_t) > infoLength) return false;
    uint32_t masks[kMaskCount];
    std::memcpy(masks, info + masksAt, sizeof masks);
    const uint32_t* plain = h.bitCount == 16 ? kPlainMasks16 : kPlainMasks32;
    return std::equal(masks, masks + kMaskCount, plain);
}

bool Describe(const DibHeader& h, const uint8_t* info, size_t infoLength, Layout& layout) {
    if (h.size < kDibHeaderSize || h.size > infoLength) return false;
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN || !IsKnownBitCount(h.bitCount)) return false;
    layout.tableOffset = h.size;
    if (h.compression == kBitFields) {
        // Masks after a 40-byte header come before the colour table.
        const size_t masksAt = h.size >= kHeaderWithMasks ? kDibHeaderSize : h.size;
        if (!HasPlainMasks(h, info, infoLength, masksAt)) return false;
        if (h.size < kHeaderWithMasks) layout.tableOffset += kMaskCount * sizeof(uint32_t);
    } else if (h.compression != kUncompressed) {
        return false;
    }
    layout.entries = ColorTableEntries(h);
    if (layout.entries > kMaxTableEntries) return false;
    const uint32_t stride = RowStride(h.width, h.bitCount);
    if (stride == 0) return false;
    layout.topDown = h.height < 0;
    layout.rowBytes = static_cast<uint64_t>(stride) * static_cast<uint32_t>(layout.topDown ? -h.height : h.height);
    return layout.rowBytes <= UINT32_MAX;
}

void CopyRows(const uint8_t* rows, const Layout& layout, const DibHeader& packed, uint8_t* to) {
    if (!layout.topDown) {
        std::memcpy(to, rows, static_cast<size_t>(layout.rowBytes));
        return;
    }
    const size_t stride = RowStride(packed.width, packed.bitCount);
    for (int32_t y = 0; y < packed.height; ++y) {
        std::memcpy(to + static_cast<size_t>(packed.height - 1 - y) * stride, rows + static_cast<size_t>(y) * stride,
                    stride);
    }
}

}  // namespace

PluginPictureResult PackPluginPicture(const uint8_t* info, size_t infoLength, const uint8_t* rows,
                                      size_t rowsLength, PackedDib& out) {
    out = PackedDib();
    if (!info || !rows || infoLength < kDibHeaderSize) return PluginPictureResult::Refused;
    DibHeader h;
    std::memcpy(&h, info, sizeof h);
    Layout layout{};
    if (!Describe(h, info, infoLength, layout) || layout.rowBytes > rowsLength) return PluginPictureResult::Refused;
    // Nothing larger than any of our own readers delivers, however long the rows block.
    if (!FitsPictureLimit(h.width, layout.topDown ? -int64_t{h.height} : h.height)) return PluginPictureResult::NoMemory;

    const size_t tableBytes = layout.entries * kTableEntryBytes;
    PackedDib block = PackedDib::Allocate(kDibHeaderSize + tableBytes + static_cast<size_t>(layout.rowBytes));
    if (!block) return PluginPictureResult::NoMemory;
    DibHeader& packed = block.Header();
    packed = h;
    packed.size = kDibHeaderSize;
    packed.height = layout.topDown ? -h.height : h.height;
    packed.planes = 1;
    packed.compression = kUncompressed;
    packed.imageSize = static_cast<uint32_t>(layout.rowBytes);
    // As many colours as the information block holds; the rest stay black.
    const size_t available = infoLength > layout.tableOffset ? infoLength - layout.tableOffset : 0;
    std::memcpy(block.Data() + kDibHeaderSize, info + layout.tableOffset, std::min(tableBytes, available));
    CopyRows(rows, layout, packed, block.Bits());
    if (!block.IsWellFormed()) return PluginPictureResult::Refused;
    out = std::move(block);
    return PluginPictureResult::Packed;
}
