// Photos dropped on the album layout editor at once until every one is a
// panel on the desktop: the time of the drop (median of several) and the
// process's peak memory, with the size each panel starts at and holds.
//   drop_bench.exe FOLDER [RUNS]   (default 3; every *.jpg of FOLDER, at most twenty)
// Run it on a 1920 x 1080 desktop (tools/bench-drop.sh).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "album/LayoutEditor.h"
#include "bench/WinBenchTools.h"
#include "catalogue/CatalogueSet.h"
#include "framework/Application.h"
#include "tests/win/DroppedFiles.h"

namespace {

std::vector<std::string> PhotosIn(const std::string& folder) {
    std::vector<std::string> photos;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*.jpg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return photos;
    do photos.push_back(folder + "\\" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(photos.begin(), photos.end());
    if (photos.size() > kPhotoSlots) photos.resize(kPhotoSlots);
    return photos;
}

double Megabytes(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: drop_bench FOLDER [RUNS]\n");
        return 2;
    }
    const std::vector<std::string> photos = PhotosIn(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    CWinApp app("Pinboard Wall");
    app.InitInstance();
    std::vector<double> times;
    std::string held;
    for (int run = 0; run < runs; ++run) {
        CLayoutEditor editor(MakeCatalogueSet);
        if (!editor.Create()) return 1;
        const LARGE_INTEGER start = Now();
        DropFiles(editor.m_hWnd, photos);
        times.push_back(Milliseconds(start, Now()));
        size_t pinned = 0;
        for (const auto& panel : editor.Slots()) pinned += panel->InUse() ? 1 : 0;
        if (pinned != photos.size()) {
            std::fprintf(stderr, "%zu of %zu photos became panels\n", pinned, photos.size());
            return 1;
        }
        CPhotoPanel& first = *editor.Slots()[0];
        const SIZE copy = first.Picture().GetSize();
        char line[160];
        std::snprintf(line, sizeof line, "%d x %d shown at %d %% as %d x %d, held as %ld x %ld (1/%d)",
                      first.BaseSize().width, first.BaseSize().height, first.Percent(), first.Size().width,
                      first.Size().height, copy.cx, copy.cy, first.HeldReduction());
        held = line;
        editor.DestroyWindow();
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("photos %zu\n", photos.size());
    std::printf("screen %d x %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    std::printf("first %s\n", held.c_str());
    std::printf("drop_ms %.1f\n", Median(times));
    std::printf("peak_working_set_mb %.1f\n", Megabytes(counters.PeakWorkingSetSize));
    std::printf("peak_pagefile_mb %.1f\n", Megabytes(counters.PeakPagefileUsage));
    return 0;
}
