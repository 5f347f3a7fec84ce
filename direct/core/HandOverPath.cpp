/*
 * Cleans path text passed between program instances and checks the raw block carrying it.
 */
#include "direct/core/HandOverPath.h"

#include <cstring>

#include "base/PathText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string PathFromHandOverText(const char* text) {
    std::string path;
    // Null text skips the loop and yields an empty path.
    for (const char* p = text; p && *p; ++p)
        if (*p != '"') path.push_back(*p);
    size_t first = 0;
    while (first < path.size() && IsBlank(path[first])) ++first;
    // Stopping at first keeps the length from going negative when everything is blank.
    size_t end = path.size();
    while (end > first && IsBlank(path[end - 1])) --end;
    return path.substr(first, end - first);
}

bool IsAcceptablePathPayload(const void* data, std::size_t byteCount) {
    if (data == nullptr || byteCount == 0 || byteCount > kPathBytes) return false;
    return std::memchr(data, '\0', byteCount) != nullptr;
}
