// A window's placement kept in the settings store between runs.
#pragma once

#include <windows.h>

#include "services/SettingIO.h"

// Restores the placement stored under key; false when none is stored. A
// placement stored minimised opens normally: a window must not start out of sight.
bool RestoreWindowPlacement(HWND window, const CSettingIO& settings, const settings::Key& key);
// Stores the window's placement under key; false when it cannot be read or written.
bool StoreWindowPlacement(HWND window, const CSettingIO& settings, const settings::Key& key);
