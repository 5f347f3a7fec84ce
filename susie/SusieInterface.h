// The 32-bit Susie plug-in interface as Windows sees it: the picture
// information record and the exported functions' types. Every export and the
// progress callback use the standard calling convention and C linkage.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "susie/SusieRecords.h"

#pragma pack(push, 1)
struct SusiePictureInfo {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    uint16_t xDensity;
    uint16_t yDensity;
    int16_t colorDepth;
    HLOCAL hInfo;  // a text the host frees, or NULL
};
#pragma pack(pop)
static_assert(sizeof(HLOCAL) != 4 || sizeof(SusiePictureInfo) == 26, "the picture information record is 26 bytes");
static_assert(offsetof(SusiePictureInfo, hInfo) == 22, "hInfo follows the colour depth directly");

// Texts and buffers are passed as writable copies: some plug-ins write into them.
extern "C" {
typedef int(WINAPI* SpiProgressCallback)(int nNum, int nDenom, LONG lData);

typedef int(WINAPI* SpiGetPluginInfo)(int infono, LPSTR buf, int buflen);
typedef int(WINAPI* SpiIsSupported)(LPSTR filename, DWORD dw);
typedef int(WINAPI* SpiGetPictureInfo)(LPSTR buf, LONG len, unsigned int flag, SusiePictureInfo* info);
typedef int(WINAPI* SpiGetPicture)(LPSTR buf, LONG len, unsigned int flag, HLOCAL* hBInfo, HLOCAL* hBm,
                                   SpiProgressCallback progress, LONG lData);
typedef int(WINAPI* SpiGetArchiveInfo)(LPSTR buf, LONG len, unsigned int flag, HLOCAL* hInf);
typedef int(WINAPI* SpiGetFileInfo)(LPSTR buf, LONG len, LPSTR filename, unsigned int flag, SusieFileInfo* info);
typedef int(WINAPI* SpiGetFile)(LPSTR src, LONG len, LPSTR dest, unsigned int flag, SpiProgressCallback progress,
                                LONG lData);
}
