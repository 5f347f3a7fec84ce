/*
 * Tests reading PNG files into packed bitmap blocks and writing such blocks as PNG. Reading is
 * checked against suite pictures, ImageMagick composites and files damaged or cut on purpose;
 * writing is checked by decoding the result with libpng, ImageMagick and the reader itself. Small
 * helpers find a chunk, change it and repair its checksum, so that a test reaches the decoder
 * stage it aims at. The PngFiles fixture remembers the files its tests create and removes them
 * afterwards. Blocks store rows bottom-up and PNG stores them top-down, so several helpers count
 * rows from the top.
 */
#include "image/core/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/core/BmpCodec.h"
#include "image/core/JpegCodec.h"
#include "image/core/Resize.h"
#include "tests/core/AllocationProbe.h"
#include "tests/core/FileBytes.h"
#include "tests/core/PixelColour.h"

namespace {

const std::string kSuite = PINWALL_TEST_PICTURES "/libpng/contrib/pngsuite/";
const std::string kCrashers = PINWALL_TEST_PICTURES "/libpng/contrib/testpngs/crashers/";

// An empty file counts as missing too, since the test goes by the bytes read.
bool Exists(const std::string& path) { return !FileBytes(path).empty(); }

// PNG stores its numbers with the highest byte first. There is no bounds check, so four bytes must
// exist from the offset on.
uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Overwrites four bytes in place; the vector must already be long enough.
void PutBig32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Offset of the length field of the first chunk of the type.
size_t ChunkAt(const std::vector<uint8_t>& bytes, const char* type) {
    // Chunks start behind the 8-byte signature. Each takes 12 bytes for length, type and checksum
    // plus its data, so a 13-byte IHDR at 8 puts the next chunk at 33.
    for (size_t at = 8; at + 12 <= bytes.size(); at += 12 + Big32(bytes, at))
        if (std::memcmp(&bytes[at + 4], type, 4) == 0) return at;
    ADD_FAILURE() << "no " << type << " chunk";
    // The test has been marked as failed by now; 8 is the position of the first chunk, which gives
    // callers an offset they can go on with.
    return 8;
}

// The checksum covers the type and the data but not the length field, hence the start at +4 and
// the 4 extra bytes. The length must be right before the call, because it also decides where the
// checksum is stored.
void FixCrc(std::vector<uint8_t>& bytes, size_t chunk) {
    const uint32_t length = Big32(bytes, chunk);
    PutBig32(bytes, chunk + 8 + length, static_cast<uint32_t>(crc32(0, &bytes[chunk + 4], length + 4)));
}

// IHDR fields: width at 8, height at 12, depth at 16, colour type at 17 of the chunk.
constexpr size_t kIhdrAt = 8;
// With the chunk at 8 this is byte 24 of the file, and the colour type follows at 25.
constexpr size_t kDepthAt = kIhdrAt + 16;
constexpr size_t kColorTypeAt = kIhdrAt + 17;

// Files written in the working directory, removed afterwards.
class PngFiles : public testing::Test {
protected:
    // Runs even when an assertion ended the test early, so no file is left behind. Names that were
    // never written, or that are listed twice, just make remove fail without effect.
    void TearDown() override {
        for (const std::string& path : written_) std::remove(path.c_str());
    }
    // Registers the name before anything is written, which lets a test pass it to the writer under
    // test and still have the file removed.
    std::string Name(const std::string& name) {
        written_.push_back("png-test-" + name);
        return written_.back();
    }
    // Returns a value, so it cannot use the fatal assertions; if the file cannot be opened, the
    // failure is recorded and the path is still returned. An empty vector produces an empty file.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = Name(name);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_TRUE(file);
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }

private:
    // May hold the same name several times, since tests that loop over cases reuse one file name.
    std::vector<std::string> written_;
};

// A 24-bit block whose every byte differs from its neighbours, so that a
// flipped row order or swapped channels show.
PackedDib Pattern(int32_t width, int32_t height) {
    // The channels of a pixel are 85 apart: the top left pixel is 1, 86, 171 and its right
    // neighbour 8, 93, 178. Larger sums wrap at 256.
    PackedDib block = PackedDib::Make24(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) block.Pixel24(x, y)[c] = static_cast<uint8_t>(7 * x + 31 * y + 85 * c + 1);
    return block;
}

// Compares the stored rows in one piece, padding bytes included, so both blocks need the same
// padding. A fatal assertion here leaves this helper and not the test that called it.
void ExpectSamePixels(PackedDib& expected, PackedDib& actual) {
    ASSERT_EQ(actual.Header().bitCount, 24);
    ASSERT_EQ(actual.Header().width, expected.Header().width);
    ASSERT_EQ(actual.Header().height, expected.Header().height);
    const size_t rows = RowStride(expected.Header().width, 24) * static_cast<size_t>(expected.Header().height);
    EXPECT_EQ(std::memcmp(actual.Bits(), expected.Bits(), rows), 0);
}

struct SuiteCase {
    const char* name;
    // Depth of the decoded block, which may differ from the file's: basn0g02 has 2-bit samples and
    // arrives with 8.
    uint16_t bitCount;
    // Entries the depth allows, not the colours a palette really has; 0 for 24-bit blocks, which
    // have no table.
    uint32_t entries;
};

// Colour type and depth in each name: 0g grey, 2c colour, 3p palette,
// 4a grey + alpha, 6a colour + alpha; ftb.. and ftp1 carry a tRNS chunk. 2-bit
// samples become 8 bits, 16-bit samples are cut to 8; an alpha channel or a
// transparent colour gives 24 bits over white, a palette stays a palette.
const SuiteCase kSuiteCases[] = {
    {"basn0g01", 1, 2},    {"basn0g02", 8, 256},  {"basn0g04", 4, 16},   {"basn0g08", 8, 256},
    {"basn0g16", 8, 256},  {"basn2c08", 24, 0},   {"basn2c16", 24, 0},   {"basn3p01", 1, 2},
    {"basn3p02", 8, 256},  {"basn3p04", 4, 16},   {"basn3p08", 8, 256},  {"basn4a08", 24, 0},
    {"basn4a16", 24, 0},   {"basn6a08", 24, 0},   {"basn6a16", 24, 0},   {"ftbbn0g01", 24, 0},
    {"ftbbn0g02", 24, 0},  {"ftbbn0g04", 24, 0},  {"ftbbn2c16", 24, 0},  {"ftbbn3p08", 8, 256},
    {"ftbgn2c16", 24, 0},  {"ftbgn3p08", 8, 256}, {"ftbrn2c08", 24, 0},  {"ftbwn0g16", 24, 0},
    {"ftbwn3p08", 8, 256}, {"ftbyn3p08", 8, 256}, {"ftp0n0g08", 8, 256}, {"ftp0n2c08", 24, 0},
    {"ftp0n3p08", 8, 256}, {"ftp1n3p08", 8, 256},
};

TEST(PngCodec, EverySuitePictureLoadsWithItsBitCountAndTable) {
    for (const SuiteCase& c : kSuiteCases) {
        PackedDib block;
        const int64_t length = ReadPng((kSuite + c.name + ".png").c_str(), 0, nullptr, 0, block);
        ASSERT_GT(length, 0) << c.name;
        const DibHeader& h = block.Header();
        EXPECT_EQ(h.bitCount, c.bitCount) << c.name;
        EXPECT_EQ(ColorTableEntries(h), c.entries) << c.name;
        // A plain header: image size and colours used are 0 as in every block we decode.
        EXPECT_EQ(h.size, 40u) << c.name;
        EXPECT_EQ(h.planes, 1) << c.name;
        EXPECT_EQ(h.compression, 0u) << c.name;
        EXPECT_EQ(h.imageSize, 0u) << c.name;
        EXPECT_EQ(h.colorsUsed, 0u) << c.name;
        // Among these pictures the 24-bit ones, and no others, must arrive in the form
        // IsWorkingForm accepts.
        EXPECT_EQ(h.bitCount == 24, block.IsWorkingForm()) << c.name;
        EXPECT_TRUE(block.IsWellFormed()) << c.name;
        // The length counts one zero row after the last stored row.
        const size_t stride = RowStride(h.width, h.bitCount);
        // For basn4a08, 32 x 32 at 24 bits, the stride is 96 and there is no table: 40 + 33 * 96 =
        // 3208 bytes.
        EXPECT_EQ(static_cast<size_t>(length), 40 + 4 * c.entries + (h.height + 1) * stride) << c.name;
        EXPECT_EQ(static_cast<size_t>(length), block.Length()) << c.name;
        // Rows are stored bottom-up, so this spare row lies in memory just after the picture's top
        // row.
        const uint8_t* spare = block.Bits() + h.height * stride;
        EXPECT_EQ(std::vector<uint8_t>(spare, spare + stride), std::vector<uint8_t>(stride, 0)) << c.name;
    }
}

TEST(PngCodec, GreyPicturesGetARampFromBlackToWhite) {
    const struct {
        const char* name;
        std::vector<uint32_t> table;  // blue, green, red, 0 as one little-endian word each
    } cases[] = {
        {"basn0g01", {0x00000000, 0x00FFFFFF}},
        {"basn0g04", {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888,
                      0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0xFFFFFF}},
    };
    for (const auto& c : cases) {
        PackedDib block;
        ASSERT_GT(ReadPng((kSuite + c.name + ".png").c_str(), 0, nullptr, 0, block), 0) << c.name;
        // The table follows the 40-byte header directly and is compared as whole words, so the
        // unused fourth byte of each entry is checked to be 0 too. Sixteen greys are 0x11 apart,
        // which makes the last one exactly 0xFF.
        std::vector<uint32_t> table(c.table.size());
        std::memcpy(table.data(), block.Data() + 40, 4 * table.size());
        EXPECT_EQ(table, c.table) << c.name;
    }
    PackedDib eight;
    ASSERT_GT(ReadPng((kSuite + "basn0g08.png").c_str(), 0, nullptr, 0, eight), 0);
    const uint8_t* table = eight.Data() + 40;
    // In the 256-entry ramp an entry equals its index in blue, green and red; both ends and the
    // middle are sampled.
    for (int i : {0, 1, 128, 254, 255})
        EXPECT_EQ(std::vector<uint8_t>(table + 4 * i, table + 4 * i + 4),
                  (std::vector<uint8_t>{uint8_t(i), uint8_t(i), uint8_t(i), 0})) << i;
}

TEST(PngCodec, TwoBitGreySamplesAreScaledToTheEightBitRamp) {
    // The four levels of a 2-bit grey picture must show as black, two greys
    // and white through the 256-entry ramp, not as four near-black greys.
    PackedDib block;
    ASSERT_GT(ReadPng((kSuite + "basn0g02.png").c_str(), 0, nullptr, 0, block), 0);
    const DibHeader& h = block.Header();
    std::vector<bool> seen(256, false);
    for (int32_t y = 0; y < h.height; ++y)
        for (int32_t x = 0; x < h.width; ++x) seen[ColourAt(block, x, y) & 0xFF] = true;
    // Four levels spread over 0 to 255 are 85 apart, so exactly 0, 85, 170 and 255 may occur.
    for (int level = 0; level < 256; ++level)
        EXPECT_EQ(seen[level], level % 85 == 0) << level;
}

TEST(PngCodec, PalettesAreCopiedAsBlueGreenRed) {
    for (const char* name : {"basn3p02", "basn3p08", "ftbyn3p08"}) {
        const std::vector<uint8_t> png = FileBytes(kSuite + name + ".png");
        ASSERT_FALSE(png.empty()) << name;
        // The expected table is built from the file's own PLTE chunk, so the test needs no copy of
        // the palette.
        const size_t plte = ChunkAt(png, "PLTE");
        // A palette entry takes three bytes in the file, so the chunk's length divided by 3 is the
        // number of colours.
        const uint32_t count = Big32(png, plte) / 3;
        PackedDib block;
        ASSERT_GT(ReadPng((kSuite + name + ".png").c_str(), 0, nullptr, 0, block), 0) << name;
        const uint32_t entries = ColorTableEntries(block.Header());
        ASSERT_LE(count, entries) << name;
        std::vector<uint8_t> expected(4 * entries, 0);  // entries past the palette stay zero
        for (uint32_t i = 0; i < count; ++i) {
            // Skips the chunk's length and type, 8 bytes, and then three bytes per colour. The
            // file has red first while the table wants blue first, so the outer two change places.
            const uint8_t* rgb = &png[plte + 8 + 3 * i];
            expected[4 * i] = rgb[2];
            expected[4 * i + 1] = rgb[1];
            expected[4 * i + 2] = rgb[0];
        }
        EXPECT_EQ(std::vector<uint8_t>(block.Data() + 40, block.Data() + 40 + 4 * entries), expected) << name;
    }
    // A 2-bit palette becomes 8-bit indices into its four entries.
    PackedDib small;
    // The picture has four colours but is stored with one byte per pixel, so an index of 4 or more
    // would point at an entry the palette never filled.
    ASSERT_GT(ReadPng((kSuite + "basn3p02.png").c_str(), 0, nullptr, 0, small), 0);
    for (int32_t y = 0; y < small.Header().height; ++y)
        for (int32_t x = 0; x < small.Header().width; ++x)
            ASSERT_LT(small.Bits()[(small.Header().height - 1 - y) * RowStride(small.Header().width, 8) + x], 4);
}

// Same header and same appearance: pixels of table pictures are compared
// through their tables, since a twin may order its palette differently.
void ExpectSamePicture(PackedDib& a, PackedDib& b, const char* name) {
    // Equal lengths come first, because the comparisons below read both blocks up to the length of
    // the first.
    ASSERT_EQ(a.Length(), b.Length()) << name;
    ASSERT_EQ(std::memcmp(a.Data(), b.Data(), 40), 0) << name;
    const DibHeader& h = a.Header();
    // Above 8 bits there is no table whose order could differ, so the blocks must match byte for
    // byte, the spare row included.
    if (h.bitCount > 8) {
        EXPECT_EQ(std::memcmp(a.Data(), b.Data(), a.Length()), 0) << name;
        return;
    }
    for (int32_t y = 0; y < h.height; ++y)
        for (int32_t x = 0; x < h.width; ++x) ASSERT_EQ(ColourAt(a, x, y), ColourAt(b, x, y)) << name << " " << x << "," << y;
}

TEST(PngCodec, InterlacedPicturesLoadLikeTheirPlainTwins) {
    for (const SuiteCase& c : kSuiteCases) {
        const std::string twinName = std::string("i") + c.name + ".png";
        // The suite keeps some interlaced twins beside the plain pictures and others in a
        // subfolder, so both places are tried.
        const std::string twin = Exists(kSuite + twinName) ? kSuite + twinName : kSuite + "interlaced/" + twinName;
        PackedDib plain, interlaced;
        ASSERT_GT(ReadPng((kSuite + c.name + ".png").c_str(), 0, nullptr, 0, plain), 0) << c.name;
        ASSERT_GT(ReadPng(twin.c_str(), 0, nullptr, 0, interlaced), 0) << twin;
        ExpectSamePicture(plain, interlaced, c.name);
    }
}

using Damage = std::function<void(std::vector<uint8_t>&)>;

// Takes an offset from the start of the file, not of the chunk. The checksum is repaired
// afterwards so that the changed value itself is what the reader has to reject; otherwise a
// checksum error would hide it.
Damage SetIhdrByte(size_t at, uint8_t value) {
    return [at, value](std::vector<uint8_t>& png) {
        png[at] = value;
        FixCrc(png, kIhdrAt);
    };
}

TEST_F(PngFiles, DamagedPicturesFailCleanly) {
    // Most cases change one thing in a picture that loads otherwise. The two checksum cases leave
    // the wrong value standing on purpose, while the cases that target a field or the compressed
    // data repair it.
    const struct {
        const char* what;
        const char* source;
        Damage damage;
    } cases[] = {
        {"first signature byte", "basn0g01", [](std::vector<uint8_t>& png) { png[0] = 0x88; }},
        {"last signature byte", "basn0g01", [](std::vector<uint8_t>& png) { png[7] = 0x0B; }},
        {"line ends converted", "basn0g01", [](std::vector<uint8_t>& png) { png.insert(png.begin() + 4, 0x0D); }},
        {"colour type 1", "basn0g08", SetIhdrByte(kColorTypeAt, 1)},
        {"colour type 9", "basn2c08", SetIhdrByte(kColorTypeAt, 9)},
        {"bit depth 0", "basn2c08", SetIhdrByte(kDepthAt, 0)},
        {"bit depth 3", "basn2c08", SetIhdrByte(kDepthAt, 3)},
        {"bit depth 99", "basn2c08", SetIhdrByte(kDepthAt, 99)},
        {"IHDR checksum", "basn0g08", [](std::vector<uint8_t>& png) { png[kIhdrAt + 8 + 13] ^= 1; }},
        {"IDAT checksum", "basn0g01", [](std::vector<uint8_t>& png) { png[ChunkAt(png, "IEND") - 1] ^= 1; }},
        {"compressed data", "basn2c08", [](std::vector<uint8_t>& png) {
             const size_t idat = ChunkAt(png, "IDAT");
             // Destroys the start of the compressed stream, its header included. With the checksum
             // repaired, the error surfaces in decompression.
             std::memset(&png[idat + 8], 0xFF, 16);
             FixCrc(png, idat);
         }},
        {"no IDAT", "basn0g01", [](std::vector<uint8_t>& png) {
             const size_t idat = ChunkAt(png, "IDAT");
             // Removes the whole chunk, its data plus 12 bytes for length, type and checksum, so
             // that IEND follows directly.
             png.erase(png.begin() + idat, png.begin() + idat + 12 + Big32(png, idat));
         }},
        {"empty file", "basn0g01", [](std::vector<uint8_t>& png) { png.clear(); }},
        {"signature only", "basn0g01", [](std::vector<uint8_t>& png) { png.resize(8); }},
        {"cut inside IHDR", "basn0g01", [](std::vector<uint8_t>& png) { png.resize(20); }},
        {"cut before the first row", "basn2c08", [](std::vector<uint8_t>& png) { png.resize(ChunkAt(png, "IDAT") + 10); }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of its source, so damage does not add up.
        std::vector<uint8_t> png = FileBytes(kSuite + c.source + ".png");
        ASSERT_FALSE(png.empty()) << c.source;
        c.damage(png);
        PackedDib block;
        EXPECT_EQ(ReadPng(Write("damaged.png", png).c_str(), 0, nullptr, 0, block), kLoadDecodeFailed) << c.what;
        // A failed read has to leave the block empty and not half filled.
        EXPECT_FALSE(block) << c.what;
    }
}

TEST(PngCodec, CrashersLoadOrFailWithoutHarm) {
    // These carry bad or huge ancillary chunks; a picture whose pixels are
    // intact may still load, but nothing may overrun.
    const char* names[] = {"bad_iCCP", "badadler", "badcrc", "empty_ancillary_chunks", "huge_IDAT",
                           "huge_bKGD_chunk", "huge_iCCP_chunk", "huge_tEXt_chunk", "huge_zTXt_chunk",
                           "huge_juNK_unsafe_to_copy", "huge_sPLT_chunk"};
    for (const char* name : names) {
        PackedDib block;
        const int64_t result = ReadPng((kCrashers + name + ".png").c_str(), 0, nullptr, 0, block);
        // Both outcomes are allowed, but each has its rule: a failure gives one of two codes and
        // an empty block, a success a well-formed one.
        if (result < 0) {
            EXPECT_TRUE(result == kLoadDecodeFailed || result == kLoadBmpFailed) << name << " " << result;
            EXPECT_FALSE(block) << name;
        } else {
            EXPECT_TRUE(block.IsWellFormed()) << name;
        }
    }
}

// A PNG of the given size made of a signature, a header, one IDAT chunk
// holding data and an IEND chunk, checksums right.
std::vector<uint8_t> MadePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                             const std::vector<uint8_t>& idat) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk. The vector grows first, then length, type and data are filled in; FixCrc
    // has to come last, because it reads the length and sums the type and data.
    const auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
        const size_t at = png.size();
        png.resize(at + 12 + data.size());
        PutBig32(png, at, static_cast<uint32_t>(data.size()));
        std::memcpy(&png[at + 4], type, 4);
        if (!data.empty()) std::memcpy(&png[at + 8], data.data(), data.size());
        FixCrc(png, at);
    };
    // Width and height take the first 8 of the 13 bytes, depth and colour type the next two. The
    // remaining three stay 0, which means deflate, the standard filters and no interlacing.
    std::vector<uint8_t> header(13, 0);
    PutBig32(header, 0, width);
    PutBig32(header, 4, height);
    header[8] = depth;
    header[9] = colorType;
    chunk("IHDR", header);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return png;
}

// A hostile file costs at most a few rows: nothing near the size it claims.
constexpr size_t kSmallAllocation = size_t{16} << 20;

// The zlib stream of a few filtered rows of zero samples.
std::vector<uint8_t> ZeroRows(size_t bytes) {
    // In PNG a row starts with its filter byte, and 0 means no filter, so a run of zeros is a
    // valid series of rows.
    const std::vector<uint8_t> rows(bytes, 0);
    // Starts as the worst-case size; compress replaces it with the size really used, to which the
    // buffer is then cut.
    uLongf length = compressBound(static_cast<uLong>(bytes));
    std::vector<uint8_t> packed(length);
    EXPECT_EQ(compress(packed.data(), &length, rows.data(), static_cast<uLong>(bytes)), Z_OK);
    packed.resize(length);
    return packed;
}

TEST_F(PngFiles, PicturesBeyondTheSizeLimitFailBeforeAnythingIsAllocated) {
    // Each case breaks one limit or both: 32769 is a side one too long, while 16385 x 8193 has
    // allowed sides but 134242305 pixels, more than 16384 * 8192.
    const struct {
        uint32_t width;
        uint32_t height;
    } cases[] = {{30000, 30000}, {100000, 100000}, {32769, 1}, {1, 32769}, {16385, 8193}};
    for (const auto& c : cases) {
        // About 70 bytes: a header claiming the size and the start of its rows.
        const std::vector<uint8_t> png = MadePng(c.width, c.height, 8, PNG_COLOR_TYPE_RGB, ZeroRows(64));
        const std::string path = Write("huge.png", png);
        PackedDib block;
        AllocationProbe probe;
        EXPECT_EQ(ReadPng(path.c_str(), 0, nullptr, 0, block), kLoadNoMemory) << c.width << "x" << c.height;
        // Three bytes for each of 30000 x 30000 pixels would be 2.7 GB, so a bound of 16 MiB shows
        // that the size was checked before the block was made. Where the probe cannot observe
        // allocations, this part is left out.
        if (AllocationProbe::Sees()) EXPECT_LT(probe.LargestAllocation(), kSmallAllocation) << c.width << "x" << c.height;
        EXPECT_FALSE(block);
    }
}

TEST_F(PngFiles, TinyFileClaimingAPictureInsideTheLimitFailsAfterOneRow) {
    // 16384 x 8192 RGB would be a 384 MiB block; the data ends in the first row.
    std::vector<uint8_t> png = MadePng(16384, 8192, 8, PNG_COLOR_TYPE_RGB, ZeroRows(100));
    // Drops the IEND chunk and the checksum of IDAT. One row needs 1 + 3 * 16384 = 49153 bytes and
    // the stream yields 100, so no row is ever complete.
    png.resize(ChunkAt(png, "IEND") - 4);
    const std::string path = Write("tiny.png", png);
    PackedDib block;
    AllocationProbe probe;
    // The size itself lies exactly on the limit, so the answer is a decoding failure and not
    // kLoadNoMemory.
    EXPECT_EQ(ReadPng(path.c_str(), 0, nullptr, 0, block), kLoadDecodeFailed);
    if (AllocationProbe::Sees()) EXPECT_LT(probe.LargestAllocation(), kSmallAllocation);
    EXPECT_FALSE(block);
}

TEST_F(PngFiles, ChunksWeDoNotUseAreSkippedHoweverLongTheyClaimToBe) {
    // 41 bytes: signature, header and an iTXt chunk said to hold 1.7 GB.
    std::vector<uint8_t> png = MadePng(1, 1, 8, PNG_COLOR_TYPE_GRAY, ZeroRows(2));
    // Signature and IHDR chunk take 8 + 25 = 33 bytes; the 8 kept behind them are the length and
    // type of the old IDAT, which the next two lines overwrite.
    png.resize(33 + 8);
    PutBig32(png, 33, 1700000000);
    std::memcpy(&png[37], "iTXt", 4);
    const std::string path = Write("itxt.png", png);
    PackedDib block;
    AllocationProbe probe;
    EXPECT_EQ(ReadPng(path.c_str(), 0, nullptr, 0, block), kLoadDecodeFailed);
    if (AllocationProbe::Sees()) EXPECT_LT(probe.LargestAllocation(), kSmallAllocation);
    EXPECT_FALSE(block);

    // A whole picture with a long text chunk before its rows still loads.
    std::vector<uint8_t> whole = FileBytes(kSuite + "basn0g08.png");
    ASSERT_FALSE(whole.empty());
    // One vector holds the whole chunk: 12 bytes of length, type and checksum around 9000000 bytes
    // of text.
    std::vector<uint8_t> text(12 + 9000000, 'x');
    PutBig32(text, 0, 9000000);
    std::memcpy(&text[4], "tEXt", 4);
    // A tEXt chunk begins with a keyword ended by a zero byte, so this is the shortest valid one.
    text[8] = 'k';
    text[9] = 0;
    // Position 33 is directly behind the IHDR chunk, which has to stay first.
    whole.insert(whole.begin() + 33, text.begin(), text.end());
    FixCrc(whole, 33);
    PackedDib plain, withText;
    ASSERT_GT(ReadPng((kSuite + "basn0g08.png").c_str(), 0, nullptr, 0, plain), 0);
    ASSERT_GT(ReadPng(Write("text.png", whole).c_str(), 0, nullptr, 0, withText), 0);
    ASSERT_EQ(plain.Length(), withText.Length());
    // The text must leave no trace, so both blocks are compared in full.
    EXPECT_EQ(std::memcmp(plain.Data(), withText.Data(), plain.Length()), 0);
}

TEST(PngCodec, MissingFileCannotBeOpened) {
    PackedDib block;
    // A missing file has its own code, so a caller can tell it from a file that opens but does not
    // decode.
    EXPECT_EQ(ReadPng("no-such-picture.png", 0, nullptr, 0, block), kLoadCannotOpen);
    EXPECT_FALSE(block);
}

// Decodes with libpng's own simplified reader, top row first, blue, green, red.
std::vector<uint8_t> ReferenceBgr(const std::string& path, png_image& image) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    // Fills in the size from the file's header; the pixel format is set afterwards, since it
    // selects what libpng converts to. Any failure returns an empty vector, which the callers
    // catch by checking the size.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_BGR;
    pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows without padding, so a row takes exactly three bytes per
    // pixel.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    return pixels;
}

TEST_F(PngFiles, WrittenPictureIsRgbEightBitTopRowFirstAndReadsBack) {
    PackedDib block = Pattern(5, 3);
    const std::string path = Name("five.png");
    ASSERT_TRUE(WritePng(path.c_str(), block.Header(), block.Bits()));

    const std::vector<uint8_t> png = FileBytes(path);
    // Signature and IHDR chunk fill the first 33 bytes, so the fixed offsets read below exist.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::memcmp(&png[kIhdrAt + 4], "IHDR", 4), 0);
    EXPECT_EQ(Big32(png, kIhdrAt + 8), 5u);
    EXPECT_EQ(Big32(png, kIhdrAt + 12), 3u);
    EXPECT_EQ(png[kDepthAt], 8);
    EXPECT_EQ(png[kColorTypeAt], PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png[kIhdrAt + 20], PNG_INTERLACE_NONE);

    png_image image;
    const std::vector<uint8_t> reference = ReferenceBgr(path, image);
    ASSERT_EQ(reference.size(), 5u * 3 * 3);
    // The reference has 15 bytes per row while the block pads to 16, so the comparison goes pixel
    // by pixel through Pixel24.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(std::memcmp(&reference[(y * 5 + x) * 3], block.Pixel24(x, y), 3), 0) << x << "," << y;

    PackedDib back;
    // Five 24-bit pixels are padded to 16 bytes; three rows and the spare zero row make the 4 *
    // 16.
    ASSERT_EQ(ReadPng(path.c_str(), 0, nullptr, 0, back), static_cast<int64_t>(40 + 4 * 16));
    ExpectSamePixels(block, back);
}

TEST_F(PngFiles, WritesIntoAnOpenFileAfterAPrefixAndReadsBackWithSkip) {
    PackedDib block = Pattern(7, 4);
    const std::string path = Name("album.png");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    const std::vector<uint8_t> prefix(140, 'P');
    ASSERT_EQ(std::fwrite(prefix.data(), 1, prefix.size(), file), prefix.size());
    // With an open file the path may be null. Writing begins at the current position, behind the
    // prefix.
    EXPECT_TRUE(WritePng(nullptr, block.Header(), block.Bits(), file));
    const long end = std::ftell(file);  // the file is still ours and open
    EXPECT_GT(end, 140);
    EXPECT_EQ(std::fclose(file), 0);
    // Nothing may be added after the writer returned, so the closed file is as long as the
    // position reported before.
    EXPECT_EQ(FileBytes(path).size(), static_cast<size_t>(end));

    PackedDib back;
    // The first argument after the path is the number of bytes to pass over, here the length of
    // the prefix.
    ASSERT_GT(ReadPng(path.c_str(), 140, nullptr, 0, back), 0);
    ExpectSamePixels(block, back);
    EXPECT_EQ(ReadPng(path.c_str(), 0, nullptr, 0, back), kLoadDecodeFailed);  // the prefix is no signature
}

TEST_F(PngFiles, WidePicturesRoundTrip) {
    // Gives rows of 3 * 16667 = 50001 bytes before padding, far longer than in the other small
    // patterns.
    PackedDib block = Pattern(16667, 2);
    ASSERT_TRUE(block);
    const std::string path = Name("wide.png");
    ASSERT_TRUE(WritePng(path.c_str(), block.Header(), block.Bits()));
    PackedDib back;
    ASSERT_GT(ReadPng(path.c_str(), 0, nullptr, 0, back), 0);
    ExpectSamePixels(block, back);
}

TEST(PngCodec, WriteRefusesWhatItCannotWrite) {
    PackedDib block = Pattern(2, 2);
    EXPECT_FALSE(WritePng("no-such-folder/out.png", block.Header(), block.Bits()));
    // The width is changed in a copy of the header, so the block stays valid for the next call.
    DibHeader empty = block.Header();
    empty.width = 0;
    EXPECT_FALSE(WritePng("png-test-empty.png", empty, block.Bits()));
    EXPECT_FALSE(WritePng("png-test-empty.png", block.Header(), nullptr));
    // Neither refused call may have left data under that name, which means the arguments are
    // checked before anything is written.
    EXPECT_FALSE(FileBytes("png-test-empty.png").size());
}

const std::string kFixtures = PINWALL_FIXTURES "/png/";

// An interlaced picture names the reference of its plain twin, because interlacing changes the
// order of the data and not the picture.
struct OverWhiteCase {
    std::string picture;
    const char* reference;  // ImageMagick's decode over white, 16 bits a sample (make-fixtures.sh)
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    bool sixteenBit;        // composited at 16 bits, then cut to 8 like every 16-bit sample
};

// Alpha channels and transparent colours give the working form; a palette's
// transparent entries are composited in its table.
const OverWhiteCase kOverWhiteCases[] = {
    {kSuite + "basn4a08.png", "basn4a08", 32, 32, 24, false},
    {kSuite + "basn4a16.png", "basn4a16", 32, 32, 24, true},
    {kSuite + "basn6a08.png", "basn6a08", 32, 32, 24, false},
    {kSuite + "basn6a16.png", "basn6a16", 32, 32, 24, true},
    {kSuite + "ftbbn0g01.png", "ftbbn0g01", 32, 32, 24, false},
    {kSuite + "ftbbn0g02.png", "ftbbn0g02", 32, 32, 24, false},
    {kSuite + "ftbbn0g04.png", "ftbbn0g04", 32, 32, 24, false},
    {kSuite + "ftbbn2c16.png", "ftbbn2c16", 32, 32, 24, true},
    {kSuite + "ftbbn3p08.png", "ftbbn3p08", 32, 32, 8, false},
    {kSuite + "ftbgn2c16.png", "ftbgn2c16", 32, 32, 24, true},
    {kSuite + "ftbgn3p08.png", "ftbgn3p08", 32, 32, 8, false},
    {kSuite + "ftbrn2c08.png", "ftbrn2c08", 32, 32, 24, false},
    {kSuite + "ftbwn0g16.png", "ftbwn0g16", 32, 32, 24, true},
    {kSuite + "ftbwn3p08.png", "ftbwn3p08", 32, 32, 8, false},
    {kSuite + "ftbyn3p08.png", "ftbyn3p08", 32, 32, 8, false},
    {kSuite + "ftp1n3p08.png", "ftp1n3p08", 32, 32, 8, false},
    {kSuite + "ibasn6a08.png", "basn6a08", 32, 32, 24, false},
    {kSuite + "ibasn4a16.png", "basn4a16", 32, 32, 24, true},
    {kSuite + "interlaced/iftbbn0g04.png", "ftbbn0g04", 32, 32, 24, false},
    {kFixtures + "im-rgba.png", "im-rgba", 24, 16, 24, false},
    {kFixtures + "im-grey-alpha16.png", "im-grey-alpha16", 20, 12, 24, true},
    {kFixtures + "im-palette-alpha.png", "im-palette-alpha", 16, 8, 4, false},
};

// The 8-bit sample the reader should give for ImageMagick's 16-bit composite:
// rounded for 8-bit pictures, cut for 16-bit ones.
int ExpectedSample(const std::vector<uint8_t>& rgb16, size_t index, bool sixteenBit) {
    // The reference stores each 16-bit sample with its low byte first, unlike the PNG files
    // themselves.
    const int sample = rgb16[2 * index] | rgb16[2 * index + 1] << 8;
    // The full range 65535 is 255 * 257, so dividing by 257 with 128 added rounds to the nearest
    // 8-bit value. The two ways can differ: 33024 is cut to 129 but rounds to 128.
    return sixteenBit ? sample >> 8 : (sample + 128) / 257;
}

TEST(PngTransparency, ShowsOverWhiteAsImageMagickCompositesIt) {
    for (const OverWhiteCase& c : kOverWhiteCases) {
        SCOPED_TRACE(c.picture);
        const std::vector<uint8_t> rgb16 = FileBytes(kFixtures + c.reference + ".over-white.rgb16");
        // Three samples of two bytes make 6 bytes per pixel; a wrong size would send the index
        // below past the end.
        ASSERT_EQ(rgb16.size(), static_cast<size_t>(c.width) * c.height * 6);
        PackedDib block;
        ASSERT_GT(ReadPng(c.picture.c_str(), 0, nullptr, 0, block), 0);
        ASSERT_EQ(block.Header().width, c.width);
        ASSERT_EQ(block.Header().height, c.height);
        EXPECT_EQ(block.Header().bitCount, c.bitCount);
        EXPECT_EQ(block.IsWorkingForm(), c.bitCount == 24);
        // Keeps the largest difference of the whole picture, so a bad decode reports one number
        // and not thousands of lines.
        int worst = 0;
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const uint32_t colour = ColourAt(block, x, y);
                for (int channel = 0; channel < 3; ++channel) {
                    // Shifts by 16, 8 and 0 take red, green and blue in turn, the order in which
                    // the reference stores them.
                    const int actual = static_cast<int>(colour >> (16 - 8 * channel) & 0xFF);
                    const size_t index = (static_cast<size_t>(y) * c.width + x) * 3 + channel;
                    worst = std::max(worst, std::abs(actual - ExpectedSample(rgb16, index, c.sixteenBit)));
                }
            }
        }
        // No tolerance is given: the reader's rounding has to agree with the reference in every
        // sample.
        EXPECT_EQ(worst, 0);
    }
}

// Written by libpng itself: opaque red must not come out blue (alpha first
// would read as blue, green, red, unused), see-through pixels show the white.
TEST_F(PngFiles, OpaqueColoursOfAnAlphaPictureKeepTheirColour) {
    // Opaque red, green and blue, then a fully transparent pixel whose own colour 10, 20, 30 must
    // vanish behind the white.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 0};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    const std::string path = Name("rgba.png");
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr));
    PackedDib block;
    ASSERT_GT(ReadPng(path.c_str(), 0, nullptr, 0, block), 0);
    ASSERT_TRUE(block.IsWorkingForm());
    EXPECT_EQ(ColourAt(block, 0, 0), 0xFF0000u);
    EXPECT_EQ(ColourAt(block, 1, 0), 0x00FF00u);
    EXPECT_EQ(ColourAt(block, 2, 0), 0x0000FFu);
    EXPECT_EQ(ColourAt(block, 3, 0), 0xFFFFFFu);
}

// Rows stored of a block as a top-down list, for comparing row by row.
std::vector<std::vector<uint8_t>> RowsFromTop(PackedDib& block) {
    const DibHeader& h = block.Header();
    const size_t stride = RowStride(h.width, h.bitCount);
    std::vector<std::vector<uint8_t>> rows;
    for (int32_t y = 0; y < h.height; ++y) {
        const uint8_t* row = block.Bits() + static_cast<size_t>(h.height - 1 - y) * stride;
        rows.emplace_back(row, row + stride);
    }
    return rows;
}

TEST_F(PngFiles, PictureCutInItsRowsKeepsTheRowsThatArrived) {
    // Noise barely compresses: the rows span many pieces of compressed data.
    PackedDib source = Pattern(64, 64);
    // A fixed starting value makes the same noise on each run. The highest byte of each number is
    // used because the low bits of such a generator repeat after a short period.
    uint32_t noise = 12345;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c) source.Pixel24(x, y)[c] = static_cast<uint8_t>((noise = noise * 1103515245 + 12345) >> 24);
    const std::string whole = Name("whole.png");
    ASSERT_TRUE(WritePng(whole.c_str(), source.Header(), source.Bits()));
    const std::vector<uint8_t> png = FileBytes(whole);
    const size_t idat = ChunkAt(png, "IDAT");
    const std::vector<std::vector<uint8_t>> expected = RowsFromTop(source);
    const std::vector<uint8_t> zeroRow(expected[0].size(), 0);

    // Cuts the compressed data after a third, a half and nine tenths, so that the break falls
    // early, in the middle and late.
    for (const size_t keep : {Big32(png, idat) / 3, Big32(png, idat) / 2, Big32(png, idat) * 9 / 10}) {
        SCOPED_TRACE(keep);
        // Keeps everything before the chunk, its 8 bytes of length and type, and part of its data.
        // The length field still claims the full size.
        const std::vector<uint8_t> cut(png.begin(), png.begin() + idat + 8 + keep);
        PackedDib block;
        const int64_t length = ReadPng(Write("cut.png", cut).c_str(), 0, nullptr, 0, block);
        ASSERT_GT(length, 0);
        EXPECT_EQ(static_cast<size_t>(length), block.Length());
        const std::vector<std::vector<uint8_t>> rows = RowsFromTop(block);
        // Counts the rows from the top that match the source; the first one that differs is taken
        // as the start of the missing part.
        size_t arrived = 0;
        while (arrived < rows.size() && rows[arrived] == expected[arrived]) ++arrived;
        EXPECT_GT(arrived, 0u);
        EXPECT_LT(arrived, rows.size());
        // Rows that did not arrive must be zero, so no half-decoded or leftover bytes may show.
        for (size_t y = arrived; y < rows.size(); ++y) EXPECT_EQ(rows[y], zeroRow) << "row " << y;
    }

    // Without its IEND chunk every row has arrived.
    PackedDib complete, noEnd;
    ASSERT_GT(ReadPng(whole.c_str(), 0, nullptr, 0, complete), 0);
    const std::vector<uint8_t> withoutEnd(png.begin(), png.begin() + ChunkAt(png, "IEND"));
    ASSERT_GT(ReadPng(Write("no-end.png", withoutEnd).c_str(), 0, nullptr, 0, noEnd), 0);
    // A missing end marker is no reason to drop anything: the full picture is expected.
    EXPECT_EQ(RowsFromTop(noEnd), expected);
}

TEST_F(PngFiles, FromMemoryGivesTheSameBlockAsFromTheFile) {
    PackedDib pattern = Pattern(7, 4);
    const std::string album = Name("album.png");
    std::FILE* file = std::fopen(album.c_str(), "wb");
    ASSERT_TRUE(file);
    // Puts a picture behind 140 foreign bytes, so the table below also covers a skip other than 0
    // for both sources.
    const std::vector<uint8_t> prefix(140, 'P');
    std::fwrite(prefix.data(), 1, prefix.size(), file);
    EXPECT_TRUE(WritePng(nullptr, pattern.Header(), pattern.Bits(), file));
    std::fclose(file);

    const struct {
        std::string path;
        size_t skip;
    } cases[] = {
        {kSuite + "basn0g01.png", 0}, {kSuite + "basn0g02.png", 0},  {kSuite + "basn3p04.png", 0},
        {kSuite + "basn2c16.png", 0}, {kSuite + "basn6a16.png", 0},  {kSuite + "ibasn3p08.png", 0},
        {kSuite + "ftbwn3p08.png", 0}, {kFixtures + "im-grey-alpha16.png", 0}, {album, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<uint8_t> bytes = FileBytes(c.path);
        ASSERT_FALSE(bytes.empty());
        PackedDib fromFile, fromMemory;
        const int64_t length = ReadPng(c.path.c_str(), c.skip, nullptr, 0, fromFile);
        ASSERT_GT(length, 0);
        // The path is not looked at when the picture is in memory.
        EXPECT_EQ(ReadPng("no-such-picture.png", c.skip, bytes.data(), bytes.size(), fromMemory), length);
        ASSERT_EQ(fromMemory.Length(), fromFile.Length());
        EXPECT_EQ(std::memcmp(fromMemory.Data(), fromFile.Data(), fromFile.Length()), 0);
    }

    const std::vector<uint8_t> bytes = FileBytes(album);
    PackedDib block;
    EXPECT_EQ(ReadPng(nullptr, 0, bytes.data(), bytes.size(), block), kLoadDecodeFailed);  // the prefix is no signature
    // A skip beyond the end has to fail; subtracting it from the size unchecked would wrap to a
    // huge remainder.
    EXPECT_EQ(ReadPng(nullptr, bytes.size() + 1, bytes.data(), bytes.size(), block), kLoadDecodeFailed);
    // 160 - 140 leaves 20 bytes, the signature and 12 bytes of the IHDR chunk.
    EXPECT_EQ(ReadPng(nullptr, 140, bytes.data(), 160, block), kLoadDecodeFailed);  // cut in the header
    EXPECT_FALSE(block);
}

// ---- The writer against other readers.

// The block's pixels top row first in red, green, blue order: what a PNG
// decoder gives for the picture.
std::vector<uint8_t> TopDownRgb(PackedDib& block) {
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < block.Header().height; ++y)
        for (int32_t x = 0; x < block.Header().width; ++x) {
            const uint8_t* pixel = block.Pixel24(x, y);
            rgb.insert(rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    return rgb;
}

// Like the two readers after it, returns a value and so can only record a failure. The caller then
// goes on with whatever the block holds.
PackedDib FromJpeg(const std::string& path) {
    PackedDib block;
    EXPECT_GT(ReadJpeg(block, path.c_str(), 0), 0) << path;
    return block;
}

PackedDib FromBmp(const std::string& path) {
    PackedDib block;
    EXPECT_GT(ReadBmp(path.c_str(), 0, nullptr, 0, block), 0) << path;
    return block;
}

PackedDib FromPng(const std::string& path) {
    PackedDib block;
    EXPECT_GT(ReadPng(path.c_str(), 0, nullptr, 0, block), 0) << path;
    return block;
}

// Takes the source by value, so a freshly read picture can be handed in directly. An empty source
// is reported here and never reaches CubicEnlarge.
PackedDib Enlarged(PackedDib source, int32_t width, int32_t height) {
    PackedDib out;
    EXPECT_TRUE(source && CubicEnlarge(source, width, height, out, nullptr));
    return out;
}

const std::string kPhotos = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";
const std::string kScreen = PINWALL_FIXTURES "/png-write/screen.png";  // ImageMagick's desktop (make-fixtures.sh)

// PNG's row filters Up (the row above) and Paeth (the nearest of the left,
// upper and upper-left neighbours).
constexpr int kUp = 2, kPaeth = 4;

struct WrittenCase {
    const char* name;
    // A function and not a finished block: the table is set up before the tests run, and each test
    // makes its own picture when it needs one.
    std::function<PackedDib()> make;
    int filter;  // the filter of every row
};

// Photos and a screenshot from other programs, and sizes whose rows carry
// padding or that have a single row or column. Photos at their own size
// compress best with Paeth, enlarged pictures and flat areas with Up.
const WrittenCase kWrittenCases[] = {
    {"photo", [] { return FromJpeg(kPhotos + "testorig.jpg"); }, kPaeth},
    {"noisy photo", [] { return FromBmp(kPhotos + "nightshot_iso_100.bmp"); }, kPaeth},
    {"enlarged photo", [] { return Enlarged(FromJpeg(kPhotos + "testorig.jpg"), 1135, 745); }, kUp},
    {"screen", [] { return FromPng(kScreen); }, kPaeth},
    {"one pixel", [] { return Pattern(1, 1); }, kUp},
    {"one row", [] { return Pattern(9, 1); }, kUp},
    {"one column", [] { return Pattern(1, 9); }, kUp},
};

// The filter bytes of the rows, top first, from the decompressed image data.
std::vector<int> RowFilters(const std::vector<uint8_t>& png) {
    std::vector<uint8_t> stream;
    // A PNG may spread its compressed data over several IDAT chunks that form one zlib stream, so
    // their contents are joined before decompressing.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + Big32(png, at))
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) stream.insert(stream.end(), &png[at + 8], &png[at + 8 + Big32(png, at)]);
    // Each row has one filter byte in front of its pixels: a picture 9 pixels wide has rows of 28
    // bytes.
    const size_t rowLength = 3 * Big32(png, kIhdrAt + 8) + 1, rows = Big32(png, kIhdrAt + 12);
    std::vector<uint8_t> raw(rowLength * rows);
    uLongf length = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    // The length was replaced by what uncompress produced, so this shows that the stream holds
    // exactly the rows the header announces.
    EXPECT_EQ(length, raw.size());
    std::vector<int> filters;
    // The filter byte is the first of each row, at multiples of the row length.
    for (size_t y = 0; y < rows; ++y) filters.push_back(raw[y * rowLength]);
    return filters;
}

TEST_F(PngFiles, WrittenPicturesDecodeToTheSamePixelsInImageMagick) {
#ifdef _WIN32
    GTEST_SKIP() << "ImageMagick runs in the native build only";
#else
    // Runs the tool once before the loop, so a missing program is reported as such and not as a
    // failure of the first picture.
    ASSERT_EQ(std::system("convert -version >/dev/null 2>&1"), 0)
        << "ImageMagick's convert is missing (tools/ensure-packages.sh installs it)";
    for (const WrittenCase& c : kWrittenCases) {
        SCOPED_TRACE(c.name);
        PackedDib block = c.make();
        ASSERT_TRUE(block.IsWorkingForm());
        const std::string png = Name("written.png"), rgb = Name("written.rgb");
        ASSERT_TRUE(WritePng(png.c_str(), block.Header(), block.Bits()));
        // The rgb: prefix and a depth of 8 ask for bare samples, one byte each, top row first,
        // which is the layout TopDownRgb builds.
        const std::string command = "convert '" + png + "' -depth 8 'rgb:" + rgb + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Compares inside the macro's condition, so a mismatch is reported without printing the
        // pixel data.
        EXPECT_TRUE(FileBytes(rgb) == TopDownRgb(block));
    }
#endif
}

TEST_F(PngFiles, EachPictureGetsTheFilterThatSuitsItAndReadsBackInLibpng) {
    for (const WrittenCase& c : kWrittenCases) {
        SCOPED_TRACE(c.name);
        PackedDib block = c.make();
        const std::string png = Name("filtered.png");
        ASSERT_TRUE(WritePng(png.c_str(), block.Header(), block.Bits()));
        // One filter is expected for the whole picture, so the expected list is the same number
        // repeated once per row.
        EXPECT_EQ(RowFilters(FileBytes(png)), std::vector<int>(static_cast<size_t>(block.Header().height), c.filter));

        png_image image;
        const std::vector<uint8_t> reference = ReferenceBgr(png, image);
        const size_t rowBytes = 3 * static_cast<size_t>(block.Header().width);
        ASSERT_EQ(reference.size(), rowBytes * static_cast<size_t>(block.Header().height));
        // Compares the 3 * width bytes of each row and leaves out the block's padding, which the
        // reference does not have.
        for (int32_t y = 0; y < block.Header().height; ++y)
            EXPECT_EQ(std::memcmp(&reference[rowBytes * static_cast<size_t>(y)], block.Pixel24(0, y), rowBytes), 0) << "row " << y;
    }
}

// The size libpng's defaults give (every filter tried per row, zlib level 6).
size_t LibpngDefaultSize(PackedDib& block) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(block.Header().width);
    image.height = static_cast<png_uint_32>(block.Header().height);
    image.format = PNG_FORMAT_RGB;
    const std::vector<uint8_t> rgb = TopDownRgb(block);
    png_alloc_size_t size = 0;
    // Has libpng work out the size of the finished file without keeping it; the result arrives in
    // size.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr));
    return size;
}

TEST_F(PngFiles, FilesStayWithinATenthOverLibpngsDefaults) {
    for (const WrittenCase& c : kWrittenCases) {
        PackedDib block = c.make();
        if (block.Header().width < 100) continue;  // a few bytes of chunks outweigh tiny pictures
        SCOPED_TRACE(c.name);
        const std::string png = Name("small.png");
        ASSERT_TRUE(WritePng(png.c_str(), block.Header(), block.Bits()));
        // Multiplying before dividing keeps the tenth in whole numbers: a file of 1000 bytes
        // allows 1100.
        EXPECT_LE(FileBytes(png).size(), LibpngDefaultSize(block) * 11 / 10);
    }
}

// The second byte of the zlib header carries the compressor's level class:
// 1 for libdeflate's fastest level, 94 for zlib's level 4.
uint8_t ZlibLevelByte(const std::vector<uint8_t>& png) { return png[ChunkAt(png, "IDAT") + 9]; }

TEST_F(PngFiles, PicturesOverOnePieceAreStreamedInSeveralChunksAndReadBack) {
    // 4096 x 4100: 50.4 MB of filtered rows, over the 48 MiB compressed in one
    // piece. Noise in the top rows fills several 1 MiB chunks.
    constexpr int32_t kWidth = 4096, kHeight = 4100, kNoisyRows = 300;
    // With its filter byte a row takes 12289 bytes, so 4100 rows make 50384900, just above the
    // 50331648 bytes of 48 MiB. A slightly lower picture would take the other path.
    PackedDib block = PackedDib::Make24(kWidth, kHeight);
    ASSERT_TRUE(block);
    const uint32_t stride = RowStride(kWidth, 24);
    uint32_t noise = 99;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = block.Bits() + static_cast<size_t>(kHeight - 1 - y) * stride;
        // The 300 noisy rows hold about 3.5 MiB that hardly shrinks, enough for several chunks.
        // The regular pattern below them packs well and keeps the file small.
        for (uint32_t i = 0; i < 3u * kWidth; ++i)
            row[i] = y < kNoisyRows ? static_cast<uint8_t>((noise = noise * 1103515245 + 12345) >> 24)
                                    : static_cast<uint8_t>(i * 7 + y * 31);
    }
    const std::string path = Name("streamed.png");
    ASSERT_TRUE(WritePng(path.c_str(), block.Header(), block.Bits()));
    const std::vector<uint8_t> png = FileBytes(path);
    EXPECT_EQ(ZlibLevelByte(png), 94);
    size_t chunks = 0;
    // Adds 1 for each chunk whose type is IDAT, since the comparison gives true or false.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + Big32(png, at)) chunks += std::memcmp(&png[at + 4], "IDAT", 4) == 0;
    // More than two chunks prove that the data was really split and that the reader has to carry
    // its state across the borders.
    EXPECT_GT(chunks, 2u);

    png_image image;
    const std::vector<uint8_t> reference = ReferenceBgr(path, image);
    ASSERT_EQ(reference.size(), size_t{3} * kWidth * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        ASSERT_EQ(std::memcmp(&reference[size_t{3} * kWidth * y], block.Pixel24(0, y), 3u * kWidth), 0) << "row " << y;

    // The same path is written again with a tiny picture, which must take the one-piece way and so
    // show the other level byte.
    PackedDib small = Pattern(5, 3);
    ASSERT_TRUE(WritePng(path.c_str(), small.Header(), small.Bits()));
    EXPECT_EQ(ZlibLevelByte(FileBytes(path)), 1);
}

TEST_F(PngFiles, FailedWritesIntoAnOpenFileAreReported) {
    PackedDib block = Pattern(4, 4);
    const std::string path = Write("read-only.png", {1, 2, 3});
    // A file opened for reading rejects writes, which makes the first output fail without any
    // special device.
    std::FILE* readOnly = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(WritePng(nullptr, block.Header(), block.Bits(), readOnly));
    std::fclose(readOnly);
#ifndef _WIN32
    // A full disk: the few hundred bytes wait in the file's buffer until the
    // end, where the flush fails.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_TRUE(full);
    // The writer has to flush before it reports success; otherwise the error would first appear at
    // fclose, whose result is not looked at here.
    EXPECT_FALSE(WritePng(nullptr, block.Header(), block.Bits(), full));
    std::fclose(full);
#endif
}

}  // namespace
