// A picture plug-in's format code under the fuzzer: the sample check and the
// decode of a whole file in memory, whose result must be one of the promised
// codes and, on success, a well-formed block within the picture size limit.
#pragma once
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"

using FormatCheck = bool (*)(const uint8_t* head, size_t length);
using FormatDecoder = int (*)(const uint8_t* data, size_t length, PackedDib& out);

inline int FuzzPictureDecoder(const uint8_t* data, size_t size, FormatCheck isFormat, FormatDecoder decode) {
    // The file in a block of its own size, so that a read past it is caught.
    std::vector<uint8_t> file(data, data + size);
    isFormat(file.data(), file.size());
    PackedDib picture;
    const int result = decode(file.data(), file.size(), picture);
    FUZZ_REQUIRE(result == kSpiSuccess || result == kSpiUnknownFormat || result == kSpiBrokenData ||
                 result == kSpiNoMemory);
    FUZZ_REQUIRE((result == kSpiSuccess) == static_cast<bool>(picture));
    if (result == kSpiSuccess) {
        FUZZ_REQUIRE(picture.IsWellFormed());
        FUZZ_REQUIRE(FitsPictureLimit(picture.Header().width, picture.Header().height));
    }
    return 0;
}
