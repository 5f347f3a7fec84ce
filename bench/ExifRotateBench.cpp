// Turning a 4000 x 3000 photo upright by each Exif orientation: the mirror,
// flip and half turn in place, the four others into a new block.
#include <benchmark/benchmark.h>

#include "bench/Pictures.h"
#include "image/core/ExifOrientation.h"

namespace {

void BM_ExifRotate(benchmark::State& state) {
    const auto orientation = static_cast<Orientation>(state.range(0));
    constexpr int kWidth = 4000, kHeight = 3000;
    // Every turn keeps the pixel count, so the picture is turned again and again.
    PackedDib photo = MakePicture(kWidth, kHeight);
    for (auto _ : state) {
        if (!TurnUpright(photo, orientation)) {
            state.SkipWithError("turn failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.counters["Mpx/s"] = benchmark::Counter(kWidth * kHeight * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExifRotate)->ArgName("orientation")->DenseRange(2, 8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
