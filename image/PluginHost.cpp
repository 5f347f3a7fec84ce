// The Susie plug-in host of CImageLoader: the slot table, binding, fetching
// pictures and listing and extracting archive members. Plug-ins are outside
// code: every handle they return is measured with LocalSize before use and
// freed here, whatever the call answered.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "base/PathText.h"
#include "base/ShiftJis.h"
#include "framework/SystemLibrary.h"
#include "framework/Win32FolderSearch.h"
#include "image/ImageLoader.h"
#include "image/core/PluginPicture.h"

namespace {

// Larger than the 80-byte texts of a slot: answers are read at this size, and FillSlotTexts then
// cuts them down.
constexpr size_t kInfoBufferBytes = 200;
constexpr size_t kBindInfoBytes = 80;
constexpr char kPluginPattern[] = "*.SPI";
// Path and file name of an entry together, as GetFileInfo takes them.
constexpr size_t kMemberNameBytes = sizeof(SusieFileInfo::path) + sizeof(SusieFileInfo::fileName);

// Progress callback handed to the plug-ins. It answers 0 each time, so the host does not cancel a
// running call.
int WINAPI KeepGoing(int, int, LONG) { return 0; }

// Information number infono, terminated inside a zero-filled buffer of bytes.
void AskInfo(SpiGetPluginInfo getPluginInfo, int infono, char* buffer, size_t bytes) {
    // With the zero fill, a plug-in that writes nothing yields an empty text, which is why the
    // call's result is not needed. The last byte is set again afterwards in case the answer filled
    // the buffer: 80 bytes hold at most 79 characters.
    std::memset(buffer, 0, bytes);
    getPluginInfo(infono, buffer, static_cast<int>(bytes));
    buffer[bytes - 1] = '\0';
}

// The whole text has to match. Any other answer, an empty one included, makes the library an
// archive plug-in.
bool IsPictureVersion(const char* version) { return std::strcmp(version, kSpiPictureVersion) == 0; }

// The type of the field passed in decides the cast, so name and field must belong together. The
// field becomes null when the library lacks the name.
template <typename Function>
bool Find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

// A local-memory handle a plug-in handed over: freed when this goes.
struct PluginMemory {
    fw::LocalMemory handle;
    // 0 stands for no handle as well as for one LocalSize cannot measure, so callers need a single
    // test before locking.
    size_t Size() const { return handle ? LocalSize(handle.Get()) : 0; }
};

// A writable copy of a text for a plug-in call.
std::vector<char> WritableCopy(const char* text) { return std::vector<char>(text, text + std::strlen(text) + 1); }

// A writable copy of a picture in memory; empty when it cannot be had.
std::unique_ptr<char[]> WritableCopy(const uint8_t* bytes, size_t length) {
    // A length of 0 still allocates one byte, so null means only that memory ran out.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length ? length : 1]);
    if (copy) std::memcpy(copy.get(), bytes, length);
    return copy;
}

bool SlotBefore(const PluginSlot& a, const PluginSlot& b) {
    // Picture plug-ins come first, so they are asked before archive ones. Within a kind strcmp
    // orders by byte value, which puts "B.SPI" before "a.spi".
    if (a.archive != b.archive) return a.archive == 0;
    return std::strcmp(a.fileName, b.fileName) < 0;
}

// The entry points a library's kind needs; none unless all exist.
std::optional<PluginEntryPoints> BindModule(HMODULE module) {
    PluginEntryPoints points{};
    // These two are common to both kinds. GetPluginInfo must be found first, because its answer
    // decides which other names to look for.
    if (!Find(module, "GetPluginInfo", points.getPluginInfo) || !Find(module, "IsSupported", points.isSupported))
        return std::nullopt;
    char version[kBindInfoBytes];
    AskInfo(points.getPluginInfo, kSpiInfoVersion, version, sizeof version);
    const bool found = IsPictureVersion(version)
                           ? Find(module, "GetPictureInfo", points.getPictureInfo) &&
                                 Find(module, "GetPicture", points.getPicture) &&
                                 Find(module, "GetPreview", points.getPreview)
                           : Find(module, "GetArchiveInfo", points.getArchiveInfo) &&
                                 Find(module, "GetFileInfo", points.getFileInfo) && Find(module, "GetFile", points.getFile);
    if (!found) return std::nullopt;
    return points;
}

// Name, extensions and kind of a bound plug-in.
void FillSlotTexts(SpiGetPluginInfo getPluginInfo, PluginSlot& slot) {
    char text[kInfoBufferBytes];
    AskInfo(getPluginInfo, kSpiInfoName, text, sizeof text);
    sjis::CopyText(slot.name, sizeof slot.name, text, sizeof text);
    AskInfo(getPluginInfo, kSpiInfoFirstFilter, text, sizeof text);
    sjis::CopyText(slot.extensions, sizeof slot.extensions, text, sizeof text);
    AskInfo(getPluginInfo, kSpiInfoVersion, text, sizeof text);
    // The same test as in BindModule, so the flag agrees with the entry points Bind returns as
    // long as the plug-in gives the same answer each time.
    slot.archive = IsPictureVersion(text) ? 0 : 1;
}

void ClearSlot(PluginSlot& slot) {
    slot.module.Reset();
    slot.fileName[0] = slot.path[0] = slot.name[0] = slot.extensions[0] = '\0';
    slot.archive = 0;
}

// Loads the library found in the folder into slot; true when it is a plug-in.
bool FillSlot(PluginSlot& slot, const char* folder, const char* fileName) {
    if (!JoinPath(folder, fileName, slot.path, sizeof slot.path)) return false;
    sjis::CopyText(slot.fileName, sizeof slot.fileName, fileName, std::strlen(fileName) + 1);
    // By full path only, its own dependencies looked for beside it and in the system folder.
    slot.module.Reset(fw::LoadLibraryWithItsFolder(slot.path));
    if (!slot.module) return false;
    const std::optional<PluginEntryPoints> plugin = BindModule(slot.module.Get());
    if (!plugin) {
        // Unloaded at once, since the caller reuses this slot for the next file.
        slot.module.Reset();
        return false;
    }
    FillSlotTexts(plugin->getPluginInfo, slot);
    return true;
}

// Calls visit with the name of every "*.SPI" file of folder until it answers
// false. A folder relative to the current one would have the system search
// for the libraries: plug-ins come only from a folder given in full.
template <typename Visit>
void ForEachPluginFile(const char* folder, Visit visit) {
    char pattern[MAX_PATH];
    if (!IsFullPath(folder) || !JoinPath(folder, kPluginPattern, pattern, sizeof pattern)) return;
    Win32FolderSearch search;
    // Answering true for a folder skips it and goes on, so a folder named like a plug-in does not
    // end the search.
    search.Search(pattern, [&](const FoundEntry& entry) { return entry.isFolder || visit(entry.name); });
}

}  // namespace

// The trailing parentheses zero the slots, so texts are empty and flags 0 before the first scan.
CImageLoader::CImageLoader() : slots_(new PluginSlot[kMaxPluginSlots]()) {}

CImageLoader::~CImageLoader() { FreePlugins(kAllSlots); }

bool CImageLoader::IsLoaded(int slot) const {
    // The range is tested before the index is used, so callers may pass any number.
    return slot >= 0 && slot < kMaxPluginSlots && slots_[slot].module;
}

std::optional<PluginEntryPoints> CImageLoader::Bind(int slot) const {
    if (!IsLoaded(slot)) return std::nullopt;
    // Looked up anew on each call instead of being stored, so no entry point outlives its library
    // in the table.
    return BindModule(slots_[slot].module.Get());
}

int CImageLoader::ScanPlugins(const char* folder, Progress* progress) {
    FreePlugins(kAllSlots);
    // Stays 0 until the table is filled and sorted, so a lookup made meanwhile, for example from
    // the progress object, finds no plug-in.
    pluginSlotCount_ = 0;
    int k = 0;
    ForEachPluginFile(folder, [&](const char* fileName) {
        if (progress) progress->Position(k, 0);
        // A rejected library does not advance k. With three files of which the second is refused,
        // the first and third end up in slots 0 and 1.
        if (FillSlot(slots_[k], folder, fileName)) ++k;
        // Ends the search when the table is full, which keeps slots_[k] inside the array.
        return k < kMaxPluginSlots;
    });
    // Removes texts left by a rejected library or a longer earlier scan: after 5 plug-ins and now
    // 3, slots 3 and 4 still hold old names.
    for (int i = k; i < kMaxPluginSlots; ++i) ClearSlot(slots_[i]);
    // Sorting moves the slots together with their modules, so slot numbers from before a scan no
    // longer apply.
    std::sort(slots_.get(), slots_.get() + k, SlotBefore);
    pluginSlotCount_ = k;
    return k;
}

int CImageLoader::CountPluginFiles(const char* folder) {
    int count = 0;
    // Counts by name without loading anything and without the slot limit, so the result can exceed
    // the slots a scan fills.
    ForEachPluginFile(folder, [&count](const char*) {
        ++count;
        return true;
    });
    return count;
}

void CImageLoader::FreePlugins(int slot) {
    if (slot == kAllSlots) {
        // Only the module goes. Texts, flags and pluginSlotCount_ stay, so FindPlugin still walks
        // these slots, but Bind gives nothing for them.
        for (int i = 0; i < kMaxPluginSlots; ++i) slots_[i].module.Reset();
    } else if (slot >= 0 && slot < kMaxPluginSlots) {
        slots_[slot].module.Reset();
    }
}

std::optional<FoundPlugin> CImageLoader::FindPlugin(const char* path, HeaderSample& sample, bool archivesOnly) const {
    std::vector<char> name = WritableCopy(path);
    // The interface takes the sample's address as a DWORD, which holds a whole pointer only in a
    // 32-bit process.
    const auto sampleAddress = static_cast<DWORD>(reinterpret_cast<uintptr_t>(sample.bytes));
    for (int i = 0; i < pluginSlotCount_; ++i) {
        if (archivesOnly && !slots_[i].archive) continue;
        const std::optional<PluginEntryPoints> plugin = Bind(i);
        if (plugin && plugin->isSupported(name.data(), sampleAddress) != 0) return FoundPlugin{i, *plugin};
    }
    return std::nullopt;
}

int64_t CImageLoader::FetchPicture(const PluginEntryPoints& plugin, const char* path, const uint8_t* memory,
                                   size_t memoryLength, PackedDib& out) {
    // The input goes over as a copy: some plug-ins write into what they get.
    std::vector<char> name = WritableCopy(path);
    std::unique_ptr<char[]> picture;
    if (memory) {
        // The length is handed over as a LONG, so anything above 2,147,483,647 bytes is refused
        // before the copy is made.
        if (memoryLength > static_cast<size_t>(LONG_MAX)) return kLoadPluginPictureFailed;
        picture = WritableCopy(memory, memoryLength);
        if (!picture) return kLoadNoMemory;
    }
    const LONG length = memory ? static_cast<LONG>(memoryLength) : 0;
    const unsigned flag = memory ? kSpiInputMemory : kSpiInputFile;
    // Declared before the locks below: locals are destroyed in reverse order, so both blocks are
    // unlocked before they are freed.
    PluginMemory info, rows;
    const int result = plugin.getPicture(memory ? picture.get() : name.data(), length, flag, info.handle.Receive(),
                                         rows.handle.Receive(), KeepGoing, 0);
    // A reported success is not enough; both blocks must also have a size.
    if (result != kSpiSuccess || info.Size() == 0 || rows.Size() == 0) return kLoadPluginPictureFailed;
    fw::LockedLocal lockedInfo(info.handle.Get());
    fw::LockedLocal lockedRows(rows.handle.Get());
    if (!lockedInfo.Data() || !lockedRows.Data()) return kLoadPluginLockFailed;
    // The measured sizes go along with the pointers, so packing can be held to what the plug-in
    // really allocated.
    switch (PackPluginPicture(static_cast<const uint8_t*>(lockedInfo.Data()), info.Size(),
                              static_cast<const uint8_t*>(lockedRows.Data()), rows.Size(), out)) {
    case PluginPictureResult::Packed: return static_cast<int64_t>(out.Length());
    case PluginPictureResult::NoMemory: return kLoadNoMemory;
    case PluginPictureResult::Refused: break;
    }
    return kLoadPluginPictureFailed;
}

int CImageLoader::ListArchive(const char* archivePath, ArchiveList& list) const {
    list = ArchiveList();
    HeaderSample sample;
    if (!archivePath || !ReadSample(archivePath, sample)) return static_cast<int>(kLoadCannotOpen);
    const std::optional<FoundPlugin> found = FindPlugin(archivePath, sample, true);
    if (!found) return static_cast<int>(kLoadNoPlugin);
    const PluginEntryPoints& plugin = found->entryPoints;

    std::vector<char> name = WritableCopy(archivePath);
    PluginMemory listing;
    const int result = plugin.getArchiveInfo(name.data(), 0, kSpiInputFile, listing.handle.Receive());
    const size_t size = listing.Size();
    if (result != kSpiSuccess || size == 0) return static_cast<int>(kLoadListingFailed);
    fw::LockedLocal locked(listing.handle.Get());
    if (!locked.Data()) return static_cast<int>(kLoadArchiveLockFailed);
    const auto* records = static_cast<const uint8_t*>(locked.Data());
    // The copy below relies on this count: that many records must fit into size bytes.
    const size_t count = CountListedEntries(records, size);
    if (!list.Allocate(count)) return static_cast<int>(kLoadExtractNoMemory);
    std::memcpy(list.entries.get(), records, count * sizeof(SusieFileInfo));

    char member[kMemberNameBytes];
    for (size_t i = 0; i < count; ++i) {
        SusieFileInfo& entry = list.entries[i];
        // Terminated before MemberName reads the texts, and again after the call, because
        // GetFileInfo writes over the same entry.
        TerminateTexts(entry);
        // The member name is built in its own buffer, so the plug-in can overwrite entry while
        // reading it. One failing entry discards the whole list.
        if (!MemberName(entry, member, sizeof member) ||
            plugin.getFileInfo(name.data(), 0, member, kSpiInputFile, &entry) != kSpiSuccess) {
            list = ArchiveList();
            return static_cast<int>(kLoadEntryInfoFailed);
        }
        TerminateTexts(entry);
    }
    // ExtractMember takes this slot number; it holds until the next ScanPlugins.
    return found->slot;
}

LoadCode CImageLoader::ExtractMember(int slot, const char* archivePath, const SusieFileInfo& entry,
                                     MemberBlock& member) const {
    member = MemberBlock();
    const std::optional<PluginEntryPoints> plugin = Bind(slot);
    // Bind has already checked the range, so the slot is indexed only when it is valid and loaded.
    if (!plugin || !slots_[slot].archive) return kLoadRebindFailed;
    if (entry.fileName[0] == '\0') return kExtracted;
    if (!archivePath) return kLoadExtractFailed;
    std::vector<char> name = WritableCopy(archivePath);
    PluginMemory bytes;
    // The target parameter is typed as text, but with kSpiOutputMemory it carries the address of
    // the handle that receives the block.
    const int result = plugin->getFile(name.data(), static_cast<LONG>(entry.position),
                                      reinterpret_cast<LPSTR>(bytes.handle.Receive()),
                                      kSpiInputFile | kSpiOutputMemory, KeepGoing, 0);
    const size_t size = bytes.Size();
    if (result != kSpiSuccess || size == 0) return kLoadExtractFailed;
    // Filled apart and moved into member at the end, so member stays empty on every failure.
    MemberBlock block;
    block.bytes.reset(new (std::nothrow) uint8_t[size]);
    if (!block.bytes) return kLoadExtractNoMemory;
    fw::LockedLocal locked(bytes.handle.Get());
    if (!locked.Data()) return kLoadArchiveLockFailed;
    std::memcpy(block.bytes.get(), locked.Data(), size);
    block.length = size;
    member = std::move(block);
    return kExtracted;
}
