// The fixed records, codes and flags of the 32-bit Susie plug-in interface
// that need no Windows type: shared by the plug-in host and our own plug-ins.
#pragma once

#include <cstddef>
#include <cstdint>

// Results of every plug-in call but GetPluginInfo and IsSupported.
constexpr int kSpiSuccess = 0;
constexpr int kSpiNotImplemented = -1;
constexpr int kSpiAborted = 1;
constexpr int kSpiUnknownFormat = 2;
constexpr int kSpiBrokenData = 3;
constexpr int kSpiNoMemory = 4;
constexpr int kSpiMemoryError = 5;
constexpr int kSpiReadError = 6;
constexpr int kSpiInternalError = 8;

// Low bits of the flag: where the input is.
constexpr unsigned kSpiInputMask = 0x7;
constexpr unsigned kSpiInputFile = 0x0;
constexpr unsigned kSpiInputMemory = 0x1;
// Bits 8 to 10 of GetFile's flag: where the member goes.
constexpr unsigned kSpiOutputMask = 0x700;
constexpr unsigned kSpiOutputFile = 0x000;
constexpr unsigned kSpiOutputMemory = 0x100;
// GetFileInfo: compare names without regard to case.
constexpr unsigned kSpiIgnoreCase = 0x80;

// Information number 0: the interface version.
constexpr const char kSpiPictureVersion[] = "00IN";
constexpr const char kSpiArchiveVersion[] = "00AM";
constexpr int kSpiInfoVersion = 0;
constexpr int kSpiInfoName = 1;
constexpr int kSpiInfoFirstFilter = 2;

// Bytes of the file's start that IsSupported gets: at least 2 KB, zero-filled.
constexpr size_t kSpiSampleSize = 2048;

#pragma pack(push, 1)
// One member of an archive as GetArchiveInfo lists it and GetFileInfo fills it.
struct SusieFileInfo {
    char method[8];        // compression method text; a first byte 0 ends a list
    uint32_t position;     // where the member is, passed back to GetFile unchanged
    uint32_t compressedSize;
    uint32_t fileSize;     // size before compression
    uint32_t timestamp;    // seconds since 1970, always 32 bits
    char path[200];        // folder inside the archive, ending in '\'
    char fileName[200];    // empty for a folder entry
    uint32_t crc;
};
#pragma pack(pop)
static_assert(sizeof(SusieFileInfo) == 428, "the archive entry record is 428 bytes");
static_assert(offsetof(SusieFileInfo, position) == 8 && offsetof(SusieFileInfo, timestamp) == 20 &&
                  offsetof(SusieFileInfo, path) == 24 && offsetof(SusieFileInfo, fileName) == 224 &&
                  offsetof(SusieFileInfo, crc) == 424,
              "archive entry record offsets");
