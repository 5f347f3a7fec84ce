/*
 * Tests how a picture is placed on a screen, first as rectangles and then as composed pixels.
 * FitInsideScreen and CoverScreen are compared with rectangles worked out by hand. ComposeOnScreen
 * is then run on pictures made of coloured blocks, where a block's colour encodes its column and
 * row, so each screen pixel shows which part of the picture it came from. The remaining tests
 * cover extreme shapes, refused input, the size of allocations and agreement with reference
 * pictures. The helpers work in 0xRRGGBB, while the desktop colour is passed to ComposeOnScreen as
 * 0x00BBGGRR.
 */
#include "image/core/ScreenLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "image/core/Resize.h"
#include "tests/core/AllocationProbe.h"
#include "tests/core/PixelColour.h"
#include "tests/core/PpmPicture.h"

namespace {

constexpr uint32_t kDesktop = 0x00402010;  // 0x00BBGGRR: red 0x10, green 0x20, blue 0x40
// All three channels differ, so a composed desktop area with red and blue exchanged would not
// compare equal.
constexpr uint32_t kDesktopRgb = 0x102040;  // as ColourAt reads it

// Stores the bytes in the order blue, green, red, as 24-bit DIBs hold them: 0x102040 becomes 40 20
// 10.
void SetPixel(PackedDib& dib, int x, int y, uint32_t rgb) {
    uint8_t* p = dib.Pixel24(x, y);
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
}

// A different colour for every block of block x block pixels (none is the desktop colour).
uint32_t BlockColour(int bx, int by) { return uint32_t(bx * 6) << 16 | uint32_t(by * 6) << 8 | 0x80; }

// Integer division numbers the blocks, so with blocks of 2 a width of 40 gives block columns 0 to
// 19. Colours tell blocks apart while indices stay at 42 or below, because 42 * 6 = 252 still fits
// in one channel.
PackedDib Blocks(int width, int height, int block) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(dib, x, y, BlockColour(x / block, y / block));
    return dib;
}

// The picture's bytes come as red, green, blue; they are packed into 0xRRGGBB first so that
// SetPixel alone decides the order in the DIB.
PackedDib FromPpm(const RgbPicture& picture) {
    PackedDib dib = PackedDib::Make24(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* rgb = picture.At(x, y);
            SetPixel(dib, x, y, uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
        }
    return dib;
}

// Each channel within one step: the cubic enlargement of a flat colour may lose one.
bool Near(uint32_t rgb, uint32_t expected) {
    // Channels are compared one by one because the packed numbers mislead: 0x000100 and 0x0000FF
    // differ by one as numbers but by 255 in blue. The casts to int allow a negative difference.
    for (int shift : {0, 8, 16})
        if (std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 1) return false;
    return true;
}

// The right and bottom edges lie outside: {0, 7, 20, 5} holds rows 7 to 11, not 12.
bool Inside(const LayoutRect& r, int x, int y) {
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

// Gives text such as "240,0 1440x1080", so one comparison covers all four values and a failure
// prints both rectangles readably.
std::string Describe(const LayoutRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// For 1600 x 1200 on 1920 x 1080, fitting is limited by the height: 1080 * 1600 / 1200 = 1440
// columns, with (1920 - 1440) / 2 = 240 left free at each side. Covering keeps the full width and
// 1600 * 1080 / 1920 = 900 rows, cutting 150 above and 150 below.
TEST(ScreenLayouts, FittedAndCoveringRectanglesRoundAndSplitExactly) {
    // "fitted" is in screen pixels, "shown" in picture pixels. A side that would round to nothing
    // becomes 1: 1 x 4000 fitted to 1080 rows is 0.27 columns wide, yet one column is expected, at
    // (1920 - 1) / 2 = 959.
    const struct {
        int width, height, screenWidth, screenHeight;
        LayoutRect fitted, shown;
    } cases[] = {
        {1600, 1200, 1920, 1080, {240, 0, 1440, 1080}, {0, 150, 1600, 900}},
        {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {3840, 2160, 1920, 1080, {0, 0, 1920, 1080}, {0, 0, 3840, 2160}},
        {1, 1, 1920, 1080, {420, 0, 1080, 1080}, {0, 0, 1, 1}},
        {1, 4000, 1920, 1080, {959, 0, 1, 1080}, {0, 1999, 1, 1}},
        {4000, 1, 1920, 1080, {0, 539, 1920, 1}, {1999, 0, 2, 1}},
        {2, 1, 5, 5, {0, 1, 5, 3}, {0, 0, 1, 1}},     // 2.5 rows round up to 3
        {5, 5, 2, 1, {0, 0, 1, 1}, {0, 1, 5, 3}},     // 2.5 shown rows round up to 3
        {3, 2, 5, 5, {0, 1, 5, 3}, {0, 0, 2, 2}},     // 3.33 rows round down to 3
        {81, 20, 20, 10, {0, 2, 20, 5}, {20, 0, 40, 20}},  // 41 columns cut: 20 left, 21 right
        {20, 81, 10, 20, {2, 0, 5, 20}, {0, 20, 20, 40}},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " on " +
                                 std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight);
        EXPECT_EQ(Describe(FitInsideScreen(c.width, c.height, c.screenWidth, c.screenHeight)), Describe(c.fitted))
            << name;
        EXPECT_EQ(Describe(CoverScreen(c.width, c.height, c.screenWidth, c.screenHeight)), Describe(c.shown))
            << name;
    }
}

// Pictures whose blocks shrink to single pixels (or keep their size), so the
// whole screen is known exactly: a shift of one pixel anywhere fails.
TEST(ScreenLayouts, ComposedScreensHoldTheShownBlocksAndTheDesktopColourExactly) {
    // In each case the picture is scaled down by exactly its block size, so one block becomes one
    // screen pixel. For "fill wider, odd cut", 40 of the 81 columns are shown, starting at column
    // 20; with blocks of 2 that is block 10. A new case must keep the cut on a block boundary, or
    // pixels would mix two colours.
    const struct {
        const char* name;
        ScreenFill fit;
        int width, height, block, screenWidth, screenHeight;
        LayoutRect placed;  // where the picture lies on the screen
        int firstBlockX, firstBlockY;  // the block at its top left
    } cases[] = {
        {"fit wider", ScreenFill::kInside, 40, 10, 2, 20, 20, {0, 7, 20, 5}, 0, 0},
        {"fit taller", ScreenFill::kInside, 20, 40, 4, 20, 10, {7, 0, 5, 10}, 0, 0},
        {"fit same ratio", ScreenFill::kInside, 40, 20, 2, 20, 10, {0, 0, 20, 10}, 0, 0},
        {"fit unscaled, odd band right", ScreenFill::kInside, 8, 4, 1, 17, 4, {4, 0, 8, 4}, 0, 0},
        {"fit unscaled, odd band below", ScreenFill::kInside, 4, 8, 1, 4, 17, {0, 4, 4, 8}, 0, 0},
        {"fill wider, odd cut", ScreenFill::kCover, 81, 20, 2, 20, 10, {0, 0, 20, 10}, 10, 0},
        {"fill taller, odd cut", ScreenFill::kCover, 20, 81, 2, 10, 20, {0, 0, 10, 20}, 0, 10},
        {"fill same ratio", ScreenFill::kCover, 40, 20, 2, 20, 10, {0, 0, 20, 10}, 0, 0},
        {"fill same size", ScreenFill::kCover, 20, 10, 1, 20, 10, {0, 0, 20, 10}, 0, 0},
        {"fill unscaled crop", ScreenFill::kCover, 9, 4, 1, 4, 4, {0, 0, 4, 4}, 2, 0},
    };
    for (const auto& c : cases) {
        const PackedDib picture = Blocks(c.width, c.height, c.block);
        PackedDib screen;
        ASSERT_EQ(ComposeOnScreen(picture, c.fit, c.screenWidth, c.screenHeight, kDesktop, screen, nullptr),
                  ComposeCode::kComposed)
            << c.name;
        ASSERT_TRUE(screen.IsWorkingForm()) << c.name;
        // The size is asserted, not just expected, because the loops below read every pixel of the
        // requested size and would run past a smaller result.
        ASSERT_EQ(screen.Header().width, c.screenWidth) << c.name;
        ASSERT_EQ(screen.Header().height, c.screenHeight) << c.name;
        int wrong = 0;
        for (int y = 0; y < c.screenHeight; ++y)
            for (int x = 0; x < c.screenWidth; ++x) {
                // The distance from the placed corner is also the distance in blocks. In "fill
                // wider, odd cut", screen pixel (3, 0) must show block 10 + 3 = 13.
                const uint32_t expected =
                    Inside(c.placed, x, y)
                        ? BlockColour(c.firstBlockX + x - c.placed.left, c.firstBlockY + y - c.placed.top)
                        : kDesktopRgb;
                // The counter rises only on a mismatch, and every mismatch is counted, but just
                // the first three of a case are printed, so a shifted picture does not flood the
                // log.
                if (ColourAt(screen, x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << c.name << " at " << x << "," << y << ": " << std::hex << ColourAt(screen, x, y)
                                  << " instead of " << expected;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// A 1 x 4000 strip on a full-HD screen: one column of 1080 rows fitted in the
// middle, or its middle row spread over the whole screen.
TEST(ScreenLayouts, ExtremeRatiosAndASinglePixel) {
    PackedDib strip = PackedDib::Make24(1, 4000);
    // Row 1999 alone has its own colour, since it is the single row that covering picks: (4000 -
    // 1) / 2 = 1999. Elsewhere green rises by one every 16 rows and ends at 3999 / 16 = 249, still
    // within a byte.
    for (int y = 0; y < 4000; ++y) SetPixel(strip, 0, y, y == 1999 ? 0xC0FFEE : uint32_t(y / 16) << 8 | 0x33);
    PackedDib screen;
    ASSERT_EQ(ComposeOnScreen(strip, ScreenFill::kInside, 1920, 1080, kDesktop, screen, nullptr),
              ComposeCode::kComposed);
    // The columns on both sides of 959 must be desktop at the top, middle and bottom, which proves
    // the strip is exactly one column wide.
    for (int y : {0, 539, 1079}) {
        EXPECT_EQ(ColourAt(screen, 958, y), kDesktopRgb) << y;
        EXPECT_EQ(ColourAt(screen, 960, y), kDesktopRgb) << y;
    }
    EXPECT_EQ(ColourAt(screen, 959, 0), 0x000033u);          // rows 0 to 3 average to green 0
    // The shift drops blue, so this checks that red is 0 and green is 249.
    EXPECT_EQ(ColourAt(screen, 959, 1079) >> 8, 0xF9u);      // the last rows: green 3996 / 16 = 249
    EXPECT_EQ(ColourAt(screen, 0, 0), kDesktopRgb);
    EXPECT_EQ(ColourAt(screen, 1919, 1079), kDesktopRgb);

    // The same screen object is passed again, so this also checks that a new composition replaces
    // the earlier one.
    ASSERT_EQ(ComposeOnScreen(strip, ScreenFill::kCover, 1920, 1080, kDesktop, screen, nullptr),
              ComposeCode::kComposed);
    for (int y : {0, 540, 1079})
        for (int x : {0, 960, 1919}) EXPECT_TRUE(Near(ColourAt(screen, x, y), 0xC0FFEE)) << x << "," << y;

    PackedDib dot = PackedDib::Make24(1, 1);
    SetPixel(dot, 0, 0, 0xABCDEF);
    ASSERT_EQ(ComposeOnScreen(dot, ScreenFill::kInside, 1920, 1080, kDesktop, screen, nullptr),
              ComposeCode::kComposed);
    // The dot grows to 1080 x 1080 from column 420, so its last column is 420 + 1080 - 1 = 1499.
    // Columns 419 and 1500 are the first desktop columns beside it.
    for (int x : {420, 960, 1499}) EXPECT_EQ(ColourAt(screen, x, 540), 0xABCDEFu) << x;
    for (int x : {419, 1500}) EXPECT_EQ(ColourAt(screen, x, 540), kDesktopRgb) << x;
    ASSERT_EQ(ComposeOnScreen(dot, ScreenFill::kCover, 64, 32, kDesktop, screen, nullptr),
              ComposeCode::kComposed);
    EXPECT_TRUE(Near(ColourAt(screen, 0, 0), 0xABCDEF));
    EXPECT_TRUE(Near(ColourAt(screen, 63, 31), 0xABCDEF));
}

// Each failure must return its own code and must neither empty nor replace the caller's picture.
TEST(ScreenLayouts, BadSizesFailAndLeaveTheResultAlone) {
    const PackedDib picture = Blocks(8, 8, 1);
    // For 16000 x 16000 each side is accepted on its own, but the screen would need 16000 * 16000
    // * 3 = 768,000,000 bytes, so the expected code is kNoMemory and not kBadSize.
    const struct {
        ScreenFill fit;
        int screenWidth, screenHeight;
        ComposeCode code;
    } cases[] = {
        {ScreenFill::kInside, 0, 1080, ComposeCode::kBadSize},
        {ScreenFill::kCover, 1920, 0, ComposeCode::kBadSize},
        {ScreenFill::kInside, -1920, 1080, ComposeCode::kBadSize},
        {ScreenFill::kCover, kCubicMaxSide + 1, 100, ComposeCode::kBadSize},
        {ScreenFill::kInside, 16000, 16000, ComposeCode::kNoMemory},  // beyond the picture limit
    };
    for (const auto& c : cases) {
        // No case asks for a width of 3, so finding 3 afterwards shows that the picture is still
        // the one made here.
        PackedDib out = PackedDib::Make24(3, 3);
        EXPECT_EQ(ComposeOnScreen(picture, c.fit, c.screenWidth, c.screenHeight, kDesktop, out, nullptr), c.code)
            << c.screenWidth << "x" << c.screenHeight;
        ASSERT_TRUE(out);
        EXPECT_EQ(out.Header().width, 3);
    }
    PackedDib out;
    // A picture of 8 bits per pixel and an empty one are refused with the same code, even though
    // the screen size is valid. The result started empty and must still be empty at the end.
    const PackedDib palette = PackedDib::MakePlain(8, 8, 8);
    EXPECT_EQ(ComposeOnScreen(palette, ScreenFill::kInside, 64, 64, kDesktop, out, nullptr),
              ComposeCode::kNotWorkingForm);
    EXPECT_EQ(ComposeOnScreen(PackedDib(), ScreenFill::kCover, 64, 64, kDesktop, out, nullptr),
              ComposeCode::kNotWorkingForm);
    EXPECT_FALSE(out);
}

// Covering a long picture resizes only its shown part: nothing as large as
// the picture itself is allocated.
TEST(ScreenLayouts, CoveringCutsBeforeResizing) {
    if (!AllocationProbe::Sees()) GTEST_SKIP() << "this build cannot watch allocations";
    const PackedDib wide = Blocks(4000, 400, 4);
    PackedDib screen;
    // Created after the wide picture, so that the buffer of the picture itself is not what gets
    // measured.
    AllocationProbe probe;
    ASSERT_EQ(ComposeOnScreen(wide, ScreenFill::kCover, 200, 100, kDesktop, screen, nullptr),
              ComposeCode::kComposed);
    // The picture takes about 4000 * 400 * 3 = 4.8 million bytes, so the limit is about 1.2
    // million. The shown 800 x 400 part needs 960,000 and stays below it; a resize of the whole
    // picture to a height of 100 is not what this limit detects, but a full-size copy is.
    EXPECT_LT(probe.LargestAllocation(), wide.Length() / 4);
    // Covering 200 x 100 keeps 400 * 200 / 100 = 800 columns from (4000 - 800) / 2 = 1600. They
    // shrink by 4, the block size, so the corners can be compared exactly.
    EXPECT_EQ(ColourAt(screen, 0, 0), ColourAt(wide, 1600, 0));  // shown columns 1600 to 2399
    EXPECT_EQ(ColourAt(screen, 199, 99), ColourAt(wide, 2399, 399));
}

// Our resize against ImageMagick's on a photo-like picture (tests/fixtures/layouts/make-fixtures.sh).
TEST(ScreenLayouts, ComposedPicturesAgreeWithImageMagick) {
    // PINWALL_FIXTURES has to be a string literal, because it is joined to "/layouts/" at compile
    // time.
    const std::string folder = PINWALL_FIXTURES "/layouts/";
    const PackedDib photo = FromPpm(ReadPpm(folder + "photo.ppm"));
    ASSERT_TRUE(photo);
    const struct {
        ScreenFill fit;
        int screenWidth, screenHeight;
        const char* reference;
        LayoutRect placed;
    } cases[] = {
        {ScreenFill::kCover, 32, 32, "covered.ppm", {0, 0, 32, 32}},
        {ScreenFill::kInside, 80, 80, "fitted.ppm", {0, 10, 80, 60}},
    };
    for (const auto& c : cases) {
        const RgbPicture reference = ReadPpm(folder + c.reference);
        // A reference holds only the placed picture without desktop bands, so its size must equal
        // the placed rectangle before pixels are compared.
        ASSERT_EQ(reference.width, c.placed.width) << c.reference;
        ASSERT_EQ(reference.height, c.placed.height) << c.reference;
        PackedDib screen;
        ASSERT_EQ(ComposeOnScreen(photo, c.fit, c.screenWidth, c.screenHeight, kDesktop, screen, nullptr),
                  ComposeCode::kComposed);
        long total = 0;
        int largest = 0;
        for (int y = 0; y < reference.height; ++y)
            for (int x = 0; x < reference.width; ++x) {
                const uint32_t ours = ColourAt(screen, c.placed.left + x, c.placed.top + y);
                for (int channel = 0; channel < 3; ++channel) {
                    // Channel 0 is red, at shift 16, then green at 8 and blue at 0, which matches
                    // the byte order of the reference.
                    const int difference =
                        std::abs(int((ours >> (16 - 8 * channel)) & 0xFF) - reference.At(x, y)[channel]);
                    total += difference;
                    largest = std::max(largest, difference);
                }
            }
        // The factor 3.0 counts the channels and also keeps the division in floating point.
        const double mean = double(total) / (3.0 * reference.width * reference.height);
        EXPECT_LT(mean, 1.5) << c.reference;
        // The mean alone would hide a local error: one channel off by 100 adds only about 0.03 to
        // the mean of a 32 x 32 picture.
        EXPECT_LE(largest, 10) << c.reference;
        // Only the fitted case has bands. Its picture covers rows 10 to 69, so rows 9 and 70 must
        // be desktop.
        if (c.placed.top > 0) {
            EXPECT_EQ(ColourAt(screen, 79, c.placed.top - 1), kDesktopRgb);
            EXPECT_EQ(ColourAt(screen, 0, c.placed.top + c.placed.height), kDesktopRgb);
        }
    }
}

}  // namespace
