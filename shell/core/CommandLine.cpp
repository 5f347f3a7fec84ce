#include "shell/core/CommandLine.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int kMostQuotes = 2;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// More than kMostQuotes double quotes in the text.
bool HasMoreQuotesThanOnePath(const char* text) {
    int quotes = 0;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == '"' && ++quotes > kMostQuotes) return true;
    return false;
}

}  // namespace

const char* SkipProgramName(const char* fullLine) {
    const char* p = fullLine;
    if (*p == '"') {
        for (++p; *p != '\0' && *p != '"'; ++p) {
        }
        if (*p == '"') ++p;
    } else {
        while (*p != '\0' && !IsBlank(*p)) ++p;
    }
    while (IsBlank(*p)) ++p;
    return p;
}

CommandLine ReadCommandLine(const char* arguments) {
    CommandLine line;
    if (arguments[0] == '\0') return line;
    if (HasMoreQuotesThanOnePath(arguments)) {
        line.request = StartRequest::MultipleFiles;
        return line;
    }
    // A double quote is never the trail byte of a Shift_JIS character, so
    // the quotes can be dropped byte by byte.
    std::size_t length = 0;
    for (const char* p = arguments; *p != '\0'; ++p) {
        if (*p == '"') continue;
        if (length == kPathBytes - 1) return CommandLine{};
        line.path[length++] = *p;
    }
    line.path[length] = '\0';
    line.request = length == 0 ? StartRequest::Resident : StartRequest::Picture;
    return line;
}

namespace {

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The next argument as the C run-time splits them: blanks separate, double
// quotes group and are dropped.
std::string NextArgument(const char*& p) {
    while (IsBlank(*p)) ++p;
    std::string argument;
    bool quoted = false;
    for (; *p != '\0' && (quoted || !IsBlank(*p)); ++p) {
        if (*p == '"') quoted = !quoted;
        else argument += *p;
    }
    return argument;
}

}  // namespace

bool AllowsSplash(const char* arguments) {
    const char* p = arguments ? arguments : "";
    while (*p != '\0') {
        const std::string argument = NextArgument(p);
        if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) continue;
        const std::string flag = argument.substr(1);
        if (EqualsIgnoringCase(flag, "Embedding") || EqualsIgnoringCase(flag, "Automation")) return false;
    }
    return true;
}
