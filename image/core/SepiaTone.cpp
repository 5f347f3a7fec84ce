#include "image/core/SepiaTone.h"

#include "image/core/FilterRows.h"

namespace sepia_tone {

namespace {

using filter_rows::kBytesPerPixel;
using filter_rows::kChannelMax;

constexpr double kSepiaRedWeight = 0.3;
constexpr double kSepiaBlueWeight = 0.11;
constexpr double kSepiaGreenWeight = 0.59;
constexpr double kSepiaFold = 127;                      // o = Y up to here, else 255 - Y
constexpr double kSepiaSpread = 0.48031496062992124;    // 61 / 127
constexpr double kSepiaGreenLift = 0.048031496062992125;  // 61 / 1270
constexpr double kRoundHalf = 0.5;

// The double Y of every pixel with one key lies within a few units of the
// last place of key / 100. The tone is a step function of Y, so one entry per
// key holds unless a step (or the fold) falls that close to key / 100; those
// few keys are marked and computed in full.
constexpr double kSepiaKeyScale = 100;
// Far wider than the rounding of three products and two sums below 256.
constexpr double kSepiaKeyMargin = 1e-9;

uint32_t PackedTone(const Bgr& tone) { return tone.b | uint32_t{tone.g} << 8 | uint32_t{tone.r} << 16; }

int SepiaKey(const uint8_t* p) { return kSepiaRedKey * p[2] + kSepiaBlueKey * p[0] + kSepiaGreenKey * p[1]; }

}  // namespace

double SepiaLuma(int b, int g, int r) {
    return r * kSepiaRedWeight + b * kSepiaBlueWeight + g * kSepiaGreenWeight;
}

Bgr SepiaOfLuma(double y) {
    const double o = y <= kSepiaFold ? y : kChannelMax - y;
    const double t = o * kSepiaSpread;
    int b = static_cast<int>(y - t + kRoundHalf);
    if (b < 0) b = 0;
    int g = static_cast<int>(y + o * kSepiaGreenLift + kRoundHalf);
    if (g > kChannelMax) g = kChannelMax;
    int r = static_cast<int>(y + t + kRoundHalf);
    if (r > kChannelMax) r = kChannelMax;
    return Bgr{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)};
}

SepiaTable::SepiaTable() {
    for (int key = 0; key < kSepiaKeys; ++key) {
        const double low = key / kSepiaKeyScale - kSepiaKeyMargin;
        const double high = key / kSepiaKeyScale + kSepiaKeyMargin;
        const Bgr a = SepiaOfLuma(low);
        const Bgr z = SepiaOfLuma(high);
        const bool acrossFold = low <= kSepiaFold && kSepiaFold < high;
        const bool exact = !acrossFold && a.b == z.b && a.g == z.g && a.r == z.r;
        tones[key] = PackedTone(a) | (exact ? 0 : kSepiaInexact);
    }
}

const SepiaTable& SepiaTones() {
    static const SepiaTable table;
    return table;
}

void SepiaInexactPixels(const uint8_t* from, uint8_t* to, int count) {
    const SepiaTable& table = SepiaTones();
    for (int x = 0; x < count; ++x) {
        const uint8_t* p = from + kBytesPerPixel * x;
        if (!(table.tones[SepiaKey(p)] & kSepiaInexact)) continue;
        const Bgr tone = SepiaOfLuma(SepiaLuma(p[0], p[1], p[2]));
        uint8_t* q = to + kBytesPerPixel * x;
        q[0] = tone.b;
        q[1] = tone.g;
        q[2] = tone.r;
    }
}

void SepiaPixels(uint8_t* first, int count) {
    const SepiaTable& table = SepiaTones();
    for (int x = 0; x < count; ++x) {
        uint8_t* p = first + kBytesPerPixel * x;
        const uint32_t tone = table.tones[SepiaKey(p)];
        if (tone & kSepiaInexact) {
            SepiaInexactPixels(p, p, 1);
            continue;
        }
        p[0] = static_cast<uint8_t>(tone);
        p[1] = static_cast<uint8_t>(tone >> 8);
        p[2] = static_cast<uint8_t>(tone >> 16);
    }
}

}  // namespace sepia_tone
