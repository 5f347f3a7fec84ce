// The first value of the plug-in folder setting, given at start-up.
#pragma once

#include "services/SettingIO.h"

// Our own plug-ins are installed in this folder beside the executable.
constexpr char kOwnPluginFolder[] = "plugins";
// The Susie viewer's key under HKEY_CURRENT_USER; its "Path" value names the
// viewer's plug-in folder.
constexpr char kSusiePluginKey[] = "Software\\Tamarind\\Susie\\Plug-in";
constexpr char kSusiePathValue[] = "Path";

// When "SpiFold" is empty: the Susie viewer's plug-in folder from susieKey, or,
// when the viewer has none, our own plug-in folder. A folder already set is
// never replaced. False when the setting is still empty: the folder could not
// be written.
bool SeedPluginFolder(const CSettingIO& settings, const char* susieKey = kSusiePluginKey);
