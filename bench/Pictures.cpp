#include "bench/Pictures.h"

#include <cmath>
#include <vector>

#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"

namespace {

constexpr int kJpegQuality = 90;

uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

uint8_t Clamp(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

PackedDib MakePicture(int width, int height, uint32_t seed) {
    PackedDib dib = PackedDib::Make24(width, height);
    if (!dib) return dib;
    // Per-column and per-row waves, precomputed: the picture is made once per
    // benchmark, but 12 Mpx of sin() calls would still take a while.
    std::vector<int> waveX(width), waveY(height);
    for (int x = 0; x < width; ++x) waveX[x] = static_cast<int>(60 * std::sin(x * 0.013) + 30 * std::sin(x * 0.071));
    for (int y = 0; y < height; ++y) waveY[y] = static_cast<int>(60 * std::cos(y * 0.017) + 30 * std::sin(y * 0.053));
    uint32_t state = seed ? seed : 1;
    for (int y = 0; y < height; ++y) {
        uint8_t* pixel = dib.Pixel24(0, y);
        const int down = y * 255 / height;
        for (int x = 0; x < width; ++x, pixel += 3) {
            const int across = x * 255 / width;
            const int grain = static_cast<int>(NextRandom(state) & 15) - 8;
            pixel[0] = Clamp(128 + waveX[x] - down / 3 + grain);
            pixel[1] = Clamp(across / 2 + waveY[y] + 40 + grain);
            pixel[2] = Clamp(down / 2 + (waveX[x] + waveY[y]) / 2 + 80 + grain);
        }
    }
    return dib;
}

std::string PicturePath(const std::string& folder, const char* name) { return folder + "/" + name; }

bool WritePictures(const std::string& folder) {
    const PackedDib large = MakePicture(4000, 3000);
    const PackedDib small = MakePicture(640, 480);
    const PackedDib dot = MakePicture(1, 1);
    if (!large || !small || !dot) return false;
    return WriteJpeg(large, PicturePath(folder, "4000x3000.jpg").c_str(), kJpegQuality) &&
           WritePng(PicturePath(folder, "4000x3000.png").c_str(), large.Header(), large.Bits()) &&
           WritePng(PicturePath(folder, "640x480.png").c_str(), small.Header(), small.Bits()) &&
           WriteJpeg(dot, PicturePath(folder, "1x1.jpg").c_str(), kJpegQuality) &&
           WritePng(PicturePath(folder, "1x1.png").c_str(), dot.Header(), dot.Bits());
}
