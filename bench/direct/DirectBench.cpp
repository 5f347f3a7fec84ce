// Wallpaper Direct: a JPEG dropped on the dialog until its preview is shown
// (decode, the work file written, its preview fitted, painted), against our
// own ReadJpeg + WriteBmp of the same file alone, the two taken in turn, each
// first every other time, so that both meet the machine alike. Prints the median of several runs of
// each in milliseconds and their ratio.
//   direct_bench JPEG [RUNS]   (default 5)
// The work files go to "bench-direct\" beside the program.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/WinBenchTools.h"
#include "catalogue/CatalogueSet.h"
#include "direct/WallpaperDirectDlg.h"
#include "framework/Application.h"
#include "image/core/BmpCodec.h"
#include "image/core/JpegCodec.h"
#include "services/ProgramFolder.h"
#include "services/StoreLocation.h"

namespace {

// One file dropped as the shell drops it; the receiver frees the block.
HGLOBAL DropOf(const std::string& path) {
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
    if (!memory) return nullptr;
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path.c_str(), path.size() + 1);
    GlobalUnlock(memory);
    return memory;
}

// ReadJpeg + WriteBmp of the picture into referenceFile; the time, or a
// negative one when it failed.
double TimeReference(const std::string& picture, const std::string& referenceFile, int& width, int& height) {
    const LARGE_INTEGER start = Now();
    PackedDib block;
    const int64_t length = ReadJpeg(block, picture.c_str(), 0);
    const bool written = length > 0 && WriteBmp(referenceFile.c_str(), block, static_cast<size_t>(length));
    const double time = Milliseconds(start, Now());
    if (!written) return -1;
    width = block.Header().width;
    height = block.Header().height;
    return time;
}

// The dialog with the picture dropped on it `runs` times once it is up, each
// drop beside a reference run.
class TimedDirect : public CWallpaperDirectDlg {
public:
    TimedDirect(const StoreLocation& store, std::string picture, std::string referenceFile, int runs)
        : CWallpaperDirectDlg(MakeCatalogueSet, nullptr, nullptr, nullptr, store), picture_(std::move(picture)),
          referenceFile_(std::move(referenceFile)), runs_(runs) {}

    std::vector<double> times;
    std::vector<double> referenceTimes;
    int width = 0;
    int height = 0;
    bool shown = true;

protected:
    BOOL OnInitDialog() override {
        const BOOL focus = CWallpaperDirectDlg::OnInitDialog();
        PostMessage(WM_APP);
        return focus;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_APP) return CWallpaperDirectDlg::WindowProc(message, wParam, lParam);
        for (int run = 0; run < runs_; ++run) {
            // Each goes first in every other run: the one after meets the other's file being flushed.
            if (run % 2 == 0) referenceTimes.push_back(TimeReference(picture_, referenceFile_, width, height));
            const HGLOBAL drop = DropOf(picture_);
            const LARGE_INTEGER start = Now();
            // Loaded, fitted and painted before the message returns.
            SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));
            times.push_back(Milliseconds(start, Now()));
            shown = shown && !PicturePath().empty() && PreviewSize().cx > 0;
            if (run % 2 == 1) referenceTimes.push_back(TimeReference(picture_, referenceFile_, width, height));
        }
        EndDialog(1);
        return 0;
    }

private:
    std::string picture_;
    std::string referenceFile_;
    int runs_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: direct_bench JPEG [RUNS]\n");
        return 2;
    }
    const std::string picture = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    CWinApp app("Pinboard Wall");
    app.InitInstance();
    const std::string folder = std::string(ProgramFolder()) + "bench-direct\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const StoreLocation store(folder.c_str());

    const std::string referenceFile = folder + "reference.bmp";
    TimedDirect dialog(store, picture, referenceFile, runs);
    const INT_PTR ended = dialog.DoModal();
    DeleteFileA(referenceFile.c_str());
    if (std::any_of(dialog.referenceTimes.begin(), dialog.referenceTimes.end(), [](double t) { return t < 0; })) {
        std::fprintf(stderr, "%s could not be decoded and written.\n", picture.c_str());
        return 1;
    }
    if (ended != 1 || !dialog.shown || dialog.times.size() != static_cast<size_t>(runs)) {
        std::fprintf(stderr, "Wallpaper Direct did not show the picture.\n");
        return 1;
    }
    const double ours = Median(dialog.times);
    const double theirs = Median(dialog.referenceTimes);
    const int width = dialog.width, height = dialog.height;
    const double ratio = ours / theirs;
    std::printf("JPEG %d x %d (%.1f Mpx), median of %d:\n", width, height, width * height / 1e6, runs);
    std::printf("  dropped on Wallpaper Direct until the preview is shown  %8.1f ms\n", ours);
    std::printf("  ReadJpeg + WriteBmp of the same file                     %8.1f ms\n", theirs);
    std::printf("  %.2fx (goal <= 1.3x): %s\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
    return 0;
}
