// CImageLoader: picks the reader for a picture file by its first bytes —
// album files, BMP, PNG, JPEG, then the Susie plug-ins — and gives every load
// failure a code with one message.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/PackedDib.h"
#include "framework/Handles.h"
#include "image/core/ArchiveList.h"
#include "image/core/ImageKind.h"
#include "image/core/LoadCode.h"
#include "image/core/Progress.h"
#include "susie/SusieInterface.h"

// Results of CImageLoader::Classify below 0; 0 and above name a picture plug-in.
constexpr int kClassifyNotPicture = -1;
constexpr int kClassifyNative = -2;
constexpr int kClassifyArchive = -3;

// What CImageLoader::ExtractMember gives when nothing failed.
constexpr LoadCode kExtracted = LoadCode{0};

// One Susie plug-in of the table.
struct PluginSlot {
    static constexpr size_t kTextBytes = 80;

    char fileName[MAX_PATH];   // as found in the folder
    char path[MAX_PATH];       // folder and file name, as loaded
    char name[kTextBytes];     // information 1: name and version, cut to 79 bytes
    char extensions[kTextBytes];  // information 2: the file filter, cut to 79 bytes
    int32_t archive;           // 1 unless information 0 is "00IN"
    fw::Library module;        // empty for a free slot
};

// The entry points of one bound plug-in; those of the other kind stay null.
struct PluginEntryPoints {
    SpiGetPluginInfo getPluginInfo;
    SpiIsSupported isSupported;
    SpiGetPictureInfo getPictureInfo;
    SpiGetPicture getPicture;
    SpiGetPicture getPreview;
    SpiGetArchiveInfo getArchiveInfo;
    SpiGetFileInfo getFileInfo;
    SpiGetFile getFile;
};

// The first plug-in of the table that accepted a file, ready to be called.
struct FoundPlugin {
    int slot;
    PluginEntryPoints entryPoints;
};

// An archive member's bytes, exactly as long as the plug-in delivered them.
struct MemberBlock {
    std::unique_ptr<uint8_t[]> bytes;
    size_t length = 0;
};

class CImageLoader {
public:
    // Plug-in slots are numbered 0 to kMaxPluginSlots - 1 in the order they are asked.
    static constexpr int kMaxPluginSlots = 200;
    static constexpr int kAllSlots = -1;

    CImageLoader();
    ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    // Reads the picture at path, or the one in memory when memory is given
    // (then every reader takes it from memory and path only names it). JPEGs
    // are reduced towards targetSize pixels (0: full size); a JPEG that does
    // not decode is offered to the plug-ins. Returns the block length, or a
    // load code with out left empty.
    int64_t Load(const char* path, PackedDib& out, int targetSize, const uint8_t* memory = nullptr,
                 size_t memoryLength = 0) const;
    // Load with the native readers alone: what a plug-in would be offered
    // fails with the native code (kLoadNoPlugin for a kind no reader knows).
    // Touches no plug-in, so any thread may call it.
    static int64_t LoadNative(const char* path, PackedDib& out, int targetSize, const uint8_t* memory = nullptr,
                              size_t memoryLength = 0);

    // kClassifyNative for the kinds read natively (every JPEG among them),
    // kClassifyArchive or the slot of the accepting plug-in, else
    // kClassifyNotPicture (also for a file that cannot be opened).
    int Classify(const char* path, const uint8_t* memory = nullptr, size_t memoryLength = 0) const;

    // Replaces block by a 24-bit drawing of it, made compatible with reference;
    // a failing step tells the user (owned by owner) and leaves block as it was.
    bool ConvertPackedTo24(HWND owner, HDC reference, PackedDib& block) const;

    // The message box of a load code; nothing for codes of no failure or unknown ones.
    static void ShowLoadError(HWND owner, int64_t code);

    // Loads the "*.SPI" libraries of folder into the table (replacing what it
    // held), at most kMaxPluginSlots, picture plug-ins first and each group in
    // byte order of the file name; progress, when given, gets the number of
    // slots filled before each library is tried. Returns the slots filled;
    // none for a folder not given in full (IsFullPath).
    int ScanPlugins(const char* folder, Progress* progress = nullptr);
    // The libraries of folder that ScanPlugins tries (none for a folder not
    // given in full): the range of its progress.
    static int CountPluginFiles(const char* folder);
    // Unloads the library of one slot, or of every slot with kAllSlots.
    void FreePlugins(int slot);
    // The entry points the slot's kind needs; none unless all exist.
    std::optional<PluginEntryPoints> Bind(int slot) const;

    // Lists the archive's members through the first archive plug-in that
    // accepts it. Returns that slot, or kLoadCannotOpen, kLoadNoPlugin,
    // kLoadArchiveLockFailed, kLoadEntryInfoFailed, kLoadListingFailed, or
    // kLoadExtractNoMemory when the list cannot be held.
    int ListArchive(const char* archivePath, ArchiveList& list) const;
    // Extracts one member of the list into member. kExtracted on success (also
    // for an entry without a file name: then nothing is extracted), or
    // kLoadExtractFailed, kLoadRebindFailed, kLoadArchiveLockFailed, kLoadExtractNoMemory.
    LoadCode ExtractMember(int slot, const char* archivePath, const SusieFileInfo& entry, MemberBlock& member) const;

    // Slots filled by the last scan (the free ones after them stay empty).
    int PluginSlotCount() const { return pluginSlotCount_; }
    const PluginSlot& Slot(int slot) const { return slots_[slot]; }

private:
    // The first slot in table order whose plug-in accepts the file, or none.
    std::optional<FoundPlugin> FindPlugin(const char* path, HeaderSample& sample, bool archivesOnly) const;
    // The picture of an accepting picture plug-in: block length or load code.
    static int64_t FetchPicture(const PluginEntryPoints& plugin, const char* path, const uint8_t* memory,
                                size_t memoryLength, PackedDib& out);
    bool IsLoaded(int slot) const;

    std::unique_ptr<PluginSlot[]> slots_;
    int pluginSlotCount_ = 0;
};
