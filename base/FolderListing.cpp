#include "base/FolderListing.h"

#include <cstring>

#include "base/ShiftJis.h"

namespace {

using EntryVisitor = std::function<bool(const FileEntry&)>;

// Visits the entries in listing order; returns false once the visitor asked to stop.
// An entry whose full path would not fit a path buffer is left out: it could be
// neither opened nor searched.
bool Walk(FolderSearch& search, const char* folder, const char* pattern, bool recurse, const EntryVisitor& visit) {
    char searchPath[kPathBytes];
    if (!JoinPath(folder, pattern, searchPath)) return true;

    bool goOn = true;
    search.Search(searchPath, [&](const FoundEntry& found) {
        const char* name = found.name;
        if (name[0] == '.' && name[1] != '.') return true;  // "." and other single-dot names

        FileEntry entry{};
        if (!JoinPath(folder, name, entry.path)) return true;
        sjis::CopyText(entry.name, sizeof entry.name, name, std::strlen(name));
        if (name[0] == '.') {
            entry.kind = kEntryParent;
        } else if (found.isFolder) {
            entry.kind = kEntryFolder;
        } else {
            entry.kind = kEntryFile;
            entry.size = found.size;
        }
        goOn = visit(entry);
        if (goOn && entry.kind == kEntryFolder && recurse)
            goOn = Walk(search, entry.path, pattern, recurse, visit);
        return goOn;
    });
    return goOn;
}

}  // namespace

int CountEntries(FolderSearch& search, const char* folder, const char* pattern, bool recurse, int start) {
    int count = start;
    Walk(search, folder, pattern, recurse, [&count](const FileEntry&) {
        ++count;
        return true;
    });
    return count;
}

int ListEntries(FolderSearch& search, FileEntry* entries, int capacity, const char* folder, const char* pattern,
                bool recurse, int first) {
    int next = first;
    if (next < 0 || next >= capacity) return next;
    Walk(search, folder, pattern, recurse, [&](const FileEntry& entry) {
        entries[next++] = entry;
        return next < capacity;
    });
    return next;
}
