#include "changer/ChangerList.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "base/ProcessRandom.h"
#include "changer/ChangerSettings.h"
#include "framework/Win32FolderSearch.h"
#include "image/ImageLoader.h"
#include "services/FileProbes.h"
#include "services/ProgramFolder.h"
#include "services/SettingIO.h"

using namespace changer_list;

namespace {

constexpr DWORD kEntryBytes = 260;

std::vector<std::string> ChosenFolders(const CSettingIO& settings) {
    std::vector<std::string> folders;
    for (int i = 0; i < kMaxFolders; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "%s_%02d", kFolderPrefix, i);
        std::string folder = settings.ReadString(settings::kWallChanger, key);
        if (folder.empty()) break;
        folders.push_back(std::move(folder));
    }
    return folders;
}

std::vector<FileEntry> ListFolderEntries(const std::string& folder) {
    Win32FolderSearch search;
    const int count = CountEntries(search, folder.c_str(), "*.*", false, 0);
    std::vector<FileEntry> entries(static_cast<size_t>(count > 0 ? count : 0));
    if (entries.empty()) return entries;
    const int listed = ListEntries(search, entries.data(), count, folder.c_str(), "*.*", false, 0);
    entries.resize(static_cast<size_t>(listed > 0 ? listed : 0));
    return entries;
}

}  // namespace

std::string ChangerListPath() {
    char path[kPathBytes];
    return ProgramFilePath(kChangerListName, path) ? path : "";
}

int RebuildChangerList() {
    SeedProcessRandom(GetTickCount());
    const CSettingIO settings;
    const std::string albumFolder = std::string(ProgramFolder()) + kAlbumFolder;
    const std::vector<std::string> sources =
        ListSources(settings.ReadInt(settings::kWallChanger, kFolderEntry, 0), albumFolder, ChosenFolders(settings));
    const std::string listPath = ChangerListPath();
    DeleteFileA(listPath.c_str());
    const int order = settings.ReadInt(settings::kWallChanger, kOrder, kShuffledOrder);
    const int count = BuildList(sources, order, ListFolderEntries, ProcessRandom,
                                [&listPath](int index, const FileEntry& file) {
                                    WritePrivateProfileStringA(kSection, ListKey(index).c_str(), file.path,
                                                               listPath.c_str());
                                });
    // Profile writes are cached: have them reach the disk before anyone reads the file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, listPath.c_str());
    settings.WriteInt(settings::kWallChanger, kNowPos, -1);
    settings.WriteInt(settings::kWallChanger, kDataCount, count);
    return count;
}

EntryState ReadListEntry(int index, const char* listPath, const CImageLoader& loader, std::string& text) {
    char entry[kEntryBytes] = {};
    GetPrivateProfileStringA(kSection, ListKey(index).c_str(), "", entry, kEntryBytes, listPath);
    text = ResolveListEntry(entry, ProgramFolder());
    if (text.empty()) return EntryState::PastTheEnd;
    if (FileType(text.c_str()) != kPathFile) return EntryState::Unusable;
    const int kind = loader.Classify(text.c_str());
    return kind == kClassifyNative || kind >= 0 ? EntryState::Usable : EntryState::Unusable;
}
