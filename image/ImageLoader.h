// CImageLoader: picks the reader for a picture file by its first bytes —
// album files, BMP, PNG, then JPEG tried blindly, then the Susie plug-ins —
// and gives every load failure a code with one message.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "image/core/PackedDib.h"

// Codes of a failed load (results below 0 of CImageLoader::Load).
constexpr int64_t kLoadBmpFailed = -1;             // also a PNG without memory for its block
constexpr int64_t kLoadCannotOpen = -2;
constexpr int64_t kLoadDecodeFailed = -3;          // PNG structures or decoding
constexpr int64_t kLoadPluginPictureFailed = -4;
constexpr int64_t kLoadPluginLockFailed = -5;
constexpr int64_t kLoadPluginNoMemory = -6;
constexpr int64_t kLoadNoPlugin = -7;
constexpr int64_t kLoadArchive = -8;
constexpr int64_t kLoadNotPicture = -9;            // an extension that never names a picture
constexpr int64_t kLoadExtractFailed = -10;
constexpr int64_t kLoadRebindFailed = -11;
constexpr int64_t kLoadArchiveLockFailed = -13;
constexpr int64_t kLoadExtractNoMemory = -15;
constexpr int64_t kLoadEntryInfoFailed = -17;
constexpr int64_t kLoadListingFailed = -19;
constexpr int64_t kLoadEmptyName = -21;

// Results of CImageLoader::Classify below 0; 0 and above name a picture plug-in.
constexpr int kClassifyNotPicture = -1;
constexpr int kClassifyNative = -2;
constexpr int kClassifyArchive = -3;

class CImageLoader {
public:
    // Plug-in slots are numbered 0 to kMaxPluginSlots - 1 in the order they are asked.
    static constexpr int kMaxPluginSlots = 200;

    // Reads the picture at path, or the one in memory when memory is given
    // (album BMPs and BMPs are then taken from memory; other kinds are read
    // from path). JPEGs are reduced towards targetSize pixels (0: full size).
    // Returns the block length, or a code above with out left empty.
    int64_t Load(const char* path, PackedDib& out, int targetSize, const uint8_t* memory = nullptr,
                 size_t memoryLength = 0) const;

    // kClassifyNative for the kinds read natively (a JPEG only with "JFIF" at
    // byte 6), kClassifyArchive or the slot of the accepting plug-in, else
    // kClassifyNotPicture (also for a file that cannot be opened).
    int Classify(const char* path, const uint8_t* memory = nullptr, size_t memoryLength = 0) const;

    // Replaces block by a 24-bit drawing of it, made compatible with reference;
    // a failing step tells the user (owned by owner) and leaves block as it was.
    bool ConvertPackedTo24(HWND owner, HDC reference, PackedDib& block) const;

    // The message box of a load code; nothing for codes of no failure or unknown ones.
    static void ShowLoadError(HWND owner, int code);

    // Slots of the plug-in table; the plug-in host fills it, until then it has none.
    int PluginSlotCount() const { return pluginSlotCount_; }

private:
    int pluginSlotCount_ = 0;
};
