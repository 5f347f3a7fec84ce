/*
 * Allocates and measures lists of fixed-size archive member records, and copes with texts that
 * fill their fields without a terminator.
 */
#include "image/core/ArchiveList.h"

#include <cstring>
#include <new>

bool ArchiveList::Allocate(size_t recordCount) {
    // The closing () zeroes the records, so the end records need no further writing.
    entries.reset(new (std::nothrow) SusieFileInfo[recordCount + kTrailingZeroRecords]());
    count = entries ? recordCount : 0;
    return entries != nullptr;
}

size_t CountListedEntries(const uint8_t* block, size_t length) {
    if (!block) return 0;
    const size_t records = length / sizeof(SusieFileInfo);
    size_t n = 0;
    while (n < records && block[n * sizeof(SusieFileInfo)] != 0) ++n;
    return n;
}

void TerminateTexts(SusieFileInfo& entry) {
    entry.method[sizeof entry.method - 1] = '\0';
    entry.path[sizeof entry.path - 1] = '\0';
    entry.fileName[sizeof entry.fileName - 1] = '\0';
}

bool MemberName(const SusieFileInfo& entry, char* out, size_t outSize) {
    const size_t pathLength = strnlen(entry.path, sizeof entry.path);
    const size_t nameLength = strnlen(entry.fileName, sizeof entry.fileName);
    // One byte more for the terminator: a path of 4 and a name of 8 characters need outSize 13.
    if (!out || pathLength + nameLength + 1 > outSize) return false;
    std::memcpy(out, entry.path, pathLength);
    std::memcpy(out + pathLength, entry.fileName, nameLength);
    out[pathLength + nameLength] = '\0';
    return true;
}
