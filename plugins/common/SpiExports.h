// What every one of our plug-ins' exports shares: the export declaration,
// the format test on the host's sample, and the rule that no exception
// leaves the DLL.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "susie/SusieRecords.h"

// Exported with C linkage and the standard calling convention; linked with
// --kill-at, so the host finds the plain name.
#define SPI_EXPORT extern "C" __declspec(dllexport)

// A format test on the first bytes of a file.
using FormatTest = bool (*)(const uint8_t* head, size_t length);

// IsSupported: dw with a non-zero high word is the address of the file's
// first 2 KB, zero-filled. A zero high word is a file handle, whose reading
// position we must not move: that form is answered "not supported".
inline int IsSupportedBySample(FormatTest isFormat, DWORD dw) {
    if (HIWORD(dw) == 0) return 0;
    return isFormat(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(dw)), kSpiSampleSize) ? 1 : 0;
}

// Runs an export's body: an exception would unwind through the host's frames.
template <typename Body>
int Guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kSpiNoMemory;
    } catch (...) {
        return kSpiInternalError;
    }
}
