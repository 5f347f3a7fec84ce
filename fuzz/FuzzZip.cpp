// The ZIP plug-in's archive code: the central directory of an archive in
// memory, then every file member extracted into a block of its size.
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "plugins/core/ZipArchive.h"

namespace {

// Names marked UTF-8 stay as they are when plain ASCII; other bytes are refused.
bool AsciiOnly(const uint8_t* utf8, size_t length, std::string& name) {
    for (size_t i = 0; i < length; ++i) {
        if (utf8[i] >= 0x80) return false;
    }
    name.assign(reinterpret_cast<const char*>(utf8), length);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IsZip(data, size);
    // The archive in a block of its own size, so that a read past it is caught.
    std::vector<uint8_t> archive(data, data + size);
    ZipArchive zip(AsciiOnly);
    if (zip.Open(archive.data(), archive.size()) != kSpiSuccess) return 0;

    size_t extracted = 0;
    for (const ZipArchive::Member& member : zip.Members()) {
        FUZZ_REQUIRE(member.info.path[sizeof member.info.path - 1] == '\0');
        FUZZ_REQUIRE(member.info.fileName[sizeof member.info.fileName - 1] == '\0');
        // The path uses '\\' and ends in it; '/' is left in neither part.
        const std::string path = member.info.path;
        FUZZ_REQUIRE(path.empty() || path.back() == '\\');
        FUZZ_REQUIRE(path.find('/') == std::string::npos && std::strchr(member.info.fileName, '/') == nullptr);
        if (member.info.fileName[0] == '\0') continue;
        FUZZ_REQUIRE(zip.FindAt(member.info.position) != nullptr);
        // A bomb's claimed size is not worth the time of a run.
        if (member.info.fileSize > (size_t{1} << 24) || extracted > (size_t{1} << 24)) continue;
        std::vector<uint8_t> room;
        uint32_t lastDone = 0;
        const int result = zip.Extract(
            member,
            [&room](uint32_t memberSize) {
                room.assign(memberSize ? memberSize : 1, 0);
                return room.data();
            },
            [&lastDone, &member](uint32_t done, uint32_t total) {
                FUZZ_REQUIRE(total == member.info.fileSize && done <= total && done >= lastDone);
                lastDone = done;
                return true;
            });
        if (result == kSpiSuccess) extracted += member.info.fileSize;
    }
    return 0;
}
