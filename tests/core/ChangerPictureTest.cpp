#include "changer/core/ChangerPicture.h"

#include <gtest/gtest.h>

#include <string>

#include "FileBytes.h"
#include "image/core/ImageKind.h"
#include "image/core/JpegCodec.h"

namespace {

constexpr PictureSize kScreen{1024, 768};

void SetPixel(PackedDib& dib, int x, int yFromTop, uint8_t blue, uint8_t green, uint8_t red) {
    const int stored = dib.Header().height - 1 - yFromTop;
    uint8_t* pixel = dib.Bits() + static_cast<size_t>(stored) * RowStride(dib.Header().width, 24) + 3 * x;
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

uint32_t PixelAt(const PackedDib& dib, int x, int yFromTop) {
    const int stored = dib.Header().height - 1 - yFromTop;
    const uint8_t* pixel = dib.Bits() + static_cast<size_t>(stored) * RowStride(dib.Header().width, 24) + 3 * x;
    return static_cast<uint32_t>(pixel[2]) << 16 | pixel[1] << 8 | pixel[0];
}

// Each channel within a few levels of the expected colour (0xRRGGBB): the
// cubic enlargement overshoots slightly next to an edge.
::testing::AssertionResult Near(uint32_t pixel, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        const int difference = static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
        if (difference > 4 || difference < -4)
            return ::testing::AssertionFailure() << std::hex << pixel << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

bool operator==(PictureSize a, PictureSize b) { return a.width == b.width && a.height == b.height; }

TEST(ChangerPictureTest, MethodsInstallWithTheirTileFlagAndStyle) {
    struct Case {
        int value;
        int tile;
        int style;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 2}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        DisplayMethod method{};
        ASSERT_TRUE(DisplayMethodFromSetting(c.value, method));
        EXPECT_EQ(TileFlag(method), c.tile) << c.value;
        EXPECT_EQ(WallpaperStyle(method), c.style) << c.value;
    }
    DisplayMethod method{};
    EXPECT_FALSE(DisplayMethodFromSetting(6, method));
    EXPECT_FALSE(DisplayMethodFromSetting(-1, method));
}

TEST(ChangerPictureTest, WhichMethodsResizeWhichPictures) {
    struct Case {
        DisplayMethod method;
        PictureSize picture;
        bool resized;
    } cases[] = {
        {DisplayMethod::ShrinkToFit, {1920, 1200}, true},  {DisplayMethod::ShrinkToFit, {640, 480}, false},
        {DisplayMethod::ShrinkToFit, {1025, 100}, true},   {DisplayMethod::ShrinkToFit, {100, 769}, true},
        {DisplayMethod::Fit, {640, 480}, true},            {DisplayMethod::Fit, {1024, 768}, false},
        {DisplayMethod::Cover, {640, 480}, true},          {DisplayMethod::Cover, {1024, 768}, false},
        {DisplayMethod::Centre, {1920, 1200}, false},      {DisplayMethod::Tile, {1920, 1200}, false},
        {DisplayMethod::Stretch, {1920, 1200}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedsResize(c.method, c.picture, kScreen), c.resized)
            << static_cast<int>(c.method) << " " << c.picture.width << "x" << c.picture.height;
}

TEST(ChangerPictureTest, FitKeepsTheRatioWithIntegerDivisions) {
    struct Case {
        PictureSize picture;
        PictureSize fitted;
    } cases[] = {
        {{1920, 1200}, {1024, 640}},
        {{640, 480}, {1024, 768}},
        {{1000, 3000}, {256, 768}},  // 1000 x 768 / 3000 = 256
        {{3000, 1001}, {1024, 341}},  // 1024 x 1001 / 3000 = 341.67
        {{30000, 1}, {1024, 1}},      // a side of 0 becomes 1
    };
    for (const Case& c : cases) EXPECT_TRUE(FitSize(c.picture, kScreen) == c.fitted) << c.picture.width;
}

TEST(ChangerPictureTest, ReducedDecodeTargetIsNeverBelowTheScreenSize) {
    const PictureSize photo{4000, 3000};
    EXPECT_EQ(ReducedDecodeTarget(DisplayMethod::Fit, photo, {1920, 1080}), 1440);  // 4000 x 1080 / 3000
    EXPECT_EQ(ReducedDecodeTarget(DisplayMethod::Cover, photo, {1920, 1080}), 1920);
    EXPECT_EQ(ReducedDecodeTarget(DisplayMethod::ShrinkToFit, {800, 600}, {1920, 1080}), 0);
    EXPECT_EQ(ReducedDecodeTarget(DisplayMethod::Centre, photo, {1920, 1080}), 0);
    // Through the decoder's choice of scale: 4000 x 3000 at 1/2 is 2000 x 1500, both
    // sides above the fitted 1440 x 1080; 1/4 (1000 x 750) would be below it.
    EXPECT_EQ(JpegScaleDenominator(4000, 1440), 2);
    // 12 Mpx to 1920 x 1080, Fit: 4000 x 3000 becomes 1440 x 1080 and may be read at 1/2.
    EXPECT_EQ(JpegScaleDenominator(4000, ReducedDecodeTarget(DisplayMethod::Fit, photo, {960, 540})), 4);
}

TEST(ChangerPictureTest, BorderAverageOverTheFrameOnly) {
    PackedDib dib = PackedDib::Make24(4, 3);
    ASSERT_TRUE(dib);
    // Ten border pixels: eight of (red 10, green 20, blue 30), two of (red 255, green 0, blue 1).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(dib, x, y, 30, 20, 10);
    SetPixel(dib, 0, 1, 1, 0, 255);
    SetPixel(dib, 3, 2, 1, 0, 255);
    SetPixel(dib, 1, 1, 200, 200, 200);  // inside: not counted
    SetPixel(dib, 2, 1, 200, 200, 200);
    // red (80 + 510) / 10 = 59, green 160 / 10 = 16, blue (240 + 2) / 10 = 24.
    EXPECT_EQ(BorderAverage(dib), 59u | 16u << 8 | 24u << 16);
}

TEST(ChangerPictureTest, BorderAverageOfOneRowCountsItTwice) {
    PackedDib dib = PackedDib::Make24(3, 1);
    ASSERT_TRUE(dib);
    SetPixel(dib, 0, 0, 0, 0, 9);
    SetPixel(dib, 1, 0, 0, 0, 0);
    SetPixel(dib, 2, 0, 0, 0, 1);
    EXPECT_EQ(BorderAverage(dib), 3u);  // (9 + 0 + 1) x 2 / 6
    EXPECT_EQ(BorderAverage(PackedDib()), 0u);
}

TEST(ChangerPictureTest, JpegSizesAsTheLoaderTurnsThemUpright) {
    // Sizes as ImageMagick's identify reports them; orientations 5 to 8 are stored 23 x 37.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string path = PINWALL_FIXTURES "/exif/o" + std::to_string(orientation) + ".jpg";
        const std::vector<uint8_t> bytes = FileBytes(path);
        PictureSize size{};
        ASSERT_TRUE(JpegUprightSize(bytes.data(), bytes.size(), size)) << path;
        EXPECT_TRUE(size == (PictureSize{37, 23})) << path << ": " << size.width << "x" << size.height;
    }
    const std::vector<uint8_t> test = FileBytes(PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/testimgari.jpg");
    PictureSize size{};
    ASSERT_TRUE(JpegUprightSize(test.data(), test.size(), size));
    EXPECT_TRUE(size == (PictureSize{227, 149}));
}

TEST(ChangerPictureTest, CutJpegHeadersGiveNoSize) {
    const std::vector<uint8_t> bytes = FileBytes(PINWALL_FIXTURES "/jpeg/camera.jpg");
    PictureSize size{};
    ASSERT_TRUE(JpegUprightSize(bytes.data(), bytes.size(), size));
    EXPECT_TRUE(size == (PictureSize{64, 48}));
    for (size_t cut : {size_t{0}, size_t{2}, size_t{5}, size_t{20}})
        EXPECT_FALSE(JpegUprightSize(bytes.data(), cut, size)) << cut;
    const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_FALSE(JpegUprightSize(png, sizeof png, size));
}

TEST(ChangerPictureTest, AStartMarkerNotFollowedByAMarkerIsNoJpeg) {
    // A photo with a stray byte after its FF D8: libjpeg would step over it
    // and read the frame, but the program takes only FF D8 FF for a JPEG, so
    // neither the size reader nor the loader's test takes it.
    const std::vector<uint8_t> photo = FileBytes(PINWALL_FIXTURES "/jpeg/camera.jpg");
    for (uint8_t stray : {uint8_t{0x00}, uint8_t{'J'}, uint8_t{0xD8}}) {
        std::vector<uint8_t> bytes = photo;
        bytes.insert(bytes.begin() + 2, stray);
        PictureSize size{};
        EXPECT_FALSE(JpegUprightSize(bytes.data(), bytes.size(), size)) << int{stray};
        HeaderSample sample;
        TakeSample(bytes.data(), bytes.size(), sample);
        EXPECT_EQ(KindOf(sample), ImageKind::Unknown) << int{stray};
    }
}

// A picture of two colours split at its middle column or row, with a
// one-pixel marker at each end, to see which part a cover keeps.
PackedDib Halves(int width, int height, bool across) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool second = across ? x >= width / 2 : y >= height / 2;
            SetPixel(dib, x, y, second ? 255 : 0, 0, second ? 0 : 255);
        }
    return dib;
}

TEST(ChangerPictureTest, CoverOfAWidePictureCutsBothSidesEvenly) {
    // 400 x 100 on 200 x 100: 200 columns shown, 100 cut on each side.
    PackedDib dib = Halves(400, 100, true);
    for (int y = 0; y < 100; ++y) SetPixel(dib, 99, y, 0, 255, 0);  // the last column cut on the left
    ASSERT_TRUE(ShapeForScreen(dib, DisplayMethod::Cover, {400, 100}, {200, 100}));
    ASSERT_EQ(dib.Header().width, 200);
    ASSERT_EQ(dib.Header().height, 100);
    EXPECT_EQ(PixelAt(dib, 0, 50), 0xFF0000u);    // red half on the left
    EXPECT_EQ(PixelAt(dib, 99, 50), 0xFF0000u);
    EXPECT_EQ(PixelAt(dib, 100, 50), 0x0000FFu);  // blue half on the right
    EXPECT_EQ(PixelAt(dib, 199, 0), 0x0000FFu);
}

TEST(ChangerPictureTest, CoverOfATallPictureScalesAndCutsTopAndBottom) {
    // 50 x 200 on 100 x 100: scaled to 100 x 400, rows 150 to 250 shown.
    PackedDib dib = Halves(50, 200, false);
    for (int x = 0; x < 50; ++x) SetPixel(dib, x, 74, 0, 255, 0);  // cut at the top
    ASSERT_TRUE(ShapeForScreen(dib, DisplayMethod::Cover, {50, 200}, {100, 100}));
    ASSERT_EQ(dib.Header().width, 100);
    ASSERT_EQ(dib.Header().height, 100);
    EXPECT_TRUE(Near(PixelAt(dib, 50, 0), 0xFF0000u));  // no green: the marker row was cut
    EXPECT_TRUE(Near(PixelAt(dib, 10, 44), 0xFF0000u));
    EXPECT_TRUE(Near(PixelAt(dib, 90, 56), 0x0000FFu));
    EXPECT_TRUE(Near(PixelAt(dib, 0, 99), 0x0000FFu));
}

TEST(ChangerPictureTest, FitMethodsResizeOnlyWhenTheyShould) {
    struct Case {
        DisplayMethod method;
        PictureSize picture;
        PictureSize written;
    } cases[] = {
        {DisplayMethod::ShrinkToFit, {1920, 1200}, {1024, 640}},
        {DisplayMethod::ShrinkToFit, {640, 480}, {640, 480}},
        {DisplayMethod::Fit, {640, 480}, {1024, 768}},
        {DisplayMethod::Centre, {1920, 1200}, {1920, 1200}},
    };
    for (const Case& c : cases) {
        PackedDib dib = PackedDib::Make24(c.picture.width, c.picture.height);
        ASSERT_TRUE(ShapeForScreen(dib, c.method, c.picture, kScreen));
        EXPECT_EQ(dib.Header().width, c.written.width);
        EXPECT_EQ(dib.Header().height, c.written.height);
    }
}

TEST(ChangerPictureTest, AReducedDecodeIsFittedToTheFullSizesTarget) {
    // A 4000 x 3000 photo decoded at 1/2 arrives as 2000 x 1500 and is fitted as the original would be.
    PackedDib dib = PackedDib::Make24(2000, 1500);
    ASSERT_TRUE(ShapeForScreen(dib, DisplayMethod::Fit, {4000, 3000}, {1920, 1080}));
    EXPECT_EQ(dib.Header().width, 1440);
    EXPECT_EQ(dib.Header().height, 1080);
}

}  // namespace
