#include "base/Geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(CentreOver, PutsTheCentresTogetherWithIntegerDivision) {
    const Point p = CentreOver(Rect{100, 50, 401, 250}, Rect{0, 0, 120, 31});
    EXPECT_EQ(p.x, 100 + (301 - 120) / 2);
    EXPECT_EQ(p.y, 50 + (200 - 31) / 2);
    // A window larger than the one it is centred over goes up and left; division truncates toward zero.
    const Point q = CentreOver(Rect{0, 0, 10, 10}, Rect{0, 0, 15, 13});
    EXPECT_EQ(q.x, -2);
    EXPECT_EQ(q.y, -1);
}

// The dialog grows from (100,100)-(400,300) to (50,80)-(450,380); every mode is
// recorded against the first and applied to the second.
TEST(Anchors, FollowTheDialogByMode) {
    const Rect before{100, 100, 400, 300};
    const Rect after{50, 80, 450, 380};
    const Rect control{120, 140, 220, 180};
    const struct {
        uint32_t mode;
        Rect placed;
    } cases[] = {
        {1, {120, 140, 220, 280}},  // height grows by 100
        {2, {120, 140, 320, 180}},  // width grows by 100
        {3, {120, 140, 320, 280}},
        {4, {70, 220, 170, 260}},   // keeps left offset 20 and distance 160 to the bottom
        {5, {170, 120, 270, 160}},  // keeps distance 280 to the right and offset 40 from the top
        {6, {170, 220, 270, 260}},
    };
    for (const auto& c : cases) {
        AnchorRow row{1001, c.mode, 0, 0, 0};
        RecordAnchor(row, before, control);
        Rect placed{};
        ASSERT_TRUE(PlaceAnchored(row, after, control, placed)) << c.mode;
        EXPECT_EQ(placed.left, c.placed.left) << c.mode;
        EXPECT_EQ(placed.top, c.placed.top) << c.mode;
        EXPECT_EQ(placed.right, c.placed.right) << c.mode;
        EXPECT_EQ(placed.bottom, c.placed.bottom) << c.mode;
    }
}

TEST(Anchors, OtherModesLeaveTheControlAlone) {
    AnchorRow row{1001, 7, 0, 5, 5};
    RecordAnchor(row, Rect{0, 0, 10, 10}, Rect{1, 1, 2, 2});
    EXPECT_EQ(row.savedV, 5u);
    Rect placed{};
    EXPECT_FALSE(PlaceAnchored(row, Rect{0, 0, 20, 20}, Rect{1, 1, 2, 2}, placed));
}

TEST(Anchors, KeepNegativeDistances) {
    AnchorRow row{1001, 4, 0, 0, 0};
    const Rect dialog{100, 100, 200, 200};
    const Rect outside{90, 250, 95, 260};  // left of and below the dialog
    RecordAnchor(row, dialog, outside);
    Rect placed{};
    ASSERT_TRUE(PlaceAnchored(row, dialog, outside, placed));
    EXPECT_EQ(placed.left, 90);
    EXPECT_EQ(placed.top, 250);
}

}  // namespace
