// The entry records an archive plug-in lists: counted, copied and named the
// way the loader takes them.
#include <cstring>

#include "fuzz/FuzzCheck.h"
#include "image/core/ArchiveList.h"
#include "susie/SusieRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The records in a block of their own size, as the plug-in's handle is.
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    std::memcpy(block.get(), data, size);
    const size_t count = CountListedEntries(block.get(), size);
    FUZZ_REQUIRE(count * sizeof(SusieFileInfo) <= size);

    ArchiveList list;
    if (!list.Allocate(count)) return 0;
    std::memcpy(list.entries.get(), block.get(), count * sizeof(SusieFileInfo));
    // Room for a whole member name, and a short buffer the name may not overrun.
    char member[sizeof(SusieFileInfo::path) + sizeof(SusieFileInfo::fileName)];
    constexpr size_t kShortRoom = 64;
    for (size_t i = 0; i < count; ++i) {
        SusieFileInfo& entry = list.entries[i];
        TerminateTexts(entry);
        const size_t pathLength = std::strlen(entry.path);
        const size_t nameLength = std::strlen(entry.fileName);
        FUZZ_REQUIRE(pathLength < sizeof entry.path && nameLength < sizeof entry.fileName);
        FUZZ_REQUIRE(MemberName(entry, member, sizeof member));
        FUZZ_REQUIRE(std::strlen(member) == pathLength + nameLength);
        FUZZ_REQUIRE(MemberName(entry, member, kShortRoom) == (pathLength + nameLength < kShortRoom));
    }
    return 0;
}
