// PNG write speed and size: WritePng against libpng's defaults (every filter
// tried on each row, zlib level 6) on the same screen-sized pictures, the
// album body's case. Each case reports Mpx/s and the file's bytes; the
// comparison table is made by tools/bench-compare.py.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Pictures.h"
#include "image/core/PngCodec.h"

namespace {

// The real photo of libjpeg-turbo's test pictures, enlarged with our cubic resize.
const char* const kPhoto = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/testorig.jpg";

// The values travel as integer benchmark arguments and are cast back in RunWrite, so reordering
// them changes what a reported kind number means.
enum Kind { kEnlargedPhoto, kScreenshot, kGrainyWaves };

// Makes each picture once per kind and size; an empty one is kept too, so a missing photo is not
// tried again for that size. The reference holds until a call adds another entry, since growth can
// move the vector's elements.
const PackedDib& Picture(Kind kind, int width, int height) {
    struct Made {
        Kind kind;
        int width, height;
        PackedDib picture;
    };
    static std::vector<Made> made;
    for (const Made& entry : made)
        if (entry.kind == kind && entry.width == width && entry.height == height) return entry.picture;
    PackedDib picture = kind == kEnlargedPhoto ? EnlargedPhoto(kPhoto, width, height)
                        : kind == kScreenshot  ? MakeScreenshot(width, height)
                                               : MakePicture(width, height);
    made.push_back({kind, width, height, std::move(picture)});
    return made.back().picture;
}

// libpng with nothing set but the header: its defaults.
bool WriteWithLibpngDefaults(const char* path, const PackedDib& picture) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // libpng reports an error by jumping back here with a nonzero result, which skips the block
    // and leaves written false. A null info, from either create call failing, skips it too.
    if (info && !setjmp(png_jmpbuf(png))) {
        const DibHeader& header = picture.Header();
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(header.width), static_cast<png_uint_32>(header.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The rows hold blue, green, red while PNG stores red first; libpng swaps them as it
        // writes.
        png_set_bgr(png);
        const uint32_t stride = RowStride(header.width, 24);
        // The block is stored bottom row first and PNG wants the top one first, so a picture of 3
        // rows is sent as rows 2, 1, 0.
        for (int32_t k = header.height - 1; k >= 0; --k)
            png_write_row(png, const_cast<png_bytep>(picture.Bits()) + static_cast<size_t>(k) * stride);
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the condition so that it also happens after an error. Its result
    // counts because buffered bytes may reach the disk only now.
    return std::fclose(file) == 0 && written;
}

bool WriteShipped(const char* path, const PackedDib& picture) {
    return WritePng(path, picture.Header(), picture.Bits());
}

// Seeks to the end and reads the position as the size in bytes; -1 when the file cannot be opened.
long FileLength(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fclose(file);
    return length;
}

using Writer = bool (*)(const char*, const PackedDib&);

void RunWrite(benchmark::State& state, Writer write) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    // Fetched before the timed loop, so making the picture does not count.
    const PackedDib& picture = Picture(kind, width, height);
    if (!picture) {
        state.SkipWithError("the picture cannot be made (is the photo there?)");
        return;
    }
    // Each iteration writes to this same path, so the time includes the file output as well as the
    // compression.
    const std::string path = (std::filesystem::temp_directory_path() / "pinwall-bench-write.png").string();
    for (auto _ : state) {
        if (!write(path.c_str(), picture)) {
            state.SkipWithError("the PNG cannot be written");
            return;
        }
    }
    // Millions of pixels per iteration, turned into a rate by the library: 1920 x 1080 counts as
    // 2.0736.
    state.counters["Mpx/s"] = benchmark::Counter(width * static_cast<double>(height) * 1e-6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
    // Reads the size of the last iteration's file, so it must come before the removal.
    state.counters["bytes"] = static_cast<double>(FileLength(path.c_str()));
    std::remove(path.c_str());
}

void BM_PngWrite(benchmark::State& state) { RunWrite(state, WriteShipped); }
void BM_PngWrite_libpng_defaults(benchmark::State& state) { RunWrite(state, WriteWithLibpngDefaults); }

// kind 0: enlarged photo, 1: screenshot, 2: grainy waves (MakePicture).
#define PINWALL_PNG_WRITE_ARGS                                                                \
    ->ArgNames({"kind", "w", "h"})                                                            \
        ->Args({kEnlargedPhoto, 1920, 1080})->Args({kScreenshot, 1920, 1080})                 \
        ->Args({kGrainyWaves, 1920, 1080})->Args({kEnlargedPhoto, 3840, 2160})                \
        ->Args({kScreenshot, 3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime()
// Both writers get the same five cases, so their results pair up one to one.
BENCHMARK(BM_PngWrite) PINWALL_PNG_WRITE_ARGS;
BENCHMARK(BM_PngWrite_libpng_defaults) PINWALL_PNG_WRITE_ARGS;

}  // namespace
