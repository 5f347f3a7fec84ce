#include "image/core/BmpLayout.h"

#include "base/LittleEndian.h"
#include "base/PackedDib.h"
#include "image/core/LoadCode.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kOs2HeaderSize = 64;
constexpr uint32_t kLongestHeaderSize = 124;
constexpr uint32_t kHeaderWithMasks = 52;  // holds the red, green and blue masks
constexpr size_t kMasksAt = 40;            // in the header, or right after a 40-byte one
constexpr uint32_t kMaskBytes = 12;
constexpr uint32_t kMaskBytesWithAlpha = 16;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// The fields every kind of header has, wide enough that no value overflows.
struct HeaderFields {
    uint32_t size = 0;
    int64_t width = 0;
    int64_t height = 0;  // negative: rows stored top row first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t colorsUsed = 0;
};

bool IsKnownHeaderSize(uint32_t size) {
    switch (size) {
    case 12: case 40: case 52: case 56: case 64: case 108: case 124: return true;
    default: return false;
    }
}

// The core header holds 16-bit unsigned sizes and nothing after the bit count.
HeaderFields ParseFields(const uint8_t* header, uint32_t size) {
    HeaderFields fields;
    fields.size = size;
    if (size == kCoreHeaderSize) {
        fields.width = GetLittle16(header + 4);
        fields.height = GetLittle16(header + 6);
        fields.planes = GetLittle16(header + 8);
        fields.bitCount = GetLittle16(header + 10);
        return fields;
    }
    fields.width = static_cast<int32_t>(GetLittle32(header + 4));
    fields.height = static_cast<int32_t>(GetLittle32(header + 8));
    fields.planes = GetLittle16(header + 12);
    fields.bitCount = GetLittle16(header + 14);
    fields.compression = GetLittle32(header + 16);
    fields.colorsUsed = GetLittle32(header + 32);
    return fields;
}

// The coding of the rows; false for one we do not read (JPEG, PNG, CMYK, and
// the OS/2 Huffman and RLE24 codes that share the numbers of bit fields).
bool CodingOf(const HeaderFields& fields, BmpCoding& coding) {
    switch (fields.compression) {
    case kRgb:
        coding = BmpCoding::Plain;
        return IsKnownBitCount(fields.bitCount);
    case kRle8:
        coding = BmpCoding::Rle8;
        return fields.bitCount == 8;
    case kRle4:
        coding = BmpCoding::Rle4;
        return fields.bitCount == 4;
    case kBitFields:
    case kAlphaBitFields:
        coding = BmpCoding::BitFields;
        return fields.size != kOs2HeaderSize && (fields.bitCount == 16 || fields.bitCount == 32);
    default: return false;
    }
}

BmpChannelMasks DefaultMasks(uint16_t bitCount) {
    if (bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

BmpChannelMasks ParseMasks(const uint8_t* masks) {
    return {GetLittle32(masks), GetLittle32(masks + 4), GetLittle32(masks + 8)};
}

// Bit-field masks of a 40-byte header follow it; longer headers hold them.
uint32_t ExternalMaskBytes(const HeaderFields& fields) {
    if (fields.size >= kHeaderWithMasks) return 0;
    if (fields.compression == kBitFields) return kMaskBytes;
    return fields.compression == kAlphaBitFields ? kMaskBytesWithAlpha : 0;
}

// Size, row order, depth, coding and masks; 0, kLoadBmpFailed for a picture
// we do not read, kLoadNoMemory beyond the picture size limit.
int64_t SetPicture(const HeaderFields& fields, const uint8_t* header, BmpLayout& layout) {
    if (fields.planes != 1 || !CodingOf(fields, layout.coding)) return kLoadBmpFailed;
    if (fields.width <= 0 || fields.height == 0) return kLoadBmpFailed;
    const int64_t rows = fields.height < 0 ? -fields.height : fields.height;
    if (!FitsPictureLimit(fields.width, rows)) return kLoadNoMemory;
    layout.width = static_cast<int32_t>(fields.width);
    layout.height = static_cast<int32_t>(rows);
    layout.topDown = fields.height < 0;
    layout.bitCount = fields.bitCount;
    layout.masks =
        layout.coding == BmpCoding::BitFields ? ParseMasks(header + kMasksAt) : DefaultMasks(fields.bitCount);
    const BmpChannelMasks& masks = layout.masks;
    if ((masks.red | masks.green | masks.blue) == 0) return kLoadBmpFailed;
    return 0;
}

// The colour table of a 1, 4 or 8-bit picture: colours used when it is valid
// (and the header has the field), else the full 2^bits entries.
void SetTable(const HeaderFields& fields, BmpLayout& layout) {
    if (fields.bitCount > 8) return;
    const uint32_t full = 1u << fields.bitCount;
    const bool validColorsUsed = fields.colorsUsed >= 1 && fields.colorsUsed <= full;
    layout.colorsUsed = validColorsUsed ? fields.colorsUsed : 0;
    layout.tableEntries = validColorsUsed ? fields.colorsUsed : full;
    layout.tableEntrySize = fields.size == kCoreHeaderSize ? 3 : 4;
}

}  // namespace

int64_t ReadBmpLayout(PictureSource& source, BmpLayout& layout) {
    uint8_t head[kBmpFileHeaderSize + kLongestHeaderSize + kMaskBytesWithAlpha] = {};
    const size_t got = source.Read(0, head, sizeof head);
    if (got < kBmpFileHeaderSize + 4) return kLoadBmpFailed;
    const uint8_t* header = head + kBmpFileHeaderSize;
    const uint32_t headerSize = GetLittle32(header);
    if (!IsKnownHeaderSize(headerSize)) return kLoadBmpFailed;
    const HeaderFields fields = ParseFields(header, headerSize);
    const uint32_t maskBytes = ExternalMaskBytes(fields);
    const uint64_t headerEnd = kBmpFileHeaderSize + headerSize + maskBytes;
    if (got < headerEnd) return kLoadBmpFailed;

    layout = BmpLayout();
    const int64_t picture = SetPicture(fields, header, layout);
    if (picture != 0) return picture;
    SetTable(fields, layout);
    layout.tableAt = headerEnd;
    const uint64_t tableEnd = headerEnd + uint64_t{layout.tableEntries} * layout.tableEntrySize;
    if (tableEnd > source.Length()) return kLoadBmpFailed;
    const uint32_t pixelOffset = GetLittle32(head + kBmpPixelOffsetAt);
    const bool saneOffset = pixelOffset >= tableEnd && pixelOffset < source.Length();
    layout.pixelsAt = saneOffset ? pixelOffset : tableEnd;
    return 0;
}
