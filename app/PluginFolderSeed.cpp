/*
 * Fills an empty plug-in folder setting: one buffer takes the stored value, then the registry's
 * folder, then the folder beside the executable, and the first non-empty text ends the search.
 */
#include "app/PluginFolderSeed.h"

#include "app/ProgramFolder.h"
#include "app/RegistryText.h"

namespace {

constexpr char kSusiePluginKey[] = "Software\\Tamarind\\Susie\\Plug-in";
constexpr char kSusiePathValue[] = "Path";

// The viewer's folder, or the empty text when it has none.
void ReadSusieFolder(char (&folder)[kPathBytes]) {
    // Emptied first, so a key that does not open leaves the empty text SeedPluginFolder tests for.
    folder[0] = '\0';
    fw::RegKey key = OpenUserKey(kSusiePluginKey, KEY_QUERY_VALUE);
    if (key) ReadText(key.Get(), kSusiePathValue, folder, sizeof folder);
}

}  // namespace

void SeedPluginFolder(const CSettingIO& settings) {
    char folder[kPathBytes];
    settings.ReadString(settings::kDefaultData, settings::kSpiFold, "", folder, sizeof folder);
    if (folder[0] != '\0') return;
    ReadSusieFolder(folder);
    if (folder[0] == '\0' && !ProgramFilePath(kOwnPluginFolder, folder, sizeof folder)) return;
    settings.WriteString(settings::kDefaultData, settings::kSpiFold, folder);
}
