// The member list of an archive as the host hands it on: the records an
// archive plug-in listed, followed by two zero records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "susie/SusieRecords.h"

struct ArchiveList {
    static constexpr size_t kTrailingZeroRecords = 2;

    std::unique_ptr<SusieFileInfo[]> entries;
    size_t count = 0;  // records before the zero records

    // A zero-filled list with room for count records and the zero records;
    // false when it cannot be allocated.
    bool Allocate(size_t recordCount);
};

// Records of a plug-in's list block up to the first whose first byte is 0,
// never more than the whole records the block holds (a list without its end
// record, or whose end record is cut short, ends with the block).
size_t CountListedEntries(const uint8_t* block, size_t length);

// Ends the record's texts inside their fields: a plug-in may fill them to the brim.
void TerminateTexts(SusieFileInfo& entry);

// The entry's path followed by its file name, as GetFileInfo takes it.
// false when out cannot hold both.
bool MemberName(const SusieFileInfo& entry, char* out, size_t outSize);
