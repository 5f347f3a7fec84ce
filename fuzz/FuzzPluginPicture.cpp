// The two blocks a picture plug-in hands over: the first two bytes give the
// length of the information block, the rest after it are the rows.
#include "fuzz/FuzzCheck.h"
#include "image/core/PluginPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t infoLength = data[0] | (size_t{data[1]} << 8);
    const uint8_t* info = data + 2;
    const size_t rest = size - 2;
    if (infoLength > rest) infoLength = rest;

    // Each block in a heap block of its own size, as the plug-in's handles are.
    std::unique_ptr<uint8_t[]> infoBlock(new uint8_t[infoLength ? infoLength : 1]);
    std::unique_ptr<uint8_t[]> rowsBlock(new uint8_t[rest - infoLength ? rest - infoLength : 1]);
    std::copy(info, info + infoLength, infoBlock.get());
    std::copy(info + infoLength, info + rest, rowsBlock.get());

    PackedDib picture;
    const PluginPictureResult result =
        PackPluginPicture(infoBlock.get(), infoLength, rowsBlock.get(), rest - infoLength, picture);
    if (result == PluginPictureResult::Packed) {
        FUZZ_REQUIRE(picture);
        FUZZ_REQUIRE(picture.IsWellFormed());
        FUZZ_REQUIRE(FitsPictureLimit(picture.Header().width, picture.Header().height));
    }
    return 0;
}
