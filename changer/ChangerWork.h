// One change of the wallpaper changer: the checks that refuse it, the step
// through the list and the picture made into the installed wallpaper.
#pragma once

#include <windows.h>

#include "changer/core/ChangerPicture.h"
#include "changer/core/ChangerSteps.h"

class CImageLoader;
class CVirtualDib;

// Shows the next, previous or a random entry of the list as the wallpaper
// unless the list is empty, a screen saver runs or the processor is busy (as
// the settings ask). Silent; "NowPos" ends on the entry shown.
void ChangeWallpaper(ChangeDirection direction);

// Loads the picture, shapes it by "VIEW_SETMODE", replaces the wallpaper
// file with it, sets the desktop colour and plays the sound as the settings
// ask, and installs it. A failure before the file is replaced leaves the
// wallpaper as it was.
ShowOutcome MakeChangerWallpaper(const char* path, const CImageLoader& loader);

// How a JPEG is decoded for the methods that fit it to the screen.
enum class JpegDecode {
    Reduced,   // at the smallest built-in scale still no smaller than its size on the screen
    FullSize,
};

// The picture of path in the working form shaped by method for a screen of
// that size, with the border average of the picture as loaded (0x00BBGGRR);
// false when it cannot be loaded or shaped.
bool PrepareChangerPicture(const char* path, const CImageLoader& loader, DisplayMethod method, PictureSize screen,
                           JpegDecode decode, CVirtualDib& picture, COLORREF& borderAverage);

// Replaces wallpaperFile by the picture as a BMP through a temporary file, so
// a failure leaves the old file; its header's image size and resolution are 0.
bool WriteChangerWallpaperFile(const char* wallpaperFile, PackedDib& picture);

// The processor load in percent since the previous call; 0 for the first.
int MeasureCpuLoad();
