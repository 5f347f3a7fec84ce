#include "plugins/common/MemberNames.h"

#include <windows.h>

#include <cstring>

namespace {

bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != 0; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameMemberName(const char* a, const char* b, bool ignoreCase) {
    while (*a && *b) {
        if (IsLeadByte(*a)) {
            if (a[0] != b[0] || a[1] != b[1]) return false;
            if (!a[1]) return true;
            a += 2;
            b += 2;
            continue;
        }
        if (ignoreCase ? UpperAscii(*a) != UpperAscii(*b) : *a != *b) return false;
        ++a;
        ++b;
    }
    return *a == *b;
}

bool IsPlainFileName(const char* name) {
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p) {
        if (IsLeadByte(*p)) {
            if (!*++p) return false;  // a lead byte without its trail byte
            continue;
        }
        if (static_cast<unsigned char>(*p) < 0x20 || std::strchr("\\/:*?\"<>|", *p)) return false;
    }
    return true;
}

std::string JoinFolderAndName(const char* folder, const char* name) {
    std::string path = folder;
    if (!path.empty()) {
        const char* last = CharPrevA(folder, folder + path.size());
        if (*last != '\\' && *last != '/') path += '\\';
    }
    return path + name;
}
