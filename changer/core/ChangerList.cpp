/*
 * Builds the picture list, with the disk, the random generator and the list's storage handed in as
 * functions. ListSources picks the folders; BuildList takes such a row of folders, lists each one,
 * orders its entries and passes the files to the sink under running indexes. Each folder is
 * ordered by itself, so a random order never mixes the files of two sources.
 */
#include "changer/core/ChangerList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "services/core/SettingsSchema.h"

using namespace changer_list;

namespace {

constexpr int kDrawRange = 32768;

bool ByteOrderBefore(const FileEntry& a, const FileEntry& b) {
    return std::strcmp(a.name, b.name) < 0;  // strcmp compares bytes as unsigned char
}

void Shuffle(std::vector<FileEntry>& entries, const RandomDraw& draw) {
    const int count = static_cast<int>(entries.size());
    if (count == 0) return;
    for (int round = 0; round < 2 * count; ++round) {
        const int i = RandomIndex(count, draw);
        const int j = RandomIndex(count, draw);
        if (i != j) std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]);
    }
}

bool IsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':';
    const bool rooted = !path.empty() && (path[0] == '\\' || path[0] == '/');
    return drive || rooted;
}

}  // namespace

std::string ListKey(int index) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%04d", settings::kChangerListEntryPrefix, index);
    return key;
}

std::vector<std::string> ListSources(int folderEntry, const std::string& albumFolder,
                                     const std::vector<std::string>& chosenFolders) {
    std::vector<std::string> sources;
    if (folderEntry == 0 || folderEntry == 2) sources.push_back(albumFolder);
    if (folderEntry != 1 && folderEntry != 2) return sources;
    for (size_t i = 0; i < chosenFolders.size() && i < static_cast<size_t>(kMaxFolders); ++i) {
        // A gap ends the folders: of "A", "", "B" only "A" is read.
        if (chosenFolders[i].empty()) break;
        sources.push_back(chosenFolders[i]);
    }
    return sources;
}

int RandomIndex(int count, const RandomDraw& draw) {
    if (count <= kDrawRange) return draw() % count;
    // Separate statements fix which draw is the high part. With count 40000, draws of 1 and 10000
    // make 42768, which gives index 2768.
    const long long high = draw();
    const long long wide = high * kDrawRange + draw();
    return static_cast<int>(wide % count);
}

void OrderEntries(std::vector<FileEntry>& entries, int order, const RandomDraw& draw) {
    if (order == 0 || order == 1) {
        // Equal names keep the lister's order here; the reversal for order 1 turns them round as
        // well.
        std::stable_sort(entries.begin(), entries.end(), ByteOrderBefore);
        if (order == 1) std::reverse(entries.begin(), entries.end());
        return;
    }
    Shuffle(entries, draw);
}

int BuildList(const std::vector<std::string>& sources, int order, const FolderLister& list, const RandomDraw& draw,
              const ListSink& sink) {
    int written = 0;
    for (const std::string& folder : sources) {
        // Tested between folders only: a folder started at 9998 entries is still written whole,
        // even past the limit.
        if (written >= kEntryLimit) break;
        std::vector<FileEntry> entries = list(folder);
        OrderEntries(entries, order, draw);
        for (const FileEntry& entry : entries) {
            // A skipped entry uses up no index, so the keys stay consecutive.
            if (entry.kind != kEntryFile) continue;
            if (!sink(written, entry)) return written;
            ++written;
        }
    }
    return written;
}

std::string ResolveListEntry(const std::string& entry, const std::string& programFolder) {
    // An empty entry stays empty; joined, it would name the program folder itself.
    if (entry.empty() || IsAbsolute(entry)) return entry;
    return programFolder + entry;
}
