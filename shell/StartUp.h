// Start-up steps of the application object: the one-time removal of the older
// registry settings, and handing a picture path to an open Wallpaper Direct.
#pragma once

#include "services/SettingIO.h"

// The older registry home of the settings under HKEY_CURRENT_USER.
constexpr char kLegacySettingsKey[] = "Software\\Lumora\\PinboardWall";
// Single-instance mutexes: the tray-resident instance and a picture path start.
constexpr char kResidentMutex[] = "PinboardWallSoLumora-MainTraiExec";
constexpr char kDirectMutex[] = "PinboardWallSoLumora-RovivoziDirect";
// Wallpaper Direct's window title begins with this text.
constexpr char kDirectTitlePrefix[] = "壁紙ダイレクト";

// Removes the older registry settings (the key's "SystemData" and
// "DefaultData" subkeys, then the key; its parent stays) unless
// "RegCheckedFlag" says it was done. The flag is written first, so the
// removal is tried only once; registry failures are silent.
void RemoveLegacySettings(const CSettingIO& settings, const char* key = kLegacySettingsKey);

// A Wallpaper Direct window that does not answer within this time does not
// keep the second start waiting.
constexpr unsigned kHandOverTimeoutMs = 10000;

// Sends path, with its terminating zero, in WM_COPYDATA (data word 0) to the
// first top-level window whose title begins with kDirectTitlePrefix; no other
// window gets it. False when no such window took it within timeoutMs.
bool HandPathToOpenDirect(const char* path, unsigned timeoutMs = kHandOverTimeoutMs);
