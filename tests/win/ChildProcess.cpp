/*
 * Starts a child process and keeps its handle and id while the object lives; the window search,
 * the end check and the destructor all work from these two. A failed start leaves the handle
 * empty, so WaitForEnd answers nothing and the destructor has nothing to end. WaitForEnd
 * alternates short waits with pumping this thread's messages.
 */
#include "tests/win/ChildProcess.h"

#include <vector>

ChildProcess::ChildProcess(const std::string& commandLine, const std::string& folder) {
    // CreateProcess takes a writable buffer, so the text is copied and given its own terminating
    // zero.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{sizeof startup};
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started))
        return;
    const fw::KernelHandle thread(started.hThread);
    process_ = fw::KernelHandle(started.hProcess);
    id_ = started.dwProcessId;
}

ChildProcess::~ChildProcess() {
    if (process_ && !HasEnded()) {
        TerminateProcess(process_.Get(), 99);
        // TerminateProcess returns before the process is gone, hence the wait.
        WaitForSingleObject(process_.Get(), kDefaultTimeoutMs);
    }
}

bool ChildProcess::HasEnded() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }

HWND ChildProcess::TopWindow(const char* className, const char* title) const {
    for (HWND w = FindWindowExA(nullptr, nullptr, className, title); w; w = FindWindowExA(nullptr, w, className, title)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == id_) return w;
    }
    return nullptr;
}

std::optional<DWORD> ChildProcess::WaitForEnd(const std::function<void()>& eachTurn, DWORD timeoutMs) {
    if (!process_) return std::nullopt;
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to zero.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HANDLE process = process_.Get();
        MsgWaitForMultipleObjects(1, &process, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (HasEnded()) {
            DWORD code = 0;
            GetExitCodeProcess(process_.Get(), &code);
            return code;
        }
        if (eachTurn) eachTurn();
    }
    return std::nullopt;
}
