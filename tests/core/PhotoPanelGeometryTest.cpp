/*
 * Pins down the integer arithmetic behind moving, sizing and placing a photo panel. The functions
 * under test take sizes, points and rectangles and return new ones, so each test is a table of
 * inputs and exact results, mostly one pixel on either side of a limit. The one sequence that
 * carries state is the axis lock, where each answer is the input of the next step. The expected
 * numbers depend on division that drops the fraction, so a change to rounding shows up here first.
 */
#include "album/core/PhotoPanelGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

// Global, where argument-dependent lookup finds them for the geometry types.
static bool operator==(PhotoSize a, PhotoSize b) { return a.width == b.width && a.height == b.height; }
// Compares both coordinates, and like the operators beside it must stay outside the unnamed
// namespace: the assertion templates look for it in the namespace of PhotoPoint.
static bool operator==(PhotoPoint a, PhotoPoint b) { return a.x == b.x && a.y == b.y; }
static std::ostream& operator<<(std::ostream& out, PhotoSize s) { return out << s.width << " x " << s.height; }
static std::ostream& operator<<(std::ostream& out, PhotoPoint p) { return out << "(" << p.x << ", " << p.y << ")"; }

namespace {

constexpr PhotoSize kScreen{1024, 768};

}  // namespace

TEST(PhotoPanelGeometry, SizeAtPercentDividesDownAndKeepsAPixel) {
    EXPECT_EQ(SizeAtPercent({640, 480}, 25), (PhotoSize{160, 120}));
    // 640 * 26 / 100 is 166.4 and 480 * 26 / 100 is 124.8; both lose their fraction, giving 166 x
    // 124.
    EXPECT_EQ(SizeAtPercent({640, 480}, 26), (PhotoSize{166, 124}));
    EXPECT_EQ(SizeAtPercent({640, 480}, 400), (PhotoSize{2560, 1920}));
    // 10 % of 5 x 3 would be 0 x 0 after the division, so each side is raised to one pixel.
    EXPECT_EQ(SizeAtPercent({5, 3}, 10), (PhotoSize{1, 1}));
}

TEST(PhotoPanelGeometry, KeypadStepsStopAtTheLimitsAndIgnoreNoPercent) {
    // The percent stays between 10 and 400, so a step beyond either end returns the end itself.
    // kNoPercent is passed through unchanged in both directions.
    struct Case {
        int percent, step, expected;
    } cases[] = {{25, +1, 26}, {25, -1, 24}, {399, +1, 400}, {400, +1, 400}, {11, -1, 10}, {10, -1, 10},
                 {kNoPercent, +1, kNoPercent}, {kNoPercent, -1, kNoPercent}};
    for (const Case& c : cases)
        EXPECT_EQ(KeypadPercent(c.percent, c.step), c.expected) << c.percent << " step " << c.step;
}

TEST(PhotoPanelGeometry, GridSnapsTowardsZero) {
    EXPECT_EQ(SnapToGrid(PhotoPoint{13, 21}, 8), (PhotoPoint{8, 16}));
    // Negative values also move towards zero: -13 on 8 gives -8, not -16. A step of 0 leaves the
    // value as it is, which avoids a division by zero.
    struct Case {
        int value, step, expected;
    } cases[] = {{-5, 8, 0}, {-13, 8, -8}, {16, 8, 16}, {13, 1, 13}, {-13, 0, -13}, {49, 50, 0}};
    for (const Case& c : cases) EXPECT_EQ(SnapToGrid(c.value, c.step), c.expected) << c.value << " on " << c.step;
}

TEST(PhotoPanelGeometry, ShiftLockSwitchesOnlyBeyondThirtyPixels) {
    // Pressed at (100, 100) with the window's origin at (40, 50): grab offset (60, 50).
    const PhotoPoint press{100, 100};
    const PhotoPoint origin{40, 50};
    // The rows build on each other and must stay in this order: (108, 120) stays horizontal
    // although 20 down beats 8 across, because the row before it had locked that axis.
    struct Step {
        PhotoPoint cursor;
        AxisLock lock;
        PhotoPoint position;
    } steps[] = {
        {{105, 103}, AxisLock::Horizontal, {45, 50}},  // 5 right, 3 down
        {{108, 120}, AxisLock::Horizontal, {48, 50}},  // dy above dx but within 30
        {{108, 130}, AxisLock::Horizontal, {48, 50}},  // dy 30 is not beyond
        {{108, 131}, AxisLock::Vertical, {40, 81}},
        {{125, 140}, AxisLock::Vertical, {40, 90}},
        {{130, 125}, AxisLock::Vertical, {40, 75}},    // dx above dy but within 30
        {{131, 125}, AxisLock::Horizontal, {71, 50}},
    };
    AxisLock lock = AxisLock::Undecided;
    for (const Step& s : steps) {
        // Distances are measured from the press point, not from the previous cursor, while the
        // lock itself is carried over from the previous step.
        lock = NextAxisLock(lock, std::abs(press.x - s.cursor.x), std::abs(press.y - s.cursor.y));
        EXPECT_EQ(lock, s.lock) << s.cursor;
        const PhotoPoint wanted{s.cursor.x - 60, s.cursor.y - 50};
        // The free axis follows the cursor and the other returns to the window's origin. For the
        // cursor (131, 125) the wanted position is (71, 75), and the horizontal lock makes it (71,
        // 50).
        EXPECT_EQ(LockedPosition(lock, wanted, origin), s.position) << s.cursor;
    }
}

TEST(PhotoPanelGeometry, UndecidedLockTakesTheLongerAxisAndHorizontalOnATie) {
    EXPECT_EQ(NextAxisLock(AxisLock::Undecided, 3, 5), AxisLock::Vertical);
    EXPECT_EQ(NextAxisLock(AxisLock::Undecided, 4, 4), AxisLock::Horizontal);
    EXPECT_EQ(NextAxisLock(AxisLock::Undecided, 0, 0), AxisLock::Horizontal);
}

TEST(PhotoPanelGeometry, ZonesOfA200By100Panel) {
    const PhotoSize window{200, 100};
    // The edge bands are 4 pixels deep: x = 3 is Left and 4 is Body, 196 is Right and 195 is Body.
    // Along an edge, the 16 pixels next to a corner belong to the corner, so y = 15 is TopRight
    // and 16 is Right.
    struct Case {
        PhotoPoint point;
        PanelZone zone;
    } cases[] = {
        {{100, 50}, PanelZone::Body},       {{4, 50}, PanelZone::Body},
        {{196, 50}, PanelZone::Right},      {{195, 50}, PanelZone::Body},
        {{199, 84}, PanelZone::BottomRight}, {{199, 83}, PanelZone::Right},
        {{199, 15}, PanelZone::TopRight},   {{199, 16}, PanelZone::Right},
        {{100, 96}, PanelZone::Bottom},     {{184, 99}, PanelZone::BottomRight},
        {{183, 99}, PanelZone::Bottom},     {{15, 99}, PanelZone::BottomLeft},
        {{3, 50}, PanelZone::Left},         {{0, 84}, PanelZone::BottomLeft},
        {{0, 15}, PanelZone::TopLeft},      {{100, 3}, PanelZone::Top},
        {{184, 0}, PanelZone::TopRight},    {{15, 0}, PanelZone::TopLeft},
        {{0, 0}, PanelZone::TopLeft},       {{199, 99}, PanelZone::BottomRight},
        {{199, 0}, PanelZone::TopRight},    {{0, 99}, PanelZone::BottomLeft},
    };
    for (const Case& c : cases) EXPECT_EQ(ZoneAt(c.point, window), c.zone) << c.point;
}

TEST(PhotoPanelGeometry, SmallPanelTestsRightBeforeLeft) {
    // 6 pixels wide: columns 2 and 3 lie in both side bands, and the right one wins.
    EXPECT_EQ(ZoneAt({2, 50}, {6, 100}), PanelZone::Right);
    // The same order holds in the corners, so the bottom row of such a narrow panel offers the
    // right corner.
    EXPECT_EQ(ZoneAt({2, 99}, {6, 100}), PanelZone::BottomRight);
}

TEST(PhotoPanelGeometry, SmallestDragWindowIsATenthOfTheBase) {
    EXPECT_EQ(SmallestDragWindow({640, 480}), (PhotoSize{64, 48}));
    // A tenth of 7 x 9 is 0 x 0 in whole numbers and is raised to 1 x 1.
    EXPECT_EQ(SmallestDragWindow({7, 9}), (PhotoSize{1, 1}));
}

TEST(PhotoPanelGeometry, EdgeDragsMoveTheZonesEdgesWithinTheLimits) {
    const PhotoRect start{100, 100, 740, 580};  // a 640 x 480 window
    const PhotoSize smallest{64, 48};
    // The edge opposite the dragged one stays put, and the limits are measured from it. TopLeft
    // dragged by +1000 stops at 740 - 64 = 676 and 580 - 48 = 532; TopRight stops at 100 + 10000 =
    // 10100.
    struct Case {
        PanelZone zone;
        PhotoPoint delta;
        PhotoRect expected;
    } cases[] = {
        {PanelZone::Right, {40, 30}, {100, 100, 780, 580}},
        {PanelZone::Bottom, {40, 30}, {100, 100, 740, 610}},
        {PanelZone::TopLeft, {-10, -20}, {90, 80, 740, 580}},
        {PanelZone::BottomRight, {-1000, -1000}, {100, 100, 164, 148}},  // the smallest window
        {PanelZone::TopLeft, {1000, 1000}, {676, 532, 740, 580}},
        {PanelZone::Left, {-20000, 0}, {740 - 10000, 100, 740, 580}},    // the largest
        {PanelZone::TopRight, {20000, 5}, {100, 105, 10100, 580}},
        {PanelZone::Body, {40, 30}, {100, 100, 740, 580}},
    };
    for (const Case& c : cases) {
        const PhotoRect r = DragEdges(c.zone, start, c.delta, smallest);
        EXPECT_EQ(r.left, c.expected.left) << static_cast<int>(c.zone);
        EXPECT_EQ(r.top, c.expected.top) << static_cast<int>(c.zone);
        EXPECT_EQ(r.right, c.expected.right) << static_cast<int>(c.zone);
        EXPECT_EQ(r.bottom, c.expected.bottom) << static_cast<int>(c.zone);
    }
}

TEST(PhotoPanelGeometry, WindowResizeRemovesTheFrameAndKeepsTheRatio) {
    // The frame counts on both sides: 310 x 100 with a frame of 5 leaves 300 x 90. At the 400 x
    // 300 ratio a height of 90 allows a width of 120, while 100 x 390 is cut to 100 x 75.
    struct Case {
        PhotoSize window;
        int frame;
        bool keepRatio;
        PhotoSize expected;
    } cases[] = {
        {{310, 100}, 5, false, {300, 90}},
        {{310, 100}, 5, true, {120, 90}},   // too wide: width follows the height
        {{110, 400}, 5, true, {100, 75}},   // too tall: height follows the width
        {{410, 310}, 5, true, {400, 300}},  // exact ratio
        {{10, 10}, 5, true, {1, 1}},        // nothing left inside the frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeAfterWindowResize(c.window, c.frame, {400, 300}, c.keepRatio), c.expected) << c.window;
}

TEST(PhotoPanelGeometry, PlacementsOnA1024By768Screen) {
    EXPECT_EQ(PlaceOnScreen(PanelPlace::Centre, kScreen, 0, {101, 100}), (PhotoPoint{461, 334}));
    // A panel larger than the screen gets a negative origin: (1024 - 1101 - 10) / 2 is -43.5, cut
    // towards zero to -43.
    EXPECT_EQ(PlaceOnScreen(PanelPlace::Centre, kScreen, 5, {1101, 800}), (PhotoPoint{-43, -21}));
    EXPECT_EQ(PlaceOnScreen(PanelPlace::TopLeft, kScreen, 5, {100, 50}), (PhotoPoint{0, 0}));
    EXPECT_EQ(PlaceOnScreen(PanelPlace::BottomLeft, kScreen, 5, {100, 50}), (PhotoPoint{0, 708}));
    EXPECT_EQ(PlaceOnScreen(PanelPlace::TopRight, kScreen, 5, {100, 50}), (PhotoPoint{914, 0}));
    // Right and bottom places subtract the picture and two frames: 1024 - 100 - 10 = 914 and 768 -
    // 50 - 10 = 708.
    EXPECT_EQ(PlaceOnScreen(PanelPlace::BottomRight, kScreen, 5, {100, 50}), (PhotoPoint{914, 708}));
}

TEST(PhotoPanelGeometry, FitsFillTheScreenLessTheFrame) {
    const PhotoSize base{400, 300};
    const FittedPhoto both = FitToScreen(ScreenFit::Both, kScreen, 5, base, {70, 80});
    // Fitting both sides gives up the picture's ratio and fills 1024 - 10 by 768 - 10.
    EXPECT_EQ(both.picture, (PhotoSize{1014, 758}));
    EXPECT_EQ(both.origin, (PhotoPoint{0, 0}));
    const FittedPhoto height = FitToScreen(ScreenFit::Height, kScreen, 5, base, {70, 80});
    // The width follows from 758 * 400 / 300 = 1010.67, cut to 1010. The origin keeps its x of 70,
    // and just the fitted axis moves to 0.
    EXPECT_EQ(height.picture, (PhotoSize{1010, 758}));
    EXPECT_EQ(height.origin, (PhotoPoint{70, 0}));
    const FittedPhoto width = FitToScreen(ScreenFit::Width, kScreen, 5, base, {70, 80});
    EXPECT_EQ(width.picture, (PhotoSize{1014, 760}));
    EXPECT_EQ(width.origin, (PhotoPoint{0, 80}));
}

TEST(PhotoPanelGeometry, SizeDialogKeepsTheRatioWithinThreeThousand) {
    const PhotoSize tall{1000, 2000};
    // A width of 3000 would need a height of 6000, so the height is held at 3000 and the width
    // worked back from it to 1500.
    EXPECT_EQ(HeightFollowsWidth(tall, 3000), (PhotoSize{1500, 3000}));
    EXPECT_EQ(HeightFollowsWidth(tall, 500), (PhotoSize{500, 1000}));
    EXPECT_EQ(HeightFollowsWidth(tall, 1500), (PhotoSize{1500, 3000}));
    EXPECT_EQ(WidthFollowsHeight(tall, 600), (PhotoSize{300, 600}));
    const PhotoSize wide{2000, 1000};
    EXPECT_EQ(WidthFollowsHeight(wide, 3000), (PhotoSize{3000, 1500}));
    EXPECT_EQ(WidthFollowsHeight(wide, 333), (PhotoSize{666, 333}));
}
