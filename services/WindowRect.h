// Win32 rectangles as the portable Rect of the geometry code.
#pragma once

#include <windows.h>

#include "base/Geometry.h"

inline Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The window's rectangle in screen coordinates; empty when it has none.
inline Rect ScreenRectOf(HWND window) {
    RECT r{};
    if (!GetWindowRect(window, &r)) return {0, 0, 0, 0};
    return ToRect(r);
}
