/*
 * Fills the hotkey table from the settings and registers or unregisters its rows with Windows.
 * Pass the same window and ids to both, since Windows identifies a hotkey by that pair.
 */
#include "shell/Hotkeys.h"

static_assert(kModAlt == MOD_ALT && kModControl == MOD_CONTROL && kModShift == MOD_SHIFT && kModWin == MOD_WIN,
              "RegisterHotKey's modifier numbers");

void LoadHotkeys(const CSettingIO& settings, HotkeyTable& table) {
    CopyBuiltInHotkeys(table);
    // The built-in rows must be copied first: their ids select which stored value is read.
    for (int i = 0; i < kHotkeyCount; ++i) SetHotkeyValue(table[i], settings.Read(settings::kHotkeys, table[i].id));
}

bool RegisterHotkey(HWND window, const HotkeyEntry& row, bool on) {
    if (row.value == 0) return true;
    if (!on) return UnregisterHotKey(window, row.id) != FALSE;
    return RegisterHotKey(window, row.id, RegisterModifiers(row.modifiers), row.key) != FALSE;
}

int RegisterHotkeys(HWND window, const HotkeyTable& table) {
    int refused = 0;
    // The end marker may sit at index kHotkeyCount, so the table needs that extra slot.
    for (int i = 0; i <= kHotkeyCount && table[i].id != kHotkeyEndId; ++i)
        if (!RegisterHotkey(window, table[i], true)) ++refused;
    return refused;
}

void UnregisterHotkeys(HWND window, const HotkeyTable& table) {
    for (int i = 0; i <= kHotkeyCount && table[i].id != kHotkeyEndId; ++i) RegisterHotkey(window, table[i], false);
}
