#include "image/core/ExifOrientation.h"

#include <cstring>

#include "image/core/Filters.h"

namespace {

constexpr char kExifId[] = "Exif\0";  // with the literal's own zero: six bytes
constexpr size_t kExifIdLength = sizeof kExifId;
constexpr uint16_t kTiffMagic = 42;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kTiffHeaderLength = 8;
constexpr size_t kEntryLength = 12;
constexpr size_t kEntryCountLength = 2;

// The TIFF block inside the segment, read in its own byte order. Every read
// is checked against the block's length; a read past it fails.
class TiffBytes {
public:
    TiffBytes(const uint8_t* bytes, size_t length) : bytes_(bytes), length_(length) {}

    // Takes the byte order from the first two bytes: "II" little-endian,
    // "MM" big-endian; false for anything else.
    bool TakeByteOrder() {
        if (length_ < 2) return false;
        if (bytes_[0] == 'I' && bytes_[1] == 'I') bigEndian_ = false;
        else if (bytes_[0] == 'M' && bytes_[1] == 'M') bigEndian_ = true;
        else return false;
        return true;
    }
    bool Holds(uint64_t offset, uint64_t count) const { return offset <= length_ && count <= length_ - offset; }
    bool Read16(uint64_t offset, uint16_t& value) const {
        if (!Holds(offset, 2)) return false;
        const uint8_t* p = bytes_ + offset;
        value = static_cast<uint16_t>(bigEndian_ ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
        return true;
    }
    bool Read32(uint64_t offset, uint32_t& value) const {
        uint16_t first = 0, second = 0;
        if (!Read16(offset, first) || !Read16(offset + 2, second)) return false;
        value = bigEndian_ ? uint32_t{first} << 16 | second : uint32_t{second} << 16 | first;
        return true;
    }

private:
    const uint8_t* bytes_;
    size_t length_;
    bool bigEndian_ = false;
};

// Where IFD0's entries start and how many there are, when the header is
// sound and the whole directory lies inside the block.
bool FindFirstDirectory(const TiffBytes& tiff, uint64_t& entries, uint16_t& count) {
    uint16_t magic = 0;
    uint32_t offset = 0;
    if (!tiff.Read16(2, magic) || magic != kTiffMagic || !tiff.Read32(4, offset)) return false;
    if (offset < kTiffHeaderLength || !tiff.Read16(offset, count)) return false;
    entries = uint64_t{offset} + kEntryCountLength;
    return tiff.Holds(entries, uint64_t{count} * kEntryLength);
}

Orientation FromValue(uint16_t value) {
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::AsStored;
}

}  // namespace

bool ExchangesSides(Orientation orientation) {
    return orientation == Orientation::Transposed || orientation == Orientation::TurnedLeft ||
           orientation == Orientation::Transversed || orientation == Orientation::TurnedRight;
}

bool IsExifSegment(const uint8_t* payload, size_t length) {
    return payload && length >= kExifIdLength && std::memcmp(payload, kExifId, kExifIdLength) == 0;
}

Orientation ExifSegmentOrientation(const uint8_t* payload, size_t length) {
    if (!IsExifSegment(payload, length)) return Orientation::AsStored;
    TiffBytes tiff(payload + kExifIdLength, length - kExifIdLength);
    uint64_t entries = 0;
    uint16_t count = 0;
    if (!tiff.TakeByteOrder() || !FindFirstDirectory(tiff, entries, count)) return Orientation::AsStored;
    // Only IFD0 holds the tag: the chain of further directories is never
    // followed, so a directory offset that points back cannot loop.
    for (uint64_t entry = entries; entry < entries + uint64_t{count} * kEntryLength; entry += kEntryLength) {
        uint16_t tag = 0, type = 0, value = 0;
        uint32_t valueCount = 0;
        tiff.Read16(entry, tag);
        if (tag != kOrientationTag) continue;
        tiff.Read16(entry + 2, type);
        tiff.Read32(entry + 4, valueCount);
        tiff.Read16(entry + 8, value);  // one SHORT sits in the first half of the value field
        return type == kShortType && valueCount == 1 ? FromValue(value) : Orientation::AsStored;
    }
    return Orientation::AsStored;
}

bool TurnUpright(PackedDib& dib, Orientation orientation) {
    switch (orientation) {
    case Orientation::AsStored: return dib.IsWorkingForm();
    case Orientation::Mirrored: return Mirror(dib);
    case Orientation::Turned180: return Rotate180(dib);
    case Orientation::Flipped: return Flip(dib);
    case Orientation::Transposed: return Transpose(dib);
    case Orientation::TurnedLeft: return RotateRight(dib);
    case Orientation::Transversed: return Transverse(dib);
    case Orientation::TurnedRight: return RotateLeft(dib);
    }
    return false;
}
