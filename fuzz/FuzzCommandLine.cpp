// The program's command line: the program name skipped, the start it asks
// for and its picture path, and the check for an OLE server's start.
#include <cstring>

#include "fuzz/FuzzCheck.h"
#include "shell/core/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fullLine = TextOf(data, size);
    const char* arguments = SkipProgramName(fullLine.c_str());
    FUZZ_REQUIRE(arguments >= fullLine.c_str() && arguments <= fullLine.c_str() + std::strlen(fullLine.c_str()));
    AllowsSplash(arguments);
    const CommandLine line = ReadCommandLine(arguments);
    FUZZ_REQUIRE(std::memchr(line.path, 0, sizeof line.path));
    if (line.request == StartRequest::Picture) {
        FUZZ_REQUIRE(line.path[0] != '\0');
        FUZZ_REQUIRE(std::strchr(line.path, '"') == nullptr);
    } else {
        FUZZ_REQUIRE(line.path[0] == '\0');
    }
    return 0;
}
