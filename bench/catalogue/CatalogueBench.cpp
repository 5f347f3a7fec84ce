// The thumbnails of a folder of photos through the catalogue's pool: on the
// calling thread alone (threads 0) and on the default number of workers,
// taken in entry order as the catalogue window takes them. Prints the core
// count and the best wall-clock time of several runs of each, in milliseconds.
//   catalogue_bench FOLDER SIDE [RUNS]   (RUNS default 3)
// Every "*.jpg" of FOLDER is read, in name order.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/WinBenchTools.h"
#include "catalogue/ThumbnailPool.h"
#include "framework/Win32FolderSearch.h"
#include "image/ImageLoader.h"

namespace {

std::vector<std::string> Photos(const std::string& folder) {
    std::vector<std::string> paths;
    Win32FolderSearch().Search((folder + "\\*.jpg").c_str(), [&](const FoundEntry& entry) {
        if (!entry.isFolder) paths.push_back(folder + "\\" + entry.name);
        return true;
    });
    std::sort(paths.begin(), paths.end());
    return paths;
}

// One catalogue build: every photo queued, then taken in order. False when
// a photo gave no cell.
bool BuildOnce(const CImageLoader& loader, const std::vector<std::string>& photos, int side, int threads,
               double& milliseconds) {
    const LARGE_INTEGER start = Now();
    CThumbnailPool pool(loader, side, CellDepth::k24Bit, threads);
    for (size_t i = 0; i < photos.size(); ++i) pool.Queue(static_cast<int>(i), photos[i]);
    bool allMade = true;
    for (size_t i = 0; i < photos.size(); ++i) {
        EntryThumbnail entry;
        while (!pool.Take(static_cast<int>(i), entry, 10)) {
        }
        allMade = allMade && entry.code > 0 && entry.cell;
    }
    milliseconds = Milliseconds(start, Now());
    return allMade;
}

double Best(const CImageLoader& loader, const std::vector<std::string>& photos, int side, int threads, int runs) {
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        double milliseconds = 0;
        if (!BuildOnce(loader, photos, side, threads, milliseconds)) {
            std::fprintf(stderr, "a photo gave no thumbnail\n");
            std::exit(1);
        }
        best = run == 0 ? milliseconds : std::min(best, milliseconds);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: catalogue_bench FOLDER SIDE [RUNS]\n");
        return 2;
    }
    const std::vector<std::string> photos = Photos(argv[1]);
    const int side = std::atoi(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    if (photos.empty() || side <= 0) {
        std::fprintf(stderr, "no photos in %s, or no side\n", argv[1]);
        return 2;
    }
    const CImageLoader loader;
    const int threads = DefaultThumbnailThreads();
    std::printf("cores %u\n", std::thread::hardware_concurrency());
    std::printf("photos %u\n", static_cast<unsigned>(photos.size()));
    std::printf("threads 0 ms %.1f\n", Best(loader, photos, side, 0, runs));
    std::printf("threads %d ms %.1f\n", threads, Best(loader, photos, side, threads, runs));
    return 0;
}
