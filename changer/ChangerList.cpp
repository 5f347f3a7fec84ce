/*
 * Turns the configured folders into numbered keys of a private profile file and reads them back by
 * index. A rebuild lists files through ListFolderEntries, lets BuildList order them and writes
 * each one through a callback, then records position and count in the settings. Reading goes the
 * other way, from key to text to a path that the picture loader classifies. Both directions form
 * the key with ListKey, so they must keep sharing it.
 */
#include "changer/ChangerList.h"

#include <windows.h>

#include <vector>

#include "base/ProcessRandom.h"
#include "changer/ChangerSettings.h"
#include "framework/Win32FolderSearch.h"
#include "image/ImageLoader.h"
#include "services/core/StorePaths.h"
#include "services/FileProbes.h"
#include "services/ProgramFolder.h"
#include "services/SettingIO.h"

using namespace changer_list;

namespace {

constexpr DWORD kEntryBytes = 260;

std::vector<FileEntry> ListFolderEntries(const std::string& folder) {
    Win32FolderSearch search;
    // The first pass sizes the buffer and the second fills it. A count of zero or less ends here
    // with an empty vector.
    const int count = CountEntries(search, folder.c_str(), "*.*", false, 0);
    std::vector<FileEntry> entries(static_cast<size_t>(count > 0 ? count : 0));
    if (entries.empty()) return entries;
    const int listed = ListEntries(search, entries.data(), count, folder.c_str(), "*.*", false, 0);
    // The folder can change between the two passes, so the vector is cut to what the second one
    // reported.
    entries.resize(static_cast<size_t>(listed > 0 ? listed : 0));
    return entries;
}

}  // namespace

std::string ChangerListPath() {
    char path[kPathBytes];
    return ProgramFilePath(settings::kChangerListFileName, path) ? path : "";
}

int RebuildChangerList() {
    SeedProcessRandom(GetTickCount());
    const CSettingIO settings;
    const std::string albumFolder = std::string(ProgramFolder()) + kAlbumFolderName;
    const std::vector<std::string> sources = ListSources(settings.Read(settings::kChangerFolderEntry), albumFolder,
                                                         settings.ReadTexts(settings::kChangerFolders, kMaxFolders));
    const std::string listPath = ChangerListPath();
    // Profile writes merge into an existing file. Without the delete, a list of ten replaced by
    // one of four would keep its last six entries.
    DeleteFileA(listPath.c_str());
    const int count = BuildList(sources, settings.Read(settings::kChangerOrder), ListFolderEntries, ProcessRandom,
                                [&listPath](int index, const FileEntry& file) {
                                    return WritePrivateProfileStringA(settings::kChangerListSection,
                                                                      ListKey(index).c_str(), file.path,
                                                                      listPath.c_str()) != FALSE;
                                });
    // Profile writes are cached: have them reach the disk before anyone reads
    // the file. This call reports nothing either way.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, listPath.c_str());
    // The position is written first; if that fails, the stored count is left as it was.
    const bool recorded =
        settings.Write(settings::kChangerNowPos, -1) && settings.Write(settings::kChangerDataCount, count);
    return recorded ? count : -1;
}

EntryState ReadListEntry(int index, const char* listPath, const CImageLoader& loader, std::string& text) {
    // The buffer includes the terminator, so a longer value is cut to 259 characters.
    char entry[kEntryBytes] = {};
    GetPrivateProfileStringA(settings::kChangerListSection, ListKey(index).c_str(), "", entry, kEntryBytes, listPath);
    text = ResolveListEntry(entry, ProgramFolder());
    if (text.empty()) return EntryState::PastTheEnd;
    if (FileType(text.c_str()) != kPathFile) return EntryState::Unusable;
    const int kind = loader.Classify(text.c_str());
    // The native kind is tested by itself beside the kinds from 0 up; any other negative kind
    // makes the entry unusable.
    return kind == kClassifyNative || kind >= 0 ? EntryState::Usable : EntryState::Unusable;
}
