// Pieces shared by the test-only plug-ins: each misbehaves in its own way,
// so only the harmless parts come from here and from our plug-ins' own code.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "plugins/common/LocalBlocks.h"
#include "plugins/common/PluginTexts.h"
#include "plugins/common/SpiExports.h"
#include "plugins/common/SpiInput.h"
#include "susie/SusieInterface.h"

namespace testplugin {

// The input bytes, from memory or from the file at the offset; empty when unreadable.
inline std::string ReadInput(LPSTR buf, LONG len, unsigned flag) {
    SpiInput input;
    if (input.Open(buf, len, flag) != kSpiSuccess) return std::string();
    return std::string(reinterpret_cast<const char*>(input.Data()), input.Length());
}

// True when the host's sample starts with magic.
inline bool SampleStartsWith(DWORD dw, const char* magic) {
    return HIWORD(dw) != 0 && std::memcmp(reinterpret_cast<const char*>(dw), magic, std::strlen(magic)) == 0;
}

// A block of size bytes starting with dataBytes of data, zero after them, handed over unlocked.
inline HLOCAL MakeBlock(const void* data, size_t dataBytes, size_t size) {
    LocalBlockWriter block;
    uint8_t* bytes = block.Allocate(size);
    if (bytes) std::memcpy(bytes, data, dataBytes < size ? dataBytes : size);
    return block.Release();
}

}  // namespace testplugin
