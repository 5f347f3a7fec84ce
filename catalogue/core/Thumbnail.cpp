/*
 * Fits a 24-bit picture into a square white cell, then repacks that cell for 32-bit or 16-bit
 * screens. PlaceThumbnail settles size and position, and MakeThumbnailCell scales or copies the
 * picture and writes its rows there. The converters take only a cell of exactly side x side x 3
 * bytes. Failures come back as empty buffers.
 */
#include "catalogue/core/Thumbnail.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "image/core/Resize.h"

namespace {

constexpr uint8_t kWhite = 255;

// A failed allocation leaves both the pointer and the length empty, so callers test the buffer
// itself.
PixelBuffer AllocateBuffer(size_t length) {
    PixelBuffer buffer;
    buffer.bytes.reset(new (std::nothrow) uint8_t[length]);
    if (buffer.bytes) buffer.length = length;
    return buffer;
}

size_t CellPixels(int side) { return static_cast<size_t>(side) * static_cast<size_t>(side); }

// The thumbnail itself: the picture shrunk to the placement's size, or a copy.
PackedDib ThumbnailPicture(const PackedDib& picture, const ThumbnailPlacement& place, Progress* progress) {
    // A picture the caller has already shrunk to the cell ends here and is not averaged twice.
    if (!place.resized) return picture.Copy();
    PackedDib out;
    if (!AreaAverage(picture, place.width, place.height, out, progress)) return PackedDib();
    return out;
}

// The picture stores its bottom row first and the cell its top row first, so rows are read from
// the last one back. Only the pixels are copied, not the padding of the source row.
void CopyIntoCell(const PackedDib& thumbnail, const ThumbnailPlacement& place, int side, uint8_t* cell) {
    const size_t stride = RowStride(place.width, 24);
    const size_t cellRow = 3 * static_cast<size_t>(side);
    for (int y = 0; y < place.height; ++y) {
        const uint8_t* from = thumbnail.Bits() + static_cast<size_t>(place.height - 1 - y) * stride;
        uint8_t* to = cell + static_cast<size_t>(place.top + y) * cellRow + 3 * static_cast<size_t>(place.left);
        std::memcpy(to, from, 3 * static_cast<size_t>(place.width));
    }
}

bool IsCell(const PixelBuffer& cell, int side) { return cell && side > 0 && cell.length == 3 * CellPixels(side); }

}  // namespace

// For 400 x 300 and side 100 the width becomes 100, the height 100 x 300 / 400 = 75, left 0 and
// top 12. Squares take the second branch.
ThumbnailPlacement PlaceThumbnail(int width, int height, int side) {
    ThumbnailPlacement place{width, height, 0, 0, false};
    if (width > side || height > side) {
        place.resized = true;
        if (width < height) {
            // A very thin picture would divide down to 0, hence the minimum of 1. The product is
            // formed in 64 bits.
            place.width = std::max(1, static_cast<int>(int64_t{side} * width / height));
            place.height = side;
        } else {
            place.width = side;
            place.height = std::max(1, static_cast<int>(int64_t{side} * height / width));
        }
    }
    place.left = (side - place.width) / 2;
    place.top = (side - place.height) / 2;
    return place;
}

PixelBuffer MakeThumbnailCell(const PackedDib& picture, int side, Progress* progress) {
    if (side <= 0 || !picture.IsWorkingForm() || !FitsPictureLimit(side, side)) return PixelBuffer();
    const ThumbnailPlacement place = PlaceThumbnail(picture.Header().width, picture.Header().height, side);
    const PackedDib thumbnail = ThumbnailPicture(picture, place, progress);
    PixelBuffer cell = AllocateBuffer(3 * CellPixels(side));
    if (!thumbnail || !cell) return PixelBuffer();
    std::memset(cell.bytes.get(), kWhite, cell.length);
    CopyIntoCell(thumbnail, place, side, cell.bytes.get());
    return cell;
}

PixelBuffer CellFor32BitScreen(const PixelBuffer& cell, int side) {
    if (!IsCell(cell, side)) return PixelBuffer();
    PixelBuffer out = AllocateBuffer(4 * CellPixels(side));
    if (!out) return out;
    for (size_t i = 0; i < CellPixels(side); ++i) {
        std::memcpy(&out.bytes[4 * i], &cell.bytes[3 * i], 3);
        out.bytes[4 * i + 3] = kWhite;
    }
    return out;
}

// A side of 5 needs 10 bytes, rounded up to 12.
size_t Cell16RowBytes(int side) { return (2 * static_cast<size_t>(side) + 3) / 4 * 4; }

PixelBuffer CellFor16BitScreen(const PixelBuffer& cell, int side) {
    if (!IsCell(cell, side)) return PixelBuffer();
    const size_t rowBytes = Cell16RowBytes(side);
    PixelBuffer out = AllocateBuffer(rowBytes * static_cast<size_t>(side));
    if (!out) return out;
    // With an odd side each row ends in two padding bytes that the loop never writes.
    std::memset(out.bytes.get(), 0, out.length);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const uint8_t* bgr = &cell.bytes[(static_cast<size_t>(y) * side + x) * 3];
            // White gives 31 << 11 | 31 << 6 | 31 = 0xFFDF, as bit 5 stays clear.
            const unsigned value = (bgr[2] >> 3) << 11 | (bgr[1] >> 3) << 6 | (bgr[0] >> 3);
            uint8_t* to = &out.bytes[static_cast<size_t>(y) * rowBytes + 2 * static_cast<size_t>(x)];
            to[0] = static_cast<uint8_t>(value);
            to[1] = static_cast<uint8_t>(value >> 8);
        }
    }
    return out;
}
