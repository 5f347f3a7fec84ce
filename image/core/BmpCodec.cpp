#include "image/core/BmpCodec.h"

#include <cstring>
#include <utility>

#include "base/LittleEndian.h"
#include "image/core/StdFile.h"

namespace {

constexpr uint8_t kBmpMagic[2] = {'B', 'M'};
// Byte offsets inside the 14-byte file header.
constexpr size_t kTotalSizeAt = 2;
constexpr size_t kReservedAt = 6;
constexpr size_t kPixelOffsetAt = 10;

// The block length the file header declares, or 0 when the declared total
// cannot hold a bitmap header or runs past the available bytes (file header
// included), so that a lying header never makes us allocate or read too much.
size_t DeclaredBlockLength(const uint8_t* fileHeader, uint64_t available) {
    const uint32_t total = GetLittle32(fileHeader + kTotalSizeAt);
    if (total < kBmpFileHeaderSize + kDibHeaderSize || total > available) return 0;
    return total - kBmpFileHeaderSize;
}

// Accepts the block when its header describes rows that lie inside it, and
// fills in a zero image size.
int64_t Accept(PackedDib& block, PackedDib& out) {
    if (!block.IsWellFormed()) return kLoadBmpFailed;
    DibHeader& h = block.Header();
    if (h.imageSize == 0) h.imageSize = RowStride(h.width, h.bitCount) * static_cast<uint32_t>(h.height);
    out = std::move(block);
    return static_cast<int64_t>(out.Length());
}

int64_t ReadFromMemory(const uint8_t* memory, size_t memoryLength, size_t skip, PackedDib& out) {
    if (skip > memoryLength || memoryLength - skip < kBmpFileHeaderSize) return kLoadBmpFailed;
    const uint8_t* fileHeader = memory + skip;
    const size_t length = DeclaredBlockLength(fileHeader, memoryLength - skip);
    if (length == 0) return kLoadBmpFailed;
    PackedDib block = PackedDib::Allocate(length);
    if (!block) return kLoadBmpFailed;
    std::memcpy(block.Data(), fileHeader + kBmpFileHeaderSize, length);
    return Accept(block, out);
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
    uint8_t fileHeader[kBmpFileHeaderSize];
    if (available < 0 || !SeekFromStart(file.get(), skip) ||
        std::fread(fileHeader, 1, sizeof fileHeader, file.get()) != sizeof fileHeader)
        return kLoadBmpFailed;
    const size_t length = DeclaredBlockLength(fileHeader, static_cast<uint64_t>(available));
    if (length == 0) return kLoadBmpFailed;
    PackedDib block = PackedDib::Allocate(length);
    if (!block || std::fread(block.Data(), 1, length, file.get()) != length) return kLoadBmpFailed;
    return Accept(block, out);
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
    PutLittle32(fileHeader + kTotalSizeAt, static_cast<uint32_t>(total));
    PutLittle32(fileHeader + kReservedAt, 0);
    PutLittle32(fileHeader + kPixelOffsetAt, static_cast<uint32_t>(pixelOffset));

    UniqueFile file = OpenFile(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(fileHeader, 1, sizeof fileHeader, file.get()) == sizeof fileHeader &&
                         std::fwrite(block.Data(), 1, length, file.get()) == length;
    return FinishCreatedFile(file, path, written);
}
