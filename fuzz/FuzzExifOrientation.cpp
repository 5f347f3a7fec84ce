// The orientation in an Exif segment (the APP1 payload after its length), and
// turning a small picture by it.
#include "fuzz/FuzzCheck.h"
#include "image/core/ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IsExifSegment(data, size);
    const Orientation orientation = ExifSegmentOrientation(data, size);
    const auto value = static_cast<uint8_t>(orientation);
    FUZZ_REQUIRE(value >= 1 && value <= 8);

    PackedDib picture = PackedDib::Make24(3, 2);
    FUZZ_REQUIRE(picture);
    if (TurnUpright(picture, orientation)) {
        FUZZ_REQUIRE(picture.IsWorkingForm());
        const bool across = value >= 5;
        FUZZ_REQUIRE(picture.Header().width == (across ? 2 : 3));
        FUZZ_REQUIRE(picture.Header().height == (across ? 3 : 2));
    }
    return 0;
}
