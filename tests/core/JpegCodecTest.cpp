#include "image/core/JpegCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

const std::string kPictures = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Top-down RGB pixels, as a PPM holds them.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

RgbPicture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    RgbPicture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), picture.rgb.size());
    return in && magic == "P6" && maximum == 255 ? picture : RgbPicture();
}

// The reference reduced by k in both directions, each pixel the mean of its
// k x k source pixels (fewer at the right and bottom edges).
RgbPicture BoxReduced(const RgbPicture& source, int k) {
    RgbPicture reduced;
    reduced.width = (source.width + k - 1) / k;
    reduced.height = (source.height + k - 1) / k;
    for (int y = 0; y < reduced.height; ++y) {
        for (int x = 0; x < reduced.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0, count = 0;
                for (int sy = y * k; sy < std::min(source.height, (y + 1) * k); ++sy)
                    for (int sx = x * k; sx < std::min(source.width, (x + 1) * k); ++sx, ++count)
                        sum += source.At(sx, sy)[c];
                reduced.rgb.push_back(static_cast<uint8_t>((sum + count / 2) / count));
            }
        }
    }
    return reduced;
}

// Mean absolute difference per channel between a decoded block (blue, green,
// red, bottom row first) and a top-down RGB picture of the same size.
double MeanDifference(PackedDib& block, const RgbPicture& expected) {
    double total = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const uint8_t* bgr = block.Pixel24(x, y);
            const uint8_t* rgb = expected.At(x, y);
            total += std::abs(bgr[2] - rgb[0]) + std::abs(bgr[1] - rgb[1]) + std::abs(bgr[0] - rgb[2]);
        }
    }
    return total / (3.0 * expected.width * expected.height);
}

void ExpectWorkingHeader(const PackedDib& block, int64_t length, int width, int height) {
    ASSERT_TRUE(block);
    const DibHeader& h = block.Header();
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, width);
    EXPECT_EQ(h.height, height);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitCount, 24);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.colorsUsed, 0u);
    EXPECT_EQ(length, static_cast<int64_t>(40 + static_cast<size_t>(height) * RowStride(width, 24)));
    EXPECT_EQ(static_cast<size_t>(length), block.Length());
}

// Files written in the working directory, removed afterwards.
class JpegFiles : public testing::Test {
protected:
    void TearDown() override {
        for (const std::string& path : written_) std::remove(path.c_str());
    }
    std::string Name(const char* name) {
        written_.push_back(std::string("jpeg-test-") + name);
        return written_.back();
    }

private:
    std::vector<std::string> written_;
};

TEST(JpegScale, DenominatorFollowsHowManyTimesTheTargetFitsTheLongerSide) {
    const struct {
        int longest;
        int target;
        int denominator;
    } cases[] = {
        {4000, 96, 16},   // q = 41
        {4000, 250, 16},  // q = 16
        {4000, 400, 8},   // q = 10
        {4000, 1000, 4},  // q = 4
        {4000, 1500, 2},  // q = 2
        {4000, 2000, 2},  // 2t = m still reduces
        {4000, 2001, 1},  // 2t > m
        {4000, 2500, 1},
        {4000, 0, 1},     // full size asked for
        {4000, -3, 1},
        {100, INT_MAX, 1},  // 2t does not overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegScaleDenominator(c.longest, c.target), c.denominator) << c.longest << " / " << c.target;
}

TEST(JpegRead, FullSizeMatchesTheReferencePixels) {
    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    ASSERT_EQ(reference.width, 227);
    PackedDib block;
    const int64_t length = ReadJpeg(block, (kPictures + "testorig.jpg").c_str(), 0);
    ExpectWorkingHeader(block, length, 227, 149);
    EXPECT_LT(MeanDifference(block, reference), 1.0);
}

// Each target size picks one scale (227 is the longer side); the library's
// smallest scale is 1/8, which the denominator 16 also gives.
TEST(JpegRead, TargetSizePicksTheScaleAndRowsStayInPlace) {
    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    ASSERT_EQ(reference.width, 227);
    const struct {
        int target;
        int factor;
        int width;
        int height;
    } cases[] = {{0, 1, 227, 149}, {114, 1, 227, 149}, {113, 2, 114, 75},
                 {56, 4, 57, 38},  {28, 8, 29, 19},    {14, 8, 29, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        PackedDib block;
        const int64_t length = ReadJpeg(block, (kPictures + "testorig.jpg").c_str(), c.target);
        ExpectWorkingHeader(block, length, c.width, c.height);
        if (block) EXPECT_LT(MeanDifference(block, BoxReduced(reference, c.factor)), 3.0);
    }
}

TEST(JpegRead, ArithmeticCodingGivesTheSamePixelsAsHuffman) {
    PackedDib arithmetic, huffman;
    ASSERT_GT(ReadJpeg(arithmetic, (kPictures + "testimgari.jpg").c_str(), 0), 0);
    ASSERT_GT(ReadJpeg(huffman, (kPictures + "testimgint.jpg").c_str(), 0), 0);
    ASSERT_EQ(arithmetic.Length(), huffman.Length());
    EXPECT_TRUE(std::equal(arithmetic.Data(), arithmetic.Data() + arithmetic.Length(), huffman.Data()));
}

// A grey JPEG made through the library: sample = 16 * x + 8 * y.
void WriteGreyJpeg(const std::string& path, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(width);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) row[x] = static_cast<JSAMPLE>(16 * x + 8 * info.next_scanline);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

TEST_F(JpegFiles, GreyPictureFillsAllThreeChannelsEqually) {
    const std::string path = Name("grey.jpg");
    WriteGreyJpeg(path, 12, 9);
    PackedDib block;
    const int64_t length = ReadJpeg(block, path.c_str(), 0);
    ExpectWorkingHeader(block, length, 12, 9);
    if (!block) return;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint8_t* p = block.Pixel24(x, y);
            EXPECT_EQ(p[0], p[1]) << x << "," << y;
            EXPECT_EQ(p[1], p[2]) << x << "," << y;
            EXPECT_NEAR(p[0], 16 * x + 8 * y, 3) << x << "," << y;
        }
    }
}

// A smooth picture whose red and blue run in opposite directions, so that a
// swapped channel or a flipped row order shows.
PackedDib SmoothPicture(int width, int height) {
    PackedDib block = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = block.Pixel24(x, y);
            p[2] = static_cast<uint8_t>(60 + 10 * x);   // red
            p[1] = static_cast<uint8_t>(80 + 12 * y);   // green
            p[0] = static_cast<uint8_t>(200 - 10 * x);  // blue
        }
    }
    return block;
}

TEST_F(JpegFiles, WrittenPictureReadsBackAndTheBlockIsUntouched) {
    const std::string path = Name("round.jpg");
    PackedDib picture = SmoothPicture(7, 5);  // rows padded: 21 bytes stored in 24
    const PackedDib before = picture.Copy();
    ASSERT_TRUE(WriteJpeg(picture, path.c_str(), 95));
    EXPECT_TRUE(std::equal(before.Data(), before.Data() + before.Length(), picture.Data()));

    PackedDib decoded;
    const int64_t length = ReadJpeg(decoded, path.c_str(), 0);
    ExpectWorkingHeader(decoded, length, 7, 5);
    if (!decoded) return;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(decoded.Pixel24(x, y)[c], picture.Pixel24(x, y)[c], 12) << x << "," << y << " " << c;
}

TEST_F(JpegFiles, WritingRefusesWhatItCannotWrite) {
    PackedDib eightBit = PackedDib::Allocate(40 + 1024 + 4);
    eightBit.Header() = DibHeader{40, 1, 1, 1, 8};
    EXPECT_FALSE(WriteJpeg(eightBit, Name("eight.jpg").c_str(), 90));
    EXPECT_FALSE(WriteJpeg(PackedDib(), Name("empty.jpg").c_str(), 90));
    EXPECT_FALSE(WriteJpeg(SmoothPicture(2, 2), "no-such-folder/x.jpg", 90));
}

TEST_F(JpegFiles, DamagedFilesFailAndLeaveNoBlock) {
    const std::vector<uint8_t> original = ReadBytes(kPictures + "testorig.jpg");
    ASSERT_GT(original.size(), 1000u);
    const std::string headerOnly = Name("header-cut.jpg");
    WriteBytes(headerOnly, std::vector<uint8_t>(original.begin(), original.begin() + 200));
    const std::string garbage = Name("garbage.jpg");
    WriteBytes(garbage, std::vector<uint8_t>(3000, 0x5A));
    const std::string empty = Name("empty.jpg");
    WriteBytes(empty, {});

    const struct {
        std::string path;
        int64_t code;
    } cases[] = {
        {headerOnly, kLoadDecodeFailed},
        {garbage, kLoadDecodeFailed},
        {empty, kLoadDecodeFailed},
        {kPictures + "testorig12.jpg", kLoadDecodeFailed},  // 12 bits per sample
        {"jpeg-test-missing.jpg", kLoadCannotOpen},
    };
    for (const auto& c : cases) {
        PackedDib block = PackedDib::Make24(2, 2);  // a block held before is let go
        EXPECT_EQ(ReadJpeg(block, c.path.c_str(), 0), c.code) << c.path;
        EXPECT_FALSE(block) << c.path;
    }
}

// Cut inside the compressed data, the library warns, fills the rest of the
// picture with grey and decodes it at full size.
TEST_F(JpegFiles, PictureCutInItsDataDecodesToFullSize) {
    const std::vector<uint8_t> original = ReadBytes(kPictures + "testorig.jpg");
    const std::string path = Name("data-cut.jpg");
    WriteBytes(path, std::vector<uint8_t>(original.begin(), original.begin() + original.size() / 2));
    PackedDib block;
    const int64_t length = ReadJpeg(block, path.c_str(), 0);
    ExpectWorkingHeader(block, length, 227, 149);
}

// The frame header of a small JPEG made to say 65500 x 65500: the rows would
// need about 12.9 GB, more than a block may hold on any platform.
TEST_F(JpegFiles, PictureTooLargeToHoldFails) {
    const std::string small = Name("small.jpg");
    ASSERT_TRUE(WriteJpeg(SmoothPicture(8, 8), small.c_str(), 90));
    std::vector<uint8_t> bytes = ReadBytes(small);
    size_t frame = 2;
    while (frame + 9 < bytes.size() && !(bytes[frame] == 0xFF && bytes[frame + 1] == 0xC0))
        frame += 2 + (bytes[frame + 2] << 8 | bytes[frame + 3]);
    ASSERT_LT(frame + 9, bytes.size());
    for (size_t at : {frame + 5, frame + 7}) {  // height, width: big-endian 16-bit
        bytes[at] = 65500 >> 8;
        bytes[at + 1] = 65500 & 0xFF;
    }
    const std::string huge = Name("huge.jpg");
    WriteBytes(huge, bytes);
    PackedDib block;
    EXPECT_EQ(ReadJpeg(block, huge.c_str(), 0), kLoadDecodeFailed);
    EXPECT_FALSE(block);
}

}  // namespace
