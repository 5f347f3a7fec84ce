// Reading an album file whole and checking its picture against its header
// before anything is made from it: a cut file, a body that does not decode or
// a header whose sizes disagree with the picture is refused, so nothing is
// installed or shown from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "album/core/AlbumHeader.h"
#include "base/PackedDib.h"

// Largest album file we read: a body of the largest picture with room to spare.
constexpr size_t kMaxAlbumFileBytes = size_t{512} << 20;

struct AlbumFileBytes {
    std::unique_ptr<uint8_t[]> data;
    size_t length = 0;
};

// The file's bytes; false when it cannot be opened or read, or is larger than
// kMaxAlbumFileBytes.
bool ReadAlbumFile(const char* path, AlbumFileBytes& out);

enum class AlbumCheck {
    Ok,
    TooShort,        // shorter than the header
    UnknownMagic,    // neither version's magic
    BodyUnreadable,  // the body does not decode
    BodyCut,         // the body ends before its picture does
    SizeDisagrees,   // width, height or bitmap size differ from the decoded body
};

// An album checked against its body. body points into the file's bytes.
struct DecodedAlbum {
    AlbumHeader header{};
    AlbumVersion version = AlbumVersion::Unknown;
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;
    PackedDib picture;  // the decoded body
};

// Parses the header and decodes and checks the body of the album in file.
AlbumCheck DecodeAlbum(const uint8_t* file, size_t length, DecodedAlbum& out);

// Writes the wallpaper bitmap of a checked album: a version 100 body byte for
// byte; a version 101 picture as a BMP file of exactly the header's bitmap
// size ("BM", bitmap size, 0, pixel offset 54, the 40-byte header and rows).
bool WriteWallpaperBmp(const DecodedAlbum& album, std::FILE* out);
