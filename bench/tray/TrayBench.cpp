// Starts a tray-resident program again and again and measures, for each start,
// the time until its icon reaches the notification area and the working set
// of the idle process afterwards. Wine's desktop shows its taskbar only while
// it holds an icon, so the icon's arrival is the moment the taskbar appears;
// the bench therefore runs with no other icon about.
//   tray_bench.exe RUNS SETTLE_MS "PROGRAM" WINDOW_TITLE
// Prints one line per run: milliseconds to the icon, working set in KiB.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr DWORD kGiveUpMs = 20000;

bool TaskbarShown() {
    const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    return taskbar && IsWindowVisible(taskbar);
}

bool WaitFor(bool shown, DWORD limitMs) {
    const DWORD start = GetTickCount();
    while (TaskbarShown() != shown) {
        if (GetTickCount() - start > limitMs) return false;
        Sleep(1);
    }
    return true;
}

struct Run {
    double startMs = -1;
    SIZE_T workingSetKiB = 0;
};

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Ends the program through its own window, as its exit command would.
void CloseProgram(const char* windowTitle, HANDLE process) {
    if (HWND window = FindWindowA(nullptr, windowTitle)) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, kGiveUpMs) != WAIT_OBJECT_0) TerminateProcess(process, 1);
}

Run MeasureOnce(const std::string& program, const char* windowTitle, DWORD settleMs) {
    Run run;
    std::string line = "\"" + program + "\"";
    STARTUPINFOA startup{sizeof startup};
    PROCESS_INFORMATION started{};
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return run;
    if (WaitFor(true, kGiveUpMs)) {
        QueryPerformanceCounter(&after);
        run.startMs = 1000.0 * Seconds(before, after);
        Sleep(settleMs);
        PROCESS_MEMORY_COUNTERS memory{sizeof memory};
        if (GetProcessMemoryInfo(started.hProcess, &memory, sizeof memory)) run.workingSetKiB = memory.WorkingSetSize / 1024;
    }
    CloseProgram(windowTitle, started.hProcess);
    WaitFor(false, kGiveUpMs);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tray_bench RUNS SETTLE_MS PROGRAM WINDOW_TITLE\n");
        return 2;
    }
    if (TaskbarShown()) {
        std::fprintf(stderr, "another icon is in the notification area: the arrival of ours cannot be seen\n");
        return 3;
    }
    const int runs = std::atoi(argv[1]);
    const DWORD settleMs = static_cast<DWORD>(std::atoi(argv[2]));
    for (int i = 0; i < runs; ++i) {
        const Run run = MeasureOnce(argv[3], argv[4], settleMs);
        if (run.startMs < 0) {
            std::fprintf(stderr, "no icon appeared\n");
            return 1;
        }
        std::printf("%.1f %lu\n", run.startMs, static_cast<unsigned long>(run.workingSetKiB));
        std::fflush(stdout);
    }
    return 0;
}
