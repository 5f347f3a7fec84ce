// The sepia tone of a pixel. Its luma Y = 0.3 R + 0.11 B + 0.59 G is folded at
// 127 (o = Y up to there, else 255 - Y) and spread: blue Y - o * 61 / 127,
// green Y + o * 61 / 1270, red Y + o * 61 / 127, each rounded and kept in
// 0..255. The fast filter looks the tone up by the integer key 100 * Y.
#pragma once

#include <cstdint>

namespace sepia_tone {

struct Bgr {
    uint8_t b, g, r;
};

double SepiaLuma(int b, int g, int r);
Bgr SepiaOfLuma(double y);

// The weights in hundredths: 100 * Y is the integer key 30 R + 11 B + 59 G.
constexpr int kSepiaRedKey = 30;
constexpr int kSepiaBlueKey = 11;
constexpr int kSepiaGreenKey = 59;
constexpr int kSepiaKeys = (kSepiaRedKey + kSepiaBlueKey + kSepiaGreenKey) * UINT8_MAX + 1;

// Blue, green and red of the tone in the low three bytes; kSepiaInexact marks
// the keys whose pixels are computed in full.
constexpr uint32_t kSepiaInexact = 1u << 24;
constexpr uint32_t kSepiaToneBytes = kSepiaInexact - 1;

struct SepiaTable {
    uint32_t tones[kSepiaKeys];

    SepiaTable();
};

// Built on first use.
const SepiaTable& SepiaTones();

// The pixels at `to` whose keys are marked, from their old bytes at `from`.
void SepiaInexactPixels(const uint8_t* from, uint8_t* to, int count);

// count pixels from first on, one at a time through the table.
void SepiaPixels(uint8_t* first, int count);

}  // namespace sepia_tone
