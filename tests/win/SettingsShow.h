// With PINWALL_SETTINGS_SHOW set to a number of seconds, a settings page is
// left that long on the screen to be looked at (tools/screenshot).
#pragma once

#include <windows.h>

#include <cstdlib>

#include "tests/win/DialogDriver.h"

inline void ShowSettingsPageWhenAsked() {
    const char* seconds = std::getenv("PINWALL_SETTINGS_SHOW");
    if (!seconds || std::atoi(seconds) <= 0) return;
    const DWORD start = GetTickCount();
    const DWORD shown = static_cast<DWORD>(std::atoi(seconds)) * 1000;
    PumpUntil([&] { return GetTickCount() - start >= shown; });
}
