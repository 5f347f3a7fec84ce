// The tray window's hotkeys on the system: the stored combinations read into
// the table, and each row registered for (or taken back from) a window.
#pragma once

#include <windows.h>

#include "services/SettingIO.h"
#include "shell/core/HotkeyTable.h"

// The built-in rows with every stored combination ("HOTKEY_SETUP", KEYINFO_00 to KEYINFO_15, default 0).
void LoadHotkeys(const CSettingIO& settings, HotkeyTable& table);
// Registers (on) or unregisters (off) the row's combination for window as hotkey
// number row.id. A row without a combination is skipped and counts as done;
// false when the system refuses (another program holds the combination).
bool RegisterHotkey(HWND window, const HotkeyEntry& row, bool on);
// Registers every row with a combination; one that the system refuses is left
// out without a message and the others still register. The number refused.
int RegisterHotkeys(HWND window, const HotkeyTable& table);
// Unregisters every row with a combination.
void UnregisterHotkeys(HWND window, const HotkeyTable& table);
