/*
 * Checks where a picture lands in a preview area and how large it is drawn, both when it fits and
 * when one side forces scaling.
 */
#include "image/core/PreviewFit.h"

#include <gtest/gtest.h>

TEST(PreviewFit, CentresFittingPicturesAndScalesLargeOnesToTheLimitingSide) {
    const struct {
        int right, bottom, width, height;
        // Scaled sizes come out one below the truncated side: 2000x1000 in 180x150 gives 180 *
        // 1000 / 2000 = 90, so height 89 and top (150 - 90) / 2 + 1 = 31.
        PreviewPlacement expected;
    } cases[] = {
        {180, 150, 2000, 1000, {1, 31, 179, 89, false}},   // width-limited
        {180, 150, 1000, 2000, {(180 - 75) / 2 + 1, 1, 74, 149, false}},  // height-limited
        {180, 150, 100, 50, {41, 51, 100, 50, true}},
        {180, 150, 180, 150, {1, 1, 180, 150, true}},
        {180, 150, 181, 10, {1, (150 - 9) / 2 + 1, 179, 8, false}},
    };
    for (const auto& c : cases) {
        const PreviewPlacement p = FitPreview(c.right, c.bottom, c.width, c.height);
        EXPECT_EQ(p.left, c.expected.left) << c.width << "x" << c.height;
        EXPECT_EQ(p.top, c.expected.top) << c.width << "x" << c.height;
        EXPECT_EQ(p.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(p.height, c.expected.height) << c.width << "x" << c.height;
        EXPECT_EQ(p.fits, c.expected.fits) << c.width << "x" << c.height;
    }
}
