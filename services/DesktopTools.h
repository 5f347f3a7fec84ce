// CDesktopTools: the desktop and file-system utilities every window embeds —
// wallpaper installation, desktop probes, the single-instance test, file and
// path helpers, number and time texts, dialog fonts and control anchoring.
// The object keeps no state: any instance gives the same results. Each
// operation hands over to the topic module that holds it (named per group).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/NumberText.h"
#include "framework/Handles.h"
#include "services/Anchoring.h"
#include "services/DialogFont.h"
#include "services/FileProbes.h"
#include "services/LocalClock.h"
#include "services/ShellProbes.h"
#include "services/WallpaperValues.h"

class CDesktopTools {
public:
    // services/WallpaperValues
    bool InstallWallpaper(const WallpaperInfo& info) const { return ::InstallWallpaper(info); }
    bool EraseWallpaper() const { return ::EraseWallpaper(); }
    WallpaperSource ReadWallpaper(WallpaperInfo& info) const { return ::ReadWallpaper(info); }

    // services/ShellProbes
    bool IsActiveDesktop() const { return ::IsActiveDesktop(); }
    HWND FindDesktopView() const { return ::FindDesktopView(); }
    HWND FindChildByClass(HWND parent, const char* className) const { return ::FindChildByClass(parent, className); }
    bool IsScreenSaverRunning() const { return ::IsScreenSaverRunning(); }
    bool CheckSingleInstance(const char* mutexName, const char* propertyName) const {
        return ::CheckSingleInstance(mutexName, propertyName);
    }

    // services/FileProbes and base/PathText
    PathType FileType(const char* path) const { return ::FileType(path); }
    int64_t FileSize(const char* path) const { return ::FileSize(path); }
    // out holds kPathBytes bytes.
    void PathPart(PathPartKind kind, const char* path, char* out) const { ::PathPart(kind, path, out, kPathBytes); }
    bool HasExtension(const char* path, const char* ext) const { return ::HasExtension(path, ext); }
    int CountEntries(const char* folder, const char* pattern, bool recurse, int start) const {
        return CountFolder(folder, pattern, recurse, start);
    }
    int ListEntries(FileEntry* entries, int capacity, const char* folder, const char* pattern, bool recurse,
                    int first) const {
        return ListFolder(entries, capacity, folder, pattern, recurse, first);
    }

    // base/NumberText and services/LocalClock
    void FormatThousands(unsigned long long value, char* out, std::size_t outSize) const {
        ::FormatThousands(value, out, outSize);
    }
    int CurrentTimePart(int kind) const { return ::CurrentTimePart(kind); }

    // services/DialogFont
    bool CreateDialogFont(HWND dialog, fw::Font& font, int control, int height, int weight, const char* faceName,
                          bool apply) const {
        return ::CreateDialogFont(dialog, font, control, height, weight, faceName, apply);
    }

    // services/Anchoring
    void RecordAnchors(HWND dialog, const RECT& dialogRect, AnchorRow* table) const {
        ::RecordAnchors(dialog, dialogRect, table);
    }
    void ApplyAnchors(HWND dialog, const RECT& dialogRect, const AnchorRow* table) const {
        ::ApplyAnchors(dialog, dialogRect, table);
    }
};
