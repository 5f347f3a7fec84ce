/*
 * Fills moveable local memory through a lock that is always dropped before the handle changes
 * owner or is replaced.
 */
#include "plugins/common/LocalBlocks.h"

#include <cstring>

uint8_t* LocalBlockWriter::Allocate(size_t size) {
    // Must come before Reset, as unlocking needs the old handle; it also clears bytes_, so a
    // failed allocation returns null.
    Unlock();
    block_.Reset(LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, size));
    if (block_ && size > 0) bytes_ = static_cast<uint8_t*>(LocalLock(block_.Get()));
    return bytes_;
}

HLOCAL LocalBlockWriter::Release() {
    Unlock();
    return block_.Release();
}

void LocalBlockWriter::Unlock() {
    if (bytes_) LocalUnlock(block_.Get());
    bytes_ = nullptr;
}

spi::LocalMemory CopyToLocal(const uint8_t* bytes, size_t size) {
    LocalBlockWriter writer;
    uint8_t* room = writer.Allocate(size);
    if (!room && size > 0) return spi::LocalMemory();
    if (size > 0) std::memcpy(room, bytes, size);
    return spi::LocalMemory(writer.Release());
}
