/*
 * Turns the list and extract functions of kThisArchivePlugin into the calls a Susie host makes. No
 * state is kept between calls: listing, looking up a name and extracting each open the input and
 * list its members afresh. The position in a listed record links the calls, since the host takes
 * it from GetArchiveInfo and passes it to GetFile as len. Early returns rely on owning objects to
 * close, unmap or free what was opened.
 */
#include "plugins/common/ArchivePlugin.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "plugins/common/HostProgress.h"
#include "plugins/common/LocalBlocks.h"
#include "plugins/common/MemberNames.h"
#include "plugins/common/SpiInput.h"
#include "susie/SusieInterface.h"

namespace {

// The members with positions counted from the start of the file.
int ListMembers(const SpiInput& input, std::vector<SusieFileInfo>& members) {
    const int listed = kThisArchivePlugin.list(input.Data(), input.Length(), members);
    if (listed != kSpiSuccess) return listed;
    for (SusieFileInfo& member : members) {
        // Tested before the sum, which could otherwise wrap: with an offset of 0x100 the highest
        // position accepted is 0xFFFFFEFF, which becomes 0xFFFFFFFF.
        if (member.position > UINT32_MAX - input.Offset()) return kSpiBrokenData;
        member.position += input.Offset();
    }
    return kSpiSuccess;
}

int ListInput(LPCSTR buf, LONG len, unsigned flag, std::vector<SusieFileInfo>& members) {
    SpiInput input;
    const int opened = input.Open(buf, len, flag);
    return opened == kSpiSuccess ? ListMembers(input, members) : opened;
}

// The result points into members, so the vector must stay alive and unchanged while it is used.
// Entries with an empty file name are skipped even when the position matches, and the first of
// several matches wins.
const SusieFileInfo* FindFileAt(const std::vector<SusieFileInfo>& members, uint32_t position) {
    for (const SusieFileInfo& member : members)
        if (member.position == position && member.fileName[0] != '\0') return &member;
    return nullptr;
}

int ExtractToMemory(const SpiInput& input, uint32_t position, const MemberProgress& progress, HLOCAL* target) {
    LocalBlockWriter block;
    // extract asks for its room through the lambda; when it fails after that, block frees the
    // memory and the caller's handle stays null.
    const int extracted = kThisArchivePlugin.extract(
        input.Data(), input.Length(), position, [&](uint32_t size) { return block.Allocate(size); }, progress);
    if (extracted != kSpiSuccess) return extracted;
    *target = block.Release();
    return kSpiSuccess;
}

// Writes bytes to a new file; a half-written file is removed. A failed write
// gives the interface's only file error.
int WriteNewFile(const std::string& path, const uint8_t* bytes, uint32_t size) {
    spi::FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
    if (!file) return kSpiReadError;
    for (uint32_t done = 0; done < size;) {
        DWORD written = 0;
        // A successful write of zero bytes counts as a failure, since done would not advance and
        // the loop could run forever.
        if (!WriteFile(file.Get(), bytes + done, size - done, &written, nullptr) || written == 0) {
            // The file was opened without sharing, so it must be closed before it can be deleted.
            file.Reset();
            DeleteFileA(path.c_str());
            return kSpiReadError;
        }
        done += written;
    }
    return kSpiSuccess;
}

int ExtractToFolder(const SpiInput& input, const SusieFileInfo& member, const MemberProgress& progress,
                    LPCSTR folder) {
    // Checked first, since the name comes from the archive and becomes part of a path. The
    // member's own path is left out, so no subfolders are made.
    if (!IsPlainFileName(member.fileName)) return kSpiBrokenData;
    std::unique_ptr<uint8_t[]> bytes;
    const int extracted = kThisArchivePlugin.extract(
        input.Data(), input.Length(), member.position,
        [&](uint32_t size) {
            // nothrow reports a lack of memory as the null that MemberOutput promises, instead of
            // throwing through the format's extractor.
            bytes.reset(new (std::nothrow) uint8_t[size]);
            return bytes.get();
        },
        progress);
    if (extracted != kSpiSuccess) return extracted;
    return WriteNewFile(JoinFolderAndName(folder, member.fileName), bytes.get(), member.fileSize);
}

}  // namespace

SPI_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
    return CopyPluginInfo(kThisArchivePlugin.texts, infono, buf, buflen);
}

SPI_EXPORT int WINAPI IsSupported(LPSTR, DWORD dw) { return IsSupportedBySample(kThisArchivePlugin.isFormat, dw); }

// The list is (members + 1) zero-filled records: the last one ends it.
SPI_EXPORT int WINAPI GetArchiveInfo(LPSTR buf, LONG len, unsigned int flag, HLOCAL* hInf) {
    // Cleared before the guarded body, so the host finds null after any failure.
    if (hInf) *hInf = nullptr;
    return Guarded([&] {
        if (!hInf) return kSpiInternalError;
        std::vector<SusieFileInfo> members;
        const int listed = ListInput(buf, len, flag, members);
        if (listed != kSpiSuccess) return listed;
        // Three members give four records; an archive without members still gives the single
        // ending record and success.
        members.push_back(SusieFileInfo{});
        spi::LocalMemory list =
            CopyToLocal(reinterpret_cast<const uint8_t*>(members.data()), members.size() * sizeof(SusieFileInfo));
        if (!list) return kSpiNoMemory;
        *hInf = list.Release();
        return kSpiSuccess;
    });
}

// filename is the member's path followed by its name.
SPI_EXPORT int WINAPI GetFileInfo(LPSTR buf, LONG len, LPSTR filename, unsigned int flag, SusieFileInfo* info) {
    return Guarded([&] {
        if (!filename || !info) return kSpiInternalError;
        std::vector<SusieFileInfo> members;
        const int listed = ListInput(buf, len, flag, members);
        if (listed != kSpiSuccess) return listed;
        const bool ignoreCase = (flag & kSpiIgnoreCase) != 0;
        for (const SusieFileInfo& member : members) {
            if (SameMemberName((std::string(member.path) + member.fileName).c_str(), filename, ignoreCase)) {
                *info = member;
                return kSpiSuccess;
            }
        }
        return kSpiNoSuchMember;
    });
}

// src is the archive file and len the member's position from GetArchiveInfo:
// memory input means something else to every plug-in, so it is not offered.
// Output 0x100: dest is the address of the HLOCAL that receives the bytes;
// 0x000: dest is the folder that receives a file of the member's name.
SPI_EXPORT int WINAPI GetFile(LPSTR src, LONG len, LPSTR dest, unsigned int flag, SpiProgressCallback progress,
                              LONG lData) {
    const unsigned output = flag & kSpiOutputMask;
    // dest is taken as the address of a handle only for memory output; for a folder it is text and
    // must not be written to.
    HLOCAL* target = output == kSpiOutputMemory ? reinterpret_cast<HLOCAL*>(dest) : nullptr;
    if (target) *target = nullptr;
    return Guarded([&] {
        if ((flag & kSpiInputMask) != kSpiInputFile) return kSpiNotImplemented;
        if (output != kSpiOutputMemory && output != kSpiOutputFile) return kSpiNotImplemented;
        if (!dest) return kSpiInternalError;
        SpiInput input;
        // Offset 0 makes the positions listed here count from the start of the file, as those from
        // GetArchiveInfo do.
        const int opened = input.OpenFile(src, 0);
        if (opened != kSpiSuccess) return opened;
        std::vector<SusieFileInfo> members;
        const int listed = ListMembers(input, members);
        if (listed != kSpiSuccess) return listed;
        // LONG is signed: a position of 0x80000000 arrives as -2147483648, and the cast restores
        // it.
        const SusieFileInfo* member = FindFileAt(members, static_cast<uint32_t>(len));
        if (!member) return kSpiNoSuchMember;
        const HostProgress host(progress, lData);
        const MemberProgress reporter = [&](uint32_t done, uint32_t total) { return host.Report(done, total); };
        return target ? ExtractToMemory(input, member->position, reporter, target)
                      : ExtractToFolder(input, *member, reporter, dest);
    });
}
