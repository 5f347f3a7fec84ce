// A picture laid out on a screen-sized one by the program itself, its aspect
// ratio kept: fitted inside the screen or covering it. Wallpaper Direct and
// the wallpaper changer both compose their wallpapers here.
#pragma once

#include <cstdint>

#include "base/PackedDib.h"
#include "image/core/Progress.h"

// A part of a picture, or where a picture goes on the screen.
struct LayoutRect {
    int left;
    int top;
    int width;
    int height;
};

// Both layouts round the scaled side to the nearest pixel (halves up), keep it
// at least 1 and split what is left evenly, the odd pixel to the right and the
// bottom.
//
// Fitted: a picture relatively wider than the screen (width x screenHeight >=
// height x screenWidth) takes the screen's width and round(height x
// screenWidth / width) rows; a taller one the screen's height and
// round(width x screenHeight / height) columns. Returns where it goes.
LayoutRect FitInsideScreen(int width, int height, int screenWidth, int screenHeight);
// Covering: the part of the picture with the screen's ratio that is shown: a
// wider picture keeps its height and shows round(height x screenWidth /
// screenHeight) columns, a taller one keeps its width and shows round(width x
// screenHeight / screenWidth) rows; the cut is split evenly.
LayoutRect CoverScreen(int width, int height, int screenWidth, int screenHeight);

// How the picture meets the screen.
enum class ScreenFill {
    kInside,  // fitted inside the screen, bands of the desktop colour
    kCover,   // covering the screen, the overflow cut
};

enum class ComposeCode {
    kComposed,
    kBadSize,         // a side of 0 or less, or a screen side beyond kCubicMaxSide
    kNotWorkingForm,  // the picture is not the 24-bit working form
    kNoMemory,        // memory ran out, or a size beyond the picture limit (as kLoadNoMemory)
};

// A screen-sized working-form picture with the picture laid out on it; the
// desktop colour (0x00BBGGRR) fills the rest. Only the shown part is resized.
// `out` is replaced only on success.
ComposeCode ComposeOnScreen(const PackedDib& picture, ScreenFill fit, int screenWidth, int screenHeight,
                            uint32_t desktopColour, PackedDib& out, Progress* progress);
