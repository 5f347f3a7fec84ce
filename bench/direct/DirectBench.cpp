// Wallpaper Direct: a JPEG dropped on the dialog until its preview is shown
// (decode, the work file written, its preview read back and fitted, painted),
// against our own ReadJpeg + WriteBmp of the same file alone. Prints the
// median of several runs of each in milliseconds and their ratio.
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

// The dialog with the picture dropped on it `runs` times once it is up.
class TimedDirect : public CWallpaperDirectDlg {
public:
    TimedDirect(const StoreLocation& store, std::string picture, int runs)
        : CWallpaperDirectDlg(MakeCatalogueSet, nullptr, nullptr, nullptr, store), picture_(std::move(picture)), runs_(runs) {}

    std::vector<double> times;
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
            const HGLOBAL drop = DropOf(picture_);
            const LARGE_INTEGER start = Now();
            // Loaded, fitted and painted before the message returns.
            SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));
            times.push_back(Milliseconds(start, Now()));
            shown = shown && !PicturePath().empty() && PreviewSize().cx > 0;
        }
        EndDialog(1);
        return 0;
    }

private:
    std::string picture_;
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

    std::vector<double> reference;
    int width = 0, height = 0;
    const std::string referenceFile = folder + "reference.bmp";
    for (int run = 0; run < runs; ++run) {
        const LARGE_INTEGER start = Now();
        PackedDib block;
        const int64_t length = ReadJpeg(block, picture.c_str(), 0);
        const bool written = length > 0 && WriteBmp(referenceFile.c_str(), block, static_cast<size_t>(length));
        reference.push_back(Milliseconds(start, Now()));
        if (!written) {
            std::fprintf(stderr, "%s could not be decoded and written.\n", picture.c_str());
            return 1;
        }
        width = block.Header().width;
        height = block.Header().height;
    }
    DeleteFileA(referenceFile.c_str());

    TimedDirect dialog(store, picture, runs);
    if (dialog.DoModal() != 1 || !dialog.shown || dialog.times.size() != static_cast<size_t>(runs)) {
        std::fprintf(stderr, "Wallpaper Direct did not show the picture.\n");
        return 1;
    }
    const double ours = Median(dialog.times);
    const double theirs = Median(reference);
    const double ratio = ours / theirs;
    std::printf("JPEG %d x %d (%.1f Mpx), median of %d:\n", width, height, width * height / 1e6, runs);
    std::printf("  dropped on Wallpaper Direct until the preview is shown  %8.1f ms\n", ours);
    std::printf("  ReadJpeg + WriteBmp of the same file                     %8.1f ms\n", theirs);
    std::printf("  %.2fx (goal <= 1.3x): %s\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
    return 0;
}
