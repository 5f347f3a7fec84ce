// The desktop's wallpaper values in the registry, read and set by the tests,
// and a guard that puts them back as a test found them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handles.h"
#include "services/WallpaperValues.h"

// The value's text; kAbsentValue when the value or its key is missing.
constexpr char kAbsentValue[] = "<none>";

inline std::string DesktopRegistryText(const char* name) {
    fw::RegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
        return kAbsentValue;
    char text[MAX_PATH + 1] = {};
    DWORD bytes = MAX_PATH;
    if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS)
        return kAbsentValue;
    return text;
}

// Sets the value, or removes it for kAbsentValue; false when the key cannot be opened.
inline bool SetDesktopRegistryText(const char* name, const std::string& text) {
    fw::RegKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    if (text == kAbsentValue) return RegDeleteValueA(key.Get(), name) == ERROR_SUCCESS;
    return RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

// The installed wallpaper's values, put back (or removed again) and shown again when the test ends.
class SavedWallpaper {
public:
    SavedWallpaper() {
        for (const char* name : kNames) saved_.push_back(DesktopRegistryText(name));
    }
    ~SavedWallpaper() {
        for (size_t i = 0; i < saved_.size(); ++i) SetDesktopRegistryText(kNames[i], saved_[i]);
        std::string shown = saved_[0] == kAbsentValue ? "" : saved_[0];
        SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, shown.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    }
    SavedWallpaper(const SavedWallpaper&) = delete;
    SavedWallpaper& operator=(const SavedWallpaper&) = delete;

private:
    static constexpr const char* kNames[] = {kWallpaperValue, kTileValue, kStyleValue, kOriginXValue, kOriginYValue};
    std::vector<std::string> saved_;
};
