// The arithmetic of a photo panel on the desktop: its sizes at a percentage
// and after a mouse resize, the resize zones of its edges, grid snapping and
// the Shift axis lock of a drag, the keypad percent steps, the placement and
// fit commands, and the size dialog's keep-ratio rule. The screen is the
// wallpaper at 1:1, so every figure here is a pixel of both.
#pragma once

struct PhotoPoint {
    int x;
    int y;
};

struct PhotoSize {
    int width;
    int height;
};

constexpr int kNoPercent = -1;
constexpr int kSmallestPercent = 10;
constexpr int kLargestPercent = 400;
constexpr int kLargestFrameWidth = 30;
constexpr int kLargestDragSide = 10000;
constexpr int kLargestDialogSide = 3000;

// The picture's size at percent of its base size (integer division), each
// side at least 1 so that a tiny picture never vanishes.
PhotoSize SizeAtPercent(PhotoSize base, int percent);

// The percent after a keypad plus (step +1) or minus (step -1): plus works
// below 400, minus above 10; kNoPercent stays kNoPercent.
int KeypadPercent(int percent, int step);

// v - (v mod step) with the remainder's sign that of v, so negative values
// round towards zero; a step of 1 or less leaves v alone.
int SnapToGrid(int value, int gridStep);
PhotoPoint SnapToGrid(PhotoPoint point, int gridStep);

enum class AxisLock { Undecided = 0, Horizontal = 1, Vertical = 2 };
constexpr int kAxisSwitchDistance = 30;
// The lock after the cursor has moved (dx, dy) (absolute distances) from the
// press: undecided picks the longer axis (horizontal on a tie); a lock
// switches only when the other axis is longer and beyond 30 pixels.
AxisLock NextAxisLock(AxisLock lock, int dx, int dy);
// wanted with the locked axis held at the window's origin at the press.
PhotoPoint LockedPosition(AxisLock lock, PhotoPoint wanted, PhotoPoint originAtPress);

// What a point (client coordinates) of a width x height panel is for mouse
// resizing: 4-pixel edge bands, 16-pixel corner reaches, tested right,
// bottom, left, top.
enum class PanelZone { Body, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
constexpr int kEdgeBand = 4;
constexpr int kCornerReach = 16;
PanelZone ZoneAt(PhotoPoint point, PhotoSize window);

// The smallest window an edge drag reaches: a tenth of the base size, at
// least 1 x 1. The largest is kLargestDragSide on both sides.
PhotoSize SmallestDragWindow(PhotoSize base);

struct PhotoRect {
    int left;
    int top;
    int right;
    int bottom;
};
// The window after dragging the edges of zone by delta from start: only the
// zone's edges move, each so that the side stays within smallest and
// kLargestDragSide.
PhotoRect DragEdges(PanelZone zone, PhotoRect start, PhotoPoint delta, PhotoSize smallest);

// The picture size after the user resized the window to window: the window
// less the frame on both sides; with keepRatio the side that is too long for
// the base ratio is shortened. Each side at least 1.
PhotoSize SizeAfterWindowResize(PhotoSize window, int frameWidth, PhotoSize base, bool keepRatio);

// The window of a picture of size with its frame on every side.
PhotoSize WindowSize(PhotoSize picture, int frameWidth);

enum class PanelPlace { Centre, TopLeft, BottomLeft, TopRight, BottomRight };
// The window's top-left corner for a placement on the screen.
PhotoPoint PlaceOnScreen(PanelPlace place, PhotoSize screen, int frameWidth, PhotoSize picture);

enum class ScreenFit { Both, Height, Width };
struct FittedPhoto {
    PhotoSize picture;
    PhotoPoint origin;
};
// The size and place after a fit command: both sides fill the screen less
// the frame (ratio not kept) at (0, 0); the height (or width) fills it with
// the other side following the base ratio, at y = 0 (or x = 0) with the other
// coordinate kept from current.
FittedPhoto FitToScreen(ScreenFit fit, PhotoSize screen, int frameWidth, PhotoSize base, PhotoPoint current);

// The size dialog with keep ratio: the other side of the picture opened at
// original follows an edited side; a result above 3000 is capped at 3000 and
// the edited side recomputed from the cap.
PhotoSize HeightFollowsWidth(PhotoSize original, int width);
PhotoSize WidthFollowsHeight(PhotoSize original, int height);
