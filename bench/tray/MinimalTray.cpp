// The smallest tray-resident program: one window class, one notification-area
// icon, a message loop. The start-up and memory figures of Pinboard Wall are
// measured against it.
#include <windows.h>
#include <shellapi.h>

namespace {

constexpr UINT kIconId = 1;
constexpr UINT kCallback = WM_APP;

// Adding and deleting share this one record, because the shell finds an icon by its window and id
// together: NIM_DELETE must name the same pair that NIM_ADD did.
void NotifyShell(HWND window, DWORD operation) {
    NOTIFYICONDATAA record{};
    // The oldest layout, whose tip holds 64 characters with its terminator, so a longer text in
    // szTip would be cut short.
    record.cbSize = NOTIFYICONDATAA_V1_SIZE;
    record.hWnd = window;
    record.uID = kIconId;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = kCallback;
    record.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    lstrcpyA(record.szTip, "MinimalTray");
    Shell_NotifyIconA(operation, &record);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        // Withdrawn while the window still exists, or the icon would linger in the notification
        // area. The quit message then makes GetMessageA return 0, which ends the loop in WinMain.
        NotifyShell(window, NIM_DELETE);
        PostQuitMessage(0);
        return 0;
    }
    // WM_CLOSE ends up here too: the default handling destroys the window, and that brings
    // WM_DESTROY.
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "MinimalTray";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "MinimalTray", 0, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return 1;
    NotifyShell(window, NIM_ADD);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
