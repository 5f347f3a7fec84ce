/*
 * Takes an album from disk to a wallpaper bitmap in three steps: ReadAlbumFile loads the bytes,
 * DecodeAlbum parses the header, decodes the body and compares the two, and WriteWallpaperBmp
 * writes the result. DecodedAlbum borrows its body from the loaded bytes, so these must outlive
 * it. WriteWallpaperBmp relies on the checks made by DecodeAlbum and should be given an album only
 * after AlbumCheck::Ok.
 */
#include "album/core/AlbumBody.h"

#include <cstring>
#include <new>

#include "base/LittleEndian.h"
#include "image/core/BmpCodec.h"
#include "image/core/BmpLayout.h"
#include "image/core/PngCodec.h"
#include "image/core/PictureSource.h"
#include "image/core/StdFile.h"

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kPngChunkFraming = 12;  // length, type and CRC
constexpr uint32_t kBmpPixelOffset = 54;

// PNG's numbers are big-endian.
uint32_t GetBig32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// True when the PNG datastream's chunks all lie inside it, up to its IEND.
bool IsCompletePng(const uint8_t* body, size_t length) {
    if (length < sizeof kPngSignature || std::memcmp(body, kPngSignature, sizeof kPngSignature) != 0) return false;
    size_t at = sizeof kPngSignature;
    // at never passes length, so the subtraction cannot wrap. With length 20 and at 8, exactly 12
    // bytes remain, enough for one chunk without data.
    while (length - at >= kPngChunkFraming) {
        const uint64_t dataLength = GetBig32(body + at);
        const bool isEnd = std::memcmp(body + at + 4, "IEND", 4) == 0;
        // Compared by subtraction, since adding a length taken from the file to at could overflow
        // where size_t has 32 bits.
        if (dataLength > length - at - kPngChunkFraming) return false;
        at += kPngChunkFraming + static_cast<size_t>(dataLength);
        // Bytes after IEND are not looked at, and the CRCs are not checked in this walk.
        if (isEnd) return true;
    }
    return false;
}

// True unless the BMP's headers ask for more unpacked rows than it holds
// (the reader delivers missing rows as zero; an RLE stream has no fixed end).
bool HoldsAllBmpRows(const uint8_t* body, size_t length) {
    PictureSource source(body, length);
    BmpLayout layout;
    if (ReadBmpLayout(source, layout) < 0) return false;
    if (layout.coding == BmpCoding::Rle8 || layout.coding == BmpCoding::Rle4) return true;
    const uint64_t stride = RowStride(layout.width, layout.bitCount);
    // For example, a 24-bit picture 5 wide has 16-byte rows, so 10 rows starting at offset 54 need
    // a length of at least 214.
    return layout.pixelsAt + stride * static_cast<uint64_t>(layout.height) <= length;
}

AlbumCheck DecodeBody(DecodedAlbum& album) {
    if (album.version == AlbumVersion::Png101) {
        // The chunk walk comes before decoding, so a body that fails it is reported as BodyCut
        // whatever ReadPng would make of it.
        if (!IsCompletePng(album.body, album.bodyLength)) return AlbumCheck::BodyCut;
        if (ReadPng(nullptr, 0, album.body, album.bodyLength, album.picture) < 0) return AlbumCheck::BodyUnreadable;
        return AlbumCheck::Ok;
    }
    if (ReadBmp(nullptr, 0, album.body, album.bodyLength, album.picture) < 0) return AlbumCheck::BodyUnreadable;
    // Needed even after ReadBmp succeeds, because a body with missing rows still decodes.
    if (!HoldsAllBmpRows(album.body, album.bodyLength)) return AlbumCheck::BodyCut;
    return AlbumCheck::Ok;
}

// Width and height always; the bitmap size for version 101, whose wallpaper
// file it sizes (a version 100 body is installed as it is).
bool SizesAgree(const DecodedAlbum& album) {
    const DibHeader& picture = album.picture.Header();
    if (picture.width != album.header.width || picture.height != album.header.height) return false;
    if (album.version == AlbumVersion::Bmp100) return true;
    return album.picture.IsWorkingForm() &&
           album.header.bitmapSize == AlbumBitmapSize(album.header.width, album.header.height);
}

}  // namespace

bool ReadAlbumFile(const char* path, AlbumFileBytes& out) {
    // Cleared first and filled only after a complete read, so a failure leaves no data and length
    // 0.
    out = AlbumFileBytes();
    UniqueFile file = OpenFile(path, "rb");
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size < 0 || static_cast<unsigned long>(size) > kMaxAlbumFileBytes || !SeekFromStart(file.get(), 0))
        return false;
    const size_t length = static_cast<size_t>(size);
    // An empty file still gets a one-byte buffer and succeeds with length 0, which DecodeAlbum
    // then reports as TooShort. With nothrow, running out of memory becomes a plain false.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length == 0 ? 1 : length]);
    if (!data || std::fread(data.get(), 1, length, file.get()) != length) return false;
    out.data = std::move(data);
    out.length = length;
    return true;
}

AlbumCheck DecodeAlbum(const uint8_t* file, size_t length, DecodedAlbum& out) {
    out = DecodedAlbum();
    if (length < kAlbumHeaderSize) return AlbumCheck::TooShort;
    uint8_t headerBytes[kAlbumHeaderSize];
    // ParseAlbumHeader takes an array of exactly the header's size, so the bytes are copied out of
    // the plain pointer.
    std::memcpy(headerBytes, file, sizeof headerBytes);
    out.header = ParseAlbumHeader(headerBytes);
    out.version = VersionOf(out.header);
    if (out.version == AlbumVersion::Unknown) return AlbumCheck::UnknownMagic;
    out.body = file + kAlbumHeaderSize;
    out.bodyLength = length - kAlbumHeaderSize;
    AlbumCheck check = DecodeBody(out);
    if (check == AlbumCheck::Ok && !SizesAgree(out)) check = AlbumCheck::SizeDisagrees;
    // On a failed body or size check the picture is dropped, while header, version and body stay
    // filled in. Callers must therefore go by the returned check.
    if (check != AlbumCheck::Ok) out.picture = PackedDib();
    return check;
}

bool WriteWallpaperBmp(const DecodedAlbum& album, std::FILE* out) {
    if (album.version == AlbumVersion::Bmp100)
        return std::fwrite(album.body, 1, album.bodyLength, out) == album.bodyLength;
    if (album.version != AlbumVersion::Png101 || !album.picture) return false;
    // The bitmap size counts the file header too. A 2 by 2 picture has 8-byte rows and a size of
    // 70, leaving 56 bytes here: the 40-byte header and 16 bytes of rows. A size too small for the
    // subtraction wraps, but the next line's first test refuses it.
    const size_t dibBytes = album.header.bitmapSize - kBmpFileHeaderSize;
    if (album.header.bitmapSize < kBmpPixelOffset || dibBytes > album.picture.Length()) return false;
    // The initialiser zeroes the remaining bytes, which covers the reserved fields between the
    // size and the pixel offset.
    uint8_t fileHeader[kBmpFileHeaderSize] = {'B', 'M'};
    PutLittle32(fileHeader + 2, album.header.bitmapSize);
    PutLittle32(fileHeader + kBmpPixelOffsetAt, kBmpPixelOffset);
    return std::fwrite(fileHeader, 1, sizeof fileHeader, out) == sizeof fileHeader &&
           std::fwrite(album.picture.Data(), 1, dibBytes, out) == dibBytes;
}
