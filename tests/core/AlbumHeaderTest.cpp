// The album header at its byte offsets, the row texts and stamps, the check of
// a body against its header, the wallpaper bitmap made from an album, and the
// album directory through a fake folder search. The fixtures' headers were
// packed by Python's struct and their bodies written by ImageMagick.
#include "album/core/AlbumBody.h"
#include "album/core/AlbumHeader.h"
#include "album/core/AlbumListing.h"
#include "services/core/StorePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"

namespace {

// The trailing slash lets file names be appended directly; the bare value also serves as the
// folder that ReadAlbumFile has to refuse.
const std::string kFixtures = std::string(PINWALL_FIXTURES) + "/album/";

// The top byte is made unsigned before its shift, because a byte of 0x80 or more shifted by 24
// would not fit an int. The caller makes sure that four bytes exist at the offset.
uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Writes the lowest byte first: 2634, which is 0x0A4A, becomes 4A 0A 00 00.
void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Takes the full width, zero bytes included, so a comparison checks the padding as well as the
// text.
std::string Field(const uint8_t* bytes, size_t at, size_t width) {
    return std::string(reinterpret_cast<const char*>(bytes + at), width);
}

// Gives exactly width bytes: a shorter text is filled with zeros, a longer one is cut.
std::string Padded(const char* text, size_t width) {
    std::string field(text);
    field.resize(width, '\0');
    return field;
}

std::vector<uint8_t> Fixture(const char* name) {
    std::vector<uint8_t> bytes = FileBytes(kFixtures + name);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. An unreadable
    // fixture is reported here and comes back empty.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// ASSERT needs a function returning void, so the bytes come back through the array reference. The
// size check has to precede the copy of a whole header.
void CopyHeader(const std::vector<uint8_t>& file, uint8_t (&bytes)[kAlbumHeaderSize]) {
    ASSERT_GE(file.size(), kAlbumHeaderSize);
    std::memcpy(bytes, file.data(), kAlbumHeaderSize);
}

TEST(AlbumHeader, PacksEveryFieldAtItsOffset) {
    const AlbumHeader header = MakeAlbumHeader(1024, 768, 32, "20240131235959", "海の写真");
    uint8_t bytes[kAlbumHeaderSize];
    // The filler shows up in the comparisons below if packing leaves a padding or reserved byte
    // unwritten.
    std::memset(bytes, 0xEE, sizeof bytes);
    PackAlbumHeader(header, bytes);

    EXPECT_EQ(Field(bytes, 0, 16), Padded("PinboardWall101", 16));
    EXPECT_EQ(Field(bytes, 16, 4), std::string(4, '\0'));
    EXPECT_EQ(Field(bytes, 20, 8), Padded("PNG", 8));
    const std::vector<uint8_t> all(bytes, bytes + sizeof bytes);
    EXPECT_EQ(Little32(all, 28), 1024u);
    EXPECT_EQ(Little32(all, 32), 768u);
    // The screen depth is stored as given, but the bitmap size below still counts three bytes per
    // pixel.
    EXPECT_EQ(Little32(all, 36), 32u);
    EXPECT_EQ(Field(bytes, 40, 16), Padded("20240131235959", 16));
    EXPECT_EQ(Field(bytes, 56, 72), Padded("海の写真", 72));
    EXPECT_EQ(Field(bytes, 128, 8), std::string(8, '\0'));
    EXPECT_EQ(Little32(all, 136), 2359350u) << "54 + 768 x 3072";
}

TEST(AlbumHeader, ReadsAndRewritesTheHeaderPythonPacked) {
    const std::vector<uint8_t> file = Fixture("photo-101.ALB");
    uint8_t bytes[kAlbumHeaderSize];
    CopyHeader(file, bytes);
    const AlbumHeader header = ParseAlbumHeader(bytes);

    EXPECT_EQ(VersionOf(header), AlbumVersion::Png101);
    EXPECT_STREQ(header.bodyFormat, "PNG");
    EXPECT_EQ(header.width, 37);
    EXPECT_EQ(header.height, 23);
    EXPECT_EQ(header.colourDepth, 16);
    EXPECT_STREQ(header.created, "20240131235959");
    EXPECT_STREQ(header.comment, "海の写真");
    // 37 pixels take 111 bytes, padded to 112; 23 rows of 112 and 54 header bytes make 2630.
    EXPECT_EQ(header.bitmapSize, 2630u);

    uint8_t packed[kAlbumHeaderSize];
    // Packing the parsed header again proves that parsing loses no byte of the original.
    PackAlbumHeader(header, packed);
    EXPECT_EQ(std::memcmp(packed, bytes, sizeof bytes), 0) << "byte for byte what Python wrote";
    const AlbumHeader made = MakeAlbumHeader(37, 23, 16, "20240131235959", "海の写真");
    PackAlbumHeader(made, packed);
    EXPECT_EQ(std::memcmp(packed, bytes, sizeof bytes), 0) << "a new header of the same album";
}

// The 15 characters must be followed by a zero byte. "PinboardWall101X" starts correctly but fills
// all 16 bytes without a terminator, so it is unknown, and case matters too.
TEST(AlbumHeader, MagicDecidesTheVersionAsATerminatedText) {
    const struct {
        std::string magic;  // the 16 bytes
        AlbumVersion version;
    } cases[] = {
        {Padded("PinboardWall101", 16), AlbumVersion::Png101},
        {Padded("PinboardWall100", 16), AlbumVersion::Bmp100},
        {Padded("PinboardWall102", 16), AlbumVersion::Unknown},
        {Padded("PinboardWall10", 16), AlbumVersion::Unknown},
        {Padded("pinboardwall101", 16), AlbumVersion::Unknown},
        {"PinboardWall101X", AlbumVersion::Unknown},
        {std::string(16, '\0'), AlbumVersion::Unknown},
    };
    for (const auto& c : cases) {
        // The rest of the header stays zero, so nothing but the magic can influence the version.
        uint8_t bytes[kAlbumHeaderSize] = {};
        std::memcpy(bytes, c.magic.data(), 16);
        EXPECT_EQ(VersionOf(ParseAlbumHeader(bytes)), c.version) << c.magic;
    }
}

// Each row is padded to a multiple of four bytes: one pixel takes 3 bytes, padded to 4, so 1 x 1
// gives 58. Zero or negative sides give 0, and so does 32768 x 65536, whose rows alone need 98304
// x 65536 bytes.
TEST(AlbumHeader, BitmapSizeIsThatOfA24BitBmpFile) {
    const struct {
        int32_t width, height;
        uint32_t size;
    } cases[] = {
        {1024, 768, 2359350}, {37, 23, 54 + 23 * 112}, {1, 1, 58}, {4, 2, 54 + 2 * 12},
        {0, 10, 0},           {10, -1, 0},             {32768, 65536, 0},  // beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlbumBitmapSize(c.width, c.height), c.size) << c.width << " x " << c.height;
}

// The last case uses the smallest 32-bit number for all three values. Its full text would have 39
// characters, so it shows that a text too long for the buffer is cut and still terminated.
TEST(AlbumHeader, SizeTextShowsWidthHeightAndScreenDepth) {
    const struct {
        int32_t width, height, depth;
        const char* text;
    } cases[] = {
        {1024, 768, 16, "1024*768[16Bit]"},
        {800, 600, 32, "800*600[32Bit]"},
        {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, "-2147483648*-2147483648[-214748"},
    };
    for (const auto& c : cases) {
        AlbumHeader header = MakeAlbumHeader(c.width, c.height, c.depth, "20240101000000", "");
        char text[kAlbumSizeTextBytes];
        FormatAlbumSizeText(header, text);
        // The expected text is cut to the buffer size less one, which leaves room for the
        // terminator.
        EXPECT_EQ(std::string(text), std::string(c.text).substr(0, kAlbumSizeTextBytes - 1));
    }
}

// The comment field has 72 bytes, of which at most 70 hold text. With 69 single bytes a
// double-byte character would need bytes 70 and 71, so it is dropped whole and 69 bytes remain.
TEST(AlbumHeader, CommentKeepsTwoTerminatorsAndWholeCharacters) {
    const std::string seventy(70, 'a');
    const std::string sixtyNine(69, 'b');
    const struct {
        std::string comment;
        std::string stored;  // the text kept before the zero padding
    } cases[] = {
        {"", ""},
        {seventy, seventy},
        {seventy + "zz", seventy},
        {sixtyNine + "海", sixtyNine},       // the double-byte character would end at byte 71
        {"a" + sixtyNine + "海", "a" + sixtyNine},
        {std::string(35, 'c') + std::string("表ソ表"), std::string(35, 'c') + "表ソ表"},  // 0x5C trail bytes
    };
    for (const auto& c : cases) {
        // Starting from an older comment shows that its remains are overwritten with zeros, not
        // just cut off by a terminator.
        AlbumHeader header = MakeAlbumHeader(4, 4, 24, "20240101000000", "old comment");
        SetAlbumComment(header, c.comment.c_str());
        // The string is built with an explicit size so that the bytes after the first zero are
        // compared as well.
        EXPECT_EQ(std::string(header.comment, sizeof header.comment), Padded(c.stored.c_str(), 72)) << c.comment;

        uint8_t bytes[kAlbumHeaderSize];
        // The filler marks the bytes SetAlbumCommentBytes must leave alone: it may change only
        // bytes 56 to 127 of the packed header.
        std::memset(bytes, 0x77, sizeof bytes);
        SetAlbumCommentBytes(bytes, c.comment.c_str());
        EXPECT_EQ(Field(bytes, 56, 72), Padded(c.stored.c_str(), 72)) << c.comment;
        EXPECT_EQ(Field(bytes, 0, 56), std::string(56, '\x77')) << "bytes before the comment untouched";
        EXPECT_EQ(Field(bytes, 128, 12), std::string(12, '\x77')) << "bytes after the comment untouched";
    }
    AlbumHeader header = MakeAlbumHeader(4, 4, 24, "20240101000000", "old");
    // A null comment clears the whole field, just as an empty one does.
    SetAlbumComment(header, nullptr);
    EXPECT_EQ(std::string(header.comment, 72), std::string(72, '\0'));
}

TEST(AlbumStamp, FormatsFourteenDigits) {
    char stamp[kAlbumStampBytes];
    FormatAlbumStamp(LocalTime{2024, 1, 31, 23, 59, 59}, stamp);
    EXPECT_STREQ(stamp, "20240131235959");
    // A year below 1000 is filled up with a zero, which keeps the stamp at fourteen digits.
    FormatAlbumStamp(LocalTime{987, 2, 3, 4, 5, 6}, stamp);
    EXPECT_STREQ(stamp, "09870203040506");
}

// The cases carry the second into minute, hour, day, month and year. 1900 is divisible by 100 but
// not by 400, so February ends on the 28th; 2000 is divisible by 400 and has a 29th. Wrong
// lengths, a non-digit and impossible dates or times are refused, as is the last second of 9999,
// whose successor would need a fifth year digit.
TEST(AlbumStamp, NextStampIsOneSecondLater) {
    const struct {
        const char* stamp;
        const char* next;  // null: no next stamp
    } cases[] = {
        {"20240131235958", "20240131235959"},
        {"20240131235959", "20240201000000"},
        {"20240115105959", "20240115110000"},
        {"20240228235959", "20240229000000"},  // leap year
        {"20230228235959", "20230301000000"},
        {"19000228235959", "19000301000000"},  // not a leap year
        {"20000228235959", "20000229000000"},  // a leap year
        {"20241130235959", "20241201000000"},
        {"20241231235959", "20250101000000"},
        {"99991231235959", nullptr},
        {"2024013123595", nullptr},
        {"202401312359590", nullptr},
        {"2024013123595a", nullptr},
        {"20241301000000", nullptr},
        {"20240230000000", nullptr},
        {"20240131246000", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        char next[kAlbumStampBytes] = "unchanged";
        // The return value is checked for every case, the text only where a next stamp exists.
        EXPECT_EQ(NextAlbumStamp(c.stamp, next), c.next != nullptr) << c.stamp;
        if (c.next) EXPECT_STREQ(next, c.next) << c.stamp;
    }
}

TEST(StorePaths, NamesEveryGeneratedFile) {
    StorePaths paths;
    // The folder name contains a character whose Shift_JIS trail byte is 0x5C, the code of the
    // backslash, and it must come through unchanged in every path.
    ASSERT_TRUE(MakeStorePaths("C:\\Tools\\表PW\\", "taro", LocalTime{2024, 1, 31, 23, 59, 59}, paths));
    EXPECT_STREQ(paths.programFolder, "C:\\Tools\\表PW\\");
    EXPECT_STREQ(paths.wallpaperFile, "C:\\Tools\\表PW\\PinboardWall_taro.bmp");
    EXPECT_STREQ(paths.albumFolder, "C:\\Tools\\表PW\\ALBUM\\");
    EXPECT_STREQ(paths.directFile, "C:\\Tools\\表PW\\ALBUM\\DirectWall.BMP");
    EXPECT_STREQ(paths.stamp, "20240131235959");
    EXPECT_STREQ(paths.newAlbumFile, "C:\\Tools\\表PW\\ALBUM\\20240131235959.ALB");

    // The same object is filled again, so the values of the first call must be replaced.
    ASSERT_TRUE(MakeStorePaths("D:\\", "", LocalTime{2024, 2, 3, 4, 5, 6}, paths));
    EXPECT_STREQ(paths.wallpaperFile, "D:\\PinboardWall_.bmp") << "no user name";
    EXPECT_STREQ(paths.newAlbumFile, "D:\\ALBUM\\20240203040506.ALB");
}

TEST(StorePaths, PathsBeyondTheLimitStayEmpty) {
    // After the 237 bytes the wallpaper file adds 21 and the direct file 20, giving 258 and 257.
    // The new album file adds 24, giving 261, which is over the limit.
    const std::string folder = "C:\\" + std::string(233, 'f') + "\\";  // 237 bytes: only the album file does not fit
    StorePaths paths;
    // The call reports failure although only one path is too long; the paths that fit are still
    // filled in, and so is the stamp.
    EXPECT_FALSE(MakeStorePaths(folder.c_str(), "taro", LocalTime{2024, 1, 31, 23, 59, 59}, paths));
    EXPECT_EQ(paths.programFolder, folder);
    EXPECT_STREQ(paths.albumFolder, (folder + "ALBUM\\").c_str());
    EXPECT_STREQ(paths.wallpaperFile, (folder + "PinboardWall_taro.bmp").c_str());
    EXPECT_STREQ(paths.directFile, (folder + "ALBUM\\DirectWall.BMP").c_str());
    EXPECT_STREQ(paths.newAlbumFile, "");
    EXPECT_STREQ(paths.stamp, "20240131235959");
}

// ---- the body checked against the header -----------------------------------

struct Mutation {
    const char* name;
    const char* fixture;
    // Runs on a fresh copy of the fixture, so one case cannot affect the next.
    std::function<void(std::vector<uint8_t>&)> change;
    // The expected result; a decoded picture is expected only with AlbumCheck::Ok.
    AlbumCheck check;
};

TEST(AlbumBody, RefusesBodiesThatDisagreeWithTheirHeader) {
    // The lengths are read from the fixtures because several cuts are counted from the end of the
    // file.
    const size_t pngLength = Fixture("photo-101.ALB").size();
    const size_t bmpLength = Fixture("photo-100.ALB").size();
    // The inner lambda copies the length, since it runs after cutTo has returned.
    auto cutTo = [](size_t length) { return [length](std::vector<uint8_t>& b) { b.resize(length); }; };
    // Offsets 28, 32 and 136 are the header's width, height and bitmap size. Byte 14 is the last
    // digit of the magic, so changing it selects another version. A cut to 139 leaves an
    // incomplete header, while 140 leaves a whole header without a body. The closing PNG chunk
    // takes 12 bytes, and 112 bytes are one padded bitmap row.
    const Mutation cases[] = {
        {"as written", "photo-101.ALB", [](std::vector<uint8_t>&) {}, AlbumCheck::Ok},
        {"version 100 as written", "photo-100.ALB", [](std::vector<uint8_t>&) {}, AlbumCheck::Ok},
        {"wider", "photo-101.ALB", [](std::vector<uint8_t>& b) { PutLittle(b, 28, 38); }, AlbumCheck::SizeDisagrees},
        {"lower", "photo-101.ALB", [](std::vector<uint8_t>& b) { PutLittle(b, 32, 22); }, AlbumCheck::SizeDisagrees},
        {"upside-down height", "photo-101.ALB", [](std::vector<uint8_t>& b) { PutLittle(b, 32, uint32_t(-23)); },
         AlbumCheck::SizeDisagrees},
        {"bitmap size larger", "photo-101.ALB", [](std::vector<uint8_t>& b) { PutLittle(b, 136, 2634); },
         AlbumCheck::SizeDisagrees},
        {"bitmap size smaller", "photo-101.ALB", [](std::vector<uint8_t>& b) { PutLittle(b, 136, 100); },
         AlbumCheck::SizeDisagrees},
        {"version 100 wider", "photo-100.ALB", [](std::vector<uint8_t>& b) { PutLittle(b, 28, 40); },
         AlbumCheck::SizeDisagrees},
        {"other magic", "photo-101.ALB", [](std::vector<uint8_t>& b) { b[14] = '2'; }, AlbumCheck::UnknownMagic},
        {"shorter than a header", "photo-101.ALB", cutTo(139), AlbumCheck::TooShort},
        {"no body", "photo-101.ALB", cutTo(140), AlbumCheck::BodyCut},
        {"without its end chunk", "photo-101.ALB", cutTo(pngLength - 12), AlbumCheck::BodyCut},
        {"cut in its rows", "photo-101.ALB", cutTo(pngLength - 400), AlbumCheck::BodyCut},
        {"damaged rows", "photo-101.ALB", [](std::vector<uint8_t>& b) { b[b.size() - 500] ^= 0x55; },
         AlbumCheck::BodyUnreadable},
        {"version 100 without its last rows", "photo-100.ALB", cutTo(bmpLength - 112), AlbumCheck::BodyCut},
        {"version 100 cut in its header", "photo-100.ALB", cutTo(160), AlbumCheck::BodyUnreadable},
        {"version 100 with a PNG body", "photo-101.ALB", [](std::vector<uint8_t>& b) { b[14] = '0'; },
         AlbumCheck::BodyUnreadable},
    };
    for (const Mutation& c : cases) {
        std::vector<uint8_t> file = Fixture(c.fixture);
        c.change(file);
        DecodedAlbum album;
        EXPECT_EQ(DecodeAlbum(file.data(), file.size(), album), c.check) << c.name;
        // A refused album must not hand out a partly decoded picture.
        EXPECT_EQ(static_cast<bool>(album.picture), c.check == AlbumCheck::Ok) << c.name;
    }
}

// Tries every length from 0 up to one byte less than the file, for both versions, so no shortened
// album may decode, wherever the cut falls.
TEST(AlbumBody, EveryCutOfAnAlbumIsRefused) {
    for (const char* name : {"photo-101.ALB", "photo-100.ALB"}) {
        const std::vector<uint8_t> file = Fixture(name);
        for (size_t length = 0; length < file.size(); ++length) {
            // A copy of exactly the bytes that remain, so that reading past them is caught.
            const std::unique_ptr<uint8_t[]> cut(new uint8_t[length]);
            std::memcpy(cut.get(), file.data(), length);
            DecodedAlbum album;
            const AlbumCheck check = DecodeAlbum(cut.get(), length, album);
            // ASSERT ends the test at the first wrong cut instead of reporting thousands of them.
            ASSERT_NE(check, AlbumCheck::Ok) << name << " cut to " << length;
            ASSERT_FALSE(album.picture) << name << " cut to " << length;
        }
    }
}

// The reference holds the rows from the top down, three bytes per pixel in the order red, green,
// blue and without row padding. Both versions were made from the same picture and must give the
// same pixels.
TEST(AlbumBody, DecodesThePictureImageMagickSees) {
    const std::vector<uint8_t> rgb = Fixture("photo.rgb");
    for (const char* name : {"photo-101.ALB", "photo-100.ALB"}) {
        const std::vector<uint8_t> file = Fixture(name);
        DecodedAlbum album;
        ASSERT_EQ(DecodeAlbum(file.data(), file.size(), album), AlbumCheck::Ok) << name;
        ASSERT_TRUE(album.picture.IsWorkingForm()) << name;
        // The size is checked before any indexing: 37 x 23 x 3 is 2553 bytes.
        ASSERT_EQ(rgb.size(), 37u * 23 * 3);
        for (int32_t y = 0; y < 23; ++y)
            for (int32_t x = 0; x < 37; ++x) {
                const uint8_t* bgr = album.picture.Pixel24(x, y);
                // For x = 5 and y = 2 the offset is (2 x 37 + 5) x 3 = 237.
                const uint8_t* expected = &rgb[(static_cast<size_t>(y) * 37 + x) * 3];
                // Pixel24 gives blue, green, red, so index 2 is compared with the reference's
                // index 0.
                ASSERT_EQ(bgr[2], expected[0]) << name << " at " << x << "," << y;
                ASSERT_EQ(bgr[1], expected[1]) << name << " at " << x << "," << y;
                ASSERT_EQ(bgr[0], expected[2]) << name << " at " << x << "," << y;
            }
    }
}

// The bytes WriteWallpaperBmp gives for the album in file.
std::vector<uint8_t> WallpaperOf(const std::vector<uint8_t>& file) {
    DecodedAlbum album;
    EXPECT_EQ(DecodeAlbum(file.data(), file.size(), album), AlbumCheck::Ok);
    // The pointer closes the file on every way out, and a file from tmpfile is deleted when it is
    // closed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
    EXPECT_TRUE(out);
    // EXPECT_TRUE only records the failure, so the function has to leave before it uses a null
    // file.
    if (!out) return {};
    EXPECT_TRUE(WriteWallpaperBmp(album, out.get()));
    // The position after writing is the number of bytes written, so it has to be taken before the
    // rewind.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(out.get())));
    std::rewind(out.get());
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.get()), bytes.size());
    return bytes;
}

TEST(AlbumBody, Version101WallpaperIsABmpOfTheHeadersBitmapSize) {
    const std::vector<uint8_t> wallpaper = WallpaperOf(Fixture("photo-101.ALB"));
    const std::vector<uint8_t> reference = Fixture("photo.bmp");  // ImageMagick's BMP of the same picture
    // The header of the 37 x 23 fixture promises this size. It is asserted first because the
    // checks below index into the bytes.
    ASSERT_EQ(wallpaper.size(), 2630u);
    EXPECT_EQ(wallpaper[0], 'B');
    EXPECT_EQ(wallpaper[1], 'M');
    // The file header gives the total size at offset 2 and the start of the rows at 10. The info
    // header follows at 14 with its own size of 40, then the width and the height. A positive
    // height means that the rows run from the bottom up.
    EXPECT_EQ(Little32(wallpaper, 2), 2630u);
    EXPECT_EQ(Little32(wallpaper, 6), 0u);
    EXPECT_EQ(Little32(wallpaper, 10), 54u);
    EXPECT_EQ(Little32(wallpaper, 14), 40u);
    EXPECT_EQ(Little32(wallpaper, 18), 37u);
    EXPECT_EQ(Little32(wallpaper, 22), 23u);
    // The bit count is a 16-bit field; its low byte is checked.
    EXPECT_EQ(wallpaper[28], 24);
    // std::equal takes its length from the first range alone, so equal sizes must be certain
    // before the call.
    ASSERT_EQ(reference.size(), wallpaper.size());
    // Only the bytes from 54 on are compared, so header fields in which two BMP writers may differ
    // play no part.
    EXPECT_TRUE(std::equal(wallpaper.begin() + 54, wallpaper.end(), reference.begin() + 54))
        << "the rows ImageMagick writes for the same picture";
}

// A version 100 body is already a complete BMP file, so the wallpaper must equal everything after
// the 140 header bytes, including the BMP's own headers.
TEST(AlbumBody, Version100WallpaperIsItsBodyByteForByte) {
    const std::vector<uint8_t> file = Fixture("photo-100.ALB");
    const std::vector<uint8_t> wallpaper = WallpaperOf(file);
    EXPECT_EQ(wallpaper, std::vector<uint8_t>(file.begin() + 140, file.end()));
    EXPECT_EQ(wallpaper, Fixture("photo.bmp"));
}

TEST(AlbumBody, ReadsWholeFilesOnly) {
    AlbumFileBytes bytes;
    ASSERT_TRUE(ReadAlbumFile((kFixtures + "photo-101.ALB").c_str(), bytes));
    const std::vector<uint8_t> expected = Fixture("photo-101.ALB");
    ASSERT_EQ(bytes.length, expected.size());
    EXPECT_EQ(std::memcmp(bytes.data.get(), expected.data(), expected.size()), 0);
    // The object still holds the file read above, so the next check shows that a failed read lets
    // go of the earlier bytes.
    EXPECT_FALSE(ReadAlbumFile((kFixtures + "missing.ALB").c_str(), bytes));
    EXPECT_FALSE(bytes.data);
    EXPECT_FALSE(ReadAlbumFile(kFixtures.c_str(), bytes)) << "a folder";
}

// ---- the album directory ---------------------------------------------------

class FakeSearch : public FolderSearch {
public:
    std::vector<std::string> names;  // the listing of every search
    // Those of the names that are reported as folders; a name listed only here is never visited.
    std::vector<std::string> folderNames;
    // Every pattern asked for, in order, so that a test can also prove that no search took place.
    std::vector<std::string> searched;

    void Search(const char* searchPath, const std::function<bool(const FoundEntry&)>& visit) override {
        searched.push_back(searchPath);
        for (const std::string& name : names) {
            const bool isFolder = std::find(folderNames.begin(), folderNames.end(), name) != folderNames.end();
            // A visitor that returns false ends the search, so the caller decides how many entries
            // it sees.
            if (!visit({name.c_str(), isFolder, 0})) return;
        }
    }
};

// Headers by path; a path without one cannot be read.
class FakeReader : public AlbumHeaderReader {
public:
    std::map<std::string, std::vector<uint8_t>> headers;
    // Every path asked for, including those whose read fails, because the path is noted before the
    // lookup.
    std::vector<std::string> read;

    bool ReadHeader(const char* path, uint8_t (&bytes)[kAlbumHeaderSize]) override {
        read.push_back(path);
        const auto it = headers.find(path);
        if (it == headers.end()) return false;
        // The copy takes a full header, so each stored vector must hold at least kAlbumHeaderSize
        // bytes, as those from PackedHeader do.
        std::memcpy(bytes, it->second.data(), kAlbumHeaderSize);
        return true;
    }
};

// Height 768 and depth 16 are fixed, so only the width varies in the size text: 640 gives
// "640*768[16Bit]".
std::vector<uint8_t> PackedHeader(const char* magic, int32_t width, const char* stamp, const char* comment) {
    AlbumHeader header = MakeAlbumHeader(width, 768, 16, stamp, comment);
    // MakeAlbumHeader sets the version 101 magic itself, so it is replaced afterwards, which
    // allows version 100 and unknown ones.
    std::memcpy(header.magic, Padded(magic, 16).data(), 16);
    std::vector<uint8_t> bytes(kAlbumHeaderSize);
    // PackAlbumHeader takes an array of fixed size, so the bytes go through a local array into the
    // vector.
    uint8_t packed[kAlbumHeaderSize];
    PackAlbumHeader(header, packed);
    std::memcpy(bytes.data(), packed, sizeof packed);
    return bytes;
}

TEST(AlbumListing, ListsAlbumsOfEitherMagicInSearchOrder) {
    FakeSearch search;
    // Of the five names two are listed: "other.ALB" has an unknown magic, "sub.ALB" is a folder
    // and "short.ALB" has no readable header. "b.ALB" stands before "a.ALB" to show that the
    // listing does not sort.
    search.names = {"b.ALB", "other.ALB", "sub.ALB", "short.ALB", "a.ALB"};
    search.folderNames = {"sub.ALB"};
    FakeReader reader;
    reader.headers["C:\\pw\\ALBUM\\b.ALB"] = PackedHeader("PinboardWall101", 1024, "20240102030405", "海の写真");
    reader.headers["C:\\pw\\ALBUM\\other.ALB"] = PackedHeader("PinboardWall999", 800, "20240102030406", "");
    reader.headers["C:\\pw\\ALBUM\\a.ALB"] = PackedHeader("PinboardWall100", 640, "19991231000000", "");

    AlbumEntry entries[kMaxAlbumRows];
    ASSERT_EQ(ListAlbums(search, reader, "C:\\pw\\ALBUM\\", entries), 2);
    EXPECT_EQ(search.searched, std::vector<std::string>{"C:\\pw\\ALBUM\\*.ALB"});
    EXPECT_EQ(std::count(reader.read.begin(), reader.read.end(), "C:\\pw\\ALBUM\\sub.ALB"), 0) << "folders not read";
    EXPECT_STREQ(entries[0].path, "C:\\pw\\ALBUM\\b.ALB");
    EXPECT_STREQ(entries[0].sizeText, "1024*768[16Bit]");
    EXPECT_STREQ(entries[0].created, "20240102030405");
    EXPECT_EQ(std::string(entries[0].comment, 72), Padded("海の写真", 72));
    EXPECT_STREQ(entries[1].path, "C:\\pw\\ALBUM\\a.ALB");
    EXPECT_STREQ(entries[1].sizeText, "640*768[16Bit]");
    // An empty comment still fills its 72 bytes with zeros.
    EXPECT_EQ(std::string(entries[1].comment, 72), std::string(72, '\0'));
}

// The last case ends in a double-byte character. A check of the last byte alone would take it for
// a backslash and leave the separator out.
TEST(AlbumListing, AddsTheSeparatorOnlyWhereTheFolderLacksOne) {
    const struct {
        const char* folder;
        const char* pattern;
    } cases[] = {
        {"C:\\pw\\ALBUM\\", "C:\\pw\\ALBUM\\*.ALB"},
        {"C:\\pw\\ALBUM", "C:\\pw\\ALBUM\\*.ALB"},
        {"C:\\表", "C:\\表\\*.ALB"},  // its trail byte is 0x5C, not a separator
    };
    for (const auto& c : cases) {
        FakeSearch search;
        FakeReader reader;
        AlbumEntry entries[1];
        EXPECT_EQ(ListAlbums(search, reader, c.folder, entries, 1), 0);
        EXPECT_EQ(search.searched, std::vector<std::string>{c.pattern}) << c.folder;
    }
    FakeSearch search;
    FakeReader reader;
    AlbumEntry entries[1];
    // The folder has kPathBytes - 5 bytes, and the separator with "*.ALB" adds six, so the pattern
    // cannot fit.
    EXPECT_EQ(ListAlbums(search, reader, std::string(kPathBytes - 5, 'x').c_str(), entries, 1), 0);
    EXPECT_TRUE(search.searched.empty()) << "a pattern that does not fit is not searched";
}

// Two limits apply, the fixed number of rows and the capacity the caller passes, and the smaller
// one ends the listing.
TEST(AlbumListing, StopsAtTwoHundredRows) {
    FakeSearch search;
    FakeReader reader;
    for (int i = 0; i < 205; ++i) {
        const std::string name = "album" + std::to_string(i) + ".ALB";
        search.names.push_back(name);
        reader.headers["C:\\A\\" + name] = PackedHeader("PinboardWall101", 100 + i, "20240102030405", "");
    }
    // The buffer has ten rows more than the fixed limit, so it is that limit and not the buffer
    // that stops the first listing.
    std::vector<AlbumEntry> entries(kMaxAlbumRows + 10);
    ASSERT_EQ(ListAlbums(search, reader, "C:\\A", entries.data(), static_cast<int>(entries.size())), kMaxAlbumRows);
    EXPECT_STREQ(entries[kMaxAlbumRows - 1].path, "C:\\A\\album199.ALB");
    // The headers of the last five files are never read.
    EXPECT_EQ(reader.read.size(), static_cast<size_t>(kMaxAlbumRows)) << "the listing ends at the 200th row";
    // With a capacity of 3 the listing must stop after three rows, although 205 albums match.
    EXPECT_EQ(ListAlbums(search, reader, "C:\\A", entries.data(), 3), 3);
}

}  // namespace
