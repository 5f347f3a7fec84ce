// axpwzip.spi: ZIP archives, their stored and deflated members. Names stored
// in UTF-8 reach the host in the system code page, both when listing and when
// finding a member to extract, so that both see the same members.
#include <vector>

#include "plugins/common/ArchivePlugin.h"
#include "plugins/common/MemberNames.h"
#include "plugins/core/ZipArchive.h"

namespace {

constexpr const char* kTexts[] = {kSpiArchiveVersion, "Pinboard Wall ZIP plug-in 1.0", "*.zip", "ZIP archive"};

int ListZip(const uint8_t* data, size_t length, std::vector<SusieFileInfo>& members) {
    ZipArchive archive(Utf8ToSystemName);
    const int opened = archive.Open(data, length);
    if (opened != kSpiSuccess) return opened;
    for (const ZipArchive::Member& member : archive.Members()) members.push_back(member.info);
    return kSpiSuccess;
}

int ExtractZip(const uint8_t* data, size_t length, uint32_t position, const MemberOutput& output,
               const MemberProgress& progress) {
    ZipArchive archive(Utf8ToSystemName);
    const int opened = archive.Open(data, length);
    if (opened != kSpiSuccess) return opened;
    const ZipArchive::Member* member = archive.FindAt(position);
    return member ? archive.Extract(*member, output, progress) : kSpiNoSuchMember;
}

}  // namespace

const ArchivePluginFormat kThisArchivePlugin = {kTexts, IsZip, ListZip, ExtractZip};
