// The album store on a test program folder: albums written, listed, applied
// as the desktop wallpaper (the file's bytes and the registry values), loaded,
// re-commented and deleted; version 100 albums; and every failure leaving the
// wallpaper file and the albums as they were.
#include "album/AlbumStore.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "album/core/AlbumHeader.h"
#include "framework/Handles.h"
#include "image/VirtualDib.h"
#include "services/WallpaperValues.h"
#include "tests/core/FileBytes.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

// Checks the album store against real files: a test writes an album or plants bytes, calls the
// store, then compares whole files, folder listings and the desktop's registry values with what
// they must be. The offsets used throughout are those of a 140-byte album header followed by the
// body, and of a BMP with 54 bytes before its rows. The fixture makes the folder before it asks
// the store for paths, and the tests share that one set of paths and its stamp. Refused calls are
// checked for what they leave untouched as well as for their result.
const std::string kFixtures = PINWALL_FIXTURES "/album/";

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
    // Lowest byte first: 46 0A 00 00 reads as 0x0A46, or 2630. The top byte is cast before
    // shifting because a value from 0x80 up would not fit a signed int. The caller must make sure
    // that at + 3 lies inside bytes.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Opening for output empties an existing file, so a shorter content leaves no old tail. The
    // stream is a temporary and closes at the end of the statement, so the file is complete when
    // the store opens it next.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A 24-bit picture with a colour of its own at every pixel; its width needs row padding.
PackedDib MakePicture(int32_t width, int32_t height, int seed) {
    PackedDib picture = PackedDib::Make24(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            // The values wrap at 256: with seed 5, x = 36 gives 252 + 5 = 257, stored as 1. The
            // seed shifts the channels, so pictures of equal size but different seeds can be told
            // apart.
            p[0] = static_cast<uint8_t>(x * 7 + seed);
            p[1] = static_cast<uint8_t>(y * 11 + seed);
            p[2] = static_cast<uint8_t>((x ^ y) + seed * 3);
        }
    return picture;
}

// The pixel rows of a 24-bit picture as they follow its header.
std::vector<uint8_t> Rows(const PackedDib& picture) {
    // The row padding is counted in: 37 pixels take 111 bytes, rounded up to 112, so 23 rows give
    // 2576 bytes. Comparisons made with Rows therefore cover the padding too.
    const size_t bytes = RowStride(picture.Header().width, 24) * static_cast<size_t>(picture.Header().height);
    return std::vector<uint8_t>(picture.Bits(), picture.Bits() + bytes);
}

class AlbumStoreTest : public testing::Test {
protected:
    // store_ is already built on the same path when this runs, but its paths are asked for after
    // the folder has been made. paths_ is filled once per test, so newAlbumFile and stamp stay the
    // same throughout it.
    void SetUp() override {
        folder_ = MakeTestFolder("AlbumStore") + "\\";
        albums_ = folder_ + "ALBUM\\";
        paths_ = store_.BuildStorePaths();
    }
    void TearDown() override {
        // Windows refuses to delete a read-only file, and one test leaves the wallpaper file in
        // that state. Where the file does not exist the call just fails, which does no harm.
        SetFileAttributesA(paths_.wallpaperFile, FILE_ATTRIBUTE_NORMAL);
        RemoveTree(folder_.substr(0, folder_.size() - 1));
    }

    // Writes an album of picture at path; the path written.
    std::string Write(const char* path, const PackedDib& picture, const char* comment, int32_t depth = 32) {
        // Filled beforehand, so that a store that did not report its path would be noticed. The
        // path returned may differ from the one asked for: when that name is taken, the album gets
        // a later one.
        char written[kPathBytes] = "unchanged";
        EXPECT_EQ(store_.WriteAlbum(path, comment, depth, picture.Header(), picture.Bits(), written),
                  AlbumWriteResult::Done);
        return written;
    }

    std::string folder_;
    std::string albums_;
    // Built from the path alone, before SetUp has made the folder; it must name the same folder as
    // folder_ there.
    AlbumStore store_{(TestFolder() + "AlbumStore\\").c_str()};
    StorePaths paths_{};
    SavedWallpaper savedWallpaper_;
};

TEST_F(AlbumStoreTest, PathsLieInTheProgramFolder) {
    char user[256] = {};
    DWORD size = sizeof user;
    ASSERT_TRUE(GetUserNameA(user, &size));
    EXPECT_EQ(paths_.programFolder, folder_);
    EXPECT_EQ(paths_.wallpaperFile, folder_ + "PinboardWall_" + user + ".bmp");
    EXPECT_EQ(paths_.albumFolder, albums_);
    EXPECT_EQ(paths_.directFile, albums_ + "DirectWall.BMP");
    EXPECT_EQ(paths_.newAlbumFile, albums_ + paths_.stamp + ".ALB");
    // Fourteen digits, year to second, as in 20241231235959; the new album's file name is this
    // stamp plus the extension.
    EXPECT_EQ(std::strlen(paths_.stamp), 14u);
    EXPECT_EQ(GetFileAttributesA(albums_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD{FILE_ATTRIBUTE_DIRECTORY})
        << "the album folder is made";
}

TEST_F(AlbumStoreTest, AlbumIsWrittenListedAppliedRecommentedAndDeleted) {
    // A width of 37 needs a padding byte in each row, so a mistake in the stride would show.
    const PackedDib picture = MakePicture(37, 23, 5);
    const std::string path = Write(paths_.newAlbumFile, picture, "海の写真");
    ASSERT_EQ(path, paths_.newAlbumFile);

    const std::vector<uint8_t> album = FileBytes(path);
    ASSERT_GT(album.size(), 140u);
    // The text is 15 characters and the terminating zero is the 16th byte; the explicit length
    // makes the comparison include it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(album.data()), 16), std::string("PinboardWall101\0", 16));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(album.data() + 40)), paths_.stamp);
    // The header holds the size of the whole bitmap file, not of the album's body: 54 + 23 * 112 =
    // 2630.
    EXPECT_EQ(Little32(album, 136), 54u + 23 * 112);
    EXPECT_EQ(FilesIn(albums_), std::vector<std::string>{path.substr(albums_.size())}) << "no temporary file left";

    AlbumEntry entries[kMaxAlbumRows];
    ASSERT_EQ(store_.EnumerateAlbums(entries), 1);
    EXPECT_EQ(entries[0].path, path);
    // The bit depth in the text is the one passed to WriteAlbum, 32 here, although the rows handed
    // over are 24-bit.
    EXPECT_STREQ(entries[0].sizeText, "37*23[32Bit]");
    EXPECT_STREQ(entries[0].created, paths_.stamp);
    EXPECT_STREQ(entries[0].comment, "海の写真");

    CVirtualDib dib;
    ASSERT_TRUE(store_.LoadAlbumImage(path.c_str(), dib));
    EXPECT_EQ(Rows(dib.Current()), Rows(picture));

    ASSERT_TRUE(store_.ApplyAlbumAsWallpaper(path.c_str()));
    const std::vector<uint8_t> wallpaper = FileBytes(paths_.wallpaperFile);
    ASSERT_EQ(wallpaper.size(), 54u + 23 * 112);
    EXPECT_EQ(std::string(wallpaper.begin(), wallpaper.begin() + 2), "BM");
    // The BMP file header, field by field: the file's size at 2, the reserved words at 6, and at
    // 10 the start of the rows, 14 bytes of file header plus 40 of info header.
    EXPECT_EQ(Little32(wallpaper, 2), wallpaper.size());
    EXPECT_EQ(Little32(wallpaper, 6), 0u);
    EXPECT_EQ(Little32(wallpaper, 10), 54u);
    EXPECT_EQ(std::vector<uint8_t>(wallpaper.begin() + 54, wallpaper.end()), Rows(picture));
    EXPECT_EQ(DesktopRegistryText(kWallpaperValue), paths_.wallpaperFile);
    // Tile 0 with style 0 is how Windows is told to centre the picture.
    EXPECT_EQ(DesktopRegistryText(kTileValue), "0");
    EXPECT_EQ(DesktopRegistryText(kStyleValue), "0");

    ASSERT_TRUE(store_.RewriteAlbumComment(path.c_str(), ""));
    std::vector<uint8_t> recommented = FileBytes(path);
    ASSERT_EQ(recommented.size(), album.size());
    // The comment field is bytes 56 to 127. An empty comment must clear all 72 of them, since a
    // lone terminator would leave the rest of the old text in the file.
    EXPECT_EQ(std::vector<uint8_t>(recommented.begin() + 56, recommented.begin() + 128), std::vector<uint8_t>(72, 0));
    std::fill(recommented.begin() + 56, recommented.begin() + 128, 0);
    // With the comment field blanked in both copies, a difference anywhere else in the file makes
    // the comparison fail.
    std::vector<uint8_t> expected = album;
    std::fill(expected.begin() + 56, expected.begin() + 128, 0);
    EXPECT_EQ(recommented, expected) << "only the comment field changes";
    ASSERT_EQ(store_.EnumerateAlbums(entries), 1);
    // entries still held the old comment from the first listing, so the full 72 bytes show that
    // the new listing overwrote it.
    EXPECT_EQ(std::string(entries[0].comment, 72), std::string(72, '\0'));

    ASSERT_TRUE(store_.DeleteAlbum(path.c_str()));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(store_.EnumerateAlbums(entries), 0);
    EXPECT_FALSE(store_.DeleteAlbum(path.c_str())) << "already gone";
    EXPECT_FALSE(store_.RewriteAlbumComment(path.c_str(), "x"));
    // 139 bytes is one short of a header. The refusal must also leave the file alone, which the
    // comparison after it checks.
    WriteBytes(path, std::vector<uint8_t>(album.begin(), album.begin() + 139));
    EXPECT_FALSE(store_.RewriteAlbumComment(path.c_str(), "x")) << "shorter than a header";
    EXPECT_EQ(FileBytes(path), std::vector<uint8_t>(album.begin(), album.begin() + 139));
}

TEST_F(AlbumStoreTest, AppliedAlbumShowsCentredOnTheDesktop) {
    constexpr COLORREF kColour = RGB(200, 30, 90);
    // The high byte is masked off so that the colours alone are compared. If they were equal, the
    // checks outside the picture would fail although it lay correctly.
    ASSERT_NE(GetSysColor(COLOR_BACKGROUND) & 0xFFFFFF, kColour) << "the picture must stand out from the desktop";
    PackedDib picture = PackedDib::Make24(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            p[0] = GetBValue(kColour);
            p[1] = GetGValue(kColour);
            p[2] = GetRValue(kColour);
        }
    const std::string path = Write(paths_.newAlbumFile, picture, "");
    const int centreX = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int centreY = GetSystemMetrics(SM_CYSCREEN) / 2;
    // Reads the pixel from the screen itself, so it sees what the desktop has painted and not
    // merely what the registry says; the device context is given back on each call.
    auto shown = [](int x, int y) {
        HDC screen = GetDC(nullptr);
        const COLORREF colour = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return colour;
    };
    // Without this, a desktop already showing the colour would let the test pass with nothing
    // applied.
    ASSERT_NE(shown(centreX, centreY), kColour) << "shown before";
    ASSERT_TRUE(store_.ApplyAlbumAsWallpaper(path.c_str()));
    // The desktop may repaint after the call has returned, so the centre is polled while messages
    // are handled.
    EXPECT_TRUE(PumpUntil([&] { return shown(centreX, centreY) == kColour; })) << std::hex << shown(centreX, centreY);
    // The picture reaches 32 pixels to the left of the centre and 24 below it, so points 40 to the
    // left and 30 below lie just outside. A tiled or stretched picture would cover them.
    EXPECT_NE(shown(centreX - 40, centreY), kColour) << "not tiled, not stretched";
    EXPECT_NE(shown(centreX, centreY + 30), kColour) << "not tiled, not stretched";
}

TEST_F(AlbumStoreTest, AScreenSizedAlbumGivesAScreenSizedBitmap) {
    const PackedDib picture = MakePicture(1024, 768, 4);
    const std::string path = Write(paths_.newAlbumFile, picture, "", 32);
    AlbumEntry entries[kMaxAlbumRows];
    ASSERT_EQ(store_.EnumerateAlbums(entries), 1);
    EXPECT_STREQ(entries[0].sizeText, "1024*768[32Bit]");
    ASSERT_TRUE(store_.ApplyAlbumAsWallpaper(path.c_str()));
    const std::vector<uint8_t> wallpaper = FileBytes(paths_.wallpaperFile);
    // 1024 pixels take 3072 bytes, which need no padding; 768 such rows make 2359296, and 54 bytes
    // of headers bring it to 2359350.
    ASSERT_EQ(wallpaper.size(), 2359350u);
    EXPECT_EQ(Little32(wallpaper, 2), 2359350u);
    EXPECT_EQ(std::vector<uint8_t>(wallpaper.begin() + 54, wallpaper.end()), Rows(picture));
}

TEST_F(AlbumStoreTest, Version100AlbumIsListedAndCopiedByteForByte) {
    const std::vector<uint8_t> album = FileBytes(kFixtures + "photo-100.ALB");
    ASSERT_FALSE(album.empty());
    const std::string path = albums_ + "19991231000000.ALB";
    WriteBytes(path, album);

    AlbumEntry entries[kMaxAlbumRows];
    ASSERT_EQ(store_.EnumerateAlbums(entries), 1);
    EXPECT_STREQ(entries[0].sizeText, "37*23[32Bit]");
    EXPECT_STREQ(entries[0].created, "19991231000000");

    ASSERT_TRUE(store_.ApplyAlbumAsWallpaper(path.c_str()));
    // A version 100 body is the bitmap file as it stands, so the wallpaper must equal the bytes
    // from 140 on.
    EXPECT_EQ(FileBytes(paths_.wallpaperFile), std::vector<uint8_t>(album.begin() + 140, album.end()));
    EXPECT_EQ(DesktopRegistryText(kWallpaperValue), paths_.wallpaperFile);

    CVirtualDib dib;
    ASSERT_TRUE(store_.LoadAlbumImage(path.c_str(), dib));
    EXPECT_EQ(dib.GetSize().cx, 37);
    EXPECT_EQ(dib.GetSize().cy, 23);
}

TEST_F(AlbumStoreTest, OnlyFilesWithAnAlbumMagicAreListed) {
    std::vector<uint8_t> album = FileBytes(kFixtures + "photo-101.ALB");
    ASSERT_FALSE(album.empty());
    WriteBytes(albums_ + "good.ALB", album);
    // Each decoy fails on one point: a header one byte short, another extension, a folder with an
    // album's name, and a changed byte in the magic.
    WriteBytes(albums_ + "short.ALB", std::vector<uint8_t>(album.begin(), album.begin() + 139));
    WriteBytes(albums_ + "good.txt", album);
    CreateDirectoryA((albums_ + "folder.ALB").c_str(), nullptr);
    // Changed after good.ALB was written, so that file keeps its magic; index 3 is the b of
    // PinboardWall.
    album[3] = 'X';
    WriteBytes(albums_ + "other.ALB", album);

    AlbumEntry entries[kMaxAlbumRows];
    ASSERT_EQ(store_.EnumerateAlbums(entries), 1);
    EXPECT_EQ(entries[0].path, albums_ + "good.ALB");
    EXPECT_STREQ(entries[0].sizeText, "37*23[16Bit]");
}

TEST_F(AlbumStoreTest, The201stAlbumIsNotListed) {
    const std::vector<uint8_t> album = FileBytes(kFixtures + "photo-101.ALB");
    ASSERT_FALSE(album.empty());
    const std::vector<uint8_t> header(album.begin(), album.begin() + 140);  // the listing reads headers only
    for (int i = 0; i < 201; ++i) WriteBytes(albums_ + "a" + std::to_string(1000 + i) + ".ALB", header);
    // One place more than the limit: the count must stop because of the store's own limit and not
    // because the caller's array is full.
    std::vector<AlbumEntry> entries(kMaxAlbumRows + 1);
    EXPECT_EQ(store_.EnumerateAlbums(entries.data(), static_cast<int>(entries.size())), kMaxAlbumRows);
}

TEST_F(AlbumStoreTest, AlbumsOfOneSecondAreAllKept) {
    const PackedDib first = MakePicture(8, 4, 1);
    const PackedDib second = MakePicture(8, 4, 2);
    const PackedDib third = MakePicture(8, 4, 3);
    const char* path = "20241231235959.ALB";
    const std::string target = albums_ + path;
    // The first write gets the name it asks for. The next two ask for the same one and are moved
    // on by whole seconds until a name is free.
    ASSERT_EQ(Write(target.c_str(), first, "first"), target);
    const std::vector<uint8_t> firstBytes = FileBytes(target);
    // One second after 23:59:59 on 31 December carries through to the year, so the stamp must be
    // counted as a time, not as a number ending in 60.
    EXPECT_EQ(Write(target.c_str(), second, "second"), albums_ + "20250101000000.ALB");
    // The second album already holds 20250101000000, so this one moves on two seconds.
    EXPECT_EQ(Write(target.c_str(), third, "third"), albums_ + "20250101000001.ALB");
    EXPECT_EQ(FileBytes(target), firstBytes) << "the first album is not overwritten";

    AlbumEntry entries[kMaxAlbumRows];
    ASSERT_EQ(store_.EnumerateAlbums(entries), 3);
    for (int i = 0; i < 3; ++i) {
        char stem[kPathBytes];
        PathPart(PathPartKind::Name, entries[i].path, stem, sizeof stem);
        // The stamp inside the header has to move along with the file name; had it stayed at the
        // requested second, two of the three entries would not match their names.
        EXPECT_EQ(std::string(entries[i].created) + ".ALB", stem) << "the header's stamp is the name's";
    }
    CVirtualDib dib;
    ASSERT_TRUE(store_.LoadAlbumImage((albums_ + "20250101000000.ALB").c_str(), dib));
    // The seed tells the pictures apart, so this shows that the renamed file holds the second
    // picture and not a copy of its neighbour.
    EXPECT_EQ(Rows(dib.Current()), Rows(second));
}

TEST_F(AlbumStoreTest, FailedWritesLeaveNoAlbumBehind) {
    const PackedDib picture = MakePicture(8, 4, 1);
    // An album written beforehand shows whether a failed write disturbs its neighbours, in the
    // listing and in its bytes.
    const std::string kept = Write(paths_.newAlbumFile, picture, "kept");
    const std::vector<uint8_t> keptBytes = FileBytes(kept);

    DibHeader quads = picture.Header();
    // The header promises 32-bit rows while the buffer has 24-bit ones: 8 by 4 pixels would need
    // 128 bytes where 96 exist, so the rows must be refused before they are read.
    quads.bitCount = 32;
    DibHeader topDown = picture.Header();
    // In a DIB header a negative height means rows stored from the top down, a layout the store
    // does not take.
    topDown.height = -4;
    // Two kinds of failure are told apart: in the missing folder no file can be made at all, while
    // the other cases fail with the body.
    const struct {
        const char* name;
        std::string path;
        DibHeader header;
        const uint8_t* rows;
        AlbumWriteResult result;
    } cases[] = {
        {"32-bit rows", albums_ + "20240101000000.ALB", quads, picture.Bits(), AlbumWriteResult::BodyNotWritten},
        {"top-down rows", albums_ + "20240101000001.ALB", topDown, picture.Bits(), AlbumWriteResult::BodyNotWritten},
        {"no rows", albums_ + "20240101000002.ALB", picture.Header(), nullptr, AlbumWriteResult::BodyNotWritten},
        {"missing folder", folder_ + "none\\20240101000003.ALB", picture.Header(), picture.Bits(),
         AlbumWriteResult::NotCreated},
    };
    for (const auto& c : cases) {
        char written[kPathBytes] = "unchanged";
        EXPECT_EQ(store_.WriteAlbum(c.path.c_str(), "", 24, c.header, c.rows, written), c.result) << c.name;
        // The store must empty the path on failure; the text put there beforehand would still
        // stand if it did not.
        EXPECT_STREQ(written, "") << c.name;
        EXPECT_FALSE(FileExists(c.path)) << c.name;
        // The listing must hold the kept album alone, so a half-written or temporary file would be
        // noticed as well.
        EXPECT_EQ(FilesIn(albums_), std::vector<std::string>{kept.substr(albums_.size())}) << c.name;
    }
    EXPECT_EQ(FileBytes(kept), keptBytes);
}

TEST_F(AlbumStoreTest, ProgressHearsOfEachStepDone) {
    const PackedDib picture = MakePicture(8, 4, 1);
    DibHeader quads = picture.Header();
    quads.bitCount = 32;
    const struct {
        const char* name;
        std::string path;
        DibHeader header;
        // The stages must arrive in this order and end at the failure. Rows that are refused still
        // report Created, but neither HeaderWritten nor BodyWritten; a file that cannot be created
        // reports nothing.
        std::vector<AlbumWriteStage> stages;
    } cases[] = {
        {"written", albums_ + "20240101000000.ALB", picture.Header(),
         {AlbumWriteStage::Created, AlbumWriteStage::HeaderWritten, AlbumWriteStage::BodyWritten}},
        {"body refused", albums_ + "20240101000001.ALB", quads, {AlbumWriteStage::Created}},
        {"not created", folder_ + "none\\20240101000002.ALB", picture.Header(), {}},
    };
    for (const auto& c : cases) {
        std::vector<AlbumWriteStage> stages;
        char written[kPathBytes];
        store_.WriteAlbum(c.path.c_str(), "", 24, c.header, picture.Bits(), written,
                          [&stages](AlbumWriteStage stage) { stages.push_back(stage); });
        EXPECT_EQ(stages, c.stages) << c.name;
    }
}

TEST_F(AlbumStoreTest, BadAlbumsLeaveTheWallpaperAsItWas) {
    const std::vector<uint8_t> good = FileBytes(kFixtures + "photo-101.ALB");
    ASSERT_FALSE(good.empty());
    const std::vector<uint8_t> oldWallpaper = FileBytes(kFixtures + "photo.bmp");
    WriteBytes(paths_.wallpaperFile, oldWallpaper);
    // A marker path: if it is still there after a refused album, the registry was not touched.
    ASSERT_TRUE(SetDesktopRegistryText(kWallpaperValue, "C:\\before.bmp"));

    // Copies the intact album and alters one byte, so a refusal can be traced to that byte.
    // Offsets 28 and 32 hold the width and height, 136 the bitmap's size, and 14 the last digit of
    // the version.
    auto changed = [&good](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The header and the body must agree in both directions: a width one too large asks for more
    // than the body has, a height one too small for less. For 37 by 23 pixels the size is 2630,
    // low byte 0x46, so 0x4A would claim 2634. XOR with 0x55 changes a byte whatever its value,
    // which damages the body without altering its length.
    const struct {
        const char* name;
        std::vector<uint8_t> album;
    } cases[] = {
        {"wider than its body", changed(28, 38)},
        {"lower than its body", changed(32, 22)},
        {"bitmap size off", changed(136, 0x4A)},
        {"cut body", std::vector<uint8_t>(good.begin(), good.end() - 300)},
        {"damaged body", changed(good.size() - 500, static_cast<uint8_t>(good[good.size() - 500] ^ 0x55))},
        {"other magic", changed(14, '9')},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 140)},
    };
    const std::string path = albums_ + "bad.ALB";
    for (const auto& c : cases) {
        // The same path is rewritten for each case; the file is emptied on opening, so nothing
        // remains of a longer album before it.
        WriteBytes(path, c.album);
        EXPECT_FALSE(store_.ApplyAlbumAsWallpaper(path.c_str())) << c.name;
        EXPECT_EQ(FileBytes(paths_.wallpaperFile), oldWallpaper) << c.name;
        EXPECT_EQ(DesktopRegistryText(kWallpaperValue), "C:\\before.bmp") << c.name;
        CVirtualDib dib;
        // The dib is given a picture first, because an empty one could not show that a failed load
        // clears it.
        ASSERT_TRUE(dib.Attach(PackedDib::Make24(2, 2)));
        EXPECT_FALSE(store_.LoadAlbumImage(path.c_str(), dib)) << c.name;
        EXPECT_FALSE(dib.Current()) << c.name << ": left empty";
    }
    EXPECT_FALSE(store_.ApplyAlbumAsWallpaper((albums_ + "missing.ALB").c_str()));
    // Adding the folder's length to wallpaperFile skips the folder part and leaves the bare name.
    // That single name shows that no temporary file stays beside the wallpaper.
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{paths_.wallpaperFile + std::strlen(paths_.programFolder)});
}

TEST_F(AlbumStoreTest, AReadOnlyWallpaperFileStaysWhole) {
    const PackedDib picture = MakePicture(37, 23, 9);
    const std::string path = Write(paths_.newAlbumFile, picture, "");
    const std::vector<uint8_t> album = FileBytes(path);
    const std::vector<uint8_t> oldWallpaper = FileBytes(kFixtures + "photo.bmp");
    WriteBytes(paths_.wallpaperFile, oldWallpaper);
    // The attribute is set after the old bytes are written, since a read-only file could not be
    // opened for writing.
    ASSERT_TRUE(SetFileAttributesA(paths_.wallpaperFile, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetDesktopRegistryText(kWallpaperValue, "C:\\before.bmp"));

    EXPECT_FALSE(store_.ApplyAlbumAsWallpaper(path.c_str()));
    // The old bytes must survive whole: a store that emptied the file before finding it could not
    // write would fail here.
    EXPECT_EQ(FileBytes(paths_.wallpaperFile), oldWallpaper);
    EXPECT_EQ(DesktopRegistryText(kWallpaperValue), "C:\\before.bmp");
    // The album itself must come through the failed apply unchanged, so that it can be applied
    // again later.
    EXPECT_EQ(FileBytes(path), album);
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{paths_.wallpaperFile + std::strlen(paths_.programFolder)})
        << "no temporary file left";
}

}  // namespace
