// The album file: a 140-byte header, then the picture as a PNG datastream
// ("PinboardWall101") or, in older albums, as a whole BMP file
// ("PinboardWall100"). Integers are 32-bit little-endian; texts are code page
// 932, NUL-terminated and NUL-padded to their field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/TimeParts.h"
#include "image/core/ImageKind.h"
#include "services/core/StorePaths.h"

constexpr size_t kAlbumMagicBytes = 16;
constexpr size_t kAlbumBodyFormatBytes = 8;
constexpr size_t kAlbumCommentBytes = 72;
// The longest comment: two NULs always follow it in its field.
constexpr size_t kAlbumCommentLimit = 70;
constexpr size_t kAlbumSizeTextBytes = 30;

// Field offsets inside the header.
namespace album_offset {
constexpr size_t kMagic = 0;
constexpr size_t kBodyFormat = 20;
constexpr size_t kWidth = 28;
constexpr size_t kHeight = 32;
constexpr size_t kColourDepth = 36;
constexpr size_t kCreated = 40;
constexpr size_t kComment = 56;
constexpr size_t kBitmapSize = 136;
}  // namespace album_offset

inline constexpr char kAlbumMagic100[kAlbumMagicBytes] = "PinboardWall100";
inline constexpr char kAlbumMagic101[kAlbumMagicBytes] = "PinboardWall101";
inline constexpr char kAlbumBodyFormat[] = "PNG";

enum class AlbumVersion { Unknown, Bmp100, Png101 };

struct AlbumHeader {
    char magic[kAlbumMagicBytes];  // the file's 16 bytes, not necessarily terminated
    char bodyFormat[kAlbumBodyFormatBytes];
    int32_t width;
    int32_t height;
    int32_t colourDepth;  // bits per pixel of the screen the album was made on
    char created[kAlbumStampBytes];
    char comment[kAlbumCommentBytes];
    uint32_t bitmapSize;  // bytes of the same picture as a 24-bit BMP file
};

// The 140 bytes of the header; reserved bytes are zero.
void PackAlbumHeader(const AlbumHeader& header, uint8_t (&bytes)[kAlbumHeaderSize]);
// The header's fields; every text but the magic ends within its field.
AlbumHeader ParseAlbumHeader(const uint8_t (&bytes)[kAlbumHeaderSize]);
// Which format the magic names, compared as a NUL-terminated text.
AlbumVersion VersionOf(const AlbumHeader& header);

// The header of a new album of a 24-bit width x height picture.
AlbumHeader MakeAlbumHeader(int32_t width, int32_t height, int32_t colourDepth, const char* stamp,
                            const char* comment);
// Replaces the comment: the field is zeroed, then takes at most
// kAlbumCommentLimit bytes of comment, cut before a double-byte character
// that would not fit. A null comment leaves the field zero.
void SetAlbumComment(AlbumHeader& header, const char* comment);
// The same in a packed header; every other byte stays as it was.
void SetAlbumCommentBytes(uint8_t (&bytes)[kAlbumHeaderSize], const char* comment);

// 54 + height x stride of a 24-bit BMP (stride: width x 3 rounded up to 4);
// 0 when the size is not positive or the result does not fit 32 bits.
uint32_t AlbumBitmapSize(int32_t width, int32_t height);

// "%d*%d[%dBit]" of width, height and colour depth, e.g. 1024*768[16Bit].
void FormatAlbumSizeText(const AlbumHeader& header, char (&out)[kAlbumSizeTextBytes]);

// The stamp one second after stamp, across minutes, days, months and years;
// false when stamp is not a valid 14-digit stamp or the year would pass 9999.
bool NextAlbumStamp(const char* stamp, char (&out)[kAlbumStampBytes]);
