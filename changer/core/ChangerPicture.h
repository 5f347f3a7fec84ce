// The changer's picture arithmetic: the six display methods, the sizes they
// give a picture on the screen, the border average for the desktop colour,
// and how far a JPEG may be reduced while it is decoded.
#pragma once

#include <cstdint>

#include "base/PackedDib.h"
#include "image/core/PictureSize.h"

// "VIEW_SETMODE", with the tile flag and style each is installed with.
enum class DisplayMethod : int {
    Centre = 0,      // as loaded, centred
    Tile = 1,        // as loaded, tiled
    Stretch = 2,     // as loaded, stretched by the system
    ShrinkToFit = 3, // fitted into the screen when wider or higher than it
    Fit = 4,         // fitted into the screen unless exactly screen-sized
    Cover = 5,       // covering the screen, the overflow cut evenly on both sides
};
constexpr int kDisplayMethodCount = 6;

// The method a stored value names; false for a value outside 0 to 5.
bool DisplayMethodFromSetting(int value, DisplayMethod& method);
// "TileWallpaper" and "WallpaperStyle" of the method.
int TileFlag(DisplayMethod method);
int WallpaperStyle(DisplayMethod method);

// Whether the method resizes a width x height picture on the screen:
// ShrinkToFit when it is wider or higher, Fit unless exactly screen-sized,
// Cover unless exactly screen-sized, never the others.
bool NeedsResize(DisplayMethod method, PictureSize picture, PictureSize screen);

// Fitted into the screen, the ratio kept: with W x H the screen and w x h the
// picture, (w x H / h) x H when w x H < W x h, otherwise W x (W x h / w),
// integer divisions; a side of 0 becomes 1.
PictureSize FitSize(PictureSize picture, PictureSize screen);

// The longest side a reduced JPEG decode may go down to for the method: the
// picture's longest side times the scale it gets on the screen, rounded up,
// so the decoded picture is never smaller than its size on the screen; 0 (no
// reduction) when the method does not resize it.
int ReducedDecodeTarget(DisplayMethod method, PictureSize picture, PictureSize screen);

// The mean of each channel over the picture's border (the first and the last
// row, the first and the last pixel of the rows between), each an integer
// division by the pixel count; as 0x00BBGGRR. A working-form picture only
// (0 for anything else).
uint32_t BorderAverage(const PackedDib& picture);

// The working-form picture as the method writes it: fitted (ShrinkToFit,
// Fit), or its part of the screen's ratio cut out evenly and resized to the
// screen (Cover); left as it is when the method does not resize a picture of
// the upright size original (which a reduced decode made smaller). False,
// picture unchanged, when a step fails.
bool ShapeForScreen(PackedDib& picture, DisplayMethod method, PictureSize original, PictureSize screen);
