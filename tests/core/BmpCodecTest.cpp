/*
 * Tests reading and writing of BMP files against three kinds of evidence: fixtures with a
 * reference decode beside them, small files built byte by byte, and PngSuite pictures converted
 * while the test runs. Most reads go through ReadBoth, which demands the same answer from memory
 * and from a file. The block that comes back is then checked for its form by ExpectPlainForm and
 * for its colours by ExpectReference or its indices by IndexAt. Helpers that change a fixture's
 * header or row order let one reference picture serve many file layouts. The tests that write a
 * file share one path in the working directory, so they must not run side by side there.
 */
#include "image/core/BmpCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "image/core/Filters.h"
#include "tests/core/FileBytes.h"
#include "tests/core/PixelColour.h"

namespace {

// The macro must be a string literal, since it is joined to the next literal by the preprocessor's
// rules; the closing slash lets a bare file name be appended.
const std::string kFixtures = PINWALL_FIXTURES "/bmp/";
const std::string kSuite = PINWALL_TEST_PICTURES "/libpng/contrib/pngsuite/";
constexpr const char* kPath = "bmp-test.bmp";

// Offsets in a BMP file: the file header, then the bitmap header at 14.
constexpr size_t kTotalSizeAt = 2;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kHeaderSizeAt = 14;
// This offset and the ones down to the masks hold for headers of 40 bytes and more. The 12-byte
// core header has 16-bit fields instead: width at 18, height at 20, planes at 22 and bit count at
// 24.
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kPlanesAt = 26;
constexpr size_t kBitCountAt = 28;
constexpr size_t kCompressionAt = 30;
constexpr size_t kImageSizeAt = 34;
constexpr size_t kColorsUsedAt = 46;
// 14 + 40: in a longer header the masks are fields of the header itself, while behind a 40-byte
// header they follow as separate data. The position in the file is the same in both cases.
constexpr size_t kMasksAt = 54;

using Bytes = std::vector<uint8_t>;

// A failed ASSERT leaves just this function, not the test that called it, so the caller goes on
// and its read of the path then shows the failure too.
void StoreBytes(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A committed fixture of tests/fixtures/bmp (made by make-fixtures.sh there).
void LoadFixture(const std::string& name, Bytes& bytes) {
    // An empty result stands for a missing file here. The ASSERT returns from this helper alone,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE before they index into the bytes.
    bytes = FileBytes(kFixtures + name);
    ASSERT_FALSE(bytes.empty()) << "missing fixture " << kFixtures + name
                                << " (tests/fixtures/bmp/make-fixtures.sh makes it)";
}

// Neither accessor checks its range: at + 4 must not pass the end of the bytes.
uint32_t Get32(const Bytes& bytes, size_t at) { return GetLittle32(bytes.data() + at); }
void Put32(Bytes& bytes, size_t at, uint32_t value) { PutLittle32(bytes.data() + at, value); }

// The picture's colours, top row first, three bytes red, green, blue a pixel:
// the layout of ImageMagick's "rgb:" output.
Bytes TopDownRgb(const PackedDib& block) {
    Bytes rgb;
    const DibHeader& h = block.Header();
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            // The colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, whatever
            // the block's depth, so paletted and 24-bit blocks compare with the same reference.
            const uint32_t colour = ColourAt(block, x, y);
            rgb.insert(rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
        }
    return rgb;
}

// Reads the same bytes once from memory and once from a file, both after the
// same skip, and expects the same result from both.
int64_t ReadBoth(const Bytes& bytes, size_t skip, PackedDib& out) {
    PackedDib fromMemory;
    // A null path selects the memory source; the read from the file below passes a null pointer
    // and length 0 instead.
    const int64_t memoryResult = ReadBmp(nullptr, skip, bytes.data(), bytes.size(), fromMemory);
    StoreBytes(kPath, bytes);
    const int64_t fileResult = ReadBmp(kPath, skip, nullptr, 0, out);
    std::remove(kPath);
    EXPECT_EQ(memoryResult, fileResult);
    // A failed read must leave its output empty. Because fromMemory starts empty, this also
    // catches a caller's block that still holds an earlier picture after the file read failed.
    EXPECT_EQ(bool(fromMemory), bool(out));
    if (fromMemory && out) {
        EXPECT_EQ(fromMemory.Length(), out.Length());
        // The shorter length bounds the comparison, so a length mismatch is reported above without
        // reading past either block.
        EXPECT_EQ(std::memcmp(fromMemory.Data(), out.Data(), std::min(out.Length(), fromMemory.Length())), 0);
    }
    if (out) {
        EXPECT_EQ(fileResult, static_cast<int64_t>(out.Length()));
    }
    return fileResult;
}

// One of the two forms every read delivers: a plain 40-byte header, bottom-up,
// uncompressed, image size = stride x height, rows padded with zeros; 24 bits
// in the working form, or 1, 4 and 8 bits with their table.
void ExpectPlainForm(const PackedDib& block, uint16_t bitCount, uint32_t colorsUsed, const std::string& what) {
    // The later lines use the header and the bits, so an empty or malformed block has to end the
    // check here. Callers that go on to look at pixels need ASSERT_NO_FATAL_FAILURE around this
    // call.
    ASSERT_TRUE(block) << what;
    ASSERT_TRUE(block.IsWellFormed()) << what;
    const DibHeader& h = block.Header();
    EXPECT_EQ(h.size, 40u) << what;
    EXPECT_EQ(h.bitCount, bitCount) << what;
    EXPECT_EQ(h.compression, 0u) << what;
    EXPECT_EQ(h.colorsUsed, colorsUsed) << what;
    const uint32_t stride = RowStride(h.width, h.bitCount);
    EXPECT_EQ(h.imageSize, stride * uint32_t(h.height)) << what;
    // Header, table and rows follow one another without gaps. A 37 x 23 picture of 8 bits with 256
    // colours takes 40 + 1024 + 40 * 23 = 1984 bytes.
    EXPECT_EQ(block.Length(), 40 + 4 * size_t{ColorTableEntries(h)} + h.imageSize) << what;
    EXPECT_EQ(block.IsWorkingForm(), bitCount == 24) << what;
    // The fourth byte of a table entry is reserved and must be 0, whatever the file had there.
    for (uint32_t i = 0; i < ColorTableEntries(h); ++i) EXPECT_EQ(block.Data()[40 + 4 * i + 3], 0) << what << " " << i;
    // Bytes that hold at least one pixel, rounded up. At 37 pixels and 1 bit that is (37 + 7) / 8
    // = 5 of a stride of 8, so bytes 5 to 7 must be 0; unused bits inside the fifth byte are not
    // looked at.
    const size_t used = (size_t{uint32_t(h.width)} * h.bitCount + 7) / 8;
    for (int32_t y = 0; y < h.height; ++y)
        for (size_t i = used; i < stride; ++i) ASSERT_EQ(block.Bits()[y * stride + i], 0) << what << " row " << y;
}

// Expects the block to show exactly the picture of the fixture's .rgb file.
void ExpectReference(const PackedDib& block, const std::string& reference, const std::string& what) {
    Bytes expected;
    ASSERT_NO_FATAL_FAILURE(LoadFixture(reference + ".rgb", expected));
    const Bytes rgb = TopDownRgb(block);
    // Equal sizes are a precondition of the mismatch call below, which walks the expected bytes
    // for as long as the first range lasts.
    ASSERT_EQ(rgb.size(), expected.size()) << what;
    const auto mismatch = std::mismatch(rgb.begin(), rgb.end(), expected.begin());
    EXPECT_TRUE(mismatch.first == rgb.end())
        << what << ": first difference at pixel " << (mismatch.first - rgb.begin()) / 3;
}

struct FixtureCase {
    const char* name;
    uint16_t bitCount;    // of the delivered block
    // 0 on a paletted block means the full table for its depth, such as 256 entries at 8 bits; on
    // a 24-bit block it means no table.
    uint32_t colorsUsed;  // of the delivered block
};

// Every file that ImageMagick or netpbm wrote, in every header kind, depth and
// compression they write.
const FixtureCase kFixtureCases[] = {
    {"core-24", 24, 0},     {"core-8", 8, 0},       {"core-4", 4, 0},         {"core-1", 1, 0},
    {"info-24", 24, 0},     {"info-8", 8, 256},     {"info-4", 4, 16},        {"info-1", 1, 2},
    {"v4-24", 24, 0},       {"v5-24", 24, 0},       {"v5-8", 8, 256},         {"v5-4", 4, 16},
    {"rle8", 8, 256},       {"rle8-photo", 8, 256}, {"rle8-v5", 8, 256},      {"rle4", 4, 16},
    {"bits565", 24, 0},     {"bits555", 24, 0},     {"bits1555", 24, 0},      {"bits4444", 24, 0},
    {"bits8888", 24, 0},    {"netpbm-24", 24, 0},   {"netpbm-core-4", 4, 0},
};

TEST(BmpFromOtherPrograms, DecodesLikeImageMagick) {
    for (const FixtureCase& c : kFixtureCases) {
        Bytes file;
        ASSERT_NO_FATAL_FAILURE(LoadFixture(std::string(c.name) + ".bmp", file));
        PackedDib block;
        ASSERT_GT(ReadBoth(file, 0, block), 0) << c.name;
        ASSERT_NO_FATAL_FAILURE(ExpectPlainForm(block, c.bitCount, c.colorsUsed, c.name));
        // A width of 37 leaves padding at the end of the row in each delivered depth: 111 of 112
        // bytes at 24 bits, 37 of 40 at 8, 19 of 20 at 4 and 5 of 8 at 1. A reader that ignored
        // the padding would slant the picture.
        EXPECT_EQ(block.Header().width, 37) << c.name;
        EXPECT_EQ(block.Header().height, 23) << c.name;
        ExpectReference(block, c.name, c.name);
    }
}

// Guards the decoding test: if the fixtures were made again with a tool that chose other headers
// or compressions, that test could still pass while no longer covering these forms.
TEST(BmpFromOtherPrograms, TheFixturesAreWhatTheirNamesSay) {
    const struct {
        const char* name;
        uint32_t headerSize;
        uint16_t bitCount;
        uint32_t compression;
    } cases[] = {{"core-8", 12, 8, 0},   {"info-4", 40, 4, 0},    {"v4-24", 108, 24, 0},  {"v5-24", 124, 24, 0},
                 {"rle8", 40, 8, 1},     {"rle8-v5", 124, 8, 1},  {"rle4", 40, 4, 2},     {"bits565", 124, 16, 3},
                 {"bits8888", 124, 32, 3}};
    for (const auto& c : cases) {
        Bytes file;
        ASSERT_NO_FATAL_FAILURE(LoadFixture(std::string(c.name) + ".bmp", file));
        EXPECT_EQ(Get32(file, kHeaderSizeAt), c.headerSize) << c.name;
        // The core header has no compression field, and its bit count is not at the offset used
        // below.
        if (c.headerSize == 12) continue;
        EXPECT_EQ(GetLittle16(file.data() + kBitCountAt), c.bitCount) << c.name;
        EXPECT_EQ(Get32(file, kCompressionAt), c.compression) << c.name;
    }
    Bytes masks;
    ASSERT_NO_FATAL_FAILURE(LoadFixture("bits565.bmp", masks));
    EXPECT_EQ(Get32(masks, kMasksAt), 0xF800u);
    EXPECT_EQ(Get32(masks, kMasksAt + 4), 0x07E0u);
    Bytes rle4;
    ASSERT_NO_FATAL_FAILURE(LoadFixture("rle4.bmp", rle4));
    // Escape 0 followed by 2 is the RLE delta. The search starts at the pixel data, so the same
    // pair in the header or the table does not count.
    const uint8_t delta[] = {0, 2};
    EXPECT_NE(std::search(rle4.begin() + Get32(rle4, kPixelOffsetAt), rle4.end(), std::begin(delta), std::end(delta)),
              rle4.end());
}

// Bytes of the stored rows of an uncompressed fixture; the core header holds
// 16-bit width, height, planes and bit count.
size_t FileStride(const Bytes& file) {
    // Both forms yield the stride from width and bit count, so the result describes uncompressed
    // rows and says nothing about RLE data.
    if (Get32(file, kHeaderSizeAt) == 12) return RowStride(GetLittle16(&file[18]), GetLittle16(&file[24]));
    return RowStride(int32_t(Get32(file, kWidthAt)), GetLittle16(file.data() + kBitCountAt));
}

// The same picture stored top row first.
Bytes TopDown(Bytes file) {
    // Needs a header of at least 40 bytes, a positive height and a pixel offset that is right,
    // since the rows are found and overwritten through these fields.
    const size_t stride = FileStride(file), at = Get32(file, kPixelOffsetAt);
    const int32_t height = int32_t(Get32(file, kHeightAt));
    // The rows are copied out first because the loop writes over the same place; without the copy
    // the second half would be taken from rows already replaced.
    Bytes rows(file.begin() + at, file.begin() + at + stride * height);
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(rows.begin() + (height - 1 - y) * stride, stride, file.begin() + at + y * stride);
    // A negative height marks rows stored top first. For 23 rows the field becomes 0xFFFFFFE9,
    // which is -23 in 32 bits.
    Put32(file, kHeightAt, uint32_t(-height));
    return file;
}

// The same picture behind a 40-byte header of the given compression, with
// maskBytes of the longer header's masks after it.
Bytes WithInfoHeader(const Bytes& file, uint32_t compression, size_t maskBytes) {
    // Longer headers begin with the same fields as the 40-byte one, so cutting after 40 bytes
    // leaves a valid short header once its size field is changed. A colour table would be lost, so
    // this suits the 16-bit and 32-bit fixtures it is used on.
    Bytes out(file.begin(), file.begin() + kHeaderSizeAt + 40);
    out.insert(out.end(), file.begin() + kMasksAt, file.begin() + kMasksAt + maskBytes);
    // The pixels are found through the old offset, so this must come before the new offset is
    // written. With 12 bytes of masks the new one is 14 + 40 + 12 = 66.
    out.insert(out.end(), file.begin() + Get32(file, kPixelOffsetAt), file.end());
    Put32(out, kHeaderSizeAt, 40);
    Put32(out, kCompressionAt, compression);
    Put32(out, kPixelOffsetAt, uint32_t(kHeaderSizeAt + 40 + maskBytes));
    Put32(out, kTotalSizeAt, uint32_t(out.size()));
    return out;
}

struct Variant {
    const char* what;
    const char* fixture;  // its .rgb is the reference
    // Edits the file's bytes in place, or replaces them, before they are read.
    std::function<void(Bytes&)> change;
    uint16_t bitCount;
    uint32_t colorsUsed;
};

// Changed copies of real files that still show the same picture: other row
// orders, header forms, and the size fields other programs leave at 0 or get
// wrong.
TEST(BmpFromOtherPrograms, VariantsShowTheSamePicture) {
    // The last two columns tell what the reader makes of the changed field. 300 colours are more
    // than 8 bits can index, so the delivered count is 0, the full table. A count of 200 is kept,
    // although the file still stores 256 entries and its pixel offset still points behind them. An
    // offset of 54 or 60 lies inside the table or the masks and must be replaced by a computed
    // one.
    const Variant variants[] = {
        {"top-down 24-bit", "info-24", [](Bytes& f) { f = TopDown(f); }, 24, 0},
        {"top-down 124-byte 24-bit", "v5-24", [](Bytes& f) { f = TopDown(f); }, 24, 0},
        {"top-down 8-bit", "info-8", [](Bytes& f) { f = TopDown(f); }, 8, 256},
        {"top-down 4-bit", "v5-4", [](Bytes& f) { f = TopDown(f); }, 4, 16},
        {"top-down 1-bit", "info-1", [](Bytes& f) { f = TopDown(f); }, 1, 2},
        {"top-down 5-6-5", "bits565", [](Bytes& f) { f = TopDown(f); }, 24, 0},
        {"5-6-5 masks after a 40-byte header", "bits565", [](Bytes& f) { f = WithInfoHeader(f, 3, 12); }, 24, 0},
        {"32-bit masks after a 40-byte header", "bits8888", [](Bytes& f) { f = WithInfoHeader(f, 3, 12); }, 24, 0},
        {"alpha bit fields after a 40-byte header", "bits8888", [](Bytes& f) { f = WithInfoHeader(f, 6, 16); }, 24, 0},
        {"16-bit uncompressed is 5-5-5", "bits555", [](Bytes& f) { f = WithInfoHeader(f, 0, 0); }, 24, 0},
        {"16-bit uncompressed ignores a long header's masks", "bits555",
         [](Bytes& f) {
             // With compression 0 the masks have no meaning. These describe 5-6-5, so a reader
             // that used them would show wrong colours for pixels stored as 5-5-5.
             Put32(f, kCompressionAt, 0);
             Put32(f, kMasksAt, 0xF800);
             Put32(f, kMasksAt + 4, 0x07E0);
         },
         24, 0},
        {"32-bit uncompressed", "bits8888", [](Bytes& f) { f = WithInfoHeader(f, 0, 0); }, 24, 0},
        {"total size 0", "info-24", [](Bytes& f) { Put32(f, kTotalSizeAt, 0); }, 24, 0},
        {"total size too small", "v5-8", [](Bytes& f) { Put32(f, kTotalSizeAt, 60); }, 8, 256},
        {"total size past the end", "rle8", [](Bytes& f) { Put32(f, kTotalSizeAt, 0xFFFFFFF0u); }, 8, 256},
        {"image size 0", "bits565", [](Bytes& f) { Put32(f, kImageSizeAt, 0); }, 24, 0},
        {"image size wrong", "rle8", [](Bytes& f) { Put32(f, kImageSizeAt, 0xFFFFFFFFu); }, 8, 256},
        {"image size wrong, 4 bits", "info-4", [](Bytes& f) { Put32(f, kImageSizeAt, 7); }, 4, 16},
        {"pixel offset 0", "info-8", [](Bytes& f) { Put32(f, kPixelOffsetAt, 0); }, 8, 256},
        {"pixel offset inside the table", "info-8", [](Bytes& f) { Put32(f, kPixelOffsetAt, 54); }, 8, 256},
        {"pixel offset past the end", "v5-24", [](Bytes& f) { Put32(f, kPixelOffsetAt, uint32_t(f.size())); }, 24, 0},
        {"pixel offset inside the masks", "bits565", [](Bytes& f) { Put32(f, kPixelOffsetAt, 60); }, 24, 0},
        {"colours used too large for 8 bits", "info-8", [](Bytes& f) { Put32(f, kColorsUsedAt, 300); }, 8, 0},
        {"colours used huge", "rle8-photo", [](Bytes& f) { Put32(f, kColorsUsedAt, 0x40000000u); }, 8, 0},
        {"colours used 0", "info-4", [](Bytes& f) { Put32(f, kColorsUsedAt, 0); }, 4, 0},
        {"colours used 200 with the table's last entries unused", "info-8",
         [](Bytes& f) { Put32(f, kColorsUsedAt, 200); }, 8, 200},
        {"colours used on a 24-bit picture", "info-24", [](Bytes& f) { Put32(f, kColorsUsedAt, 0x7FFFFFFFu); }, 24, 0},
    };
    for (const Variant& v : variants) {
        Bytes file;
        ASSERT_NO_FATAL_FAILURE(LoadFixture(std::string(v.fixture) + ".bmp", file));
        v.change(file);
        PackedDib block;
        ASSERT_GT(ReadBoth(file, 0, block), 0) << v.what;
        // The form is checked first, since walking the colours relies on a valid header and table.
        ASSERT_NO_FATAL_FAILURE(ExpectPlainForm(block, v.bitCount, v.colorsUsed, v.what));
        ExpectReference(block, v.fixture, v.what);
    }
}

// A fixture whose pixel offset is where its table ends and its rows start.
struct CutCase {
    const char* fixture;
    // With RLE a cut length does not tell how many rows arrived, so these fixtures are compared
    // pixel by pixel instead of row by row.
    bool rle;
};

// Stored rows of the cut block, bottom first, are the full block's rows
// while they arrived, then one row cut inside, then zero.
void ExpectRowsThatArrived(const PackedDib& cut, const PackedDib& full, const Bytes& file, size_t length,
                           const std::string& what) {
    const size_t fileStride = FileStride(file), pixelsAt = Get32(file, kPixelOffsetAt);
    // Number of rows that arrived complete. For a 24-bit file with stride 112 and pixels at 54, a
    // cut at 300 leaves 246 bytes, so rows 0 and 1 must match, row 2 may match in part and the
    // rest must be 0.
    const size_t whole = length > pixelsAt ? (length - pixelsAt) / fileStride : 0;
    // The stride of the delivered block, which can differ from the stride in the file: 16-bit and
    // 32-bit rows are delivered as 24-bit ones.
    const size_t stride = RowStride(full.Header().width, full.Header().bitCount);
    for (size_t y = 0; y < size_t(full.Header().height); ++y) {
        const uint8_t* row = cut.Bits() + y * stride;
        const uint8_t* fullRow = full.Bits() + y * stride;
        if (y < whole) {
            ASSERT_EQ(std::memcmp(row, fullRow, stride), 0) << what << " row " << y;
            continue;
        }
        // Length of the part that agrees with the full row. The cut is found by comparing, because
        // a byte position in the file does not map directly to one in a converted row. From the
        // first difference on, the row must be 0.
        size_t same = 0;
        while (same < stride && row[same] == fullRow[same]) ++same;
        // Nothing of the rows above the cut one arrived, so they must be 0 from their first byte,
        // even where the full picture happens to agree.
        if (y > whole) same = 0;
        for (size_t i = same; i < stride; ++i) ASSERT_EQ(row[i], 0) << what << " row " << y << " byte " << i;
    }
}

// Serves 8-bit and 4-bit blocks. The rows are stored bottom first, so y, counted from the top, is
// turned round. At 4 bits the even pixel is the high nibble: x = 3 is the low nibble of byte 1.
int IndexAt(const PackedDib& block, int x, int y) {
    const DibHeader& h = block.Header();
    const uint8_t* row = block.Bits() + size_t(h.height - 1 - y) * RowStride(h.width, h.bitCount);
    return h.bitCount == 8 ? row[x] : (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
}

TEST(BmpFromOtherPrograms, CutFilesShowWhatArrived) {
    const CutCase cases[] = {{"info-24", false}, {"v5-8", false},  {"core-4", false}, {"info-1", false},
                             {"bits565", false}, {"bits8888", false}, {"rle8", true}, {"rle4", true}};
    for (const CutCase& c : cases) {
        Bytes file;
        ASSERT_NO_FATAL_FAILURE(LoadFixture(std::string(c.fixture) + ".bmp", file));
        PackedDib full;
        ASSERT_GT(ReadBmp(nullptr, 0, file.data(), file.size(), full), 0) << c.fixture;
        const size_t pixelsAt = Get32(file, kPixelOffsetAt);
        // Counts the cut lengths at which an RLE picture differs from the full one.
        size_t partial = 0;
        for (size_t length = 0; length < file.size(); ++length) {
            const std::string what = std::string(c.fixture) + " cut at " + std::to_string(length);
            PackedDib block;
            const int64_t result = ReadBmp(nullptr, 0, file.data(), length, block);
            // Everything before the pixels is needed in full. A file cut exactly at the pixel
            // offset already succeeds and shows a picture of zeros.
            if (length < pixelsAt) {
                // file header, bitmap header, masks or table cut
                ASSERT_EQ(result, kLoadBmpFailed) << what;
                ASSERT_FALSE(block) << what;
                continue;
            }
            ASSERT_EQ(result, int64_t(full.Length())) << what;
            ASSERT_NO_FATAL_FAILURE(ExpectPlainForm(block, full.Header().bitCount, full.Header().colorsUsed, what));
            // Compares the header and the colour table, which is what lies between Data() and
            // Bits(); the rows are checked separately below.
            ASSERT_EQ(std::memcmp(block.Data(), full.Data(), full.Bits() - full.Data()), 0) << what;
            if (!c.rle) {
                ASSERT_NO_FATAL_FAILURE(ExpectRowsThatArrived(block, full, file, length, what));
                continue;
            }
            bool differs = false;
            for (int y = 0; y < full.Header().height; ++y)
                for (int x = 0; x < full.Header().width; ++x) {
                    const int index = IndexAt(block, x, y);
                    // A shorter stream decodes the same way up to its end, so a pixel is either
                    // right or still 0. Another value would mean that bytes past the cut, or half
                    // a code, were used.
                    ASSERT_TRUE(index == IndexAt(full, x, y) || index == 0) << what << " at " << x << "," << y;
                    differs |= index != IndexAt(full, x, y);
                }
            if (differs) ++partial;
            // only the end of bitmap code is missing
            if (length + 1 == file.size()) {
                EXPECT_FALSE(differs) << what;
            }
        }
        if (c.rle) {
            // Requires that more than half of the cuts within the pixel data changed the picture.
            // Without this the loop would also pass if cutting never had a visible effect.
            EXPECT_GT(partial, (file.size() - pixelsAt) / 2) << c.fixture;
        }
    }
}

// The picture of the file header, a 40-byte header and the given bytes after it.
Bytes SmallBmp(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression, const Bytes& rest,
               uint32_t colorsUsed = 0) {
    // 14 bytes of file header and 40 of bitmap header, zero at first. The total size and the image
    // size stay 0, so the reader has to work without them.
    Bytes file(54);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, kPixelOffsetAt, 0);  // not sane: pixels follow the table
    Put32(file, kHeaderSizeAt, 40);
    Put32(file, kWidthAt, uint32_t(width));
    Put32(file, kHeightAt, uint32_t(height));
    PutLittle16(file.data() + kPlanesAt, 1);
    PutLittle16(file.data() + kBitCountAt, bitCount);
    Put32(file, kCompressionAt, compression);
    Put32(file, kColorsUsedAt, colorsUsed);
    // The bytes given must hold the colour table, if the depth has one, and then the pixel data
    // directly behind it.
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

// The pixel indices of a 4 x 3 picture, top row first.
std::vector<int> Indices(const PackedDib& block) {
    std::vector<int> indices;
    for (int y = 0; y < block.Header().height; ++y)
        for (int x = 0; x < block.Header().width; ++x) indices.push_back(IndexAt(block, x, y));
    return indices;
}

// RLE streams worked out by hand on a 4 x 3 picture with a two-entry table:
// the escapes, deltas, clipping at the row's and the picture's edges, odd
// literal padding and streams that stop early.
TEST(BmpRle, DecodesStreamsWorkedOutByHand) {
    struct Case {
        const char* what;
        uint16_t bits;
        int32_t height;  // 3, or -3 for rows stored top row first
        // The compressed bytes alone; the test puts the colour table in front of them.
        Bytes stream;
        std::vector<int> topDown;
    };
    // Rows fill from the bottom. In the first case 2 5 2 6 gives 5 5 6 6 in the bottom row, 0 0
    // goes up one row, 4 7 fills it, and 1 9 sets the first pixel of the top row. In the delta
    // case 1 8 leaves the position at column 1, 0 2 2 1 moves it two right and one up, and the 9
    // lands in column 3 of the middle row.
    const Case cases[] = {
        {"runs and end of line", 8, 3, {2, 5, 2, 6, 0, 0, 4, 7, 0, 0, 1, 9, 0, 1},
         {9, 0, 0, 0, 7, 7, 7, 7, 5, 5, 6, 6}},
        {"run past the row's end is clipped", 8, 3, {9, 3, 0, 0, 1, 4, 0, 1}, {0, 0, 0, 0, 4, 0, 0, 0, 3, 3, 3, 3}},
        {"no wrap without end of line", 8, 3, {3, 1, 3, 2, 0, 0, 1, 5, 0, 1}, {0, 0, 0, 0, 5, 0, 0, 0, 1, 1, 1, 2}},
        {"delta skips stay 0", 8, 3, {1, 8, 0, 2, 2, 1, 1, 9, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 9, 8, 0, 0, 0}},
        {"delta past the row's end", 8, 3, {0, 2, 200, 1, 1, 4, 0, 0, 1, 6, 0, 1},
         {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"delta past the top ends it", 8, 3, {1, 1, 0, 2, 0, 200, 1, 7, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"rows past the top are dropped", 8, 3, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4, 0, 0, 0, 1},
         {3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}},
        {"odd literal is padded", 8, 3, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
        {"literal past the row's end", 8, 3, {0, 5, 1, 2, 3, 4, 5, 0, 1, 6, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
        {"end of bitmap stops", 8, 3, {4, 1, 0, 1, 4, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"stream cut inside a literal", 8, 3, {4, 1, 0, 0, 0, 4, 2, 3}, {0, 0, 0, 0, 2, 3, 0, 0, 1, 1, 1, 1}},
        {"stream cut inside a delta", 8, 3, {4, 1, 0, 2, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"top-down rows", 8, -3, {2, 5, 0, 0, 1, 6, 0, 1}, {5, 5, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}},
        {"4-bit runs alternate nibbles", 4, 3, {3, 0x12, 0, 0, 4, 0x33, 0, 1},
         {0, 0, 0, 0, 3, 3, 3, 3, 1, 2, 1, 0}},
        {"4-bit run clipped", 4, 3, {7, 0x45, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 4, 5}},
        {"4-bit literal of 3 takes two bytes, no padding", 4, 3, {0, 3, 0x12, 0x30, 1, 0x44, 0, 0, 1, 0x55, 0, 1},
         {0, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4}},
        {"4-bit literal of 5 takes three bytes and a pad", 4, 3, {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 1, 0x66, 0, 1},
         {0, 0, 0, 0, 6, 0, 0, 0, 1, 2, 3, 4}},
        {"4-bit delta", 4, 3, {0, 2, 3, 2, 1, 0x70, 0, 1}, {0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The streams use indices up to 9, beyond the two entries. That is fine here because the
        // indices are compared and no colour is looked up.
        Bytes rest(2 * 4, 0);  // a two-entry table
        rest.insert(rest.end(), c.stream.begin(), c.stream.end());
        // Compression 1 is RLE8 and 2 is RLE4; each goes with its own depth.
        const Bytes file = SmallBmp(4, c.height, c.bits, c.bits == 8 ? 1 : 2, rest, 2);
        PackedDib block;
        ASSERT_GT(ReadBoth(file, 0, block), 0) << c.what;
        ASSERT_NO_FATAL_FAILURE(ExpectPlainForm(block, c.bits, 2, c.what));
        EXPECT_EQ(Indices(block), c.topDown) << c.what;
    }
}

// Streams of random bytes never write outside the block (the sanitizers watch).
TEST(BmpRle, RandomStreamsStayInsideThePicture) {
    // The fixed seed lets a failing round be repeated with the same build.
    std::mt19937 random(20240618);
    for (int round = 0; round < 400; ++round) {
        Bytes rest(8);
        const size_t length = random() % 300;
        // About a quarter of the bytes are drawn from 0, 1 and 2. This makes the escapes for end
        // of line, end of bitmap and delta, which move the write position, far more frequent than
        // evenly spread bytes would.
        for (size_t i = 0; i < length; ++i) rest.push_back(uint8_t(random() % 4 == 0 ? random() % 3 : random()));
        const uint16_t bits = round % 2 ? 8 : 4;
        // Widths of 1 to 9 and heights of 1 to 5 are small enough for runs and deltas to pass the
        // edges often.
        const Bytes file = SmallBmp(1 + random() % 9, 1 + random() % 5, bits, bits == 8 ? 1 : 2, rest, 2);
        PackedDib block;
        // Any stream must give a picture, even one of length 0, because data that is missing or
        // runs outside is no reason to refuse the file.
        ASSERT_GT(ReadBmp(nullptr, 0, file.data(), file.size(), block), 0) << round;
        ASSERT_NO_FATAL_FAILURE(ExpectPlainForm(block, bits, 2, "round " + std::to_string(round)));
    }
}

TEST(BmpFromOtherPrograms, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        const char* fixture;
        std::function<void(Bytes&)> change;
    };
    // The cases start from fixtures that are read successfully elsewhere, so the refusal comes
    // from the changed fields. The two changes at 22 and 20 address planes and height of the
    // 12-byte header, which lie elsewhere than in the longer ones.
    const Case cases[] = {
        {"JPEG inside", "info-24", [](Bytes& f) { Put32(f, kCompressionAt, 4); }},
        {"PNG inside", "v5-24", [](Bytes& f) { Put32(f, kCompressionAt, 5); }},
        {"CMYK", "info-24", [](Bytes& f) { Put32(f, kCompressionAt, 11); }},
        {"two planes", "info-24", [](Bytes& f) { PutLittle16(f.data() + kPlanesAt, 2); }},
        {"no planes", "core-24", [](Bytes& f) { PutLittle16(f.data() + 22, 0); }},
        {"2 bits", "info-4", [](Bytes& f) { PutLittle16(f.data() + kBitCountAt, 2); }},
        {"7 bits", "info-24", [](Bytes& f) { PutLittle16(f.data() + kBitCountAt, 7); }},
        {"48 bits", "info-24", [](Bytes& f) { PutLittle16(f.data() + kBitCountAt, 48); }},
        {"RLE8 on 4 bits", "rle4", [](Bytes& f) { Put32(f, kCompressionAt, 1); }},
        {"RLE4 on 8 bits", "rle8", [](Bytes& f) { Put32(f, kCompressionAt, 2); }},
        {"bit fields on 24 bits", "info-24", [](Bytes& f) { Put32(f, kCompressionAt, 3); }},
        {"bit fields with no masks", "bits565", [](Bytes& f) { std::fill_n(f.begin() + kMasksAt, 12, 0); }},
        {"OS/2 Huffman", "info-24", [](Bytes& f) {
             // In the 64-byte OS/2 header compression 3 means Huffman coding and 4 means 24-bit
             // RLE, whereas 3 in a 40-byte header means bit fields. The number must therefore be
             // judged together with the header size.
             Put32(f, kHeaderSizeAt, 64);
             Put32(f, kCompressionAt, 3);
         }},
        {"OS/2 RLE24", "info-24", [](Bytes& f) {
             Put32(f, kHeaderSizeAt, 64);
             Put32(f, kCompressionAt, 4);
         }},
        {"header size 0", "info-24", [](Bytes& f) { Put32(f, kHeaderSizeAt, 0); }},
        {"header size 20", "info-24", [](Bytes& f) { Put32(f, kHeaderSizeAt, 20); }},
        {"header size 5000", "info-24", [](Bytes& f) { Put32(f, kHeaderSizeAt, 5000); }},
        {"width 0", "info-24", [](Bytes& f) { Put32(f, kWidthAt, 0); }},
        {"negative width", "info-24", [](Bytes& f) { Put32(f, kWidthAt, uint32_t(-37)); }},
        {"height 0", "v5-8", [](Bytes& f) { Put32(f, kHeightAt, 0); }},
        {"core height 0", "core-8", [](Bytes& f) { PutLittle16(f.data() + 20, 0); }},
    };
    for (const Case& c : cases) {
        Bytes file;
        ASSERT_NO_FATAL_FAILURE(LoadFixture(std::string(c.fixture) + ".bmp", file));
        c.change(file);
        PackedDib block;
        EXPECT_EQ(ReadBoth(file, 0, block), kLoadBmpFailed) << c.what;
        EXPECT_FALSE(block) << c.what;
    }
    PackedDib block;
    EXPECT_EQ(ReadBmp("no-such-picture.bmp", 0, nullptr, 0, block), kLoadBmpFailed);
    EXPECT_FALSE(block);
}

// Sizes beyond the picture limit fail at once with the no-memory code, even in
// a file far too short to hold them (the header alone decides, before any
// block or row buffer is sized from it).
TEST(BmpFromOtherPrograms, PicturesBeyondTheLimitFailAtOnce) {
    // Heights are judged by magnitude, and INT32_MIN has no positive counterpart in 32 bits, so
    // negating it there would overflow. The last case needs just 2052 * 8192 bytes, about 16.8
    // million, at 1 bit, yet it is refused: a low depth does not make the picture acceptable.
    const struct {
        int32_t width;
        int32_t height;
        uint16_t bits;
    } cases[] = {{30000, 30000, 24}, {30000, -30000, 24}, {kMaxPictureSide + 1, 1, 24}, {1, -(kMaxPictureSide + 1), 8},
                 {0x7FFFFFFF, 0x7FFFFFFF, 32}, {16, INT32_MIN, 24}, {16385, 8192, 1}};
    for (const auto& c : cases) {
        const Bytes file = SmallBmp(c.width, c.height, c.bits, 0, Bytes(6));
        // 54 bytes of headers and 6 of data, so the failure code cannot come from having read the
        // pixels.
        ASSERT_EQ(file.size(), 60u);
        PackedDib block;
        EXPECT_EQ(ReadBoth(file, 0, block), kLoadNoMemory) << c.width << " x " << c.height;
        EXPECT_FALSE(block);
    }
    // at the limit the sizes are fine; the rows the file lacks are zero
    const Bytes wide = SmallBmp(int32_t(kMaxPictureSide), -2, 24, 0, Bytes(6, 0xFF));
    PackedDib block;
    ASSERT_EQ(ReadBoth(wide, 0, block), int64_t(40 + 2 * RowStride(int32_t(kMaxPictureSide), 24)));
    EXPECT_EQ(ColourAt(block, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(ColourAt(block, 2, 0), 0u);
    EXPECT_EQ(ColourAt(block, 0, 1), 0u);
}

// The older album body is a BMP behind the 140-byte album header.
TEST(BmpFromOtherPrograms, ReadsTheBmpBehindAnAlbumHeader) {
    // One long header, one compressed body and one core header, so that the skip is tried on
    // different ways of finding the pixels.
    for (const char* fixture : {"v5-24", "rle8", "core-4"}) {
        Bytes bmp;
        ASSERT_NO_FATAL_FAILURE(LoadFixture(std::string(fixture) + ".bmp", bmp));
        Bytes album(140, 0);
        // 15 characters and the terminating zero; the rest of the 140 bytes stays 0.
        std::memcpy(album.data(), "PinboardWall100", 16);
        album.insert(album.end(), bmp.begin(), bmp.end());
        PackedDib block, alone;
        // The pixel offset inside the BMP still counts from the BMP's own start, so the reader
        // must add the skip to it; otherwise the rows would be taken 140 bytes too early.
        ASSERT_GT(ReadBoth(album, 140, block), 0) << fixture;
        ASSERT_GT(ReadBmp(nullptr, 0, bmp.data(), bmp.size(), alone), 0) << fixture;
        ASSERT_EQ(block.Length(), alone.Length()) << fixture;
        EXPECT_EQ(std::memcmp(block.Data(), alone.Data(), alone.Length()), 0) << fixture;
        ExpectReference(block, fixture, fixture);
        // The first skip lies past the end of the data; the second leaves 10 bytes, fewer than the
        // 14 of a file header. The block still holds the last picture here, and ReadBoth demands
        // that the failed read empties it.
        EXPECT_EQ(ReadBoth(album, album.size() + 1, block), kLoadBmpFailed) << fixture;
        EXPECT_EQ(ReadBoth(album, album.size() - 10, block), kLoadBmpFailed) << fixture;
    }
}

// A 24-bit picture with a 124-byte header is the working form, so the filters
// act on it.
TEST(BmpFromOtherPrograms, FiltersActOnAPictureWithALongHeader) {
    Bytes file;
    ASSERT_NO_FATAL_FAILURE(LoadFixture("v5-24.bmp", file));
    // Makes sure that the fixture really has the long header; with a 40-byte one the test would
    // prove nothing about it.
    ASSERT_EQ(Get32(file, kHeaderSizeAt), 124u);
    PackedDib block;
    ASSERT_GT(ReadBmp(nullptr, 0, file.data(), file.size(), block), 0);
    ASSERT_TRUE(block.IsWorkingForm());
    const Bytes before = TopDownRgb(block);
    ASSERT_TRUE(Sepia(block, nullptr));
    EXPECT_NE(TopDownRgb(block), before);
    // Must be taken before the rotation, which changes the block in place. Row 22 is the last of
    // 23.
    const uint32_t corner = ColourAt(block, 0, 22);  // bottom left
    ASSERT_TRUE(RotateRight(block));
    EXPECT_EQ(block.Header().width, 23);
    EXPECT_EQ(block.Header().height, 37);
    EXPECT_EQ(ColourAt(block, 0, 0), corner);  // the bottom left comes to the top left
}

// PngSuite pictures written as BMP by ImageMagick in its three header kinds
// (12, 40, and 108 or 124 bytes), compared with ImageMagick's decode of the
// same BMP.
class PngSuiteAsBmp : public testing::Test {
protected:
    // Prepares one folder for each header kind, holding the BMPs and, beside each, a raw decode
    // with the same stem. The test body does not run if this skips or fails.
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "ImageMagick runs in the native build only";
#else
        ASSERT_TRUE(std::filesystem::exists(kSuite + "basn2c08.png")) << "missing PngSuite in " << kSuite;
        // The random number keeps runs at the same time from sharing a folder.
        folder_ = std::filesystem::temp_directory_path() / ("pinwall-bmp-" + std::to_string(std::random_device()()));
        for (const char* kind : {"bmp2", "bmp3", "default"}) {
            const std::string into = (folder_ / kind).string();
            std::filesystem::create_directories(into);
            // The default kind passes no format option and leaves the choice of the header to
            // ImageMagick.
            const std::string format = std::string(kind) == "default" ? "" : std::string("-define bmp:format=") + kind;
            // With -path the results go to the new folder and the suite's files stay unchanged.
            // The quotes end before the star so that the shell still expands it.
            Run("mogrify -path '" + into + "' -format bmp " + format + " '" + kSuite + "'*.png");
            // The reference is decoded from the BMP, not from the PNG, so whatever the conversion
            // changed is in both sides of the comparison. A depth of 8 gives three bytes a pixel,
            // as TopDownRgb does.
            Run("cd '" + into + "' && mogrify -format rgb -depth 8 *.bmp");
        }
#endif
    }
    void TearDown() override {
        // TearDown also runs after a skip or an early failure in SetUp, when no folder has been
        // named yet.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    void Run(const std::string& command) {
        // The ASSERT returns from Run alone, so SetUp continues with its next command, but the
        // recorded fatal failure still keeps the test body from running.
        ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
    }
    std::filesystem::path folder_;
};

TEST_F(PngSuiteAsBmp, DecodesLikeImageMagick) {
    size_t compared = 0;
    std::vector<uint32_t> headerSizes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        // The folders also hold the .rgb references, which are looked up by name below.
        if (entry.path().extension() != ".bmp") continue;
        const std::string what =
            entry.path().parent_path().filename().string() + "/" + entry.path().filename().string();
        const Bytes file = FileBytes(entry.path().string());
        Bytes expected = FileBytes(std::filesystem::path(entry.path()).replace_extension(".rgb").string());
        ASSERT_FALSE(expected.empty()) << what;
        headerSizes.push_back(Get32(file, kHeaderSizeAt));
        PackedDib block;
        ASSERT_GT(ReadBmp(entry.path().string().c_str(), 0, nullptr, 0, block), 0) << what;
        ASSERT_TRUE(block.IsWellFormed()) << what;
        EXPECT_EQ(block.Header().size, 40u) << what;
        EXPECT_EQ(block.Header().compression, 0u) << what;
        EXPECT_TRUE(block.Header().bitCount <= 8 || block.IsWorkingForm()) << what;
        EXPECT_TRUE(TopDownRgb(block) == expected) << what;
        ++compared;
    }
    // The loop passes on an empty folder, so the count shows that there was something to compare:
    // at least 40 pictures for each of the three kinds on average.
    EXPECT_GE(compared, 3 * 40u);
    // Each of the four header sizes must have turned up, otherwise the comparison did not cover
    // the header kinds it is meant for.
    for (uint32_t size : {12u, 40u, 108u, 124u})
        EXPECT_NE(std::find(headerSizes.begin(), headerSizes.end(), size), headerSizes.end()) << size;
}

TEST(BmpWriting, WorkingFormRoundTripsWithPixelOffset54) {
    PackedDib block = PackedDib::Make24(5, 3);
    // The expression in brackets numbers the 45 colour bytes from 0 to 44. As 13 has no common
    // factor with 256, the values all differ, so swapped pixels or channels would be noticed.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int i = 0; i < 3; ++i) block.Pixel24(x, y)[i] = uint8_t(13 * (15 * y + 3 * x + i) + 1);
    ASSERT_TRUE(WriteBmp(kPath, block, block.Length()));
    const Bytes file = FileBytes(kPath);
    // The file is the 14-byte file header and then the block as it is in memory: 40 + 3 * 16 = 88
    // bytes, 102 in all.
    ASSERT_EQ(file.size(), block.Length() + 14);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Get32(file, 2), file.size());
    EXPECT_EQ(Get32(file, 6), 0u);
    EXPECT_EQ(Get32(file, 10), 54u);
    EXPECT_EQ(std::memcmp(&file[14], block.Data(), block.Length()), 0);

    PackedDib back;
    // ReadBoth writes the bytes to the same path again and removes it afterwards, which also
    // cleans up the file written above.
    ASSERT_EQ(ReadBoth(file, 0, back), static_cast<int64_t>(block.Length()));
    EXPECT_EQ(std::memcmp(back.Data(), block.Data(), block.Length()), 0);
}

TEST(BmpWriting, PixelOffsetCountsTheColourTable) {
    const struct {
        uint16_t bits;
        uint32_t colorsUsed;
        uint32_t offset;
    } cases[] = {{8, 0, 14 + 40 + 1024}, {4, 0, 14 + 40 + 64}, {1, 0, 14 + 40 + 8}, {8, 3, 14 + 40 + 12}};
    // The offset is 14 + 40 + 4 bytes for each table entry; a count of 0 stands for the full
    // table, so 8 bits give 1078, while 3 used colours give 66.
    for (const auto& c : cases) {
        // Room for the largest case: the header, 256 table entries and two rows of 4 bytes. For
        // the smaller tables the block is longer than its picture, but just the offset is
        // examined.
        PackedDib block = PackedDib::Allocate(40 + 1024 + 8);
        block.Header() = DibHeader{40, 2, 2, 1, c.bits, 0, 0, 0, 0, c.colorsUsed};
        ASSERT_TRUE(WriteBmp(kPath, block, block.Length())) << c.bits;
        EXPECT_EQ(Get32(FileBytes(kPath), 10), c.offset) << c.bits << " " << c.colorsUsed;
    }
    std::remove(kPath);
}

TEST(BmpWriting, WritesIntoAnOpenFileThatStaysOpen) {
    PackedDib block = PackedDib::Make24(3, 2);
    block.Pixel24(2, 1)[0] = 77;
    std::FILE* file = std::fopen(kPath, "wb");
    ASSERT_TRUE(file);
    // With an open file passed in, the path is null and the caller keeps ownership of the file, so
    // closing it stays the caller's duty.
    EXPECT_TRUE(WriteBmp(nullptr, block, block.Length(), file));
    // 14 + 40 + 2 * 12 = 78: the position stands right behind the picture, so a caller could go on
    // writing there.
    EXPECT_EQ(std::ftell(file), static_cast<long>(block.Length() + 14));  // still open, at the end
    EXPECT_EQ(std::fclose(file), 0);
    const Bytes written = FileBytes(kPath);
    ASSERT_EQ(written.size(), block.Length() + 14);
    EXPECT_EQ(Get32(written, 2), written.size());
    EXPECT_EQ(std::memcmp(&written[14], block.Data(), block.Length()), 0);
    std::remove(kPath);
}

TEST(BmpWriting, RefusesALengthPastTheBlock) {
    // Removes what an earlier test may have left, since the last line takes an empty result as
    // proof that the refused calls wrote nothing.
    std::remove(kPath);
    PackedDib block = PackedDib::Make24(2, 2);
    // One byte more than the block holds must be refused before the path is opened for writing, or
    // an empty or partial file could remain.
    EXPECT_FALSE(WriteBmp(kPath, block, block.Length() + 1));
    EXPECT_FALSE(WriteBmp(kPath, PackedDib(), 0));
    EXPECT_FALSE(WriteBmp("no-such-folder/out.bmp", block, block.Length()));
    EXPECT_TRUE(FileBytes(kPath).empty());
}

}  // namespace
