// The bytes a plug-in call reads: a file from an offset, or memory the host
// holds. A file is mapped rather than read, so that listing a large archive
// touches its directory only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "plugins/common/PluginHandles.h"

class SpiInput {
public:
    // buf, len and flag as the interface passes them: low bits 0, buf names a
    // file and len is where the data starts in it; 1, buf holds len bytes.
    // kSpiSuccess; kSpiNotImplemented for other low bits; kSpiReadError when
    // the file cannot be read or the offset lies past its end;
    // kSpiMemoryError for a null buffer or a negative size; kSpiNoMemory
    // when the file does not fit the address space.
    int Open(LPCSTR buf, LONG len, unsigned flag);
    // The file from offset on, with the same results.
    int OpenFile(LPCSTR path, LONG offset);

    const uint8_t* Data() const { return data_; }
    size_t Length() const { return length_; }
    // Where Data() starts in the file; 0 for memory.
    uint32_t Offset() const { return offset_; }

private:
    spi::MappedView view_;
    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    uint32_t offset_ = 0;
};
