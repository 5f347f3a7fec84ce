// BMP files and version 100 album bodies, read from memory as the loader
// does; a delivered picture has the size its bitmap header gives.
#include "base/LittleEndian.h"
#include "fuzz/FuzzCheck.h"
#include "image/core/BmpCodec.h"
#include "image/core/ImageKind.h"

namespace {

constexpr size_t kCoreHeaderSize = 12;

// Width and rows of the bitmap header behind the 14-byte file header.
void RequireHeaderSize(const uint8_t* file, const PackedDib& picture) {
    const uint8_t* header = file + kBmpFileHeaderSize;
    const bool core = GetLittle32(header) == kCoreHeaderSize;
    const int64_t width = core ? GetLittle16(header + 4) : static_cast<int32_t>(GetLittle32(header + 4));
    const int64_t height = core ? GetLittle16(header + 6) : static_cast<int32_t>(GetLittle32(header + 8));
    FUZZ_REQUIRE(picture.Header().width == width);
    FUZZ_REQUIRE(picture.Header().height == (height < 0 ? -height : height));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const size_t skip : {size_t{0}, kAlbumHeaderSize}) {
        PackedDib picture;
        const int64_t result = ReadBmp("memory.bmp", skip, data, size, picture);
        if (result < 0) continue;
        RequireDelivered(result, picture);
        RequireHeaderSize(data + skip, picture);
    }
    return 0;
}
