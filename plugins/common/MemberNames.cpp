/*
 * Converts, compares and checks member names held in the system code page. UTF-8 names go through
 * UTF-16, where characters the code page cannot hold become '_'. The scanning functions step over
 * a double-byte character as a whole, because its second byte can equal a separator or an ASCII
 * letter.
 */
#include "plugins/common/MemberNames.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace {

constexpr char kLackingCharacter[] = "_";

bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != 0; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// No ANSI code page holds a character beyond the basic plane: each pair of
// surrogates becomes one lacking character, not one for each half.
void MarkCharactersBeyondTheBasicPlane(std::wstring& text) {
    std::wstring marked;
    for (size_t i = 0; i < text.size(); ++i) {
        // A high surrogate at the very end, or one without a low surrogate after it, is no pair
        // and is copied unchanged.
        const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        marked += pair ? static_cast<wchar_t>(kLackingCharacter[0]) : text[i];
        if (pair) ++i;
    }
    text = marked;
}

bool Utf8ToWide(const char* utf8, int length, std::wstring& wide) {
    // The first call only measures. length leaves out any NUL, so the result has none either, and
    // malformed UTF-8 makes the call return 0.
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, nullptr, 0);
    if (wideLength <= 0) return false;
    wide.assign(static_cast<size_t>(wideLength), L'\0');
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, wide.data(), wideLength) == wideLength;
}

bool WideToSystemCodePage(const std::wstring& wide, std::string& name) {
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0,
                                         kLackingCharacter, nullptr);
    if (size <= 0) return false;
    name.assign(static_cast<size_t>(size), '\0');
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, name.data(), size,
                               kLackingCharacter, nullptr) == size;
}

}  // namespace

bool Utf8ToSystemName(const uint8_t* utf8, size_t length, std::string& name) {
    const char* bytes = reinterpret_cast<const char*>(utf8);
    if (length == 0) {
        name.clear();
        return true;
    }
    if (length > INT_MAX) return false;
    std::wstring wide;
    if (!Utf8ToWide(bytes, static_cast<int>(length), wide)) return false;
    // A system whose code page is UTF-8 takes the name as it is.
    if (GetACP() == CP_UTF8) {
        name.assign(bytes, length);
        return true;
    }
    MarkCharactersBeyondTheBasicPlane(wide);
    return WideToSystemCodePage(wide, name);
}

bool SameMemberName(const char* a, const char* b, bool ignoreCase) {
    while (*a && *b) {
        // In code page 932 the bytes 0x83 0x61 and 0x83 0x41 are two different characters, though
        // 0x61 and 0x41 are 'a' and 'A'; folding case byte by byte would make them equal.
        if (IsLeadByte(*a)) {
            if (a[0] != b[0] || a[1] != b[1]) return false;
            // Both names end in a lone lead byte here; stepping on by two would pass the NUL.
            if (!a[1]) return true;
            a += 2;
            b += 2;
            continue;
        }
        if (ignoreCase ? UpperAscii(*a) != UpperAscii(*b) : *a != *b) return false;
        ++a;
        ++b;
    }
    // At least one name has ended, so they match only if both have: "ab" and "abc" differ here.
    return *a == *b;
}

bool IsPlainFileName(const char* name) {
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p) {
        if (IsLeadByte(*p)) {
            // Moves on to the trail byte, which the loop then steps over, so a trail byte of 0x5C
            // is not refused as a separator.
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
        // CharPrevA finds the start of the last character, so a folder ending in 0x83 0x5C in code
        // page 932 still gets its separator. An empty folder gives the name alone.
        const char* last = CharPrevA(folder, folder + path.size());
        if (*last != '\\' && *last != '/') path += '\\';
    }
    return path + name;
}
