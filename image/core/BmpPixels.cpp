/*
 * Fills a block with the colour table and rows of a BMP whose layout is already known.
 * DecodeBmpRows chooses by coding and depth: RLE streams are played onto a canvas, 16 and 32-bit
 * rows go through channel masks, and the others are read straight into place. They share
 * TargetRow, which settles the row order. Input that ends early ends the decoding without an
 * error, and pixels not reached keep what the block held. The block must have been made for the
 * same layout, with 24 bits where the file has 16 or 32.
 */
#include "image/core/BmpPixels.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/LittleEndian.h"

namespace {

// The stored row of out that the file's index-th row becomes.
uint8_t* TargetRow(PackedDib& out, const BmpLayout& layout, uint32_t index) {
    // Blocks are stored bottom-up. In a top-down file of 10 rows, row 0 goes to stored row 9; a
    // bottom-up file keeps its order.
    const uint32_t bottomUp = layout.topDown ? layout.height - 1 - index : index;
    // The stride comes from the block's bit count, which differs from the file's for 16 and 32-bit
    // pictures.
    return out.Bits() + static_cast<size_t>(bottomUp) * RowStride(layout.width, out.Header().bitCount);
}

// Rows that keep their bytes (1, 4, 8 and 24 bits); the padding after the
// pixels is cleared.
void CopyRows(PictureSource& source, const BmpLayout& layout, PackedDib& out) {
    // File and block have the same depth here, so one stride fits both and the row needs no buffer
    // between.
    const uint32_t stride = RowStride(layout.width, layout.bitCount);
    // Rounded up to whole bytes: 10 pixels of 1 bit use (10 + 7) / 8 = 2 bytes, and the rest of
    // the row is padding.
    const size_t used = (static_cast<size_t>(layout.width) * layout.bitCount + 7) / 8;
    for (uint32_t index = 0; index < static_cast<uint32_t>(layout.height); ++index) {
        uint8_t* row = TargetRow(out, layout, index);
        const size_t got = source.Read(layout.pixelsAt + uint64_t{index} * stride, row, stride);
        if (got > used) std::memset(row + used, 0, got - used);
        if (got < stride) return;
    }
}

// One channel of a 16 or 32-bit pixel widened or narrowed to 8 bits. Narrow
// channels repeat their bits downwards (5 bits v become v << 3 | v >> 2), so
// the largest value is 255; wider ones keep their top 8 bits.
class ChannelScale {
public:
    // Finds the lowest bit of the mask and the span from there to its highest bit, then works out
    // each possible result once. For 0x7C00 the shift is 10, the width 5 and the table has 32
    // values. An empty mask must leave early, since the search for a set bit would not end; such a
    // channel then yields 0.
    explicit ChannelScale(uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        while (!(mask_ >> shift_ & 1)) ++shift_;
        for (uint32_t rest = mask_ >> shift_; rest != 0; rest >>= 1) ++width_;
        if (width_ > 8) return;
        for (uint32_t value = 0; value < (1u << width_); ++value) table_[value] = Repeated(value);
    }
    uint8_t operator()(uint32_t pixel) const {
        const uint32_t value = (pixel & mask_) >> shift_;
        return width_ > 8 ? static_cast<uint8_t>(value >> (width_ - 8)) : table_[value];
    }

private:
    // Needs a width of at least 1, or the loop would not end. With 3 bits, 101 grows to 101101 and
    // then 101101101; that is 9 bits, so one is dropped and 10110110, or 182, remains.
    uint8_t Repeated(uint32_t value) const {
        uint32_t wide = value;
        int bits = width_;
        for (; bits < 8; bits += width_) wide = wide << width_ | value;
        return static_cast<uint8_t>(wide >> (bits - 8));
    }

    uint32_t mask_;
    int shift_ = 0;
    int width_ = 0;
    uint8_t table_[256] = {};
};

// 16 and 32-bit rows through their masks into blue, green, red.
bool ConvertRows(PictureSource& source, const BmpLayout& layout, PackedDib& out) {
    const uint32_t stride = RowStride(layout.width, layout.bitCount);
    // Rows are converted from a buffer of their own because a 32-bit row is longer than the 24-bit
    // row it becomes.
    const std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[stride]);
    if (!row) return false;
    const ChannelScale red(layout.masks.red), green(layout.masks.green), blue(layout.masks.blue);
    const size_t pixelBytes = layout.bitCount / 8;
    for (uint32_t index = 0; index < static_cast<uint32_t>(layout.height); ++index) {
        const size_t got = source.Read(layout.pixelsAt + uint64_t{index} * stride, row.get(), stride);
        uint8_t* target = TargetRow(out, layout, index);
        // Whole pixels only: 7 bytes of a cut 16-bit row give 3. The width keeps padding out: 3
        // pixels of 16 bits fill 6 bytes of an 8-byte row.
        for (size_t x = 0; x < got / pixelBytes && x < static_cast<size_t>(layout.width); ++x) {
            const uint8_t* at = row.get() + x * pixelBytes;
            const uint32_t pixel = pixelBytes == 2 ? GetLittle16(at) : GetLittle32(at);
            target[3 * x] = blue(pixel);
            target[3 * x + 1] = green(pixel);
            target[3 * x + 2] = red(pixel);
        }
        if (got < stride) break;
    }
    return true;
}

// Where an RLE stream puts its pixel indices: x along the row, y counting
// the file's rows. Nothing is written outside the picture.
class RleCanvas {
public:
    RleCanvas(PackedDib& out, const BmpLayout& layout) : out_(out), layout_(layout) { FindRow(); }

    bool Done() const { return y_ >= static_cast<uint32_t>(layout_.height); }
    void Put(uint8_t index) {
        // Pixels past the right edge are dropped until the stream starts a new line or moves up.
        if (!row_ || x_ >= static_cast<uint32_t>(layout_.width)) return;
        if (layout_.bitCount == 8) {
            row_[x_] = index;
        } else {
            uint8_t& pair = row_[x_ / 2];
            // The even pixel of a pair sits in the high half of the byte, and the other half is
            // kept: at x = 3 the low half of byte 1 changes.
            pair = x_ % 2 == 0 ? static_cast<uint8_t>((pair & 0x0F) | index << 4)
                               : static_cast<uint8_t>((pair & 0xF0) | (index & 0x0F));
        }
        ++x_;
    }
    void EndLine() {
        x_ = 0;
        ++y_;
        FindRow();
    }
    void Move(uint8_t right, uint8_t up) {
        // Held at the width, where Put writes nothing, so repeated moves cannot make x wrap round.
        x_ = std::min(x_ + right, static_cast<uint32_t>(layout_.width));
        y_ += up;
        FindRow();
    }

private:
    // Must follow each change of y_, as Put writes through this pointer; null marks a place above
    // the last row.
    void FindRow() { row_ = Done() ? nullptr : TargetRow(out_, layout_, y_); }

    PackedDib& out_;
    const BmpLayout& layout_;
    uint32_t x_ = 0;
    uint32_t y_ = 0;
    uint8_t* row_ = nullptr;
};

// Escape codes that follow a zero count.
enum RleEscape : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// count literal pixels (two to a byte in RLE4), padded to a 16-bit boundary.
bool PutLiteral(PictureByteCursor& cursor, RleCanvas& canvas, uint8_t count, bool fourBits) {
    // Five RLE4 pixels take 3 bytes, the last half unused, and one padding byte then makes the
    // length even.
    const unsigned bytes = fourBits ? (count + 1u) / 2 : count;
    for (unsigned i = 0; i < bytes; ++i) {
        uint8_t byte;
        if (!cursor.Next(byte)) return false;
        if (!fourBits) {
            canvas.Put(byte);
            continue;
        }
        canvas.Put(byte >> 4);
        if (2 * i + 1 < count) canvas.Put(byte & 0x0F);
    }
    uint8_t padding;
    return bytes % 2 == 0 || cursor.Next(padding);
}

// In RLE4 the two halves of value alternate: count 3 with 0x1F puts 1, 15, 1.
void PutRun(RleCanvas& canvas, uint8_t count, uint8_t value, bool fourBits) {
    for (unsigned i = 0; i < count; ++i)
        canvas.Put(!fourBits ? value : i % 2 == 0 ? value >> 4 : value & 0x0F);
}

// Stops at the end of the bitmap, at the top of the picture, or where the
// stream ends.
void DecodeRle(PictureSource& source, const BmpLayout& layout, PackedDib& out) {
    const bool fourBits = layout.coding == BmpCoding::Rle4;
    PictureByteCursor cursor(source, layout.pixelsAt);
    RleCanvas canvas(out, layout);
    while (!canvas.Done()) {
        uint8_t count, value;
        if (!cursor.Next(count) || !cursor.Next(value)) return;
        if (count > 0) {
            PutRun(canvas, count, value, fourBits);
            continue;
        }
        switch (value) {
        case kEndOfLine: canvas.EndLine(); break;
        case kEndOfBitmap: return;
        case kDelta: {
            uint8_t right, up;
            if (!cursor.Next(right) || !cursor.Next(up)) return;
            canvas.Move(right, up);
            break;
        }
        default:
            // Values 3 to 255 are themselves the number of literal pixels that follow.
            if (!PutLiteral(cursor, canvas, value, fourBits)) return;
        }
    }
}

}  // namespace

bool ReadColourTable(PictureSource& source, const BmpLayout& layout, PackedDib& out) {
    uint8_t table[256 * 4];
    const size_t bytes = static_cast<size_t>(layout.tableEntries) * layout.tableEntrySize;
    // The size is checked first so that the read cannot run past the local table.
    if (bytes > sizeof table || source.Read(layout.tableAt, table, bytes) != bytes) return false;
    uint8_t* entry = out.Data() + kDibHeaderSize;
    for (uint32_t i = 0; i < layout.tableEntries; ++i, entry += 4) {
        // Entries of 3 bytes are spread to 4: the third moves from offset 6 to offset 8.
        std::memcpy(entry, table + i * layout.tableEntrySize, 3);
        entry[3] = 0;
    }
    return true;
}

bool DecodeBmpRows(PictureSource& source, const BmpLayout& layout, PackedDib& out) {
    switch (layout.coding) {
    case BmpCoding::Rle8:
    case BmpCoding::Rle4: DecodeRle(source, layout, out); return true;
    case BmpCoding::Plain:
    case BmpCoding::BitFields: break;
    }
    // Plain 16 and 32-bit rows come this way too, with the default masks that the layout gave
    // them.
    if (layout.bitCount == 16 || layout.bitCount == 32) return ConvertRows(source, layout, out);
    CopyRows(source, layout, out);
    return true;
}
