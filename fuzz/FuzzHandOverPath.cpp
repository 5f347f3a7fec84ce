// A path a second start hands over in copy data: the payload check, then the
// path taken from an accepted text.
#include <cstring>
#include <vector>

#include "base/PathText.h"
#include "direct/core/HandOverPath.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The payload in a block of its own size, so that a read past it is caught.
    std::vector<uint8_t> payload(data, data + size);
    if (!IsAcceptablePathPayload(payload.empty() ? nullptr : payload.data(), payload.size())) return 0;
    FUZZ_REQUIRE(std::memchr(payload.data(), 0, payload.size()));
    const std::string handed(reinterpret_cast<const char*>(payload.data()));
    const std::string path = PathFromHandOverText(handed.c_str());
    FUZZ_REQUIRE(path.size() < kPathBytes);
    FUZZ_REQUIRE(path.find('"') == std::string::npos);
    if (!path.empty()) FUZZ_REQUIRE(!IsBlank(path.front()) && !IsBlank(path.back()));
    return 0;
}
