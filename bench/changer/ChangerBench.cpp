// The wallpaper changer's speed and memory under Wine (tools/bench-changer.sh).
//   changer_bench speed RUNS    one change of a 12 Mpx JPEG to a 1920 x 1080 screen
//                               with method 4: full-size decode against the reduced one,
//                               and the decode and the fit to the screen alone
//   changer_bench memory COUNT  COUNT changes through the real change step: working
//                               set, handles and GDI objects after 10 and after COUNT
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/WinBenchTools.h"
#include "changer/ChangerList.h"
#include "changer/ChangerWork.h"
#include "image/core/JpegCodec.h"
#include "image/core/Resize.h"
#include "image/ImageLoader.h"
#include "image/VirtualDib.h"
#include "services/ProgramFolder.h"
#include "services/SettingIO.h"
#include "services/WallpaperValues.h"

namespace {

// A photo-like picture: smooth gradients with some detail.
PackedDib Photo(int width, int height, int seed) {
    PackedDib dib = PackedDib::Make24(width, height);
    // DIB rows are padded to a multiple of four bytes, so a row is found through its stride and
    // not through 3 * width. The widths used here, 4000 and 1600, need no padding.
    const uint32_t stride = RowStride(width, 24);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib.Bits() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            // The mask lets the ramp wrap instead of saturating: seed 4 adds 160, so the value
            // falls from 255 to 0 where x * 255 / width reaches 96. The seed acts on this channel
            // alone and is what makes the pictures differ.
            row[3 * x] = static_cast<uint8_t>((x * 255 / width + seed * 40) & 0xFF);
            row[3 * x + 1] = static_cast<uint8_t>(y * 255 / height);
            // x ^ y masked to six bits gives 0 to 63, so the channel stays within 96 to 159 and
            // changes from pixel to pixel, which gives the JPEG fine detail to code.
            row[3 * x + 2] = static_cast<uint8_t>(((x ^ y) & 0x3F) + 96);
        }
    }
    return dib;
}

// No separator is added, so name follows directly on what ProgramFolder returns.
std::string BesideProgram(const std::string& name) { return std::string(ProgramFolder()) + name; }

// Overload for steady_clock durations, beside the performance counter version in WinBenchTools.h;
// this benchmark takes its times with steady_clock.
double Milliseconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// The two parts follow each other without a gap, so Speed adds them to get the time of the whole
// change.
struct ChangeTimes {
    double prepare;  // decode, conversion and fitting
    double write;    // the wallpaper file
};

// One change's picture work: decode, fit to 1920 x 1080, write the wallpaper file.
ChangeTimes TimeOneChange(const std::string& photo, const CImageLoader& loader, JpegDecode decode) {
    const auto start = std::chrono::steady_clock::now();
    CVirtualDib picture;
    COLORREF border = 0;
    const bool prepared =
        PrepareChangerPicture(photo.c_str(), loader, DisplayMethod::Fit, {1920, 1080}, decode, picture, border);
    // One stamp both ends the preparation and starts the writing. If the preparation failed, &&
    // skips the writing.
    const auto written = std::chrono::steady_clock::now();
    const bool made = prepared &&
                      WriteChangerWallpaperFile(BesideProgram("bench-wallpaper.bmp").c_str(), picture.Current());
    // Both times are fixed before the result is looked at. A failed change then ends the program,
    // so it can't enter the medians as a very short one.
    const ChangeTimes times{Milliseconds(written - start), Milliseconds(std::chrono::steady_clock::now() - written)};
    if (!made) {
        std::fprintf(stderr, "the change failed\n");
        std::exit(1);
    }
    return times;
}

// The decode alone, at full size or reduced towards target.
double TimeDecode(const std::string& photo, const CImageLoader& loader, int target) {
    const auto start = std::chrono::steady_clock::now();
    PackedDib block;
    loader.Load(photo.c_str(), block, target);
    // The elapsed time is worked out before block is destroyed, so freeing the picture isn't
    // counted.
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

// The fit to the screen alone, on the picture decoded at full size or reduced
// towards target.
double TimeResize(const std::string& photo, const CImageLoader& loader, int target) {
    PackedDib block;
    loader.Load(photo.c_str(), block, target);
    // The goal is computed from the full 4000 x 3000 even when the block was decoded smaller, so
    // both variants are resized to the same dimensions and their times can be compared. The clock
    // starts only after loading.
    const PictureSize fitted = FitSize({4000, 3000}, {1920, 1080});
    const auto start = std::chrono::steady_clock::now();
    if (!block || !Resize(block, fitted.width, fitted.height, nullptr)) {
        std::fprintf(stderr, "the resize failed\n");
        std::exit(1);
    }
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

int Speed(int runs) {
    const std::string photo = BesideProgram("bench-photo-12mpx.jpg");
    if (!WriteJpeg(Photo(4000, 3000, 0), photo.c_str(), 90)) return 1;
    CImageLoader loader;
    // Used for the separate decode and resize figures, where 0 in its place asks for the full
    // size. The literal sizes must match the photo written above and the screen size in
    // TimeOneChange.
    const int target = ReducedDecodeTarget(DisplayMethod::Fit, {4000, 3000}, {1920, 1080});
    std::vector<double> full, reduced, fullPrepare, reducedPrepare, writes, fullDecode, reducedDecode, fullResize,
        reducedResize;
    // Both variants are measured within each run, so a slow spell of the machine tends to touch
    // both and not just one.
    for (int run = 0; run < runs; ++run) {
        const ChangeTimes fullTimes = TimeOneChange(photo, loader, JpegDecode::FullSize);
        const ChangeTimes reducedTimes = TimeOneChange(photo, loader, JpegDecode::Reduced);
        // The sum is taken per run, so the printed total need not equal the sum of the printed
        // parts. Runs of 10 + 5, 12 + 1 and 11 + 9 have the median total 15, while the medians of
        // the parts, 11 and 5, add up to 16.
        full.push_back(fullTimes.prepare + fullTimes.write);
        reduced.push_back(reducedTimes.prepare + reducedTimes.write);
        fullPrepare.push_back(fullTimes.prepare);
        reducedPrepare.push_back(reducedTimes.prepare);
        writes.push_back(reducedTimes.write);
        fullDecode.push_back(TimeDecode(photo, loader, 0));
        reducedDecode.push_back(TimeDecode(photo, loader, target));
        fullResize.push_back(TimeResize(photo, loader, 0));
        reducedResize.push_back(TimeResize(photo, loader, target));
    }
    std::printf("full %.1f\nreduced %.1f\nfull-prepare %.1f\nreduced-prepare %.1f\nwrite %.1f\n", Median(full),
                Median(reduced), Median(fullPrepare), Median(reducedPrepare), Median(writes));
    std::printf("full-decode %.1f\nreduced-decode %.1f\n", Median(fullDecode), Median(reducedDecode));
    std::printf("full-resize %.1f\nreduced-resize %.1f\n", Median(fullResize), Median(reducedResize));
    DeleteFileA(photo.c_str());
    DeleteFileA(BesideProgram("bench-wallpaper.bmp").c_str());
    return 0;
}

void PrintResources(const char* label) {
    // Prints the label, the working set in units of 1024 bytes, the handle count and the GDI
    // object count on one line. The zeroed start values mean that a failed query shows as 0.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    std::printf("%s %lu %lu %lu\n", label, static_cast<unsigned long>(counters.WorkingSetSize / 1024),
                static_cast<unsigned long>(handles),
                static_cast<unsigned long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)));
}

// Relies on main passing a count above 10, so that both readings are printed and changes lie
// between them.
int Memory(int count) {
    const std::string folder = BesideProgram("bench-changer-photos\\");
    CreateDirectoryA(folder.c_str(), nullptr);
    // Seeds 0 to 4 give five different pictures. The list check below expects the same number, so
    // the two must change together.
    for (int i = 0; i < 5; ++i)
        if (!WriteJpeg(Photo(1600, 1200, i), (folder + std::to_string(i) + ".jpg").c_str(), 85)) return 1;
    const CSettingIO settings;
    // The settings have to be in place before RebuildChangerList, which is expected to find the
    // five photos in the folder named here.
    settings.WriteInt(settings::kWallChanger, "FOLDER_ENTRY", 1);
    settings.WriteString(settings::kWallChanger, "ADD_FOLDER_00", folder.c_str());
    settings.WriteInt(settings::kWallChanger, "ORDER", 0);
    settings.WriteInt(settings::kWallChanger, "VIEW_SETMODE", 4);
    if (RebuildChangerList() != 5) return 1;
    for (int change = 1; change <= count; ++change) {
        ChangeWallpaper(ChangeDirection::Next);
        // The baseline comes after ten changes, so that what is set up once on first use is
        // already in it. With a count of 100, growth between the two lines stems from the 90
        // changes after it.
        if (change == 10) PrintResources("after10");
    }
    PrintResources("after");
    // Comes after the second reading, so it has no effect on the figures.
    EraseWallpaper();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // atoi gives 0 for text that is no number, which fails both tests below and ends in the usage
    // line and exit code 2. For memory, 10 is refused as well and 11 is the smallest count.
    const int number = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "speed" && number > 0) return Speed(number);
    if (mode == "memory" && number > 10) return Memory(number);
    std::fprintf(stderr, "usage: changer_bench speed RUNS | memory COUNT\n");
    return 2;
}
