// Wallpaper Direct's five layouts: their stored order, their texts, and which
// two the program composes, with how the picture meets the screen.
#include "direct/core/DirectLayouts.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectLayouts, FiveLayoutsInDirectPosInfoOrderWithTheirButtonTexts) {
    int count = 0;
    const DirectLayoutEntry* layouts = DirectLayouts(count);
    ASSERT_EQ(count, 5);
    const char* names[] = {"中央に配置", "全体に配置（タイル状）", "画面に合わせて配置",
                           "縦横比を保って画面に合わせる", "縦横比を保って画面を埋める"};
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(static_cast<int>(layouts[i].layout), i);
        EXPECT_STREQ(layouts[i].name, names[i]) << i;
        EXPECT_EQ(layouts[i].composed, i >= 3) << i;
        EXPECT_EQ(DirectLayoutFromSetting(i), layouts[i].layout);
    }
    for (int stored : {-1, 5, 100}) EXPECT_EQ(DirectLayoutFromSetting(stored), DirectLayout::kCentre) << stored;
}

// Worked out by hand: sides rounded to the nearest pixel, halves up, at least
// one pixel, the odd pixel of a split to the right and the bottom.

TEST(DirectLayouts, OnlyTheTwoThatKeepTheRatioAreComposedEachItsWay) {
    const struct {
        DirectLayout layout;
        bool composed;
        ScreenFill fit;
    } cases[] = {
        {DirectLayout::kCentre, false, ScreenFill::kInside},
        {DirectLayout::kTile, false, ScreenFill::kInside},
        {DirectLayout::kStretch, false, ScreenFill::kInside},
        {DirectLayout::kKeepAspectFit, true, ScreenFill::kInside},
        {DirectLayout::kKeepAspectFill, true, ScreenFill::kCover},
    };
    for (const auto& c : cases) {
        ScreenFill fit = c.composed ? (c.fit == ScreenFill::kInside ? ScreenFill::kCover : ScreenFill::kInside)
                                   : ScreenFill::kInside;
        EXPECT_EQ(ComposedFit(c.layout, fit), c.composed) << static_cast<int>(c.layout);
        if (c.composed) EXPECT_EQ(fit, c.fit) << static_cast<int>(c.layout);
    }
}

}  // namespace
