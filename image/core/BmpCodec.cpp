/*
 * Decodes a BMP into a plain packed bitmap, and writes a packed bitmap out behind a 14-byte file
 * header. Memory and file input are both wrapped in a PictureSource, so that one routine serves
 * them: layout, block, colour table, rows. The result is built in a local block and handed over
 * after the last step, so a failure leaves the caller's block empty.
 */
#include "image/core/BmpCodec.h"

#include <optional>
#include <utility>

#include "base/LittleEndian.h"
#include "image/core/BmpLayout.h"
#include "image/core/BmpPixels.h"
#include "image/core/PictureSource.h"
#include "image/core/StdFile.h"

namespace {

constexpr uint8_t kBmpMagic[2] = {'B', 'M'};

// Reads the picture into a plain block: 24 bits for more than 8 bits per
// pixel, else the picture's own bit count with its colour table.
int64_t ReadFromSource(PictureSource& source, PackedDib& out) {
    BmpLayout layout;
    const int64_t checked = ReadBmpLayout(source, layout);
    if (checked != 0) return checked;
    const uint16_t bitCount = layout.bitCount > 8 ? 24 : layout.bitCount;
    PackedDib block = PackedDib::MakePlain(layout.width, layout.height, bitCount, layout.colorsUsed);
    if (!block) return kLoadNoMemory;
    // Above 8 bits the layout has no table entries, so nothing is read and this succeeds.
    if (!ReadColourTable(source, layout, block)) return kLoadBmpFailed;
    // False means that a row buffer could not be allocated; rows that the source lacks are no
    // failure.
    if (!DecodeBmpRows(source, layout, block)) return kLoadNoMemory;
    out = std::move(block);
    return static_cast<int64_t>(out.Length());
}

int64_t ReadFromMemory(const uint8_t* memory, size_t memoryLength, size_t skip, PackedDib& out) {
    // Tested before the subtraction, which would wrap round for a larger skip.
    if (skip > memoryLength) return kLoadBmpFailed;
    PictureSource source(memory + skip, memoryLength - skip);
    return ReadFromSource(source, out);
}

int64_t ReadFromFile(const char* path, size_t skip, PackedDib& out) {
    // Declared before the source that reads through it, so the file stays open until decoding is
    // over.
    UniqueFile file = OpenFile(path, "rb");
    if (!file) return kLoadBmpFailed;
    std::optional<PictureSource> source = PictureSource::OfFile(file.get(), skip);
    if (!source) return kLoadBmpFailed;
    return ReadFromSource(*source, out);
}

}  // namespace

int64_t ReadBmp(const char* path, size_t skip, const uint8_t* memory, size_t memoryLength, PackedDib& out) {
    out = PackedDib();
    return memory ? ReadFromMemory(memory, memoryLength, skip, out) : ReadFromFile(path, skip, out);
}

bool WriteBmp(const char* path, const PackedDib& block, size_t length, std::FILE* file) {
    // The upper limit keeps the total, 14 bytes more than length, within its 32-bit field.
    if (!block || length < kDibHeaderSize || length > block.Length() || length > UINT32_MAX - kBmpFileHeaderSize)
        return false;
    const DibHeader& h = block.Header();
    const uint64_t total = length + kBmpFileHeaderSize;
    // Added up in 64 bits so that odd header values cannot wrap. A 40-byte header with 256 table
    // entries gives 14 + 40 + 1024 = 1078.
    const uint64_t pixelOffset = kBmpFileHeaderSize + uint64_t{h.size} + uint64_t{ColorTableEntries(h)} * 4;
    if (pixelOffset > total) return false;

    uint8_t fileHeader[kBmpFileHeaderSize] = {kBmpMagic[0], kBmpMagic[1]};
    PutLittle32(fileHeader + kBmpTotalSizeAt, static_cast<uint32_t>(total));
    PutLittle32(fileHeader + kBmpReservedAt, 0);
    PutLittle32(fileHeader + kBmpPixelOffsetAt, static_cast<uint32_t>(pixelOffset));

    return WriteToFileOrPath(path, file, [&](std::FILE* stream) {
        return std::fwrite(fileHeader, 1, sizeof fileHeader, stream) == sizeof fileHeader &&
               std::fwrite(block.Data(), 1, length, stream) == length;
    });
}
