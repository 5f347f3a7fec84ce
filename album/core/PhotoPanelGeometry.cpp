/*
 * Pure integer arithmetic on points, sizes and rectangles, with no state kept between calls. A
 * mouse resize goes through ZoneAt for the zone pressed, DragEdges for the new window rectangle
 * and SizeAfterWindowResize for the picture inside it; a move goes through NextAxisLock, whose
 * result LockedPosition applies. Products are formed in 64 bits and divided last, rounding towards
 * zero. Sizes are picture sizes unless a parameter is called window, which includes the frame on
 * both sides.
 */
#include "album/core/PhotoPanelGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// Narrows a 64-bit result to the range 1 to INT32_MAX, so a side that came out zero or negative
// becomes 1 and a huge one does not wrap.
int AtLeastOne(int64_t value) { return value < 1 ? 1 : static_cast<int>(std::min<int64_t>(value, INT32_MAX)); }

// part x numerator / denominator without overflow; 0 for a zero denominator.
int64_t Scale(int64_t part, int64_t numerator, int64_t denominator) {
    // Multiplying first keeps the fraction until the end: 333 at 50 percent gives 166, while
    // dividing 333 by 100 first would give 150.
    return denominator == 0 ? 0 : part * numerator / denominator;
}

}  // namespace

PhotoSize SizeAtPercent(PhotoSize base, int percent) {
    return {AtLeastOne(Scale(base.width, percent, 100)), AtLeastOne(Scale(base.height, percent, 100))};
}

int KeypadPercent(int percent, int step) {
    if (percent == kNoPercent) return percent;
    if (step > 0 && percent < kLargestPercent) return percent + 1;
    if (step < 0 && percent > kSmallestPercent) return percent - 1;
    return percent;
}

// With a grid of 8, 17 becomes 16 and -17 becomes -16, because % takes the sign of value.
int SnapToGrid(int value, int gridStep) { return gridStep > 1 ? value - value % gridStep : value; }

PhotoPoint SnapToGrid(PhotoPoint point, int gridStep) {
    return {SnapToGrid(point.x, gridStep), SnapToGrid(point.y, gridStep)};
}

AxisLock NextAxisLock(AxisLock lock, int dx, int dy) {
    switch (lock) {
    case AxisLock::Undecided:
        // Undecided never outlasts a call: even distances of 0 and 0 give Horizontal.
        return dx < dy ? AxisLock::Vertical : AxisLock::Horizontal;
    case AxisLock::Horizontal:
        // The threshold keeps a drag near its start from flipping between axes: with dx 20, a dy
        // of 25 stays horizontal and a dy of 31 switches.
        return dx < dy && dy > kAxisSwitchDistance ? AxisLock::Vertical : lock;
    case AxisLock::Vertical:
        return dy < dx && dx > kAxisSwitchDistance ? AxisLock::Horizontal : lock;
    }
    return lock;
}

PhotoPoint LockedPosition(AxisLock lock, PhotoPoint wanted, PhotoPoint originAtPress) {
    if (lock == AxisLock::Vertical) return {originAtPress.x, wanted.y};
    // Undecided lands here too and is treated as horizontal.
    return {wanted.x, originAtPress.y};
}

PanelZone ZoneAt(PhotoPoint point, PhotoSize window) {
    // In a window 100 wide, the left band is x 0 to 3 and the right band 96 to 99; the right
    // corner reach starts at 84.
    const bool nearLeft = point.x < kEdgeBand;
    const bool nearRight = point.x >= window.width - kEdgeBand;
    const bool nearTop = point.y < kEdgeBand;
    const bool nearBottom = point.y >= window.height - kEdgeBand;
    const bool reachLeft = point.x < kCornerReach;
    const bool reachRight = point.x >= window.width - kCornerReach;
    const bool reachTop = point.y < kCornerReach;
    const bool reachBottom = point.y >= window.height - kCornerReach;
    // A corner needs one edge band plus the reach of the other side: in a 100 x 80 window (98, 70)
    // is BottomRight and (98, 40) is Right. The order matters in a panel so small that its bands
    // overlap, where right and bottom win over left and top.
    if (nearRight) return reachBottom ? PanelZone::BottomRight : reachTop ? PanelZone::TopRight : PanelZone::Right;
    if (nearBottom) return reachRight ? PanelZone::BottomRight : reachLeft ? PanelZone::BottomLeft : PanelZone::Bottom;
    if (nearLeft) return reachBottom ? PanelZone::BottomLeft : reachTop ? PanelZone::TopLeft : PanelZone::Left;
    if (nearTop) return reachRight ? PanelZone::TopRight : reachLeft ? PanelZone::TopLeft : PanelZone::Top;
    return PanelZone::Body;
}

PhotoSize SmallestDragWindow(PhotoSize base) { return {AtLeastOne(base.width / 10), AtLeastOne(base.height / 10)}; }

// delta is the whole distance from start, not a step since the last call. Each limit is measured
// from the opposite edge, which stays put. smallest must not exceed kLargestDragSide, since
// std::clamp needs its lower bound no higher than its upper.
PhotoRect DragEdges(PanelZone zone, PhotoRect start, PhotoPoint delta, PhotoSize smallest) {
    const bool left = zone == PanelZone::Left || zone == PanelZone::TopLeft || zone == PanelZone::BottomLeft;
    const bool right = zone == PanelZone::Right || zone == PanelZone::TopRight || zone == PanelZone::BottomRight;
    const bool top = zone == PanelZone::Top || zone == PanelZone::TopLeft || zone == PanelZone::TopRight;
    const bool bottom = zone == PanelZone::Bottom || zone == PanelZone::BottomLeft || zone == PanelZone::BottomRight;
    PhotoRect moved = start;
    // For a start from 100 to 300 and a smallest width of 20, the left edge can go from -9700 to
    // 280.
    if (left)
        moved.left = std::clamp(start.left + delta.x, start.right - kLargestDragSide, start.right - smallest.width);
    if (right)
        moved.right = std::clamp(start.right + delta.x, start.left + smallest.width, start.left + kLargestDragSide);
    if (top)
        moved.top = std::clamp(start.top + delta.y, start.bottom - kLargestDragSide, start.bottom - smallest.height);
    if (bottom)
        moved.bottom = std::clamp(start.bottom + delta.y, start.top + smallest.height, start.top + kLargestDragSide);
    return moved;
}

PhotoSize SizeAfterWindowResize(PhotoSize window, int frameWidth, PhotoSize base, bool keepRatio) {
    int64_t width = window.width - 2 * int64_t{frameWidth};
    int64_t height = window.height - 2 * int64_t{frameWidth};
    if (keepRatio) {
        // Cross products compare the two ratios without rounding. For a base of 400 x 300 and a
        // room of 200 x 200, 80000 is not below 60000, so the width stays and the height becomes
        // 150.
        if (int64_t{base.width} * height < int64_t{base.height} * width)
            width = Scale(base.width, height, base.height);
        else
            height = Scale(base.height, width, base.width);
    }
    return {AtLeastOne(width), AtLeastOne(height)};
}

PhotoSize WindowSize(PhotoSize picture, int frameWidth) {
    return {picture.width + 2 * frameWidth, picture.height + 2 * frameWidth};
}

PhotoPoint PlaceOnScreen(PanelPlace place, PhotoSize screen, int frameWidth, PhotoSize picture) {
    const PhotoSize window = WindowSize(picture, frameWidth);
    // Negative when the window is larger than the screen: a window 1100 wide on a screen of 1000
    // gives -100, so centring starts it at -50 and both sides overhang equally.
    const int right = screen.width - window.width;
    const int bottom = screen.height - window.height;
    switch (place) {
    case PanelPlace::Centre:
        return {right / 2, bottom / 2};
    case PanelPlace::TopLeft:
        return {0, 0};
    case PanelPlace::BottomLeft:
        return {0, bottom};
    case PanelPlace::TopRight:
        return {right, 0};
    case PanelPlace::BottomRight:
        return {right, bottom};
    }
    return {0, 0};
}

FittedPhoto FitToScreen(ScreenFit fit, PhotoSize screen, int frameWidth, PhotoSize base, PhotoPoint current) {
    // A frame that takes up the whole screen still leaves a picture side of 1.
    const int fullWidth = AtLeastOne(screen.width - 2 * int64_t{frameWidth});
    const int fullHeight = AtLeastOne(screen.height - 2 * int64_t{frameWidth});
    switch (fit) {
    case ScreenFit::Both:
        return {{fullWidth, fullHeight}, {0, 0}};
    case ScreenFit::Height:
        // Only the height is bound to the screen; a wide picture may reach past its right edge.
        return {{AtLeastOne(Scale(base.width, fullHeight, base.height)), fullHeight}, {current.x, 0}};
    case ScreenFit::Width:
        return {{fullWidth, AtLeastOne(Scale(base.height, fullWidth, base.width))}, {0, current.y}};
    }
    return {base, current};
}

PhotoSize HeightFollowsWidth(PhotoSize original, int width) {
    const int64_t height = Scale(original.height, width, original.width);
    // An original of 1000 x 2000 edited to width 2000 would be 4000 high, so the height stops at
    // 3000 and the width returns as 1500.
    if (height > kLargestDialogSide)
        return {static_cast<int>(Scale(original.width, kLargestDialogSide, original.height)), kLargestDialogSide};
    return {width, static_cast<int>(height)};
}

PhotoSize WidthFollowsHeight(PhotoSize original, int height) {
    const int64_t width = Scale(original.width, height, original.height);
    if (width > kLargestDialogSide)
        return {kLargestDialogSide, static_cast<int>(Scale(original.height, kLargestDialogSide, original.width))};
    return {static_cast<int>(width), height};
}
