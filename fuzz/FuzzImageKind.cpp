// The picture sniffer: the header sample of a file, and the extension check
// of a path.
#include "fuzz/FuzzCheck.h"
#include "image/core/ImageKind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeaderSample sample;
    TakeSample(data, size, sample);
    FUZZ_REQUIRE(sample.length <= HeaderSample::kRead);
    FUZZ_REQUIRE(sample.length == (size < HeaderSample::kRead ? size : HeaderSample::kRead));
    const ImageKind kind = KindOf(sample);
    FUZZ_REQUIRE(kind >= ImageKind::AlbumBmp && kind <= ImageKind::Unknown);

    const std::string path = TextOf(data, size);
    IsNeverPicture(path.c_str());
    return 0;
}
