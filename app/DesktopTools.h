// CDesktopTools: the desktop and file-system utilities every window embeds —
// wallpaper installation, desktop probes, the single-instance test, file and
// path helpers, number and time texts, dialog fonts and control anchoring.
// The object keeps no state: any instance gives the same results.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "app/core/FolderListing.h"
#include "app/core/Geometry.h"
#include "base/PathText.h"
#include "framework/Handles.h"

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

// The shell's desktop windows.
inline constexpr char kProgramManagerClass[] = "Progman";
inline constexpr char kProgramManagerTitle[] = "Program Manager";
inline constexpr char kDesktopViewClass[] = "SHELLDLL_DefView";
inline constexpr char kActiveDesktopClass[] = "Internet Explorer_Server";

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

// What FileType finds at a path.
enum PathType : int {
    kPathMissing = -1,
    kPathFile = 1,
    kPathFolder = 2,
};

class CDesktopTools {
public:
    // Writes the tile flag and style, removes the origins (also under the Active
    // Desktop key while Active Desktop is on) and has the system show the file.
    // False when a key cannot be opened or written, or the system refuses.
    bool InstallWallpaper(const WallpaperInfo& info) const;
    // InstallWallpaper of an empty path, not tiled, centred.
    bool EraseWallpaper() const;
    // Fills info from the Active Desktop key while Active Desktop is on and that
    // key opens, else from "Control Panel\desktop"; the pattern always from the
    // latter. kNoWallpaperKey leaves info untouched.
    WallpaperSource ReadWallpaper(WallpaperInfo& info) const;

    bool IsActiveDesktop() const;
    // The shell's desktop view, or the desktop window when there is none.
    HWND FindDesktopView() const;
    // The first child from the top of the z-order whose class name equals
    // className without regard to case; null when none does.
    HWND FindChildByClass(HWND parent, const char* className) const;
    // True when a ".scr" process owns the foreground window and that window
    // covers exactly the primary screen.
    bool IsScreenSaverRunning() const;
    // True when this process is the first to hold the named mutex, which then
    // stays held until the process ends. Otherwise the first top-level window
    // carrying the property is restored and brought to the foreground.
    bool CheckSingleInstance(const char* mutexName, const char* propertyName) const;

    PathType FileType(const char* path) const;
    // Bytes of the file (0 for a folder), or -1 when its status cannot be read.
    int64_t FileSize(const char* path) const;
    // out holds kPathBytes bytes.
    void PathPart(PathPartKind kind, const char* path, char* out) const;
    bool HasExtension(const char* path, const char* ext) const;
    // start plus the number of entries ListEntries gives for the same arguments.
    int CountEntries(const char* folder, const char* pattern, bool recurse, int start) const;
    // Writes entries[first] .. entries[capacity - 1] at most; the index after
    // the last entry written.
    int ListEntries(FileEntry* entries, int capacity, const char* folder, const char* pattern, bool recurse,
                    int first) const;

    void FormatThousands(unsigned long long value, char* out, std::size_t outSize) const;
    // 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second of the local time; else 0.
    int CurrentTimePart(int kind) const;
    // Creates a Shift_JIS TrueType font into font; with apply, the control takes
    // it (redrawn). False, font unchanged, when it cannot be created.
    bool CreateDialogFont(HWND dialog, fw::Font& font, int control, int height, int weight, const char* faceName,
                          bool apply) const;
    // Records each row's distances against the dialog's window rectangle
    // (screen); the table ends with control 0.
    void RecordAnchors(HWND dialog, const RECT& dialogRect, AnchorRow* table) const;
    // Moves or sizes every visible control by its row for the dialog's new
    // window rectangle; nothing while the dialog is hidden.
    void ApplyAnchors(HWND dialog, const RECT& dialogRect, const AnchorRow* table) const;
};
