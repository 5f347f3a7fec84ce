#include "image/core/BmpCodec.h"

#include <utility>

#include "base/LittleEndian.h"
#include "image/core/BmpLayout.h"
#include "image/core/BmpPixels.h"
#include "image/core/BmpSource.h"
#include "image/core/StdFile.h"

namespace {

constexpr uint8_t kBmpMagic[2] = {'B', 'M'};

// Reads the picture into a plain block: 24 bits for more than 8 bits per
// pixel, else the picture's own bit count with its colour table.
int64_t ReadFromSource(BmpSource& source, PackedDib& out) {
    BmpLayout layout;
    const int64_t checked = ReadBmpLayout(source, layout);
    if (checked != 0) return checked;
    const uint16_t bitCount = layout.bitCount > 8 ? 24 : layout.bitCount;
    PackedDib block = PackedDib::MakePlain(layout.width, layout.height, bitCount, layout.colorsUsed);
    if (!block) return kLoadNoMemory;
    if (!ReadColourTable(source, layout, block)) return kLoadBmpFailed;
    if (!DecodeBmpRows(source, layout, block)) return kLoadNoMemory;
    out = std::move(block);
    return static_cast<int64_t>(out.Length());
}

int64_t ReadFromMemory(const uint8_t* memory, size_t memoryLength, size_t skip, PackedDib& out) {
    if (skip > memoryLength) return kLoadBmpFailed;
    BmpSource source(memory + skip, memoryLength - skip);
    return ReadFromSource(source, out);
}

// Bytes of the file from offset to its end, or -1 when it cannot be told.
int64_t BytesFrom(std::FILE* file, size_t offset) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (end < 0 || static_cast<uint64_t>(end) < offset) return -1;
    return static_cast<int64_t>(end) - static_cast<int64_t>(offset);
}

int64_t ReadFromFile(const char* path, size_t skip, PackedDib& out) {
    UniqueFile file = OpenFile(path, "rb");
    if (!file) return kLoadBmpFailed;
    const int64_t available = BytesFrom(file.get(), skip);
    if (available < 0) return kLoadBmpFailed;
    BmpSource source(file.get(), skip, static_cast<uint64_t>(available));
    return ReadFromSource(source, out);
}

}  // namespace

int64_t ReadBmp(const char* path, size_t skip, const uint8_t* memory, size_t memoryLength, PackedDib& out) {
    out = PackedDib();
    return memory ? ReadFromMemory(memory, memoryLength, skip, out) : ReadFromFile(path, skip, out);
}

bool WriteBmp(const char* path, const PackedDib& block, size_t length) {
    if (!block || length < kDibHeaderSize || length > block.Length() || length > UINT32_MAX - kBmpFileHeaderSize)
        return false;
    const DibHeader& h = block.Header();
    const uint64_t total = length + kBmpFileHeaderSize;
    const uint64_t pixelOffset = kBmpFileHeaderSize + uint64_t{h.size} + uint64_t{ColorTableEntries(h)} * 4;
    if (pixelOffset > total) return false;

    uint8_t fileHeader[kBmpFileHeaderSize] = {kBmpMagic[0], kBmpMagic[1]};
    PutLittle32(fileHeader + kBmpTotalSizeAt, static_cast<uint32_t>(total));
    PutLittle32(fileHeader + kBmpReservedAt, 0);
    PutLittle32(fileHeader + kBmpPixelOffsetAt, static_cast<uint32_t>(pixelOffset));

    UniqueFile file = OpenFile(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(fileHeader, 1, sizeof fileHeader, file.get()) == sizeof fileHeader &&
                         std::fwrite(block.Data(), 1, length, file.get()) == length;
    return FinishCreatedFile(file, path, written);
}
