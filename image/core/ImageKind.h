// Telling picture files apart by their first bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// The first bytes of a file or of a picture in memory, zero-filled after them.
struct HeaderSample {
    static constexpr size_t kRead = 2000;
    static constexpr size_t kSize = 2048;
    uint8_t bytes[kSize];
    size_t length;  // bytes actually taken, at most kRead
};

enum class ImageKind {
    AlbumBmp,   // "PinboardWall100\0": BMP body after the 140-byte album header
    AlbumPng,   // "PinboardWall101\0": PNG body after the 140-byte album header
    Bmp,        // "BM"
    Png,        // 137 "PNG"
    Jpeg,       // start-of-image marker followed by another marker
    Unknown,
};

constexpr size_t kAlbumHeaderSize = 140;

// Fills the sample from memory (its first kRead bytes at most).
void TakeSample(const uint8_t* data, size_t length, HeaderSample& sample);
// Fills the sample from the file, from offset bytes on; false when the file
// cannot be opened (a file shorter than offset gives an empty sample).
bool ReadSample(const char* path, HeaderSample& sample, size_t offset = 0);

ImageKind KindOf(const HeaderSample& sample);

// True when bytes[0, length) open as a JPEG does: the start-of-image marker
// FF D8 and the next marker's FF. Nothing else is a JPEG to the program.
bool IsJpegStart(const uint8_t* bytes, size_t length);

// True for the extensions that are never pictures: htm, html, txt, doc (any case).
bool IsNeverPicture(const char* path);
