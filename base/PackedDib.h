// PackedDib: one heap block holding a 40-byte bitmap header, the colour table
// and the pixel rows (bottom row first, each padded to 4 bytes), as a BMP file
// holds them after its 14-byte file header. The working form is 24 bits per
// pixel in blue, green, red order. A PackedDib owns its block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct DibHeader {
    uint32_t size;             // 40 in every block we make
    int32_t width;
    int32_t height;            // positive: bottom row first
    uint16_t planes;
    uint16_t bitCount;         // 1, 4, 8, 16, 24 or 32
    uint32_t compression;      // 0: uncompressed
    uint32_t imageSize;        // bytes of pixel rows
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
};
static_assert(sizeof(DibHeader) == 40, "the bitmap header is 40 bytes");

constexpr uint32_t kDibHeaderSize = 40;
constexpr size_t kBmpFileHeaderSize = 14;
constexpr uint32_t kUncompressed = 0;

// Entries of the colour table: colours used when the header is long enough to
// hold it and it is not 0, else 2^bitCount for 1, 4 and 8 bits, else none.
uint32_t ColorTableEntries(const DibHeader& header);
// 1, 4, 8, 16, 24 or 32 bits per pixel.
bool IsKnownBitCount(uint32_t bitCount);
// Bytes of one stored row: ((width * bitCount + 31) / 32) * 4; 0 when it would
// not fit 32 bits.
uint32_t RowStride(int32_t width, uint32_t bitCount);

// The largest picture any reader or plug-in delivers: a 32-bit process with a
// large address space must hold it twice (current and spare) in 24 bits, so
// each side fits a signed 16-bit screen coordinate range and the pixel count
// stays at 128 Mi (384 MiB in 24 bits). Checked before any allocation.
constexpr int64_t kMaxPictureSide = 32768;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 27;
// True when a picture of width x height is positive and within the limit.
bool FitsPictureLimit(int64_t width, int64_t height);

// The 40-byte header of an uncompressed picture, one plane.
DibHeader PlainHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize, uint32_t colorsUsed = 0);

class PackedDib {
public:
    PackedDib() = default;
    PackedDib(PackedDib&&) noexcept = default;
    PackedDib& operator=(PackedDib&&) noexcept = default;
    PackedDib(const PackedDib&) = delete;
    PackedDib& operator=(const PackedDib&) = delete;

    // A zero-filled block of length bytes; empty when it cannot be allocated.
    static PackedDib Allocate(size_t length);
    // A zero-filled working-form block (40-byte header, 24 bits, no table);
    // empty when the size is not positive or the block cannot be allocated.
    static PackedDib Make24(int32_t width, int32_t height);
    // A zero-filled plain block (40-byte header, bottom-up, uncompressed) of
    // 1, 4, 8 or 24 bits: its colour table has colorsUsed entries, or 2^bits
    // when colorsUsed is 0 (none at 24 bits). Empty when the size is outside
    // the picture limit or the block cannot be allocated.
    static PackedDib MakePlain(int32_t width, int32_t height, uint16_t bitCount, uint32_t colorsUsed = 0);
    // A byte copy; empty when it cannot be allocated.
    PackedDib Copy() const;

    explicit operator bool() const { return data_ != nullptr; }
    uint8_t* Data() { return data_.get(); }
    const uint8_t* Data() const { return data_.get(); }
    size_t Length() const { return length_; }

    DibHeader& Header() { return *reinterpret_cast<DibHeader*>(data_.get()); }
    const DibHeader& Header() const { return *reinterpret_cast<const DibHeader*>(data_.get()); }

    // The first stored (bottom) row: after the header and the colour table.
    uint8_t* Bits();
    const uint8_t* Bits() const;
    // The pixel at column x of row y counted from the top, in a 24-bit block.
    uint8_t* Pixel24(int32_t x, int32_t y);

    // The working form every filter, resize and writer expects: a plain
    // 40-byte header, bottom-up, 24 bits, uncompressed, no colour table, and
    // the rows inside the block.
    bool IsWorkingForm() const;

    // True when header, colour table and rows lie inside the block and the
    // header describes a picture we can handle (positive size, a known bit
    // count, uncompressed, one plane).
    bool IsWellFormed() const;

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t length_ = 0;
};
