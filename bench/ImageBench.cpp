// Google Benchmark cases for the image core. Speed goals are checked here (and
// against other tools by tools/bench.sh), never in the tests.
//
//   pinwall_bench [--pictures=DIR] [benchmark flags]   runs the cases
//   pinwall_bench --write-pictures DIR                 writes the shared input files
//
// The JPEG cases read DIR/4000x3000.jpg (written first when missing); every
// other case works on a picture made in memory by MakePicture, the same bytes
// as the PNG files written for the other tools.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Pictures.h"
#include "image/core/Filters.h"
#include "image/core/JpegCodec.h"
#include "image/core/Resize.h"
#include "tests/reference/ResizeReference.h"

namespace {

std::string g_pictures = "pictures";

const std::string& LargeJpeg() {
    static const std::string path = [] {
        const std::string file = PicturePath(g_pictures, "4000x3000.jpg");
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            std::fclose(f);
        } else {
            WritePictures(g_pictures);
        }
        return file;
    }();
    return path;
}

// Pictures are made once per size: 12 Mpx take a moment to make.
const PackedDib& Picture(int width, int height) {
    static std::vector<std::pair<std::pair<int, int>, PackedDib>> made;
    for (const auto& entry : made)
        if (entry.first == std::make_pair(width, height)) return entry.second;
    made.emplace_back(std::make_pair(width, height), MakePicture(width, height));
    return made.back().second;
}

void SetPixels(benchmark::State& state, int64_t pixels) {
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetBytesProcessed(state.iterations() * pixels * 3);
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(pixels) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// ---- JPEG decode: the file stays in the page cache, so this is the decoder.

void BM_ReadJpeg(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    const std::string& path = LargeJpeg();
    int64_t pixels = 0;
    for (auto _ : state) {
        PackedDib out;
        if (ReadJpeg(out, path.c_str(), target) <= 0) {
            state.SkipWithError("ReadJpeg failed");
            return;
        }
        pixels = static_cast<int64_t>(out.Header().width) * out.Header().height;
        benchmark::DoNotOptimize(out.Data());
    }
    // Throughput counts the source pixels: that is the work a reduced decode saves.
    SetPixels(state, 4000 * 3000);
    state.counters["out_px"] = static_cast<double>(pixels);
}
BENCHMARK(BM_ReadJpeg)->ArgName("target")->Arg(0)->Arg(96)->Unit(benchmark::kMillisecond);

// The block a full decode fills, on its own: allocating it, its zero fill and
// the first touch of every page, which a decoder streaming into one row (like
// djpeg) never pays.
void BM_FreshBlock(benchmark::State& state) {
    for (auto _ : state) {
        PackedDib block = PackedDib::Make24(4000, 3000);
        if (!block) {
            state.SkipWithError("Make24 failed");
            return;
        }
        benchmark::DoNotOptimize(block.Data());
    }
    SetPixels(state, 4000 * 3000);
}
BENCHMARK(BM_FreshBlock)->Unit(benchmark::kMillisecond);

// ---- Resize: the shipped variant and its reference twin on the same input.

using ResizeFn = bool (*)(const PackedDib&, int, int, PackedDib&);

bool FastAverage(const PackedDib& s, int w, int h, PackedDib& o) { return AreaAverage(s, w, h, o, nullptr); }
bool OneThreadAverage(const PackedDib& s, int w, int h, PackedDib& o) {
    return AreaAverageInThreads(s, w, h, o, nullptr, 1);
}
bool FastCubic(const PackedDib& s, int w, int h, PackedDib& o) { return CubicEnlarge(s, w, h, o, nullptr); }

void RunResize(benchmark::State& state, ResizeFn resize) {
    const int fromW = static_cast<int>(state.range(0)), fromH = static_cast<int>(state.range(1));
    const int toW = static_cast<int>(state.range(2)), toH = static_cast<int>(state.range(3));
    const PackedDib& source = Picture(fromW, fromH);
    for (auto _ : state) {
        PackedDib out;
        if (!resize(source, toW, toH, out)) {
            state.SkipWithError("resize failed");
            return;
        }
        benchmark::DoNotOptimize(out.Data());
    }
    // The larger side of the work: source pixels for a shrink, output pixels for an enlargement.
    const int64_t from = static_cast<int64_t>(fromW) * fromH, to = static_cast<int64_t>(toW) * toH;
    SetPixels(state, from > to ? from : to);
}

void BM_AreaAverage(benchmark::State& state) { RunResize(state, FastAverage); }
void BM_AreaAverage_oneThread(benchmark::State& state) { RunResize(state, OneThreadAverage); }
void BM_AreaAverage_reference(benchmark::State& state) { RunResize(state, reference::AreaAverage); }
void BM_CubicEnlarge(benchmark::State& state) { RunResize(state, FastCubic); }
void BM_CubicEnlarge_reference(benchmark::State& state) { RunResize(state, reference::CubicEnlarge); }

// The last two: a 12 Mpx photo fitted to a 1920 x 1080 screen, from the full
// decode and from the half-size one.
#define PINWALL_AVERAGE_ARGS ->ArgNames({"w", "h", "tw", "th"})->Args({4000, 3000, 1920, 1080}) \
    ->Args({4000, 3000, 400, 300})->Args({4000, 3000, 1440, 1080})->Args({2000, 1500, 1440, 1080}) \
    ->Unit(benchmark::kMillisecond)
#define PINWALL_CUBIC_ARGS ->ArgNames({"w", "h", "tw", "th"})->Args({640, 480, 1920, 1440})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_AreaAverage) PINWALL_AVERAGE_ARGS;
BENCHMARK(BM_AreaAverage_oneThread) PINWALL_AVERAGE_ARGS;
BENCHMARK(BM_AreaAverage_reference) PINWALL_AVERAGE_ARGS;
BENCHMARK(BM_CubicEnlarge) PINWALL_CUBIC_ARGS;
BENCHMARK(BM_CubicEnlarge_reference) PINWALL_CUBIC_ARGS;

// ---- Filters over 12 Mpx, in place. Each iteration starts from the original
// picture (copied outside the timing) so repeated runs see the same colours.

constexpr int kFilterWidth = 4000, kFilterHeight = 3000;

template <typename Filter>
void RunFilter(benchmark::State& state, Filter filter) {
    const PackedDib& original = Picture(kFilterWidth, kFilterHeight);
    PackedDib work = original.Copy();
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.Data(), original.Data(), original.Length());
        state.ResumeTiming();
        if (!filter(work)) {
            state.SkipWithError("filter failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    SetPixels(state, static_cast<int64_t>(kFilterWidth) * kFilterHeight);
}

// The floor every per-pixel pass is measured against: reading and writing the same bytes.
void BM_Memcpy(benchmark::State& state) {
    const PackedDib& original = Picture(kFilterWidth, kFilterHeight);
    PackedDib work = original.Copy();
    for (auto _ : state) {
        std::memcpy(work.Bits(), original.Bits(), original.Header().imageSize);
        benchmark::ClobberMemory();
    }
    SetPixels(state, static_cast<int64_t>(kFilterWidth) * kFilterHeight);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

#define PINWALL_FILTER_PAIR(name, fast, plain)                                                 \
    void BM_##name(benchmark::State& state) {                                                  \
        RunFilter(state, [](PackedDib& d) { return fast; });                                   \
    }                                                                                          \
    void BM_##name##_reference(benchmark::State& state) {                                      \
        RunFilter(state, [](PackedDib& d) { return plain; });                                  \
    }                                                                                          \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime();                        \
    BENCHMARK(BM_##name##_reference)->Unit(benchmark::kMillisecond)->UseRealTime()

PINWALL_FILTER_PAIR(Monochrome, Monochrome(d, nullptr), reference::Monochrome(d));
PINWALL_FILTER_PAIR(Invert, Invert(d, nullptr), reference::Invert(d));
PINWALL_FILTER_PAIR(RotateChannels, RotateChannels(d, nullptr), reference::RotateChannels(d));
PINWALL_FILTER_PAIR(Sepia, Sepia(d, nullptr), reference::Sepia(d));
PINWALL_FILTER_PAIR(AdjustHsl, AdjustHsl(d, 30, 20, 10, nullptr), reference::AdjustHsl(d, 30, 20, 10));

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-pictures") == 0) {
        if (WritePictures(argv[2])) return 0;
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[2]);
        return 1;
    }
    // Our own flag comes out before Google Benchmark sees the rest.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pictures=", 11) == 0)
            g_pictures = argv[i] + 11;
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
