#include "image/core/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/core/PixelColour.h"

namespace {

const std::string kSuite = PINWALL_TEST_PICTURES "/libpng/contrib/pngsuite/";
const std::string kCrashers = PINWALL_TEST_PICTURES "/libpng/contrib/testpngs/crashers/";

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

bool Exists(const std::string& path) { return !FileBytes(path).empty(); }

uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

void PutBig32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Offset of the length field of the first chunk of the type.
size_t ChunkAt(const std::vector<uint8_t>& bytes, const char* type) {
    for (size_t at = 8; at + 12 <= bytes.size(); at += 12 + Big32(bytes, at))
        if (std::memcmp(&bytes[at + 4], type, 4) == 0) return at;
    ADD_FAILURE() << "no " << type << " chunk";
    return 8;
}

void FixCrc(std::vector<uint8_t>& bytes, size_t chunk) {
    const uint32_t length = Big32(bytes, chunk);
    PutBig32(bytes, chunk + 8 + length, static_cast<uint32_t>(crc32(0, &bytes[chunk + 4], length + 4)));
}

// IHDR fields: width at 8, height at 12, depth at 16, colour type at 17 of the chunk.
constexpr size_t kIhdrAt = 8;
constexpr size_t kDepthAt = kIhdrAt + 16;
constexpr size_t kColorTypeAt = kIhdrAt + 17;

// Files written in the working directory, removed afterwards.
class PngFiles : public testing::Test {
protected:
    void TearDown() override {
        for (const std::string& path : written_) std::remove(path.c_str());
    }
    std::string Name(const std::string& name) {
        written_.push_back("png-test-" + name);
        return written_.back();
    }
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
    std::vector<std::string> written_;
};

// A 24-bit block whose every byte differs from its neighbours, so that a
// flipped row order or swapped channels show.
PackedDib Pattern(int32_t width, int32_t height) {
    PackedDib block = PackedDib::Make24(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) block.Pixel24(x, y)[c] = static_cast<uint8_t>(7 * x + 31 * y + 85 * c + 1);
    return block;
}

void ExpectSamePixels(PackedDib& expected, PackedDib& actual) {
    ASSERT_EQ(actual.Header().bitCount, 24);
    ASSERT_EQ(actual.Header().width, expected.Header().width);
    ASSERT_EQ(actual.Header().height, expected.Header().height);
    const size_t rows = RowStride(expected.Header().width, 24) * static_cast<size_t>(expected.Header().height);
    EXPECT_EQ(std::memcmp(actual.Bits(), expected.Bits(), rows), 0);
}

struct SuiteCase {
    const char* name;
    uint16_t bitCount;
    uint32_t entries;
};

// Colour type and depth in each name: 0g grey, 2c colour, 3p palette,
// 4a grey + alpha, 6a colour + alpha. 2-bit samples become 8 bits, 16-bit
// samples are cut to 8.
const SuiteCase kSuiteCases[] = {
    {"basn0g01", 1, 2},    {"basn0g02", 8, 256},  {"basn0g04", 4, 16},   {"basn0g08", 8, 256},
    {"basn0g16", 8, 256},  {"basn2c08", 24, 0},   {"basn2c16", 24, 0},   {"basn3p01", 1, 2},
    {"basn3p02", 8, 256},  {"basn3p04", 4, 16},   {"basn3p08", 8, 256},  {"basn4a08", 16, 0},
    {"basn4a16", 16, 0},   {"basn6a08", 32, 0},   {"basn6a16", 32, 0},   {"ftbbn0g01", 1, 2},
    {"ftbbn0g02", 8, 256}, {"ftbbn0g04", 4, 16},  {"ftbbn2c16", 24, 0},  {"ftbbn3p08", 8, 256},
    {"ftbgn2c16", 24, 0},  {"ftbgn3p08", 8, 256}, {"ftbrn2c08", 24, 0},  {"ftbwn0g16", 8, 256},
    {"ftbwn3p08", 8, 256}, {"ftbyn3p08", 8, 256}, {"ftp0n0g08", 8, 256}, {"ftp0n2c08", 24, 0},
    {"ftp0n3p08", 8, 256}, {"ftp1n3p08", 8, 256},
};

TEST(PngCodec, EverySuitePictureLoadsWithItsBitCountAndTable) {
    for (const SuiteCase& c : kSuiteCases) {
        PackedDib block;
        const int64_t length = ReadPng((kSuite + c.name + ".png").c_str(), 0, block);
        ASSERT_GT(length, 0) << c.name;
        const DibHeader& h = block.Header();
        EXPECT_EQ(h.bitCount, c.bitCount) << c.name;
        EXPECT_EQ(ColorTableEntries(h), c.entries) << c.name;
        EXPECT_EQ(h.size, 40u) << c.name;
        EXPECT_EQ(h.planes, 1) << c.name;
        EXPECT_TRUE(block.IsWellFormed()) << c.name;
        // The length counts one zero row after the last stored row.
        const size_t stride = RowStride(h.width, h.bitCount);
        EXPECT_EQ(static_cast<size_t>(length), 40 + 4 * c.entries + (h.height + 1) * stride) << c.name;
        EXPECT_EQ(static_cast<size_t>(length), block.Length()) << c.name;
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
        ASSERT_GT(ReadPng((kSuite + c.name + ".png").c_str(), 0, block), 0) << c.name;
        std::vector<uint32_t> table(c.table.size());
        std::memcpy(table.data(), block.Data() + 40, 4 * table.size());
        EXPECT_EQ(table, c.table) << c.name;
    }
    PackedDib eight;
    ASSERT_GT(ReadPng((kSuite + "basn0g08.png").c_str(), 0, eight), 0);
    const uint8_t* table = eight.Data() + 40;
    for (int i : {0, 1, 128, 254, 255})
        EXPECT_EQ(std::vector<uint8_t>(table + 4 * i, table + 4 * i + 4),
                  (std::vector<uint8_t>{uint8_t(i), uint8_t(i), uint8_t(i), 0})) << i;
}

TEST(PngCodec, TwoBitGreySamplesAreScaledToTheEightBitRamp) {
    // The four levels of a 2-bit grey picture must show as black, two greys
    // and white through the 256-entry ramp, not as four near-black greys.
    PackedDib block;
    ASSERT_GT(ReadPng((kSuite + "basn0g02.png").c_str(), 0, block), 0);
    const DibHeader& h = block.Header();
    std::vector<bool> seen(256, false);
    for (int32_t y = 0; y < h.height; ++y)
        for (int32_t x = 0; x < h.width; ++x) seen[ColourAt(block, x, y) & 0xFF] = true;
    for (int level = 0; level < 256; ++level)
        EXPECT_EQ(seen[level], level % 85 == 0) << level;
}

TEST(PngCodec, PalettesAreCopiedAsBlueGreenRed) {
    for (const char* name : {"basn3p02", "basn3p08", "ftbyn3p08"}) {
        const std::vector<uint8_t> png = FileBytes(kSuite + name + ".png");
        ASSERT_FALSE(png.empty()) << name;
        const size_t plte = ChunkAt(png, "PLTE");
        const uint32_t count = Big32(png, plte) / 3;
        PackedDib block;
        ASSERT_GT(ReadPng((kSuite + name + ".png").c_str(), 0, block), 0) << name;
        const uint32_t entries = ColorTableEntries(block.Header());
        ASSERT_LE(count, entries) << name;
        std::vector<uint8_t> expected(4 * entries, 0);  // entries past the palette stay zero
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* rgb = &png[plte + 8 + 3 * i];
            expected[4 * i] = rgb[2];
            expected[4 * i + 1] = rgb[1];
            expected[4 * i + 2] = rgb[0];
        }
        EXPECT_EQ(std::vector<uint8_t>(block.Data() + 40, block.Data() + 40 + 4 * entries), expected) << name;
    }
    // A 2-bit palette becomes 8-bit indices into its four entries.
    PackedDib small;
    ASSERT_GT(ReadPng((kSuite + "basn3p02.png").c_str(), 0, small), 0);
    for (int32_t y = 0; y < small.Header().height; ++y)
        for (int32_t x = 0; x < small.Header().width; ++x)
            ASSERT_LT(small.Bits()[(small.Header().height - 1 - y) * RowStride(small.Header().width, 8) + x], 4);
}

// Same header and same appearance: pixels of table pictures are compared
// through their tables, since a twin may order its palette differently.
void ExpectSamePicture(PackedDib& a, PackedDib& b, const char* name) {
    ASSERT_EQ(a.Length(), b.Length()) << name;
    ASSERT_EQ(std::memcmp(a.Data(), b.Data(), 40), 0) << name;
    const DibHeader& h = a.Header();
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
        const std::string twin = Exists(kSuite + twinName) ? kSuite + twinName : kSuite + "interlaced/" + twinName;
        PackedDib plain, interlaced;
        ASSERT_GT(ReadPng((kSuite + c.name + ".png").c_str(), 0, plain), 0) << c.name;
        ASSERT_GT(ReadPng(twin.c_str(), 0, interlaced), 0) << twin;
        ExpectSamePicture(plain, interlaced, c.name);
    }
}

using Damage = std::function<void(std::vector<uint8_t>&)>;

Damage SetIhdrByte(size_t at, uint8_t value) {
    return [at, value](std::vector<uint8_t>& png) {
        png[at] = value;
        FixCrc(png, kIhdrAt);
    };
}

TEST_F(PngFiles, DamagedPicturesFailCleanly) {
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
             std::memset(&png[idat + 8], 0xFF, 16);
             FixCrc(png, idat);
         }},
        {"no IDAT", "basn0g01", [](std::vector<uint8_t>& png) {
             const size_t idat = ChunkAt(png, "IDAT");
             png.erase(png.begin() + idat, png.begin() + idat + 12 + Big32(png, idat));
         }},
        {"empty file", "basn0g01", [](std::vector<uint8_t>& png) { png.clear(); }},
        {"signature only", "basn0g01", [](std::vector<uint8_t>& png) { png.resize(8); }},
        {"cut inside IHDR", "basn0g01", [](std::vector<uint8_t>& png) { png.resize(20); }},
        {"cut inside IDAT", "basn2c08", [](std::vector<uint8_t>& png) { const size_t idat = ChunkAt(png, "IDAT");
             png.resize(idat + 8 + Big32(png, idat) / 2);
         }},
        {"no IEND", "basn2c08", [](std::vector<uint8_t>& png) { png.resize(ChunkAt(png, "IEND")); }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> png = FileBytes(kSuite + c.source + ".png");
        ASSERT_FALSE(png.empty()) << c.source;
        c.damage(png);
        PackedDib block;
        EXPECT_EQ(ReadPng(Write("damaged.png", png).c_str(), 0, block), kLoadDecodeFailed) << c.what;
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
        const int64_t result = ReadPng((kCrashers + name + ".png").c_str(), 0, block);
        if (result < 0) {
            EXPECT_TRUE(result == kLoadDecodeFailed || result == kLoadBmpFailed) << name << " " << result;
            EXPECT_FALSE(block) << name;
        } else {
            EXPECT_TRUE(block.IsWellFormed()) << name;
        }
    }
}

TEST_F(PngFiles, AHeaderTooLargeToHoldFailsBeforeReadingRows) {
    std::vector<uint8_t> png = FileBytes(kSuite + "basn2c08.png");
    ASSERT_FALSE(png.empty());
    PutBig32(png, kIhdrAt + 8, 100000);
    PutBig32(png, kIhdrAt + 12, 100000);
    FixCrc(png, kIhdrAt);
    PackedDib block;
    const int64_t result = ReadPng(Write("huge.png", png).c_str(), 0, block);
    EXPECT_TRUE(result == kLoadBmpFailed || result == kLoadDecodeFailed) << result;
    EXPECT_FALSE(block);
}

TEST(PngCodec, MissingFileCannotBeOpened) {
    PackedDib block;
    EXPECT_EQ(ReadPng("no-such-picture.png", 0, block), kLoadCannotOpen);
    EXPECT_FALSE(block);
}

// Decodes with libpng's own simplified reader, top row first, blue, green, red.
std::vector<uint8_t> ReferenceBgr(const std::string& path, png_image& image) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_BGR;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    return pixels;
}

TEST_F(PngFiles, WrittenPictureIsRgbEightBitTopRowFirstAndReadsBack) {
    PackedDib block = Pattern(5, 3);
    const std::string path = Name("five.png");
    ASSERT_TRUE(WritePng(path.c_str(), block.Header(), block.Bits()));

    const std::vector<uint8_t> png = FileBytes(path);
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
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(std::memcmp(&reference[(y * 5 + x) * 3], block.Pixel24(x, y), 3), 0) << x << "," << y;

    PackedDib back;
    ASSERT_EQ(ReadPng(path.c_str(), 0, back), static_cast<int64_t>(40 + 4 * 16));
    ExpectSamePixels(block, back);
}

TEST_F(PngFiles, WritesIntoAnOpenFileAfterAPrefixAndReadsBackWithSkip) {
    PackedDib block = Pattern(7, 4);
    const std::string path = Name("album.png");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    const std::vector<uint8_t> prefix(140, 'P');
    ASSERT_EQ(std::fwrite(prefix.data(), 1, prefix.size(), file), prefix.size());
    EXPECT_TRUE(WritePng(nullptr, block.Header(), block.Bits(), file));
    const long end = std::ftell(file);  // the file is still ours and open
    EXPECT_GT(end, 140);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(FileBytes(path).size(), static_cast<size_t>(end));

    PackedDib back;
    ASSERT_GT(ReadPng(path.c_str(), 140, back), 0);
    ExpectSamePixels(block, back);
    EXPECT_EQ(ReadPng(path.c_str(), 0, back), kLoadDecodeFailed);  // the prefix is no signature
}

TEST_F(PngFiles, WidePicturesRoundTrip) {
    PackedDib block = Pattern(16667, 2);
    ASSERT_TRUE(block);
    const std::string path = Name("wide.png");
    ASSERT_TRUE(WritePng(path.c_str(), block.Header(), block.Bits()));
    PackedDib back;
    ASSERT_GT(ReadPng(path.c_str(), 0, back), 0);
    ExpectSamePixels(block, back);
}

TEST(PngCodec, WriteRefusesWhatItCannotWrite) {
    PackedDib block = Pattern(2, 2);
    EXPECT_FALSE(WritePng("no-such-folder/out.png", block.Header(), block.Bits()));
    DibHeader empty = block.Header();
    empty.width = 0;
    EXPECT_FALSE(WritePng("png-test-empty.png", empty, block.Bits()));
    EXPECT_FALSE(WritePng("png-test-empty.png", block.Header(), nullptr));
    EXPECT_FALSE(FileBytes("png-test-empty.png").size());
}

}  // namespace
