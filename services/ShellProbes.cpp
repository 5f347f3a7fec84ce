/*
 * Answers questions about the desktop and other running processes by walking live window and
 * process lists; the one state kept is the mutex that marks the first instance. The Active Desktop
 * test chains the helpers: it finds the desktop view, then looks for a class among that view's
 * direct children. Nothing is cached, so an answer holds just for the moment of the call.
 */
#include "services/ShellProbes.h"

#include <tlhelp32.h>

#include <utility>
#include <vector>

#include "base/PathText.h"
#include "base/ShiftJis.h"
#include "framework/Handles.h"

namespace {

// Class names longer than this cannot equal one we look for.
constexpr int kClassNameChars = 400;
constexpr char kScreenSaverExtension[] = "scr";

// Mutexes this process holds for good; they are released when it ends.
std::vector<fw::KernelHandle>& HeldMutexes() {
    // Built on the first call, so it is ready even if called during static initialisation.
    static std::vector<fw::KernelHandle> held;
    return held;
}

HWND FindTopLevelWithProperty(const char* propertyName) {
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
        if (GetPropA(window, propertyName)) return window;
    return nullptr;
}

void BringForward(HWND window) {
    // SetForegroundWindow does not restore a minimised window, so this must come first.
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    // An open dialog owned by the window takes the focus; without one this returns the window
    // itself.
    SetForegroundWindow(GetLastActivePopup(window));
}

bool IsScreenSaverFile(const char* exeFile) { return HasExtension(exeFile, kScreenSaverExtension); }

bool CoversPrimaryScreen(HWND window) {
    RECT r;
    return GetWindowRect(window, &r) && r.right - r.left == GetSystemMetrics(SM_CXSCREEN) &&
           r.bottom - r.top == GetSystemMetrics(SM_CYSCREEN);
}

}  // namespace

bool IsActiveDesktop() { return FindChildByClass(FindDesktopView(), kActiveDesktopClass) != nullptr; }

HWND FindDesktopView() {
    // Both steps must succeed: a Program Manager without the view also falls through to the
    // desktop window.
    if (HWND manager = FindWindowA(kProgramManagerClass, kProgramManagerTitle))
        if (HWND view = FindChildByClass(manager, kDesktopViewClass)) return view;
    return GetDesktopWindow();
}

HWND FindChildByClass(HWND parent, const char* className) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[kClassNameChars];
        // A result of 0 means failure with nothing usable in name, so the comparison is skipped.
        if (GetClassNameA(child, name, sizeof name) > 0 && sjis::EqualNoCase(name, className)) return child;
    }
    return nullptr;
}

bool IsScreenSaverRunning() {
    HWND foreground = GetForegroundWindow();
    DWORD owner = 0;
    // These cheap tests run first, so the process list is copied just for a screen-sized
    // foreground window.
    if (!foreground || !GetWindowThreadProcessId(foreground, &owner) || !CoversPrimaryScreen(foreground))
        return false;

    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    const fw::KernelHandle processes(snapshot);
    PROCESSENTRY32 process{};
    // Process32First fails unless the size is set beforehand.
    process.dwSize = sizeof process;
    for (BOOL more = Process32First(processes.Get(), &process); more;
         more = Process32Next(processes.Get(), &process))
        if (process.th32ProcessID == owner && IsScreenSaverFile(process.szExeFile)) return true;
    return false;
}

bool CheckSingleInstance(const char* mutexName, const char* propertyName) {
    HANDLE created = CreateMutexA(nullptr, TRUE, mutexName);
    // CreateMutexA also returns a handle when the mutex exists; only the last error tells the
    // cases apart, so read it before any other call.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    fw::KernelHandle mutex(created);
    if (!existed) {
        if (mutex) HeldMutexes().push_back(std::move(mutex));
        return true;
    }
    if (HWND first = FindTopLevelWithProperty(propertyName)) BringForward(first);
    return false;
}
