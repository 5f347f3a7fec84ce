/*
 * Opens keys under HKEY_CURRENT_USER and reads their strings, adding the terminator when the
 * stored data has none.
 */
#include "services/RegistryText.h"

namespace {

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

fw::RegKey OpenUserKey(const char* path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &key) != ERROR_SUCCESS) return fw::RegKey();
    return fw::RegKey(key);
}

void ReadText(HKEY key, const char* name, char* out, DWORD outSize) {
    DWORD type = 0;
    DWORD bytes = outSize;
    const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes);
    if (status != ERROR_SUCCESS || !IsText(type)) {
        out[0] = '\0';
    } else if (bytes == 0 || out[bytes - 1] != '\0') {
        // bytes now holds the stored size: with outSize 8, seven unterminated characters get their
        // zero at out[7], while eight read as empty.
        if (bytes < outSize)
            out[bytes] = '\0';
        else
            out[0] = '\0';  // no room left for the terminator
    }
}
