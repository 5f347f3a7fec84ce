#include "services/WallpaperValues.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ShiftJis.h"
#include "services/RegistryText.h"
#include "services/ShellProbes.h"

namespace {

// Longest text read for the tile, style and origin values.
constexpr DWORD kNumberTextBytes = 20;
// Longest "Pattern" text read.
constexpr DWORD kPatternTextBytes = 50;

int NumberOf(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

bool SetText(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

bool DeleteIfPresent(HKEY key, const char* name) {
    const LONG status = RegDeleteValueA(key, name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Sets the tile and style texts and removes the origins under one key.
bool WritePlacement(const char* keyPath, const char* tileText, const char* styleText) {
    fw::RegKey key = OpenUserKey(keyPath, KEY_SET_VALUE);
    if (!key) return false;
    const bool written = SetText(key.Get(), kTileValue, tileText) && SetText(key.Get(), kStyleValue, styleText);
    const bool originsGone = DeleteIfPresent(key.Get(), kOriginXValue) && DeleteIfPresent(key.Get(), kOriginYValue);
    return written && originsGone;
}

// An origin as read, or -1 when it is absent or not meaningful for the source.
int32_t OriginOf(const char* text, WallpaperSource source) {
    return source == kFromDesktopKey && text[0] != '\0' ? NumberOf(text) : -1;
}

// Eight blank-separated decimals, the low byte of each; values missing from a
// short text stay 0.
void ParsePattern(const char* text, uint8_t (&pattern)[kDesktopPatternBytes]) {
    int values[kDesktopPatternBytes] = {};
    std::sscanf(text, "%d %d %d %d %d %d %d %d", &values[0], &values[1], &values[2], &values[3], &values[4],
                &values[5], &values[6], &values[7]);
    for (std::size_t i = 0; i < kDesktopPatternBytes; ++i) pattern[i] = static_cast<uint8_t>(values[i] & 0xFF);
}

void ReadPattern(uint8_t (&pattern)[kDesktopPatternBytes]) {
    fw::RegKey key = OpenUserKey(kDesktopKey, KEY_QUERY_VALUE);
    if (!key) return;
    char text[kPatternTextBytes];
    ReadText(key.Get(), kPatternValue, text, sizeof text);
    if (text[0] != '\0' && std::strcmp(text, kNoPatternText) != 0) ParsePattern(text, pattern);
}

BOOL CALLBACK RedrawIfOurs(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process) && IsWindowVisible(window))
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

void RedrawOurWindows() { EnumWindows(RedrawIfOurs, static_cast<LPARAM>(GetCurrentProcessId())); }

// Wine's desktop paints a new picture over every window on it, in its own
// process and time; ours are drawn again at once and once more after these
// milliseconds, by when the desktop has painted. Each window paints itself
// when its thread next takes its messages.
constexpr UINT kDesktopPaintMs = 250;

VOID CALLBACK RedrawOnceMore(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    RedrawOurWindows();
}

void RedrawOurWindowsOverTheDesktop() {
    RedrawOurWindows();
    SetTimer(nullptr, 0, kDesktopPaintMs, RedrawOnceMore);
}

}  // namespace

bool InstallWallpaper(const WallpaperInfo& info) {
    char tileText[kNumberTextBytes];
    char styleText[kNumberTextBytes];
    std::snprintf(tileText, sizeof tileText, "%d", static_cast<int>(info.tile));
    std::snprintf(styleText, sizeof styleText, "%d", static_cast<int>(info.style));

    if (!WritePlacement(kDesktopKey, tileText, styleText)) return false;
    if (IsActiveDesktop() && !WritePlacement(kActiveDesktopKey, tileText, styleText)) return false;

    // The system takes a writable path; the caller's record stays as it is.
    char path[kPathBytes];
    sjis::CopyText(path, sizeof path, info.path, strnlen(info.path, sizeof info.path));
    const bool installed =
        SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
    RedrawOurWindowsOverTheDesktop();
    return installed;
}

bool EraseWallpaper() {
    WallpaperInfo none{};
    return InstallWallpaper(none);
}

WallpaperSource ReadWallpaper(WallpaperInfo& info) {
    WallpaperSource source = kFromActiveDesktopKey;
    fw::RegKey key;
    if (IsActiveDesktop()) key = OpenUserKey(kActiveDesktopKey, KEY_QUERY_VALUE);
    if (!key) {
        source = kFromDesktopKey;
        key = OpenUserKey(kDesktopKey, KEY_QUERY_VALUE);
    }
    if (!key) return kNoWallpaperKey;

    char tile[kNumberTextBytes];
    char style[kNumberTextBytes];
    char originX[kNumberTextBytes];
    char originY[kNumberTextBytes];
    ReadText(key.Get(), kWallpaperValue, info.path, sizeof info.path);
    ReadText(key.Get(), kTileValue, tile, sizeof tile);
    ReadText(key.Get(), kStyleValue, style, sizeof style);
    ReadText(key.Get(), kOriginXValue, originX, sizeof originX);
    ReadText(key.Get(), kOriginYValue, originY, sizeof originY);
    key.Reset();

    info.tile = NumberOf(tile);
    info.style = NumberOf(style);
    info.originX = OriginOf(originX, source);
    info.originY = OriginOf(originY, source);
    std::memset(info.pattern, 0, sizeof info.pattern);
    ReadPattern(info.pattern);
    return source;
}
