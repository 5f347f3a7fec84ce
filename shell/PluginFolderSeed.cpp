/*
 * Settles the plug-in folder setting by taking the first source that is not empty: the stored
 * value, the viewer's registry value, then the folder beside the executable.
 */
#include "shell/PluginFolderSeed.h"

#include "services/ProgramFolder.h"
#include "services/RegistryText.h"

namespace {

// The viewer's folder, or the empty text when it has none.
void ReadSusieFolder(const char* susieKey, char (&folder)[kPathBytes]) {
    folder[0] = '\0';
    fw::RegKey key = OpenUserKey(susieKey, KEY_QUERY_VALUE);
    if (key) ReadText(key.Get(), kSusiePathValue, folder, sizeof folder);
}

}  // namespace

bool SeedPluginFolder(const CSettingIO& settings, const char* susieKey) {
    char folder[kPathBytes];
    settings.ReadText(settings::kSpiFold, folder, sizeof folder);
    if (folder[0] != '\0') return true;
    ReadSusieFolder(susieKey, folder);
    // ProgramFilePath runs only when the viewer gave no folder; if it fails too, nothing is
    // written.
    if (folder[0] == '\0' && !ProgramFilePath(kOwnPluginFolder, folder, sizeof folder)) return false;
    return settings.Write(settings::kSpiFold, folder);
}
