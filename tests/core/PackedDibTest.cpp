/*
 * Checks the bitmap held as one block: header, colour table, then rows padded to four bytes and
 * stored bottom row first. The size helpers come first, since the position of the pixels and the
 * length of a block follow from them. Blocks are then built by Make24 or MakePlain, or allocated
 * raw and given a header by hand, which lets header and length disagree. IsWellFormed judges
 * whether the two fit together, while IsWorkingForm accepts just the plain 24-bit layout.
 */
#include "base/PackedDib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

TEST(PackedDib, RowStridePadsToFourBytes) {
    const struct {
        int32_t width;
        // Five pixels at 24 bits take 15 bytes and pad to 16; 33 pixels at 1 bit take 5 bytes and
        // pad to 8.
        uint32_t bits;
        uint32_t stride;
    } cases[] = {{1, 24, 4}, {2, 24, 8}, {3, 24, 12}, {5, 24, 16}, {1, 1, 4}, {33, 1, 8},
                 {3, 4, 4}, {9, 4, 8}, {5, 8, 8}, {3, 16, 8}, {1, 32, 4}};
    for (const auto& c : cases) EXPECT_EQ(RowStride(c.width, c.bits), c.stride) << c.width << "x" << c.bits;
    EXPECT_EQ(RowStride(INT32_MAX, 32), 0u);  // would not fit 32 bits
}

TEST(PackedDib, ColourTableFollowsColoursUsedOrTheBitCount) {
    // Colours used is left at 0 here, which stands for the full table of 2^8 = 256 entries.
    DibHeader h{40, 1, 1, 1, 8};
    EXPECT_EQ(ColorTableEntries(h), 256u);
    h.colorsUsed = 17;
    EXPECT_EQ(ColorTableEntries(h), 17u);
    // The field starts at byte 32, so a 32-byte header ends just before it and the 17 still stored
    // there must be ignored.
    h.size = 32;  // too short to hold the colours-used field
    EXPECT_EQ(ColorTableEntries(h), 256u);
    for (uint16_t bits : {16, 24, 32}) {
        DibHeader none{40, 1, 1, 1, bits};
        EXPECT_EQ(ColorTableEntries(none), 0u) << bits;
    }
    DibHeader mono{40, 1, 1, 1, 1};
    EXPECT_EQ(ColorTableEntries(mono), 2u);
}

TEST(PackedDib, WorkingFormAddressesPixelsFromTheTop) {
    PackedDib dib = PackedDib::Make24(3, 2);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib.Length(), 40u + 2 * 12);
    EXPECT_EQ(dib.Header().size, 40u);
    EXPECT_EQ(dib.Header().bitCount, 24);
    EXPECT_EQ(dib.Header().imageSize, 24u);
    EXPECT_EQ(dib.Bits(), dib.Data() + 40);
    EXPECT_EQ(dib.Pixel24(0, 1), dib.Data() + 40);           // bottom row is stored first
    // The 12 steps over the bottom row, whose 9 bytes of pixels pad to 12, and the 6 over two
    // pixels of three bytes.
    EXPECT_EQ(dib.Pixel24(2, 0), dib.Data() + 40 + 12 + 6);  // top row last
    EXPECT_TRUE(dib.IsWellFormed());
}

TEST(PackedDib, BitsOfAnEightBitBlockSkipTheWholeTable) {
    // 256 table entries of four bytes make 1024, and one row of four 8-bit pixels makes the last
    // 4.
    PackedDib dib = PackedDib::Allocate(40 + 1024 + 4);
    ASSERT_TRUE(dib);
    dib.Header() = DibHeader{40, 4, 1, 1, 8};
    EXPECT_EQ(dib.Bits(), dib.Data() + 40 + 1024);
    EXPECT_TRUE(dib.IsWellFormed());
}

TEST(PackedDib, RefusesHeadersThatDisagreeWithTheBlock) {
    struct Case {
        const char* what;
        DibHeader header;
        size_t length;
    };
    // Most blocks have room for what a sound header would need, so the named field alone causes
    // the refusal. The first is a single byte short: four rows of 12 bytes need 48. In the
    // overflow case RowStride gives 0 for the width, and 0 times the height must not pass as rows
    // that fit.
    const Case cases[] = {
        {"rows run past the block", {40, 4, 4, 1, 24}, 40 + 4 * 12 - 1},
        {"colour table runs past the block", {40, 1, 1, 1, 8, 0, 0, 0, 0, 0x10000000}, 40 + 1024 + 4},
        {"stride times height overflows", {40, 0x7FFFFFFF, 0x7FFFFFFF, 1, 32}, 4096},
        {"negative height (top-down)", {40, 1, -1, 1, 24}, 44},
        {"zero width", {40, 0, 1, 1, 24}, 44},
        {"unknown bit count", {40, 1, 1, 1, 7}, 44},
        {"compressed", {40, 1, 1, 1, 8, 1}, 40 + 1024 + 4},
        {"header size past the block", {4096, 1, 1, 1, 24}, 44},
        {"header too short", {12, 1, 1, 1, 24}, 44},
    };
    for (const Case& c : cases) {
        PackedDib dib = PackedDib::Allocate(c.length);
        ASSERT_TRUE(dib) << c.what;
        dib.Header() = c.header;
        EXPECT_FALSE(dib.IsWellFormed()) << c.what;
    }
}

TEST(PackedDib, CopyIsAByteCopyAndMakeRefusesImpossibleSizes) {
    PackedDib dib = PackedDib::Make24(2, 2);
    // Make one byte differ from the rest, so that the comparison below covers more than a blank
    // picture.
    dib.Pixel24(1, 0)[2] = 0xAB;
    PackedDib copy = dib.Copy();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy.Length(), dib.Length());
    EXPECT_EQ(std::memcmp(copy.Data(), dib.Data(), dib.Length()), 0);
    EXPECT_NE(copy.Data(), dib.Data());

    // A refused size comes back as an empty PackedDib, which tests false.
    EXPECT_FALSE(PackedDib::Make24(0, 5));
    EXPECT_FALSE(PackedDib::Make24(5, -1));
    EXPECT_FALSE(PackedDib::Make24(0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_FALSE(PackedDib::Allocate(8));  // smaller than a header
}

TEST(PackedDib, WorkingFormIsPlain24BitBottomUpWithRowsInside) {
    struct Case {
        const char* what;
        DibHeader header;
        size_t length;
        bool working;
    };
    // Apart from the block that is one byte short, the lengths match their headers, so these are
    // refused for their form and not their size. At 32 bits, for example, two rows of 12 bytes
    // fill the 24 exactly.
    const Case cases[] = {
        {"plain 24-bit", {40, 3, 2, 1, 24, 0, 24}, 40 + 24, true},
        {"plain 24-bit, image size 0", {40, 3, 2, 1, 24}, 40 + 24, true},
        {"rows run past the block", {40, 3, 2, 1, 24}, 40 + 23, false},
        {"124-byte header", {124, 3, 2, 1, 24}, 124 + 24, false},
        {"top-down", {40, 3, -2, 1, 24}, 40 + 24, false},
        {"32 bits", {40, 3, 2, 1, 32}, 40 + 24, false},
        {"16 bits", {40, 3, 2, 1, 16}, 40 + 16, false},
        {"8 bits with its table", {40, 3, 2, 1, 8}, 40 + 1024 + 8, false},
        {"24 bits with a table", {40, 3, 2, 1, 24, 0, 0, 0, 0, 1}, 40 + 4 + 24, false},
        {"bit fields", {40, 3, 2, 1, 24, 3}, 40 + 12 + 24, false},
        {"two planes", {40, 3, 2, 2, 24}, 40 + 24, false},
    };
    for (const Case& c : cases) {
        PackedDib dib = PackedDib::Allocate(c.length);
        ASSERT_TRUE(dib) << c.what;
        dib.Header() = c.header;
        EXPECT_EQ(dib.IsWorkingForm(), c.working) << c.what;
    }
    // An empty object has no header to look at and must still answer false.
    EXPECT_FALSE(PackedDib().IsWorkingForm());
}

TEST(PackedDib, PictureLimitBoundaries) {
    const struct {
        int64_t width;
        int64_t height;
        bool fits;
    } cases[] = {
        {1, 1, true},
        {0, 1, false},
        {1, 0, false},
        {-1, 5, false},
        {5, -1, false},
        {kMaxPictureSide, 1, true},
        {kMaxPictureSide + 1, 1, false},
        {1, kMaxPictureSide, true},
        {1, kMaxPictureSide + 1, false},
        {kMaxPictureSide, kMaxPicturePixels / kMaxPictureSide, true},
        {kMaxPictureSide, kMaxPicturePixels / kMaxPictureSide + 1, false},
        {11585, 11585, true},   // 134 212 225 pixels
        {11586, 11585, false},  // 134 223 810 pixels, over 2^27
        {kMaxPictureSide, kMaxPictureSide, false},
        {INT64_MAX, INT64_MAX, false},
    };
    EXPECT_EQ(kMaxPicturePixels, 134217728);
    for (const auto& c : cases) EXPECT_EQ(FitsPictureLimit(c.width, c.height), c.fits) << c.width << " x " << c.height;
}

TEST(PackedDib, MakePlainHoldsHeaderTableAndRows) {
    const struct {
        int32_t width;
        int32_t height;
        uint16_t bits;
        uint32_t colorsUsed;
        // At 37 pixels the rows take 112, 40, 20 and 8 bytes for 24, 8, 4 and 1 bits. A table adds
        // four bytes a colour, so 200 colours add 800, and a count of 0 at 8 bits or 1 bit means
        // the full table.
        size_t length;  // 0: refused
    } cases[] = {
        {37, 23, 24, 0, 40 + 23 * 112},
        {37, 23, 8, 0, 40 + 1024 + 23 * 40},
        {37, 23, 8, 200, 40 + 800 + 23 * 40},
        {37, 23, 4, 16, 40 + 64 + 23 * 20},
        {37, 23, 1, 0, 40 + 8 + 23 * 8},
        {37, 23, 1, 1, 40 + 4 + 23 * 8},
        {37, 23, 4, 17, 0},   // more colours than 4 bits index
        {37, 23, 24, 2, 0},   // no table at 24 bits
        {37, 23, 16, 0, 0},   // not a plain form
        {37, 23, 32, 0, 0},
        {0, 23, 8, 0, 0},
        {37, -23, 8, 0, 0},
        {int32_t(kMaxPictureSide) + 1, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        PackedDib dib = PackedDib::MakePlain(c.width, c.height, c.bits, c.colorsUsed);
        ASSERT_EQ(bool(dib), c.length != 0) << c.width << " " << c.bits << " " << c.colorsUsed;
        // A refused picture has no header to check.
        if (!dib) continue;
        EXPECT_EQ(dib.Length(), c.length) << c.bits << " " << c.colorsUsed;
        const DibHeader& h = dib.Header();
        EXPECT_EQ(h.size, 40u);
        EXPECT_EQ(h.bitCount, c.bits);
        EXPECT_EQ(h.colorsUsed, c.colorsUsed);
        EXPECT_EQ(h.planes, 1);
        EXPECT_EQ(h.compression, 0u);
        // The image size covers the rows without header or table: for 200 colours the block is
        // 1760 bytes, the rows start at 840, and 920 = 23 * 40 remain.
        EXPECT_EQ(size_t{h.imageSize}, c.length - (dib.Bits() - dib.Data())) << c.bits;
        EXPECT_TRUE(dib.IsWellFormed());
        EXPECT_EQ(dib.IsWorkingForm(), c.bits == 24);
        // Table and rows both start out as zeros; the check begins at byte 40, just past the
        // header.
        EXPECT_TRUE(std::all_of(dib.Data() + 40, dib.Data() + dib.Length(), [](uint8_t b) { return b == 0; }));
    }
}

}  // namespace
