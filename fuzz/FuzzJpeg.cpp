// JPEG files read from memory: whole, and in the reduced decode a thumbnail
// or a preview asks for, to a wanted size the input's length chooses.
#include "fuzz/FuzzCheck.h"
#include "image/core/JpegCodec.h"

namespace {

void RequireDecoded(const uint8_t* data, size_t size, int targetSize) {
    PackedDib picture;
    const int64_t result = ReadJpegUpright(picture, "memory.jpg", targetSize, data, size);
    if (result < 0) return;
    RequireDelivered(result, picture);
    FUZZ_REQUIRE(picture.IsWorkingForm());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr int kReducedSizes[] = {1, 16, 96, 160, 640};
    RequireDecoded(data, size, 0);
    RequireDecoded(data, size, kReducedSizes[size % (sizeof kReducedSizes / sizeof kReducedSizes[0])]);
    return 0;
}
