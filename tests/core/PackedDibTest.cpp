#include "image/core/PackedDib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PackedDib, RowStridePadsToFourBytes) {
    const struct {
        int32_t width;
        uint32_t bits;
        uint32_t stride;
    } cases[] = {{1, 24, 4}, {2, 24, 8}, {3, 24, 12}, {5, 24, 16}, {1, 1, 4}, {33, 1, 8},
                 {3, 4, 4}, {9, 4, 8}, {5, 8, 8}, {3, 16, 8}, {1, 32, 4}};
    for (const auto& c : cases) EXPECT_EQ(RowStride(c.width, c.bits), c.stride) << c.width << "x" << c.bits;
    EXPECT_EQ(RowStride(INT32_MAX, 32), 0u);  // would not fit 32 bits
}

TEST(PackedDib, ColourTableFollowsColoursUsedOrTheBitCount) {
    DibHeader h{40, 1, 1, 1, 8};
    EXPECT_EQ(ColorTableEntries(h), 256u);
    h.colorsUsed = 17;
    EXPECT_EQ(ColorTableEntries(h), 17u);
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
    EXPECT_EQ(dib.Pixel24(2, 0), dib.Data() + 40 + 12 + 6);  // top row last
    EXPECT_TRUE(dib.IsWellFormed());
}

TEST(PackedDib, BitsOfAnEightBitBlockSkipTheWholeTable) {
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
    dib.Pixel24(1, 0)[2] = 0xAB;
    PackedDib copy = dib.Copy();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy.Length(), dib.Length());
    EXPECT_EQ(std::memcmp(copy.Data(), dib.Data(), dib.Length()), 0);
    EXPECT_NE(copy.Data(), dib.Data());

    EXPECT_FALSE(PackedDib::Make24(0, 5));
    EXPECT_FALSE(PackedDib::Make24(5, -1));
    EXPECT_FALSE(PackedDib::Make24(0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_FALSE(PackedDib::Allocate(8));  // smaller than a header
}

}  // namespace
