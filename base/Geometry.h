// Rectangle arithmetic for centring windows and anchoring dialog controls.
#pragma once

#include <cstdint>

struct Rect {
    int left;
    int top;
    int right;
    int bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct Point {
    int x;
    int y;
};

// Top-left corner that puts a window of the given size with its centre on the
// centre of over (integer division, as a dialog is centred over its owner).
Point CentreOver(const Rect& over, const Rect& window);

// One row of a dialog's anchoring table; a table ends with control 0.
struct AnchorRow {
    uint32_t control;
    uint32_t mode;     // 1 height, 2 width, 3 both follow the dialog; 4 bottom-left,
                       // 5 top-right, 6 bottom-right corner keeps its distance
    uint32_t redraw;   // 1: hide and show the control after placing it
    uint32_t savedV;   // recorded vertical distance (two's complement)
    uint32_t savedH;   // recorded horizontal distance (two's complement)
};

// Records the distances of control (screen rectangle) to dialog for its mode.
void RecordAnchor(AnchorRow& row, const Rect& dialog, const Rect& control);

// Where the control goes inside the dialog's new rectangle; false when its
// mode leaves it alone.
bool PlaceAnchored(const AnchorRow& row, const Rect& dialog, const Rect& control, Rect& placed);
