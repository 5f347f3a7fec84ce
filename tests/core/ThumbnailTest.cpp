/*
 * Tests thumbnails from the placement arithmetic to the bytes made for the screen. PlaceThumbnail
 * gives size and position within a square cell, MakeThumbnailCell draws the picture there on
 * white, and the two CellFor functions convert the finished 24-bit cell to 32 or 16 bits per
 * pixel. Synthetic block pictures allow exact comparison, while a photo is compared with a
 * reference within tolerances.
 */
#include "catalogue/core/Thumbnail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/core/PpmPicture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Takes 0xRRGGBB and stores blue first, the byte order of a 24-bit DIB.
void SetPixel(PackedDib& dib, int x, int y, uint32_t rgb) {
    uint8_t* p = dib.Pixel24(x, y);
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
}

// A different colour for each of up to 64 x 64 blocks, never white.
uint32_t BlockColour(int bx, int by) { return uint32_t(bx * 4) << 16 | uint32_t(by * 4) << 8 | 0x80; }

// Blocks are numbered by integer division: 1600 columns in blocks of 25 give 0 to 63. Index 63 is
// the highest that fits a channel, as 63 * 4 = 252.
PackedDib Blocks(int width, int height, int block) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(dib, x, y, BlockColour(x / block, y / block));
    return dib;
}

// The cell's pixel at column x of row y (top row first) as 0xRRGGBB.
uint32_t CellColour(const PixelBuffer& cell, int side, int x, int y) {
    // Rows follow each other without padding, so a row takes side * 3 bytes, 9 for a side of 3.
    // The cast makes the multiplication run in size_t.
    const uint8_t* bgr = &cell.bytes[(static_cast<size_t>(y) * side + x) * 3];
    return uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0];
}

TEST(Thumbnail, PlacementShrinksLargePicturesToTheCellAndCentresEveryPicture) {
    // The longer side shrinks to the cell and the other follows: 1600 x 1200 gives 1200 * 64 /
    // 1600 = 48 rows, placed at (64 - 48) / 2 = 8. Fractions are cut, so 41 x 100 gives 26 columns
    // at (64 - 26) / 2 = 19. A picture that already fits keeps its size and is not marked as
    // resized.
    const struct {
        int width, height, side;
        ThumbnailPlacement expected;
    } cases[] = {
        {1600, 1200, 64, {64, 48, 0, 8, true}},
        {1200, 1600, 64, {48, 64, 8, 0, true}},
        {40, 30, 64, {40, 30, 12, 17, false}},
        {64, 64, 64, {64, 64, 0, 0, false}},
        {100, 100, 64, {64, 64, 0, 0, true}},
        {65, 64, 64, {64, 63, 0, 0, true}},       // 63.01 rows: integer division
        {41, 100, 64, {26, 64, 19, 0, true}},     // 26.24 columns
        {1000, 1, 64, {64, 1, 0, 31, true}},
        {1, 1000, 64, {1, 64, 31, 0, true}},      // 0.064 columns: at least one
        {1, 1, 64, {1, 1, 31, 31, false}},
        {30, 70, 96, {30, 70, 33, 13, false}},
    };
    for (const auto& c : cases) {
        const ThumbnailPlacement p = PlaceThumbnail(c.width, c.height, c.side);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(p.width, c.expected.width) << name;
        EXPECT_EQ(p.height, c.expected.height) << name;
        EXPECT_EQ(p.left, c.expected.left) << name;
        EXPECT_EQ(p.top, c.expected.top) << name;
        EXPECT_EQ(p.resized, c.expected.resized) << name;
    }
}

// 1600 x 1200 in blocks of 25 shrinks to one pixel a block, 64 x 48, 8 rows
// down; 40 x 30 stays as it is at column 12, row 17. Every other pixel is white.
TEST(Thumbnail, CellsHoldTheThumbnailAtItsPlaceOnWhite) {
    const struct {
        int width, height, block;
        int left, top, shownWidth, shownHeight;
    } cases[] = {
        {1600, 1200, 25, 0, 8, 64, 48},
        {40, 30, 1, 12, 17, 40, 30},
        {1200, 1600, 25, 8, 0, 48, 64},
        {63, 31, 1, 0, 16, 63, 31},  // the odd column and row of white go right and below
    };
    constexpr int kSide = 64;
    for (const auto& c : cases) {
        const PixelBuffer cell = MakeThumbnailCell(Blocks(c.width, c.height, c.block), kSide, nullptr);
        ASSERT_TRUE(cell) << c.width;
        // 64 * 64 * 3 = 12288 bytes; CellColour depends on this layout without padding.
        ASSERT_EQ(cell.length, size_t{kSide} * kSide * 3);
        int wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool inside =
                    x >= c.left && x < c.left + c.shownWidth && y >= c.top && y < c.top + c.shownHeight;
                // One cell pixel stands for one block, so the distance from the placed corner is
                // the block index. With 1200 x 1600, cell pixel (8, 0) must show block (0, 0).
                const uint32_t expected = inside ? BlockColour(x - c.left, y - c.top) : kWhite;
                // Every wrong pixel is counted, but only the first three of a case are printed.
                if (CellColour(cell, kSide, x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << c.width << "x" << c.height << " at " << x << "," << y << ": " << std::hex
                                  << CellColour(cell, kSide, x, y) << " instead of " << expected;
            }
        EXPECT_EQ(wrong, 0) << c.width << "x" << c.height;
    }
}

// Our area averaging against ImageMagick's box filter at a ratio of 8 / 3
// (tests/fixtures/layouts/make-fixtures.sh).
TEST(Thumbnail, ShrunkPhotoAgreesWithImageMagick) {
    const std::string folder = PINWALL_FIXTURES "/layouts/";
    const RgbPicture photo = ReadPpm(folder + "photo.ppm");
    const RgbPicture reference = ReadPpm(folder + "thumbnail.ppm");
    // The sizes are asserted because the row offset and the pixel count below are written as fixed
    // numbers.
    ASSERT_EQ(photo.width, 64);
    ASSERT_EQ(reference.width, 24);
    ASSERT_EQ(reference.height, 18);
    PackedDib picture = PackedDib::Make24(photo.width, photo.height);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const uint8_t* rgb = photo.At(x, y);
            SetPixel(picture, x, y, uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
        }
    constexpr int kSide = 24;
    const PixelBuffer cell = MakeThumbnailCell(picture, kSide, nullptr);
    ASSERT_TRUE(cell);
    long total = 0;
    int largest = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            // The 18 rows stand in a cell of 24, so they begin at row (24 - 18) / 2 = 3.
            const uint32_t ours = CellColour(cell, kSide, x, y + 3);
            for (int channel = 0; channel < 3; ++channel) {
                const int difference = std::abs(int((ours >> (16 - 8 * channel)) & 0xFF) - reference.At(x, y)[channel]);
                total += difference;
                largest = std::max(largest, difference);
            }
        }
    EXPECT_LT(double(total) / (3.0 * 24 * 18), 1.0);
    // The mean covers 1296 values and would hardly move for a single bad pixel; this limit catches
    // it.
    EXPECT_LE(largest, 4);
    // Row 2 is the last white row above the picture, and row 3 + 18 = 21 the first one below.
    EXPECT_EQ(CellColour(cell, kSide, 0, 2), kWhite);
    EXPECT_EQ(CellColour(cell, kSide, 23, 21), kWhite);
}

TEST(Thumbnail, CellsConvertForThirtyTwoAndSixteenBitScreens) {
    // The picture has the size of the cell, so nothing is resized and the colours reach the
    // conversions unchanged.
    PackedDib picture = PackedDib::Make24(3, 3);
    const uint32_t colours[3][3] = {{0xFF8008, 0x000000, 0x07FFF8}, {0x123456, 0x808080, 0xFFFFFF}, {0x0000FF, 0x00FF00, 0xFF0000}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(picture, x, y, colours[y][x]);
    const PixelBuffer cell = MakeThumbnailCell(picture, 3, nullptr);
    ASSERT_TRUE(cell);

    // 9 pixels of 4 bytes give 36. Each is expected as blue, green, red and then 0xFF.
    const PixelBuffer wide = CellFor32BitScreen(cell, 3);
    ASSERT_EQ(wide.length, 36u);
    const uint8_t firstPixels[] = {0x08, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xF8, 0xFF, 0x07, 0xFF};
    EXPECT_TRUE(std::equal(firstPixels, firstPixels + 12, wide.bytes.get()));
    const uint8_t lastPixel[] = {0x00, 0x00, 0xFF, 0xFF};
    // The ninth pixel begins at byte 8 * 4 = 32.
    EXPECT_TRUE(std::equal(lastPixel, lastPixel + 4, wide.bytes.get() + 32));

    // Three pixels take 6 bytes, and the row is padded to 8. The checks below therefore find the
    // rows at offsets 0, 8 and 16.
    ASSERT_EQ(Cell16RowBytes(3), 8u);
    const PixelBuffer narrow = CellFor16BitScreen(cell, 3);
    ASSERT_EQ(narrow.length, 24u);
    // red 0xFF -> 31 at bit 11, green 0x80 -> 16 at bit 6, blue 0x08 -> 1: 0xFC01; then 0;
    // 0x07FFF8 -> 0 | 31 << 6 | 31 = 0x07DF; two bytes of padding.
    const uint8_t firstRow[] = {0x01, 0xFC, 0x00, 0x00, 0xDF, 0x07, 0x00, 0x00};
    EXPECT_TRUE(std::equal(firstRow, firstRow + 8, narrow.bytes.get()));
    // 0x123456 -> 2 << 11 | 6 << 6 | 10 = 0x118A; 0x808080 -> 0x8410; white -> 0xFFDF.
    const uint8_t secondRow[] = {0x8A, 0x11, 0x10, 0x84, 0xDF, 0xFF, 0x00, 0x00};
    EXPECT_TRUE(std::equal(secondRow, secondRow + 8, narrow.bytes.get() + 8));
    // blue 0x1F, green 0x07C0, red 0xF800.
    const uint8_t thirdRow[] = {0x1F, 0x00, 0xC0, 0x07, 0x00, 0xF8, 0x00, 0x00};
    EXPECT_TRUE(std::equal(thirdRow, thirdRow + 8, narrow.bytes.get() + 16));
}

// Refused input gives an empty buffer. This covers a side that is zero or negative, an empty
// picture and one with 8 bits per pixel.
TEST(Thumbnail, BadInputGivesNoCell) {
    const PackedDib picture = Blocks(8, 8, 1);
    EXPECT_FALSE(MakeThumbnailCell(picture, 0, nullptr));
    EXPECT_FALSE(MakeThumbnailCell(picture, -64, nullptr));
    EXPECT_FALSE(MakeThumbnailCell(PackedDib(), 64, nullptr));
    EXPECT_FALSE(MakeThumbnailCell(PackedDib::MakePlain(8, 8, 8), 64, nullptr));
    const PixelBuffer cell = MakeThumbnailCell(picture, 8, nullptr);
    ASSERT_TRUE(cell);
    // The side must match the cell in both directions: this cell has 8 * 8 * 3 = 192 bytes, while
    // a side of 9 would need 243 and a side of 7 only 147.
    EXPECT_FALSE(CellFor32BitScreen(cell, 9));
    EXPECT_FALSE(CellFor16BitScreen(cell, 7));
    EXPECT_FALSE(CellFor16BitScreen(PixelBuffer(), 8));
}

}  // namespace
