// The first value of the plug-in folder setting, given at start-up.
#pragma once

#include "app/SettingIO.h"

// Our own plug-ins are installed in this folder beside the executable.
constexpr char kOwnPluginFolder[] = "plugins";

// When "SpiFold" is empty: the Susie viewer's plug-in folder from the
// registry, or, when the viewer has none, our own plug-in folder. A folder
// already set is never replaced.
void SeedPluginFolder(const CSettingIO& settings);
