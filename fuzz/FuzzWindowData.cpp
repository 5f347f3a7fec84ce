// A window's placement text from the settings file: what parses formats
// back to a text that parses to the same values.
#include <cstring>

#include "fuzz/FuzzCheck.h"
#include "services/core/WindowData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = TextOf(data, size);
    WindowData placement{};
    if (!ParseWindowData(text.c_str(), placement)) return 0;
    char formatted[kWindowDataTextBytes];
    FormatWindowData(placement, formatted);
    FUZZ_REQUIRE(std::memchr(formatted, 0, sizeof formatted));
    WindowData again{};
    FUZZ_REQUIRE(ParseWindowData(formatted, again));
    FUZZ_REQUIRE(std::memcmp(&again, &placement, sizeof placement) == 0);
    return 0;
}
