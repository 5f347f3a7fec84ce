// A program the tests start as a child process, as a user starts it; ended by
// force if a test leaves it running.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/Handles.h"

class ChildProcess {
public:
    static constexpr DWORD kDefaultTimeoutMs = 10000;

    // Runs the command line in folder (empty: this program's current folder).
    explicit ChildProcess(const std::string& commandLine, const std::string& folder = std::string());
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    DWORD id() const { return id_; }
    HANDLE handle() const { return process_.Get(); }
    bool HasEnded() const;
    // The first top-level window of the process, visible or not, with this
    // class and title (nullptr: any); nullptr when it has none.
    HWND TopWindow(const char* className, const char* title) const;

    // Waits for the end while this thread's windows take the messages sent to
    // them, calling eachTurn between waits; the exit code, or nothing on time-out.
    std::optional<DWORD> WaitForEnd(const std::function<void()>& eachTurn = {}, DWORD timeoutMs = kDefaultTimeoutMs);

private:
    fw::KernelHandle process_;
    DWORD id_ = 0;
};
