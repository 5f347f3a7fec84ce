/*
 * Builds, addresses and checks packed bitmap blocks. MakePlain sizes a block with RowStride and
 * ColorTableEntries, and Bits and IsWellFormed use the same functions, so all agree on where the
 * table and rows lie. A refused size or failed allocation yields an empty PackedDib, which must be
 * tested for before Header, Bits or Pixel24, since these do not check the pointer.
 */
#include "base/PackedDib.h"

#include <cstring>
#include <new>

namespace {

// The colours-used field sits at byte 32 of the header: a header of at least
// 36 bytes holds it.
constexpr uint32_t kHeaderWithColorsUsed = 36;

}  // namespace

bool IsKnownBitCount(uint32_t bitCount) {
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

uint32_t ColorTableEntries(const DibHeader& header) {
    // A non-zero count applies at any depth, so even a 24-bit picture can carry a table that
    // pushes its rows back.
    if (header.size >= kHeaderWithColorsUsed && header.colorsUsed != 0) return header.colorsUsed;
    switch (header.bitCount) {
    case 1: case 4: case 8: return 1u << header.bitCount;
    default: return 0;
    }
}

uint32_t RowStride(int32_t width, uint32_t bitCount) {
    if (width < 0) return 0;
    // Worked in 64 bits, so the product cannot wrap. Width 5 at 24 bits: 151 / 32 is 4, times 4
    // gives 16 bytes for 15 bytes of pixels.
    const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    return stride > UINT32_MAX ? 0 : static_cast<uint32_t>(stride);
}

bool FitsPictureLimit(int64_t width, int64_t height) {
    // The sides are tested before the product, which therefore stays within 2^30. 32768 x 4096 is
    // exactly at the pixel limit.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

DibHeader PlainHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize, uint32_t colorsUsed) {
    DibHeader h{};
    h.size = kDibHeaderSize;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = bitCount;
    h.compression = kUncompressed;
    h.imageSize = imageSize;
    h.colorsUsed = colorsUsed;
    return h;
}

PackedDib PackedDib::Allocate(size_t length) {
    PackedDib block;
    // Ensures that a non-empty block from here can hold the header that Header() refers to.
    if (length < sizeof(DibHeader)) return block;
    block.data_.reset(new (std::nothrow) uint8_t[length]());
    if (block.data_) block.length_ = length;
    return block;
}

PackedDib PackedDib::Make24(int32_t width, int32_t height) { return MakePlain(width, height, 24); }

PackedDib PackedDib::MakePlain(int32_t width, int32_t height, uint16_t bitCount, uint32_t colorsUsed) {
    const bool indexed = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (!(indexed || bitCount == 24) || !FitsPictureLimit(width, height)) return PackedDib();
    const uint64_t rows = static_cast<uint64_t>(RowStride(width, bitCount)) * static_cast<uint64_t>(height);
    const DibHeader header = PlainHeader(width, height, bitCount, static_cast<uint32_t>(rows), colorsUsed);
    const uint64_t entries = ColorTableEntries(header);
    // The largest table the depth can index: 300 colours at 8 bits are refused against 256, and 24
    // bits allow none.
    const uint64_t maxEntries = indexed ? uint64_t{1} << bitCount : 0;
    const uint64_t length = kDibHeaderSize + entries * 4 + rows;
    if (entries > maxEntries || rows > UINT32_MAX || length > SIZE_MAX) return PackedDib();
    PackedDib block = Allocate(static_cast<size_t>(length));
    if (block) block.Header() = header;
    return block;
}

PackedDib PackedDib::Copy() const {
    if (!data_) return PackedDib();
    PackedDib copy = Allocate(length_);
    if (copy) std::memcpy(copy.Data(), data_.get(), length_);
    return copy;
}

uint8_t* PackedDib::Bits() {
    return data_.get() + Header().size + static_cast<size_t>(ColorTableEntries(Header())) * 4;
}

const uint8_t* PackedDib::Bits() const {
    return data_.get() + Header().size + static_cast<size_t>(ColorTableEntries(Header())) * 4;
}

uint8_t* PackedDib::Pixel24(int32_t x, int32_t y) {
    const DibHeader& h = Header();
    // Rows are stored bottom first: in a picture 10 high, y = 0 skips 9 strides and y = 9 skips
    // none.
    return Bits() + static_cast<size_t>(h.height - 1 - y) * RowStride(h.width, 24) + 3 * static_cast<size_t>(x);
}

bool PackedDib::IsWellFormed() const {
    if (!data_ || length_ < sizeof(DibHeader)) return false;
    const DibHeader& h = Header();
    if (h.size < kDibHeaderSize || h.size > length_) return false;
    if (h.width <= 0 || h.height <= 0 || h.planes != 1 || h.compression != kUncompressed) return false;
    if (!IsKnownBitCount(h.bitCount)) return false;
    const uint64_t table = static_cast<uint64_t>(ColorTableEntries(h)) * 4;
    const uint32_t stride = RowStride(h.width, h.bitCount);
    if (stride == 0) return false;
    const uint64_t rows = static_cast<uint64_t>(stride) * static_cast<uint64_t>(h.height);
    // The stride fits 32 bits and the height 31, so rows stays below 2^63 and this sum cannot
    // wrap.
    return h.size + table + rows <= length_;
}

bool PackedDib::IsWorkingForm() const {
    if (!IsWellFormed()) return false;
    const DibHeader& h = Header();
    // Without a table the rows start right after the 40-byte header.
    return h.size == kDibHeaderSize && h.bitCount == 24 && ColorTableEntries(h) == 0;
}
