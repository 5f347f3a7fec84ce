/*
 * Does two start-up jobs: it deletes an old registry key once, and passes a picture path to a
 * Wallpaper Direct window that is already open. For the second, EnumWindows runs OfferToWindow
 * over the top-level windows, with HandOver carrying the path in and the outcome out.
 */
#include "shell/StartUp.h"

#include <windows.h>

#include <cstring>

#include "services/RegistryText.h"

namespace {

constexpr const char* kLegacySubkeys[] = {settings::kSystemData, settings::kDefaultData};

// The title is read as the system keeps it, without a message to the window,
// so a window that stopped answering delays nothing.
bool HasDirectTitle(HWND window) {
    wchar_t wide[kPathBytes] = {};
    const int length = InternalGetWindowText(window, wide, kPathBytes);
    // A character can take two bytes in a double-byte code page. The conversion adds no terminator
    // for an explicit length, so the last byte is kept zero; an untitled window leaves the text
    // empty.
    char title[2 * kPathBytes] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, length, title, sizeof title - 1, nullptr, nullptr);
    return std::strncmp(title, kDirectTitlePrefix, std::strlen(kDirectTitlePrefix)) == 0;
}

struct HandOver {
    const char* path;
    unsigned timeoutMs;
    bool found = false;
    bool delivered = false;
};

BOOL CALLBACK OfferToWindow(HWND window, LPARAM state) {
    HandOver& handOver = *reinterpret_cast<HandOver*>(state);
    // Only the first matching window is tried, even if it does not answer in time.
    if (handOver.found || !HasDirectTitle(window)) return TRUE;
    handOver.found = true;
    COPYDATASTRUCT data{};
    data.dwData = 0;
    // The terminating zero is sent too: "a.bmp" counts 6 bytes.
    data.cbData = static_cast<DWORD>(std::strlen(handOver.path) + 1);
    data.lpData = const_cast<char*>(handOver.path);
    DWORD_PTR answer = 0;
    handOver.delivered = SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                             SMTO_ABORTIFHUNG, handOver.timeoutMs, &answer) != 0;
    return TRUE;
}

}  // namespace

void RemoveLegacySettings(const CSettingIO& settings, const char* key) {
    if (settings.Read(settings::kRegistryChecked) == 1) return;
    // Marked before the deletions, so later starts skip them whatever their outcome.
    settings.Write(settings::kRegistryChecked, 1);
    {
        const fw::RegKey legacy = OpenUserKey(key, KEY_ALL_ACCESS);
        if (!legacy) return;
        // RegDeleteKeyA refuses a key that has subkeys, so these go first; the inner block closes
        // the handle before the key itself is deleted.
        for (const char* subkey : kLegacySubkeys) RegDeleteKeyA(legacy.Get(), subkey);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

bool HandPathToOpenDirect(const char* path, unsigned timeoutMs) {
    HandOver handOver{path, timeoutMs};
    EnumWindows(OfferToWindow, reinterpret_cast<LPARAM>(&handOver));
    return handOver.delivered;
}
