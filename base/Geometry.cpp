/*
 * Computes window positions from rectangles in plain integers. RecordAnchor must run first,
 * against the dialog's old rectangle; PlaceAnchored then turns the distances kept in the row into
 * a position inside the new one. Both switch on the same mode, so the edges measured for a mode
 * must stay the edges used to place it.
 */
#include "base/Geometry.h"

namespace {

// A negative distance survives the unsigned field: -5 is kept as 4294967291 and Restored gives -5
// again.
uint32_t Stored(int value) { return static_cast<uint32_t>(value); }
int Restored(uint32_t value) { return static_cast<int32_t>(value); }

Rect Moved(const Rect& r, int left, int top) { return {left, top, left + r.Width(), top + r.Height()}; }

}  // namespace

Point CentreOver(const Rect& over, const Rect& window) {
    return {over.left + (over.Width() - window.Width()) / 2, over.top + (over.Height() - window.Height()) / 2};
}

void RecordAnchor(AnchorRow& row, const Rect& d, const Rect& c) {
    switch (row.mode) {
    case 1:
    case 2:
    case 3:
        // Dialog 300 high and control 200 high give 100; once the dialog is 350 high,
        // PlaceAnchored makes the control 250 high.
        row.savedV = Stored(d.Height() - c.Height());
        row.savedH = Stored(d.Width() - c.Width());
        break;
    case 4:
        row.savedV = Stored(d.bottom - c.top);
        row.savedH = Stored(c.left - d.left);
        break;
    case 5:
        row.savedV = Stored(c.top - d.top);
        row.savedH = Stored(d.right - c.left);
        break;
    case 6:
        row.savedV = Stored(d.bottom - c.top);
        row.savedH = Stored(d.right - c.left);
        break;
    default:
        break;
    }
}

bool PlaceAnchored(const AnchorRow& row, const Rect& d, const Rect& c, Rect& placed) {
    const int v = Restored(row.savedV);
    const int h = Restored(row.savedH);
    placed = c;
    switch (row.mode) {
    case 1: placed.bottom = c.top + d.Height() - v; return true;
    case 2: placed.right = c.left + d.Width() - h; return true;
    case 3:
        placed.bottom = c.top + d.Height() - v;
        placed.right = c.left + d.Width() - h;
        return true;
    case 4: placed = Moved(c, d.left + h, d.bottom - v); return true;
    case 5: placed = Moved(c, d.right - h, d.top + v); return true;
    case 6: placed = Moved(c, d.right - h, d.bottom - v); return true;
    default: return false;
    }
}
