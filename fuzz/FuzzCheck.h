// What every fuzz target shares: a broken promise of a parser stops the run
// with a message, so libFuzzer keeps the input as a finding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/PackedDib.h"

#define FUZZ_REQUIRE(condition)                                                              \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

// A picture a reader says it delivered: in its block, of a shape we handle,
// and result bytes long.
inline void RequireDelivered(int64_t result, const PackedDib& picture) {
    FUZZ_REQUIRE(picture);
    FUZZ_REQUIRE(picture.IsWellFormed());
    FUZZ_REQUIRE(static_cast<size_t>(result) == picture.Length());
    FUZZ_REQUIRE(FitsPictureLimit(picture.Header().width, picture.Header().height));
}

// The input as a text; c_str() ends it at its first NUL, as the program's buffers do.
inline std::string TextOf(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
