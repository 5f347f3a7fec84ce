// The start size of a new photo panel, the reductions a JPEG photo is read
// at for a panel, and the reads themselves on real JPEG files.
#include "album/core/PhotoScale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "album/core/PanelJpeg.h"
#include "image/core/JpegCodec.h"
#include "tests/core/FileBytes.h"

// Compares both sides. It stands at global scope so that argument-dependent lookup finds it from
// inside the assertion templates.
static bool operator==(PhotoSize a, PhotoSize b) { return a.width == b.width && a.height == b.height; }
static std::ostream& operator<<(std::ostream& out, PhotoSize s) { return out << s.width << " x " << s.height; }

namespace {

const std::string kPictures = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";

}  // namespace

// The tighter side decides, and the percent is cut to a whole number: 6000 x 4000 on 1920 x 1080
// allows 32 % across but 27 % down, so it starts at 27 %, or 1620 x 1080. Below 10 % the photo is
// fitted directly and carries kNoPercent: 2000 * 1024 / 23000 gives a height of 89.
TEST(PhotoScale, APhotoLargerThanTheScreenStartsAtTheLargestWholePercentThatFits) {
    struct Case {
        PhotoSize full, screen;
        int frame;
        int percent;
        PhotoSize picture;
    } cases[] = {
        {{640, 480}, {1024, 768}, 0, 100, {640, 480}},       // fits: its own size
        {{1024, 768}, {1024, 768}, 0, 100, {1024, 768}},     // exactly the screen
        {{1024, 768}, {1024, 768}, 1, 99, {1013, 760}},      // the frame makes it too large
        {{6000, 4000}, {1920, 1080}, 0, 27, {1620, 1080}},   // a phone's photo: the height decides
        {{6000, 4000}, {1024, 768}, 5, 16, {960, 640}},      // the width decides, the frame counted
        {{4000, 6000}, {1024, 768}, 0, 12, {480, 720}},      // upright
        {{8000, 6000}, {1920, 1080}, 0, 18, {1440, 1080}},   // 48 Mpx
        {{23000, 2000}, {1024, 768}, 0, kNoPercent, {1024, 89}},  // below 10 %: fitted, no percent
        {{2000, 23000}, {1024, 768}, 2, kNoPercent, {66, 764}},
    };
    for (const Case& c : cases) {
        const StartSize start = StartSizeOnScreen(c.full, c.screen, c.frame);
        EXPECT_EQ(start.percent, c.percent) << c.full << " on " << c.screen;
        EXPECT_EQ(start.picture, c.picture) << c.full << " on " << c.screen;
        // The frame lies on both sides of the picture, so it is added twice. These two checks hold
        // for the fitted sizes without a percent as well.
        EXPECT_LE(start.picture.width + 2 * c.frame, c.screen.width);
        EXPECT_LE(start.picture.height + 2 * c.frame, c.screen.height);
    }
}

// Both sides have to cover the shown size. For 100 x 1001, a quarter of 6000 x 4000 is 1000 high,
// one pixel short, so the reduction falls back to 2. A size larger than the photo gives 1, since a
// read cannot enlarge.
TEST(PhotoScale, TheCoveringReductionIsTheLargestWhoseSidesStillCoverTheShownSize) {
    struct Case {
        PhotoSize full, shown;
        int reduction;
    } cases[] = {
        {{6000, 4000}, {6000, 4000}, 1}, {{6000, 4000}, {3001, 100}, 1}, {{6000, 4000}, {3000, 2000}, 2},
        {{6000, 4000}, {1620, 1080}, 2}, {{6000, 4000}, {1500, 1000}, 4}, {{6000, 4000}, {750, 500}, 8},
        {{6000, 4000}, {10, 10}, 8},     {{6000, 4000}, {100, 1001}, 2}, {{227, 149}, {29, 19}, 8},
        {{227, 149}, {30, 19}, 4},       {{6000, 4000}, {12000, 8000}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CoveringReduction(c.full, c.shown), c.reduction) << c.full << " shown " << c.shown;
    // Reduced sides are rounded up: 227 / 8 = 28.4 becomes 29 and 149 / 8 = 18.6 becomes 19. That
    // is why 29 x 19 above can still use 8, while a width of 30 needs 4.
    EXPECT_EQ(ReducedSize({227, 149}, 8), (PhotoSize{29, 19}));
    EXPECT_EQ(ReducedSize({6000, 4000}, 2), (PhotoSize{3000, 2000}));
}

TEST(PhotoScale, TheTargetMakesTheJpegReaderReduceByExactlyTheReduction) {
    // Odd, very flat and upright sizes are included because rounding in the target could otherwise
    // tip the reader over to a neighbouring reduction.
    for (const PhotoSize full : {PhotoSize{6000, 4000}, PhotoSize{4000, 6000}, PhotoSize{6001, 17}, PhotoSize{227, 149},
                                 PhotoSize{8191, 8191}, PhotoSize{16, 9}})
        for (int reduction : {1, 2, 4, 8}) {
            // JpegScaleDenominator works from the longest side, so the larger of width and height
            // is passed whichever way the photo lies.
            const int longest = full.width > full.height ? full.width : full.height;
            EXPECT_EQ(JpegScaleDenominator(longest, TargetForReduction(full, reduction)), reduction)
                << full << " by " << reduction;
        }
}

TEST(PanelJpeg, APhotoIsReadUprightAtEachReductionFromItsFile) {
    PhotoSize full{0, 0};
    ASSERT_TRUE(ReadJpegFileSize((kPictures + "testorig.jpg").c_str(), full));
    EXPECT_EQ(full, (PhotoSize{227, 149}));
    // The full size read from the header is an input here: the read at each reduction has to
    // produce exactly the size ReducedSize predicts from it.
    for (int reduction : {1, 2, 4, 8}) {
        PackedDib read;
        ASSERT_GT(ReadReducedJpeg((kPictures + "testorig.jpg").c_str(), full, reduction, read), 0);
        EXPECT_EQ((PhotoSize{read.Header().width, read.Header().height}), ReducedSize(full, reduction));
    }
    // Exif orientation 6: stored 23 x 37, upright 37 x 23.
    ASSERT_TRUE(ReadJpegFileSize(PINWALL_FIXTURES "/exif/o6.jpg", full));
    EXPECT_EQ(full, (PhotoSize{37, 23}));
    PackedDib turned;
    // Here the size passed in is the upright one, although the file stores its rows turned. At
    // half size 37 x 23 becomes 19 x 12.
    ASSERT_GT(ReadReducedJpeg(PINWALL_FIXTURES "/exif/o6.jpg", full, 2, turned), 0);
    EXPECT_EQ((PhotoSize{turned.Header().width, turned.Header().height}), ReducedSize(full, 2));
}

TEST(PanelJpeg, ANewPanelsPhotoIsReadAtTheReductionItsStartSizeNeeds) {
    // 227 x 149 on a 100 x 100 screen starts at 44 % (99 x 65): read at half size.
    PanelJpegScale scale;
    // Half size gives 114 x 75, which covers 99 x 65; a quarter would give 57 x 38 and fall short.
    ASSERT_TRUE(ChoosePanelJpegScale((kPictures + "testorig.jpg").c_str(), {100, 100}, 0, scale));
    EXPECT_EQ(scale.full, (PhotoSize{227, 149}));
    EXPECT_EQ(scale.reduction, 2);
    // On 300 x 300 the photo fits at 100 %, so no reduction is possible.
    ASSERT_TRUE(ChoosePanelJpegScale((kPictures + "testorig.jpg").c_str(), {300, 300}, 0, scale));
    EXPECT_EQ(scale.reduction, 1);
    // A file that is no JPEG and a file that does not exist are both answered with false.
    EXPECT_FALSE(ChoosePanelJpegScale((kPictures + "testorig.ppm").c_str(), {100, 100}, 0, scale));
    EXPECT_FALSE(ChoosePanelJpegScale("no such photo.jpg", {100, 100}, 0, scale));
}

TEST(PanelJpeg, AHeaderLongerThanTheFirstReadIsReadWhole) {
    std::vector<uint8_t> bytes = FileBytes(kPictures + "testorig.jpg");
    ASSERT_GT(bytes.size(), 2u);
    // Six comment segments of the largest size after the start marker: 393 kB before the frame.
    std::vector<uint8_t> comment{0xFF, 0xFE, 0xFF, 0xFF};
    // The length 0xFFFF counts its own two bytes but not the marker, so a whole segment takes 2 +
    // 65535 bytes.
    comment.resize(2 + 0xFFFF, 'c');
    // Each copy goes in right behind the two-byte start marker, pushing the earlier ones and the
    // real header further back: 6 * 65537 = 393222 bytes.
    for (int i = 0; i < 6; ++i) bytes.insert(bytes.begin() + 2, comment.begin(), comment.end());
    const std::string path = testing::TempDir() + "long-header.jpg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    PhotoSize full{0, 0};
    EXPECT_TRUE(ReadJpegFileSize(path.c_str(), full));
    EXPECT_EQ(full, (PhotoSize{227, 149}));
    std::remove(path.c_str());
}
