#include "image/core/JpegCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "image/core/ExifOrientation.h"
#include "tests/core/AllocationProbe.h"
#include "tests/core/PpmPicture.h"

namespace {

const std::string kPictures = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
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

TEST_F(JpegFiles, WritesIntoAnOpenFileThatStaysOpen) {
    const std::string path = Name("open.jpg");
    const PackedDib picture = SmoothPicture(9, 6);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    EXPECT_TRUE(WriteJpeg(picture, nullptr, 90, file));
    const long end = std::ftell(file);  // still open, at the end
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_GT(end, 100);
    PackedDib decoded;
    ExpectWorkingHeader(decoded, ReadJpeg(decoded, path.c_str(), 0), 9, 6);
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

// Offset of the first marker segment with the code, or 0 when there is none
// before the scan data.
size_t SegmentAt(const std::vector<uint8_t>& jpeg, uint8_t code) {
    for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF; at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
        if (jpeg[at + 1] == code) return at;
        if (jpeg[at + 1] == 0xDA) break;
    }
    return 0;
}

// Offset of the first byte of scan data.
size_t ScanDataAt(const std::vector<uint8_t>& jpeg) {
    const size_t sos = SegmentAt(jpeg, 0xDA);
    return sos ? sos + 2 + (jpeg[sos + 2] << 8 | jpeg[sos + 3]) : 0;
}

// Writes width and height into the frame header (SOF0, SOF2, SOF9 or SOF10).
void SetFrameSize(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height) {
    size_t frame = 0;
    for (uint8_t code : {0xC0, 0xC2, 0xC9, 0xCA})
        if (!frame) frame = SegmentAt(jpeg, code);
    ASSERT_NE(frame, 0u);
    jpeg[frame + 5] = static_cast<uint8_t>(height >> 8);
    jpeg[frame + 6] = static_cast<uint8_t>(height);
    jpeg[frame + 7] = static_cast<uint8_t>(width >> 8);
    jpeg[frame + 8] = static_cast<uint8_t>(width);
}

enum class Coding { Huffman, Arithmetic, Progressive, ArithmeticProgressive };

// The reference picture encoded in memory by the library, with a restart
// marker every restartRows rows of blocks when that is not 0.
std::vector<uint8_t> Encoded(const RgbPicture& picture, Coding coding, int restartRows = 0) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (coding == Coding::Arithmetic || coding == Coding::ArithmeticProgressive) info.arith_code = TRUE;
    if (coding == Coding::Progressive || coding == Coding::ArithmeticProgressive) jpeg_simple_progression(&info);
    info.restart_in_rows = restartRows;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.At(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + length);
    std::free(buffer);
    return bytes;
}

// Rows of a decoded block from the top, each width * 3 bytes.
std::vector<std::vector<uint8_t>> RowsFromTop(PackedDib& block) {
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < block.Header().height; ++y)
        rows.emplace_back(block.Pixel24(0, y), block.Pixel24(0, y) + 3 * block.Header().width);
    return rows;
}

// Rows from the top that hold data: those before the first of the all-zero
// rows that run to the bottom.
size_t RowsBeforeZeroFill(const std::vector<std::vector<uint8_t>>& rows) {
    size_t end = rows.size();
    while (end > 0 && std::all_of(rows[end - 1].begin(), rows[end - 1].end(), [](uint8_t b) { return b == 0; })) --end;
    return end;
}

// A file whose data ends early keeps the rows that arrived and leaves the
// rest zero (black); rows well above the end equal those of the whole file.
TEST_F(JpegFiles, PictureCutInItsDataKeepsTheRowsThatArrived) {
    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    ASSERT_EQ(reference.width, 227);
    for (const Coding coding : {Coding::Huffman, Coding::Arithmetic}) {
        SCOPED_TRACE(static_cast<int>(coding));
        const std::vector<uint8_t> whole = Encoded(reference, coding);
        PackedDib full;
        ASSERT_GT(ReadJpeg(full, nullptr, 0, whole.data(), whole.size()), 0);
        const std::vector<std::vector<uint8_t>> fullRows = RowsFromTop(full);
        const size_t data = ScanDataAt(whole);
        ASSERT_NE(data, 0u);
        for (const size_t keep : {(whole.size() - data) / 3, (whole.size() - data) * 3 / 4}) {
            SCOPED_TRACE(keep);
            const std::string path = Name("cut.jpg");
            WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + data + keep));
            PackedDib block;
            const int64_t length = ReadJpeg(block, path.c_str(), 0);
            ExpectWorkingHeader(block, length, 227, 149);
            if (!block) continue;
            const std::vector<std::vector<uint8_t>> rows = RowsFromTop(block);
            const size_t arrived = RowsBeforeZeroFill(rows);
            EXPECT_GT(arrived, 16u);
            EXPECT_LT(arrived, 149u);
            EXPECT_EQ(arrived % 16, 0u);  // whole iMCU rows of a 4:2:0 picture
            for (size_t y = 0; y + 32 < arrived; ++y) ASSERT_EQ(rows[y], fullRows[y]) << "row " << y;
        }
    }
}

TEST(JpegRead, DamageBeforeARestartMarkerLeavesTheRowsAfterIt) {
    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    std::vector<uint8_t> jpeg = Encoded(reference, Coding::Huffman, 1);
    // Drop most of the data between the second and the third restart marker.
    std::vector<size_t> restarts;
    for (size_t at = ScanDataAt(jpeg); at + 1 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && (jpeg[at + 1] & 0xF8) == 0xD0) restarts.push_back(at);
    ASSERT_GT(restarts.size(), 4u);
    jpeg.erase(jpeg.begin() + restarts[1] + 10, jpeg.begin() + restarts[2] - 2);
    PackedDib block;
    const int64_t length = ReadJpeg(block, nullptr, 0, jpeg.data(), jpeg.size());
    ExpectWorkingHeader(block, length, 227, 149);
    if (!block) return;
    EXPECT_EQ(RowsBeforeZeroFill(RowsFromTop(block)), 149u);
    // The rows below the damaged interval are the picture again.
    double bottom = 0;
    for (int y = 100; y < 149; ++y)
        for (int x = 0; x < 227; ++x)
            for (int c = 0; c < 3; ++c) bottom += std::abs(block.Pixel24(x, y)[2 - c] - reference.At(x, y)[c]);
    EXPECT_LT(bottom / (49.0 * 227 * 3), 3.0);
}

TEST_F(JpegFiles, ProgressivePictureCutAfterItsFirstScanShowsWhole) {
    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    const std::vector<uint8_t> whole = Encoded(reference, Coding::Progressive);
    const size_t data = ScanDataAt(whole);
    // The second scan starts after the first scan's data.
    size_t second = data;
    while (second + 1 < whole.size() && !(whole[second] == 0xFF && whole[second + 1] == 0xDA)) ++second;
    ASSERT_LT(second + 1, whole.size());
    const struct {
        size_t keep;
        bool allRows;
    } cases[] = {{second + 40, true}, {(whole.size() + second) / 2, true}, {data + (second - data) / 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        PackedDib block;
        const int64_t length = ReadJpeg(block, nullptr, 0, whole.data(), c.keep);
        ExpectWorkingHeader(block, length, 227, 149);
        if (!block) continue;
        const size_t arrived = RowsBeforeZeroFill(RowsFromTop(block));
        if (c.allRows) {
            EXPECT_EQ(arrived, 149u);
            EXPECT_LT(MeanDifference(block, reference), 20.0);  // the first scans' quality
        } else {
            EXPECT_GT(arrived, 0u);
            EXPECT_LT(arrived, 149u);
        }
    }
}

TEST_F(JpegFiles, DataEndingInTheHeaderOrTheFirstRowOfBlocksFails) {
    const std::vector<uint8_t> whole = ReadBytes(kPictures + "testorig.jpg");
    const size_t data = ScanDataAt(whole);
    ASSERT_NE(data, 0u);
    for (const size_t keep : {size_t{2}, size_t{160}, data - 1, data, data + 20}) {
        PackedDib block;
        EXPECT_EQ(ReadJpeg(block, nullptr, 0, whole.data(), keep), kLoadDecodeFailed) << keep;
        EXPECT_FALSE(block) << keep;
    }
}

// An Exif APP1 segment recording orientation 6 (stored turned a quarter left).
const std::vector<uint8_t> kTurnedLeftExif = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                              1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};

// Tiny files claiming huge pictures: each fails at once, before memory of
// the claimed size is taken, or at the first row of blocks. A multi-scan
// picture takes its coefficients (within libjpeg's cap) before any scan. A
// scan of no data at all fails as a cut one does, in every coding: the
// arithmetic decoder would read zeros over the whole picture without a word.
TEST_F(JpegFiles, HugeClaimsFailWithoutDecodingNothingForLong) {
    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    constexpr size_t kMiB = size_t{1} << 20;
    const struct {
        const char* what;
        Coding coding;
        uint16_t width;
        uint16_t height;
        int target;
        int64_t code;
        size_t largestAllocation;
        bool endMarker = false;  // the cut data closed by a proper end-of-image marker
        size_t dataKept = 60;    // bytes of scan data left
        bool upright = false;    // an Exif orientation 6 and ReadJpegUpright
    } cases[] = {
        {"rows beyond the size limit", Coding::Huffman, 12288, 65293, 0, kLoadNoMemory, 16 * kMiB},
        {"square beyond the size limit", Coding::Huffman, 65500, 65500, 0, kLoadNoMemory, 16 * kMiB},
        {"reduced inside the limit, data gone", Coding::Huffman, 23168, 23168, 40, kLoadDecodeFailed, 16 * kMiB},
        {"arithmetic, reduced, data gone", Coding::Arithmetic, 23168, 23168, 40, kLoadDecodeFailed, 16 * kMiB},
        {"arithmetic, reduced, stored beyond four times the limit", Coding::Arithmetic, 65360, 57572, 40,
         kLoadNoMemory, 16 * kMiB, true},
        {"coefficients beyond the memory cap", Coding::Progressive, 65500, 65500, 40, kLoadNoMemory, 16 * kMiB},
        {"progressive inside the cap, data gone", Coding::Progressive, 6000, 4000, 40, kLoadDecodeFailed, 64 * kMiB},
        {"no scan data, end marker", Coding::Huffman, 23170, 23170, 40, kLoadDecodeFailed, 16 * kMiB, true, 0},
        {"arithmetic, no scan data", Coding::Arithmetic, 23170, 23170, 40, kLoadDecodeFailed, 16 * kMiB, false, 0},
        {"arithmetic, no scan data, end marker", Coding::Arithmetic, 23170, 23170, 40, kLoadDecodeFailed, 16 * kMiB,
         true, 0},
        {"arithmetic, no scan data, upright at full size", Coding::Arithmetic, 11585, 11585, 0, kLoadDecodeFailed,
         16 * kMiB, true, 0, true},
        {"arithmetic progressive, no scan data, end marker", Coding::ArithmeticProgressive, 6000, 4000, 40,
         kLoadDecodeFailed, 64 * kMiB, true, 0},
        {"progressive, no scan data, end marker", Coding::Progressive, 6000, 4000, 40, kLoadDecodeFailed, 64 * kMiB,
         true, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> jpeg = Encoded(reference, c.coding);
        SetFrameSize(jpeg, c.width, c.height);
        jpeg.resize(ScanDataAt(jpeg) + c.dataKept);
        if (c.endMarker) jpeg.insert(jpeg.end(), {0xFF, 0xD9});
        if (c.upright) jpeg.insert(jpeg.begin() + 2, kTurnedLeftExif.begin(), kTurnedLeftExif.end());
        PackedDib block;
        AllocationProbe probe;
        const int64_t result = c.upright ? ReadJpegUpright(block, nullptr, c.target, jpeg.data(), jpeg.size())
                                         : ReadJpeg(block, nullptr, c.target, jpeg.data(), jpeg.size());
        EXPECT_EQ(result, c.code) << c.what;
        if (AllocationProbe::Sees()) EXPECT_LT(probe.LargestAllocation(), c.largestAllocation) << c.what;
        EXPECT_FALSE(block) << c.what;
    }
}

// The arithmetic decoder reads zeros past the marker after a scan's data and
// decodes a sound scan's last symbols from them: a flat picture, a few bytes
// long, has almost all of itself there. A file of one byte of data claiming a
// huge picture stops a good way into it instead of decoding all of it from
// nothing, and keeps the rows decoded up to there.
TEST(JpegRead, ArithmeticDataDecodedFromNothingStopsButAFlatPictureDoesNot) {
    RgbPicture flat{4096, 4096, std::vector<uint8_t>(size_t{4096} * 4096 * 3, 128)};
    for (const Coding coding : {Coding::Arithmetic, Coding::ArithmeticProgressive}) {
        const std::vector<uint8_t> jpeg = Encoded(flat, coding);
        ASSERT_LT(jpeg.size(), 2000u);
        PackedDib block;
        ASSERT_GT(ReadJpeg(block, nullptr, 0, jpeg.data(), jpeg.size()), 0);
        const size_t stride = RowStride(4096, 24);
        const uint8_t* bits = block.Bits();
        EXPECT_TRUE(std::all_of(bits, bits + stride * 4096, [](uint8_t b) { return b >= 127 && b <= 129; }))
            << static_cast<int>(coding);
    }

    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    std::vector<uint8_t> claim = Encoded(reference, Coding::Arithmetic);
    SetFrameSize(claim, 23170, 23170);
    claim.resize(ScanDataAt(claim) + 2);  // 0xFF 0x00, one byte of data
    ASSERT_EQ(claim[claim.size() - 2], 0xFF);
    claim.insert(claim.end(), {0xFF, 0xD9});
    PackedDib block;
    ASSERT_GT(ReadJpeg(block, nullptr, 40, claim.data(), claim.size()), 0);
    ASSERT_EQ(block.Header().height, 2897);  // libjpeg reduces by 8 at most
    // 2^21 blocks past the marker: 242 rows of 1449 MCUs of six blocks, two rows each at 1/8.
    const size_t arrived = RowsBeforeZeroFill(RowsFromTop(block));
    EXPECT_GT(arrived, 480u);
    EXPECT_LT(arrived, 500u);
}

// A picture cut short and turned upright: only the rows that arrived are
// turned, each orientation lands as the turn of the whole picture puts it,
// and the memory stays near one picture rather than two.
TEST(JpegRead, UprightPictureCutShortTurnsOnlyTheRowsThatArrived) {
    RgbPicture gradient{2400, 1600, {}};
    for (int y = 0; y < gradient.height; ++y)
        for (int x = 0; x < gradient.width; ++x)
            gradient.rgb.insert(gradient.rgb.end(), {uint8_t(x / 10), uint8_t(y / 7), uint8_t((x + y) / 16)});
    const std::vector<uint8_t> whole = Encoded(gradient, Coding::Huffman);
    const size_t data = ScanDataAt(whole);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + data + (whole.size() - data) / 8);
    for (uint8_t orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(static_cast<int>(orientation));
        std::vector<uint8_t> jpeg = cut;
        std::vector<uint8_t> exif = kTurnedLeftExif;
        exif[28] = orientation;
        jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
        PackedDib expected;
        ASSERT_GT(ReadJpeg(expected, nullptr, 0, jpeg.data(), jpeg.size()), 0);
        const size_t arrived = RowsBeforeZeroFill(RowsFromTop(expected));
        ASSERT_GT(arrived, 0u);
        ASSERT_LT(arrived, 400u);
        ASSERT_TRUE(TurnUpright(expected, static_cast<Orientation>(orientation)));
        PackedDib upright;
        AllocationProbe probe;
        const int64_t length = ReadJpegUpright(upright, nullptr, 0, jpeg.data(), jpeg.size());
        if (AllocationProbe::Sees()) {
            EXPECT_LT(probe.PeakLiveBytes(), static_cast<int64_t>(expected.Length()) * 3 / 2);
        }
        ASSERT_EQ(length, static_cast<int64_t>(upright.Length()));
        ASSERT_EQ(upright.Length(), expected.Length());
        EXPECT_EQ(std::memcmp(upright.Data(), expected.Data(), expected.Length()), 0);
    }
}

// Each scan is a pass over every coefficient: a small file repeating a tiny
// scan thousands of times would keep the decoder busy for minutes.
TEST(JpegRead, PictureOfTooManyScansIsRefused) {
    const RgbPicture reference = ReadPpm(kPictures + "testorig.ppm");
    const std::vector<uint8_t> progressive = Encoded(reference, Coding::Progressive);
    size_t lastScan = progressive.size() - 2;
    while (lastScan > 0 && !(progressive[lastScan] == 0xFF && progressive[lastScan + 1] == 0xDA)) --lastScan;
    ASSERT_GT(lastScan, 0u);
    const struct {
        int repeats;  // of the last scan, after libjpeg's 10 scans
        int64_t code;
    } cases[] = {{0, 0}, {90, 0}, {91, kLoadDecodeFailed}, {3000, kLoadDecodeFailed}};
    for (const auto& c : cases) {
        std::vector<uint8_t> jpeg(progressive.begin(), progressive.end() - 2);
        for (int i = 0; i < c.repeats; ++i) jpeg.insert(jpeg.end(), progressive.begin() + lastScan, progressive.end() - 2);
        jpeg.push_back(0xFF);
        jpeg.push_back(0xD9);
        PackedDib block;
        const int64_t result = ReadJpeg(block, nullptr, 0, jpeg.data(), jpeg.size());
        if (c.code == 0) {
            ExpectWorkingHeader(block, result, 227, 149);
        } else {
            EXPECT_EQ(result, c.code) << c.repeats;
            EXPECT_FALSE(block) << c.repeats;
        }
    }
}

TEST(JpegRead, CameraPhotoWithExifAndNoJfifDecodesAsDjpegDoes) {
    const RgbPicture reference = ReadPpm(PINWALL_FIXTURES "/jpeg/camera.ppm");
    ASSERT_EQ(reference.width, 64);
    PackedDib block;
    const int64_t length = ReadJpeg(block, PINWALL_FIXTURES "/jpeg/camera.jpg", 0);
    ExpectWorkingHeader(block, length, 64, 48);
    if (block) EXPECT_EQ(MeanDifference(block, reference), 0.0);
}

// A noisy picture whose JPEG spans many of the file reader's buffers, with
// two comment segments of the longest length after its start, which the
// decoder skips across a buffer's end. They are full of end markers, so that
// a skip that lands short or long ends the picture there.
std::vector<uint8_t> LargeJpegWithLongComments() {
    RgbPicture noisy;
    noisy.width = 1200;
    noisy.height = 900;
    uint32_t state = 12345;
    for (int i = 0; i < noisy.width * noisy.height * 3; ++i) {
        state = state * 1103515245u + 12345u;
        noisy.rgb.push_back(static_cast<uint8_t>((i / 3 % noisy.width) / 5 + (state >> 26)));
    }
    std::vector<uint8_t> jpeg = Encoded(noisy, Coding::Huffman);
    std::vector<uint8_t> comment = {0xFF, 0xFE, 0xFF, 0xFF};
    while (comment.size() < 2 + 0xFFFF) comment.insert(comment.end(), {0xFF, 0xD9});
    comment.resize(2 + 0xFFFF);
    for (int i = 0; i < 2; ++i) jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
    return jpeg;
}

TEST_F(JpegFiles, FileLongerThanTheReadBufferGivesTheSameBlockAsFromMemory) {
    const std::vector<uint8_t> whole = LargeJpegWithLongComments();
    ASSERT_GT(whole.size(), size_t{512} * 1024);
    const size_t data = ScanDataAt(whole);
    ASSERT_GT(data, size_t{2} * 0xFFFF);
    for (const size_t length : {whole.size(), data + (whole.size() - data) / 2}) {
        for (const int target : {0, 300}) {
            SCOPED_TRACE(std::to_string(length) + " " + std::to_string(target));
            const std::string path = Name("large.jpg");
            WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
            PackedDib fromFile, fromMemory;
            const int64_t read = ReadJpeg(fromFile, path.c_str(), target);
            ASSERT_GT(read, 0);
            ASSERT_EQ(ReadJpeg(fromMemory, nullptr, target, whole.data(), length), read);
            EXPECT_TRUE(std::equal(fromFile.Data(), fromFile.Data() + fromFile.Length(), fromMemory.Data()));
            if (length < whole.size()) {
                const size_t arrived = RowsBeforeZeroFill(RowsFromTop(fromFile));
                EXPECT_GT(arrived, 0u);
                EXPECT_LT(arrived, static_cast<size_t>(fromFile.Header().height));
            }
        }
    }
}

TEST(JpegRead, FromMemoryGivesTheSameBlockAsFromTheFile) {
    const struct {
        std::string path;
        int target;
    } cases[] = {
        {kPictures + "testorig.jpg", 0},  {kPictures + "testorig.jpg", 56}, {kPictures + "testimgint.jpg", 0},
        {kPictures + "testimgari.jpg", 0}, {PINWALL_FIXTURES "/jpeg/camera.jpg", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.target));
        const std::vector<uint8_t> bytes = ReadBytes(c.path);
        ASSERT_FALSE(bytes.empty());
        PackedDib fromFile, fromMemory;
        const int64_t length = ReadJpeg(fromFile, c.path.c_str(), c.target);
        ASSERT_GT(length, 0);
        // The path is not looked at when the picture is in memory.
        EXPECT_EQ(ReadJpeg(fromMemory, "no-such-picture.jpg", c.target, bytes.data(), bytes.size()), length);
        ASSERT_EQ(fromMemory.Length(), fromFile.Length());
        EXPECT_TRUE(std::equal(fromFile.Data(), fromFile.Data() + fromFile.Length(), fromMemory.Data()));
    }
    PackedDib block;
    const uint8_t nothing[1] = {0};
    EXPECT_EQ(ReadJpeg(block, nullptr, 0, nothing, 0), kLoadDecodeFailed);
    EXPECT_FALSE(block);
}

}  // namespace
