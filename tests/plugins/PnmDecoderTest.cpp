/*
 * Checks DecodePnm and IsPnm against inputs whose right answer is known beforehand: a real P6
 * picture, files encoded here from its samples, and short literals written byte by byte.
 * TopDownRows turns a decoded block back into unpadded rows from the top, so expected values can
 * be written in reading order. The first test pins the P6 rows to the picture's own raster, and
 * the comparison of forms leans on that for its colour reference. The tests share only constants
 * and helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"
#include "tests/plugins/DecoderTestSupport.h"

namespace {

const std::string kTestOrig = kTestPictures + "/libjpeg-turbo/testimages/testorig.ppm";
constexpr int kOrigWidth = 227;
constexpr int kOrigHeight = 149;
// The header is 3 + 8 + 4 = 15 bytes, so the raster's 227 x 149 x 3 = 101469 bytes make a file of
// 101484.
constexpr size_t kOrigRasterAt = 15;  // "P6\n227 149\n255\n"

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A literal's bytes, zero bytes included.
template <size_t N>
std::string Text(const char (&literal)[N]) {
    // The length is passed explicitly because a string built from the pointer alone would end at
    // the first zero byte, which binary rasters contain. N counts the terminating zero, hence N -
    // 1.
    return std::string(literal, N - 1);
}

int Decode(const std::vector<uint8_t>& bytes, PackedDib& block) { return DecodePnm(bytes.data(), bytes.size(), block); }

// The pixel rows top first, without their padding.
std::vector<uint8_t> TopDownRows(const PackedDib& block) {
    const DibHeader& header = block.Header();
    // Rounded up to whole bytes: 10 pixels at 1 bit take 2 bytes, 227 pixels at 24 bits take 681.
    // The stride also counts the padding to a multiple of four, 684 for the latter, so the two
    // must not be swapped.
    const size_t rowBytes = (static_cast<size_t>(header.width) * header.bitCount + 7) / 8;
    const size_t stride = RowStride(header.width, header.bitCount);
    std::vector<uint8_t> rows;
    // A DIB of positive height stores its bottom row first, so walking y down to 0 gives the top
    // row first. y has to be signed for the loop to end.
    for (int32_t y = header.height - 1; y >= 0; --y) {
        const uint8_t* row = block.Bits() + y * stride;
        rows.insert(rows.end(), row, row + rowBytes);
    }
    return rows;
}

// testorig's samples (red, green, blue per pixel, top row first).
std::vector<uint32_t> OrigSamples() {
    const std::vector<uint8_t> file = FileBytes(kTestOrig);
    // A function that returns a value cannot use ASSERT, so a wrong size is only recorded here.
    // The check below keeps a missing or tiny file from forming an iterator past its end, and
    // callers see an empty vector.
    EXPECT_EQ(file.size(), kOrigRasterAt + size_t{kOrigWidth} * kOrigHeight * 3) << kTestOrig;
    if (file.size() < kOrigRasterAt) return {};
    return {file.begin() + kOrigRasterAt, file.end()};
}

// Netpbm file of the given type (1 to 6) holding samples of 0..255, stored
// against maxval. Text rasters break their lines every 70 samples; P1's digits
// run without spaces.
std::vector<uint8_t> EncodePnm(int type, int width, int height, uint32_t maxval, const std::vector<uint32_t>& samples) {
    const bool bitmap = type == 1 || type == 4;
    std::string header =
        "P" + std::to_string(type) + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    // Bitmaps have no maxval field; one written here would be read as raster data.
    if (!bitmap) header += std::to_string(maxval) + "\n";
    std::vector<uint8_t> file = Bytes(header);
    // Scales to 0..maxval, rounded to the nearest: 128 against 1000 gives 128127 / 255 = 502. The
    // largest product, 255 x 65535, fits 32 bits. Against 255 a sample stays as it is.
    const auto stored = [&](uint32_t sample) { return bitmap ? sample : (sample * maxval + 127) / 255; };
    if (type == 4) {
        const size_t rowBytes = (width + 7) / 8;
        for (int y = 0; y < height; ++y) {
            // A fresh zeroed row for each line, because P4 rows start on a byte boundary. At width
            // 227 a row is 29 bytes, whose last 5 bits stay 0. The leftmost pixel goes into the
            // highest bit.
            std::vector<uint8_t> row(rowBytes);
            for (int x = 0; x < width; ++x)
                if (samples[y * width + x]) row[x / 8] |= 0x80 >> (x % 8);
            file.insert(file.end(), row.begin(), row.end());
        }
        return file;
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint32_t value = stored(samples[i]);
        // Binary samples take two bytes, the high one first, as soon as maxval exceeds 255; the
        // low byte follows in both sizes.
        if (type >= 5 && maxval > 255) file.push_back(static_cast<uint8_t>(value >> 8));
        if (type >= 5) file.push_back(static_cast<uint8_t>(value));
        if (type <= 3) {
            // The 70th sample of each line is followed by a line break instead of a space. For P1
            // the digits otherwise touch, so a decoder has to take them one at a time.
            const std::string text = std::to_string(value) + (i % 70 == 69 ? "\n" : type == 1 ? "" : " ");
            file.insert(file.end(), text.begin(), text.end());
        }
    }
    return file;
}

TEST(PnmDecoder, TestorigDecodesToItsOwnRasterInBlueGreenRedOrder) {
    const std::vector<uint8_t> file = FileBytes(kTestOrig);
    ASSERT_EQ(file.size(), kOrigRasterAt + size_t{kOrigWidth} * kOrigHeight * 3) << kTestOrig;
    PackedDib block;
    ASSERT_EQ(Decode(file, block), kSpiSuccess);
    ASSERT_TRUE(block.IsWellFormed());
    const DibHeader& header = block.Header();
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, kOrigWidth);
    EXPECT_EQ(header.height, kOrigHeight);
    EXPECT_EQ(header.bitCount, 24);
    EXPECT_EQ(header.colorsUsed, 0u);
    EXPECT_EQ(header.imageSize, RowStride(kOrigWidth, 24) * kOrigHeight);
    std::vector<uint8_t> expected(file.begin() + kOrigRasterAt, file.end());
    // The file stores red first and a DIB blue first, so the outer two samples of each pixel trade
    // places. The size asserted above is a whole number of triples, which keeps i + 2 in range.
    for (size_t i = 0; i < expected.size(); i += 3) std::swap(expected[i], expected[i + 2]);
    EXPECT_TRUE(TopDownRows(block) == expected);
}

// The same real picture in every form of each kind, the 8-bit binary one
// (whose rows are checked against the samples) as the reference.
TEST(PnmDecoder, EveryFormOfAPictureDecodesAlike) {
    const std::vector<uint32_t> rgb = OrigSamples();
    ASSERT_FALSE(rgb.empty());
    std::vector<uint32_t> grey, bits;
    // Starting at 1 with a step of 3 picks the green sample of each pixel as its grey value. Green
    // below 128 becomes a 1, which is black in a PBM.
    for (size_t i = 1; i < rgb.size(); i += 3) {
        grey.push_back(rgb[i]);
        bits.push_back(rgb[i] < 128);
    }
    std::vector<uint8_t> bitRows;
    for (int y = 0; y < kOrigHeight; ++y) {
        // Packs the bits as EncodePnm does for P4. The rows can be compared without inverting them
        // because the block's colour table makes index 1 black too.
        std::vector<uint8_t> row((kOrigWidth + 7) / 8);
        for (int x = 0; x < kOrigWidth; ++x)
            if (bits[y * kOrigWidth + x]) row[x / 8] |= 0x80 >> (x % 8);
        bitRows.insert(bitRows.end(), row.begin(), row.end());
    }
    // Each maxval for the grey and colour forms is at least 255, so scaling up and back loses
    // nothing: 7 against 300 is stored as 8, and 8 x 255 / 300 = 6.8 rounds back to 7. A maxval
    // below 255 would merge samples and the forms could no longer match.
    const struct Kind {
        const char* name;
        const std::vector<uint32_t>& samples;
        int referenceType;
        std::vector<uint8_t> referenceRows;
        uint16_t bitCount;
        std::vector<std::pair<int, uint32_t>> forms;  // type, maxval
    } kinds[] = {
        {"PBM", bits, 4, bitRows, 1, {{1, 1}}},
        {"PGM", grey, 5, {grey.begin(), grey.end()}, 8, {{2, 255}, {5, 65535}, {2, 65535}, {5, 4095}, {2, 1000}}},
        {"PPM", rgb, 6, {}, 24, {{3, 255}, {6, 65535}, {3, 65535}, {6, 1023}, {3, 300}}},
    };
    for (const Kind& kind : kinds) {
        PackedDib reference;
        ASSERT_EQ(Decode(EncodePnm(kind.referenceType, kOrigWidth, kOrigHeight, 255, kind.samples), reference),
                  kSpiSuccess)
            << kind.name;
        ASSERT_TRUE(reference.IsWellFormed()) << kind.name;
        EXPECT_EQ(reference.Header().bitCount, kind.bitCount) << kind.name;
        // The colour kind leaves its rows empty: its P6 encoding has the same header and samples
        // as testorig, whose rows the test before this one checks.
        if (!kind.referenceRows.empty()) {
            EXPECT_TRUE(TopDownRows(reference) == kind.referenceRows) << kind.name;
        }
        for (const auto& [type, maxval] : kind.forms) {
            PackedDib block;
            ASSERT_EQ(Decode(EncodePnm(type, kOrigWidth, kOrigHeight, maxval, kind.samples), block), kSpiSuccess)
                << "P" << type << " " << maxval;
            // Equal lengths come first, since the comparison below reads that many bytes from both
            // blocks. It takes in header, colour table and row padding as well as pixels.
            ASSERT_EQ(block.Length(), reference.Length()) << "P" << type << " " << maxval;
            EXPECT_EQ(std::memcmp(block.Data(), reference.Data(), block.Length()), 0) << "P" << type << " " << maxval;
        }
    }
}

TEST(PnmDecoder, ColourTablesAreBlackOnWhiteAndAGreyRamp) {
    PackedDib bitmap, grey;
    ASSERT_EQ(Decode(Bytes("P1 1 1 1"), bitmap), kSpiSuccess);
    ASSERT_EQ(Decode(Bytes("P2 1 1 255 7"), grey), kSpiSuccess);
    EXPECT_EQ(bitmap.Header().colorsUsed, 2u);
    // Entries are blue, green, red and a zero byte, and start after the 40-byte header. White is
    // entry 0 and black entry 1, so the single black pixel sets the top bit, 0x80.
    const uint8_t blackOnWhite[] = {255, 255, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bitmap.Data() + 40, blackOnWhite, sizeof blackOnWhite), 0);
    EXPECT_EQ(bitmap.Bits()[0], 0x80);
    EXPECT_EQ(grey.Header().colorsUsed, 256u);
    for (int i = 0; i < 256; ++i) {
        const uint8_t entry[] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        EXPECT_EQ(std::memcmp(grey.Data() + 40 + 4 * i, entry, 4), 0) << i;
    }
}

TEST(PnmDecoder, HeaderSyntaxAndSampleScaling) {
    // Expected rows are worked out by hand. With maxval 10, sample 1 is 25.5 and rounds to 26, and
    // 5 is 127.5 and rounds to 128; 0x1234 against 65535 is 18.1, so 18. In the 10-pixel P4 rows
    // only the top two bits of each second byte count: 0xff becomes 0xc0 and 0x7f becomes 0x40.
    // The twenty-digit sample exceeds 64 bits, so reading it must saturate, not wrap.
    const struct Case {
        const char* what;
        std::string file;
        uint16_t bitCount;
        int width;
        int height;
        std::vector<uint8_t> rows;  // top first, without padding
    } cases[] = {
        {"comments anywhere", Text("P2 #a\n# b\n2#c\n1\t#d\r3 #e\n0 3"), 8, 2, 1, {0, 255}},
        {"comment before the raster's delimiter", Text("P5 1 1 255#note\n\x7f"), 8, 1, 1, {0x7f}},
        {"other white space", Text("P6\t1\r1\f255\v\x01\x02\x03"), 24, 1, 1, {3, 2, 1}},
        {"rounded to the nearest", Text("P2 4 1 10 0 1 5 10"), 8, 4, 1, {0, 26, 128, 255}},
        {"big-endian 16-bit samples", Text("P5 2 1 65535\n\x12\x34\xff\xff"), 8, 2, 1, {18, 255}},
        {"text samples above maxval clamped", Text("P2 2 1 10 11 99999999999999999999"), 8, 2, 1, {255, 255}},
        {"binary samples above maxval clamped", Text("P5 1 1 100\n\xc8"), 8, 1, 1, {255}},
        {"16-bit samples above maxval clamped", Text("P5 1 1 1000\n\xff\xff"), 8, 1, 1, {255}},
        {"PBM digits with and without spaces", Text("P1 3 2\n010\n1 1 0"), 1, 3, 2, {0x40, 0xc0}},
        {"PBM rows start a byte, padding bits dropped",
         Text("P4 10 2\n\xff\xff\x00\x7f"),
         1,
         10,
         2,
         {0xff, 0xc0, 0x00, 0x40}},
        {"only the first picture", Text("P5 1 1 255\n\x10P5 1 1 255\n\x20"), 8, 1, 1, {0x10}},
    };
    for (const Case& c : cases) {
        PackedDib block;
        ASSERT_EQ(Decode(Bytes(c.file), block), kSpiSuccess) << c.what;
        ASSERT_TRUE(block.IsWellFormed()) << c.what;
        EXPECT_EQ(block.Header().bitCount, c.bitCount) << c.what;
        EXPECT_EQ(block.Header().width, c.width) << c.what;
        EXPECT_EQ(block.Header().height, c.height) << c.what;
        EXPECT_EQ(TopDownRows(block), c.rows) << c.what;
    }
}

TEST(PnmDecoder, RefusesWhatIsNotAWholePicture) {
    // Without a known type and white space in the first three bytes the format is unknown; faults
    // after that are broken data. The overflow cases would look small if computed in 32 bits:
    // 1431655766 x 3 wraps to 2, and 65536 x 65537 wraps to 65536.
    const struct Case {
        const char* what;
        std::string file;
        int result;
    } cases[] = {
        {"empty", Text(""), kSpiUnknownFormat},
        {"no white space after the type", Text("P5x 1 1 255\n\x01"), kSpiUnknownFormat},
        {"PAM", Text("P7\nWIDTH 1\n"), kSpiUnknownFormat},
        {"type 0", Text("P0 1 1 255\n\x01"), kSpiUnknownFormat},
        {"no width", Text("P5 \n"), kSpiBrokenData},
        {"no maxval", Text("P5 1 1 \n\x01"), kSpiBrokenData},
        {"width 0", Text("P5 0 1 255\n"), kSpiBrokenData},
        {"height 0", Text("P1 1 0\n"), kSpiBrokenData},
        {"maxval 0", Text("P5 1 1 0\n\x01"), kSpiBrokenData},
        {"maxval 65536", Text("P5 1 1 65536\n\x01\x01"), kSpiBrokenData},
        {"no delimiter after maxval", Text("P6 1 1 255"), kSpiBrokenData},
        {"a letter as delimiter", Text("P5 1 1 255x\x01"), kSpiBrokenData},
        {"a letter in the header", Text("P5 1 x 255\n\x01"), kSpiBrokenData},
        {"binary raster one byte short", Text("P6 2 1 255\n\x01\x02\x03\x04\x05"), kSpiBrokenData},
        {"16-bit raster one byte short", Text("P5 2 1 300\n\x01\x02\x03"), kSpiBrokenData},
        {"PBM raster one byte short", Text("P4 9 2\n\x01\x02\x03"), kSpiBrokenData},
        {"text raster one sample short", Text("P3 1 2 255\n1 2 3 4 5"), kSpiBrokenData},
        {"PBM text one digit short", Text("P1 2 2 010"), kSpiBrokenData},
        {"a letter among text samples", Text("P2 2 1 255\n1 x"), kSpiBrokenData},
        {"a sign among text samples", Text("P2 1 1 255\n-1"), kSpiBrokenData},
        {"a 2 among PBM digits", Text("P1 2 1 12"), kSpiBrokenData},
        {"width past 31 bits", Text("P5 2147483648 1 255\n\x01"), kSpiBrokenData},
        {"width without end", Text("P5 99999999999999999999 1 255\n\x01"), kSpiBrokenData},
        {"row bytes past 32 bits", Text("P6 1431655766 1 255\n\x01"), kSpiBrokenData},
        {"stride x height past 32 bits", Text("P5 65536 65537 255\n\x01"), kSpiBrokenData},
        {"a large picture without its raster", Text("P5 10000 10000 255\n\x01"), kSpiBrokenData},
        {"a picture beyond the size limit without its raster", Text("P5 40000 40000 255\n\x01"), kSpiNoMemory},
    };
    for (const Case& c : cases) {
        // The block starts out holding a picture, so finding it empty afterwards shows that a
        // refused file also clears what was there.
        PackedDib block = PackedDib::Make24(1, 1);
        EXPECT_EQ(Decode(Bytes(c.file), block), c.result) << c.what;
        EXPECT_FALSE(block) << c.what;
    }
}

// Whole files at and beyond the one picture size limit: one bit a pixel
// keeps them small enough to make here.
TEST(PnmDecoder, DecodesUpToThePictureLimitAndRefusesBeyondIt) {
    const auto bitmap = [](uint32_t width, uint32_t height) {
        std::string file = "P4 " + std::to_string(width) + " " + std::to_string(height) + "\n";
        // The raster is written in full, so a refusal can only come from the dimensions and not
        // from missing data. The 8192 x 16384 case takes 16 MiB.
        file.append(size_t{(width + 7) / 8} * height, '\x55');
        return Bytes(file);
    };
    // The cases put the limits at 32768 pixels a side and 8192 x 16384 = 134217728 pixels in all;
    // a single row more is refused with kSpiNoMemory.
    const struct Case {
        const char* what;
        uint32_t width;
        uint32_t height;
        int result;
    } cases[] = {
        {"as wide as the limit", 32768, 1, kSpiSuccess},
        {"wider than the limit", 32769, 1, kSpiNoMemory},
        {"taller than the limit", 1, 32769, kSpiNoMemory},
        {"as many pixels as the limit", 8192, 16384, kSpiSuccess},
        {"more pixels than the limit", 8192, 16385, kSpiNoMemory},
    };
    for (const Case& c : cases) {
        PackedDib block;
        EXPECT_EQ(Decode(bitmap(c.width, c.height), block), c.result) << c.what;
        EXPECT_EQ(static_cast<bool>(block), c.result == kSpiSuccess) << c.what;
    }
}

TEST(PnmDecoder, KnowsItsFilesByTheirFirstBytes) {
    // Three bytes are needed: P, a digit from 1 to 6 and white space. A comment sign straight
    // after the digit does not count, although comments are accepted further on in the header.
    const struct Case {
        std::string head;
        bool pnm;
    } cases[] = {{"P1\n", true},  {"P4 ", true},   {"P6\t", true}, {"P3\r", true}, {"P5#", false},   {"P6", false},
                 {"P7\n", false}, {"p6\n", false}, {"P", false},   {"", false},    {"GIF89a", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPnm(reinterpret_cast<const uint8_t*>(c.head.data()), c.head.size()), c.pnm) << c.head;
}

TEST(PnmDecoder, EveryCutOfARealFileIsRefused) {
    const std::vector<uint8_t> file = FileBytes(kTestOrig);
    ASSERT_FALSE(file.empty()) << kTestOrig;
    // Every length short of the whole file is tried. The first three bytes, "P6" and a line break,
    // settle the format, so the expected code changes at length 3.
    for (size_t length = 0; length < file.size(); ++length) {
        PackedDib block;
        ASSERT_EQ(DecodePnm(file.data(), length, block), length < 3 ? kSpiUnknownFormat : kSpiBrokenData) << length;
        ASSERT_FALSE(block) << length;
    }
    // The text form loses its last sample (at most "255\n") in every cut tried.
    const std::vector<uint8_t> text = EncodePnm(3, kOrigWidth, kOrigHeight, 255, OrigSamples());
    // Stopping at least five bytes short matters because a text file cut inside its last number,
    // or just before the final separator, still holds the full count of samples. Each length up to
    // 64 covers the header and the first samples; steps of 997 then sample the rest.
    for (size_t length = 0; length + 4 < text.size(); length += length < 64 ? 1 : 997) {
        PackedDib block;
        ASSERT_EQ(DecodePnm(text.data(), length, block), length < 3 ? kSpiUnknownFormat : kSpiBrokenData) << length;
    }
}

TEST(PnmDecoder, DamagedRealFilesNeverOverrun) {
    const std::vector<uint8_t> file = FileBytes(kTestOrig);
    ASSERT_FALSE(file.empty()) << kTestOrig << " is missing";
    DecodeWithRandomFlips(DecodePnm, file, 16, 1500);
    // The same picture as P3 text, so damage also lands on digits and separators, which the binary
    // file has only in its header.
    DecodeWithRandomFlips(DecodePnm, EncodePnm(3, kOrigWidth, kOrigHeight, 255, OrigSamples()), 16, 200);
}

}  // namespace
