// PNG files and version 101 album bodies, read from memory as the loader does.
#include "fuzz/FuzzCheck.h"
#include "image/core/ImageKind.h"
#include "image/core/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const size_t skip : {size_t{0}, kAlbumHeaderSize}) {
        PackedDib picture;
        const int64_t result = ReadPng("memory.png", skip, data, size, picture);
        if (result >= 0) RequireDelivered(result, picture);
    }
    return 0;
}
