// The desktop wallpaper: installing a bitmap file with its tile flag and
// style, erasing it, and reading the installed values back from the registry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/PathText.h"

// Wallpaper values under HKEY_CURRENT_USER, all stored as text.
inline constexpr char kDesktopKey[] = "Control Panel\\desktop";
inline constexpr char kActiveDesktopKey[] = "Software\\Microsoft\\Internet Explorer\\Desktop\\General";
inline constexpr char kWallpaperValue[] = "Wallpaper";
inline constexpr char kTileValue[] = "TileWallpaper";
inline constexpr char kStyleValue[] = "WallpaperStyle";
inline constexpr char kOriginXValue[] = "WallpaperOriginX";
inline constexpr char kOriginYValue[] = "WallpaperOriginY";
inline constexpr char kPatternValue[] = "Pattern";
// The "Pattern" text of a desktop without a pattern.
inline constexpr char kNoPatternText[] = "(なし)";

constexpr std::size_t kDesktopPatternBytes = 8;

// The installed wallpaper; callers clear it before filling it.
struct WallpaperInfo {
    char path[kPathBytes];  // the bitmap file; empty: no wallpaper
    int32_t tile;           // 1 tiled, 0 not
    int32_t style;          // 0 centred, 2 stretched to the screen
    int32_t originX;        // -1 when absent or read from the Active Desktop key
    int32_t originY;
    uint8_t pattern[kDesktopPatternBytes];  // all 0 without a pattern
};

// Where ReadWallpaper found the values.
enum WallpaperSource : int {
    kNoWallpaperKey = -1,
    kFromDesktopKey = 0,
    kFromActiveDesktopKey = 1,
};

// Writes the tile flag and style, removes the origins (also under the Active
// Desktop key while Active Desktop is on), has the system show the file and
// redraws every window of this process over it.
// False when a key cannot be opened or written, or the system refuses.
bool InstallWallpaper(const WallpaperInfo& info);
// InstallWallpaper of an empty path, not tiled, centred.
bool EraseWallpaper();
// Fills info from the Active Desktop key while Active Desktop is on and that
// key opens, else from "Control Panel\desktop"; the pattern always from the
// latter. kNoWallpaperKey leaves info untouched.
WallpaperSource ReadWallpaper(WallpaperInfo& info);
