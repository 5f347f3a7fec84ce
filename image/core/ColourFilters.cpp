// The colour filters that treat every pixel alike: monochrome, sepia, invert,
// channel rotation, brightness and a solid fill, with the reference twins.
#include "image/core/Filters.h"

#include <algorithm>
#include <cstdint>

#include "image/core/ColourKernels.h"
#include "image/core/FilterRows.h"
#include "image/core/SepiaTone.h"

namespace {

using filter_rows::ForEachPixel;
using filter_rows::ForEachRow;
using filter_rows::ForEachSpan;
using filter_rows::kBytesPerPixel;
using filter_rows::kChannelMax;

using colour_kernels::kThirdMultiplier;
using colour_kernels::kThirdShift;

// The rounding down has to match the lane blocks of Monochrome, which runs both over the same
// picture; a different rounding here would show as stray pixels.
void MonochromePixels(uint8_t* first, int count) {
    for (int x = 0; x < count; ++x) {
        uint8_t* p = first + kBytesPerPixel * x;
        const uint32_t sum = uint32_t{p[0]} + p[1] + p[2];
        // Bytes 10, 20 and 31 sum to 61, and 61 * 21846 >> 16 gives 20, as 61 / 3 does. The
        // largest sum, 765, gives 255, so the cast loses nothing.
        p[0] = p[1] = p[2] = static_cast<uint8_t>(sum * kThirdMultiplier >> kThirdShift);
    }
}

void RotateChannelPixels(uint8_t* first, int count) {
    for (int x = 0; x < count; ++x) {
        uint8_t* p = first + kBytesPerPixel * x;
        // A left rotation by one byte: (b, g, r) becomes (g, r, b), so three passes restore the
        // picture.
        std::rotate(p, p + 1, p + kBytesPerPixel);
    }
}

constexpr int kBrightnessShift = 8;
constexpr size_t kBrightnessReportBytes = 1000;
constexpr uint64_t kPercentScale = 100;

}  // namespace

bool Monochrome(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        pixel_lanes::RunPixels<colour_kernels::MonochromeBlocks>(span, pixels, MonochromePixels);
    });
}

bool Sepia(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        pixel_lanes::RunPixels<colour_kernels::SepiaBlocks>(span, pixels, sepia_tone::SepiaPixels);
    });
}

bool Invert(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        // The end is counted in pixels of this span, so the padding after a row's last pixel keeps
        // its value.
        uint8_t* end = span + kBytesPerPixel * pixels;
        for (uint8_t* p = span; p < end; ++p) *p = static_cast<uint8_t>(kChannelMax - *p);
    });
}

bool RotateChannels(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        pixel_lanes::RunPixels<colour_kernels::RotateChannelBlocks>(span, pixels, RotateChannelPixels);
    });
}

bool FillSolid(PackedDib& dib, uint32_t colour, Progress* progress) {
    // The colour carries red in its low byte and blue in bits 16 to 23, while pixels are stored
    // blue first: 0xFF8000 fills with blue 255, green 128, red 0.
    const uint8_t fill[kBytesPerPixel] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                          static_cast<uint8_t>(colour)};
    return ForEachRow(dib, progress, [&](uint8_t* row, int width) {
        for (int x = 0; x < width; ++x) std::copy(fill, fill + kBytesPerPixel, row + kBytesPerPixel * x);
    });
}

void ScaleBrightness(PackedDib& dib, int factor, Progress* progress) {
    // With no return value, a picture in another form is left unchanged without the caller being
    // told.
    if (!dib.IsWorkingForm()) return;
    // The product is divided by 256, not 255, so this can only darken: factor 128 turns 200 into
    // 100, and even 255 turns 255 into 254.
    const uint32_t f = static_cast<uint32_t>(std::clamp(factor, 0, kChannelMax));
    const size_t total = filter_rows::Stride(dib) * static_cast<size_t>(dib.Header().height);
    uint8_t* bytes = dib.Bits();
    // Chunks may split a pixel or a row, which is harmless because each byte, padding included, is
    // scaled on its own. An empty total skips the loop and so the division by it.
    for (size_t done = 0; done < total; done += kBrightnessReportBytes) {
        // Reported before the chunk is scaled, so 100 is never reached: 2500 bytes give 0, 40 and
        // 80.
        if (progress) progress->Position(static_cast<int>(done * kPercentScale / total), 0);
        // The last chunk is usually short; the minimum keeps it inside the block.
        uint8_t* end = bytes + std::min(total, done + kBrightnessReportBytes);
        for (uint8_t* p = bytes + done; p < end; ++p) *p = static_cast<uint8_t>(*p * f >> kBrightnessShift);
    }
}

namespace reference {

bool Monochrome(PackedDib& dib) {
    return ForEachPixel(dib, [](uint8_t& b, uint8_t& g, uint8_t& r) {
        // The bytes are promoted to int, so the sum cannot wrap at 255.
        const int v = (b + g + r) / 3;
        b = g = r = static_cast<uint8_t>(v);
    });
}

bool Sepia(PackedDib& dib) {
    return ForEachPixel(dib, [](uint8_t& b, uint8_t& g, uint8_t& r) {
        // The tone is worked out in full for each pixel, without the key table, and before any
        // channel is overwritten.
        const sepia_tone::Bgr tone = sepia_tone::SepiaOfLuma(sepia_tone::SepiaLuma(b, g, r));
        b = tone.b;
        g = tone.g;
        r = tone.r;
    });
}

bool Invert(PackedDib& dib) {
    return ForEachPixel(dib, [](uint8_t& b, uint8_t& g, uint8_t& r) {
        b = static_cast<uint8_t>(kChannelMax - b);
        g = static_cast<uint8_t>(kChannelMax - g);
        r = static_cast<uint8_t>(kChannelMax - r);
    });
}

bool RotateChannels(PackedDib& dib) {
    return ForEachPixel(dib, [](uint8_t& b, uint8_t& g, uint8_t& r) {
        // Blue is overwritten first but is still needed for red.
        const uint8_t oldBlue = b;
        b = g;
        g = r;
        r = oldBlue;
    });
}

}  // namespace reference
