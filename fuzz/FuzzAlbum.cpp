// An album file: its header parsed and shown as the album list does and its
// comment made an export file name, then its body decoded and checked, and the
// wallpaper written from a checked album into memory.
#include <cstring>
#include <vector>

#include "album/core/AlbumBody.h"
#include "album/core/AlbumHeader.h"
#include "album/core/ExportName.h"
#include "fuzz/FuzzCheck.h"

namespace {

// No byte a file name cannot hold and no double-byte character can end in
// ('\\' and '|' can, as trail bytes) is left in a proposed export name.
void RequireFileName(const std::string& name) {
    for (const char c : name) FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 0x20 && !std::strchr(":/\"?*<>", c));
}

// The wallpaper bitmap of a checked album, written into a memory stream.
std::vector<uint8_t> WallpaperOf(const DecodedAlbum& album, bool& written) {
    char* bytes = nullptr;
    size_t length = 0;
    std::FILE* stream = open_memstream(&bytes, &length);
    FUZZ_REQUIRE(stream);
    written = WriteWallpaperBmp(album, stream);
    std::fclose(stream);
    std::vector<uint8_t> out(bytes, bytes + length);
    std::free(bytes);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kAlbumHeaderSize) {
        uint8_t bytes[kAlbumHeaderSize];
        std::memcpy(bytes, data, sizeof bytes);
        const AlbumHeader header = ParseAlbumHeader(bytes);
        FUZZ_REQUIRE(std::memchr(header.comment, 0, sizeof header.comment));
        FUZZ_REQUIRE(std::memchr(header.created, 0, sizeof header.created));
        VersionOf(header);
        char sizeText[kAlbumSizeTextBytes];
        FormatAlbumSizeText(header, sizeText);
        FUZZ_REQUIRE(std::memchr(sizeText, 0, sizeof sizeText));
        char next[kAlbumStampBytes];
        if (NextAlbumStamp(header.created, next)) FUZZ_REQUIRE(std::strlen(next) == 14);
        SetAlbumCommentBytes(bytes, header.comment);
        RequireFileName(ProposedExportName(header.comment, "C:\\p\\ALBUM\\20240131235959.ALB"));
    }

    // The file in a block of its own size, so that a read past it is caught.
    std::vector<uint8_t> file(data, data + size);
    DecodedAlbum album;
    if (DecodeAlbum(file.data(), file.size(), album) != AlbumCheck::Ok) return 0;
    FUZZ_REQUIRE(album.picture && album.picture.IsWellFormed());
    FUZZ_REQUIRE(album.picture.Header().width == album.header.width);
    FUZZ_REQUIRE(album.picture.Header().height == album.header.height);
    bool written = false;
    const std::vector<uint8_t> wallpaper = WallpaperOf(album, written);
    if (written && album.version == AlbumVersion::Png101) FUZZ_REQUIRE(wallpaper.size() == album.header.bitmapSize);
    return 0;
}
