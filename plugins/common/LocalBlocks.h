// The local-memory blocks a plug-in hands to the host: moveable, zero-filled,
// owned here until released to the host, and always handed over unlocked.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "plugins/common/PluginHandles.h"

// A block being filled: locked while this holds it, freed unless released.
class LocalBlockWriter {
public:
    LocalBlockWriter() = default;
    ~LocalBlockWriter() { Unlock(); }
    LocalBlockWriter(const LocalBlockWriter&) = delete;
    LocalBlockWriter& operator=(const LocalBlockWriter&) = delete;

    // A new block of size bytes to write into; null when it cannot be
    // allocated or locked, and for size 0 (the block then exists, empty).
    uint8_t* Allocate(size_t size);
    // The block, unlocked, for the host; null when none was allocated.
    HLOCAL Release();

private:
    void Unlock();

    spi::LocalMemory block_;
    uint8_t* bytes_ = nullptr;
};

// A block holding a copy of size bytes; empty when it cannot be allocated or locked.
spi::LocalMemory CopyToLocal(const uint8_t* bytes, size_t size);
