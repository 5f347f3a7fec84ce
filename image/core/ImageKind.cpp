#include "image/core/ImageKind.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "base/PathText.h"
#include "base/ShiftJis.h"
#include "image/core/StdFile.h"

namespace {

// Album magics are 16 bytes: the text and its terminating zero.
constexpr size_t kAlbumMagicSize = 16;
constexpr char kAlbumBmpMagic[kAlbumMagicSize] = "PinboardWall100";
constexpr char kAlbumPngMagic[kAlbumMagicSize] = "PinboardWall101";
constexpr char kBmpMagic[] = "BM";
constexpr size_t kPngSignaturePrefix = 4;  // 137 "PNG"
// A JPEG starts with its start-of-image marker, FF D8, and the next marker's
// FF: JFIF, Exif (camera and phone photos) and bare streams alike.
constexpr uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};

constexpr const char* kNeverPictureExtensions[] = {"htm", "html", "txt", "doc"};

// True when the sample holds the size bytes of magic at offset: the zero fill
// after a short file never counts as a match.
bool HasBytesAt(const HeaderSample& sample, size_t offset, const void* magic, size_t size) {
    return offset + size <= sample.length && std::memcmp(sample.bytes + offset, magic, size) == 0;
}

}  // namespace

void TakeSample(const uint8_t* data, size_t length, HeaderSample& sample) {
    std::memset(sample.bytes, 0, sizeof sample.bytes);
    sample.length = data ? std::min(length, HeaderSample::kRead) : 0;
    if (sample.length > 0) std::memcpy(sample.bytes, data, sample.length);
}

bool ReadSample(const char* path, HeaderSample& sample, size_t offset) {
    TakeSample(nullptr, 0, sample);
    UniqueFile file = OpenFile(path, "rb");
    if (!file) return false;
    if (SeekFromStart(file.get(), offset)) sample.length = std::fread(sample.bytes, 1, HeaderSample::kRead, file.get());
    return true;
}

ImageKind KindOf(const HeaderSample& sample) {
    if (HasBytesAt(sample, 0, kAlbumBmpMagic, kAlbumMagicSize)) return ImageKind::AlbumBmp;
    if (HasBytesAt(sample, 0, kAlbumPngMagic, kAlbumMagicSize)) return ImageKind::AlbumPng;
    if (HasBytesAt(sample, 0, kBmpMagic, std::strlen(kBmpMagic))) return ImageKind::Bmp;
    if (sample.length >= kPngSignaturePrefix && png_sig_cmp(sample.bytes, 0, kPngSignaturePrefix) == 0)
        return ImageKind::Png;
    if (IsJpegStart(sample.bytes, sample.length)) return ImageKind::Jpeg;
    return ImageKind::Unknown;
}

bool IsJpegStart(const uint8_t* bytes, size_t length) {
    return bytes && length >= sizeof kJpegStart && std::memcmp(bytes, kJpegStart, sizeof kJpegStart) == 0;
}

bool IsNeverPicture(const char* path) {
    if (!path) return false;
    // The extension of the name only: a dot in a folder is not an extension.
    char name[kPathBytes];
    char extension[kPathBytes];
    PathPart(PathPartKind::Name, path, name);
    PathPart(PathPartKind::Extension, name, extension);
    for (const char* never : kNeverPictureExtensions)
        if (sjis::EqualNoCase(extension, never)) return true;
    return false;
}
