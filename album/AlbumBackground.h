// The album's background as the layout editor keeps it ("BackMode",
// "BackColor"): what composition paints before the photos.
#pragma once

#include <windows.h>

#include "services/core/SettingsSchema.h"

struct AlbumBackground {
    static constexpr int kOwnColour = 0;      // filled with colour
    static constexpr int kDesktopColour = 1;  // filled with the desktop's background colour
    static constexpr int kOverWallpaper = 2;  // the photos over the current wallpaper
    int mode = settings::kBackMode.fallback;
    COLORREF colour = static_cast<COLORREF>(settings::kBackColour.fallback);
};
