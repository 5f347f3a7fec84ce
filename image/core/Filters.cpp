#include "image/core/Filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/core/PixelLanes.h"

namespace {

using pixel_lanes::ChannelMask;
using pixel_lanes::Choose;
using pixel_lanes::kChunks;
using pixel_lanes::Moved;
using pixel_lanes::PixelBlock;
using pixel_lanes::StoreChunks;

constexpr int kChannelMax = 255;
constexpr int kChannelValues = 256;
using pixel_lanes::kBytesPerPixel;

// ---------------------------------------------------------------- blocks

size_t Stride(const PackedDib& dib) { return RowStride(dib.Header().width, 24); }

// Calls process(row, width) on every stored row in order, reporting progress
// before each one; false, nothing touched, unless dib is the working form.
template <typename RowFunction>
bool ForEachRow(PackedDib& dib, Progress* progress, RowFunction&& process) {
    if (!dib.IsWorkingForm()) return false;
    const int width = dib.Header().width;
    const int height = dib.Header().height;
    const size_t stride = Stride(dib);
    uint8_t* row = dib.Bits();
    for (int y = 0; y < height; ++y, row += stride) {
        ReportPercent(progress, y, height);
        process(row, width);
    }
    return true;
}

// The filters that treat every pixel alike get each row in spans, each after
// asking for the bytes a few kilobytes on (on a 12 Mpx picture they took up
// to twice the time without that).
constexpr int kSpanPixels = 256;

template <typename SpanFunction>
bool ForEachSpan(PackedDib& dib, Progress* progress, SpanFunction&& process) {
    if (!dib.IsWorkingForm()) return false;
    const uint8_t* end = dib.Bits() + Stride(dib) * static_cast<size_t>(dib.Header().height);
    return ForEachRow(dib, progress, [&](uint8_t* row, int width) {
        for (int x = 0; x < width; x += kSpanPixels) {
            uint8_t* span = row + kBytesPerPixel * x;
            const int pixels = std::min(kSpanPixels, width - x);
            pixel_lanes::PrefetchAhead(span, static_cast<size_t>(kBytesPerPixel) * pixels, end);
            process(span, pixels);
        }
    });
}

// The reference filters see one pixel at a time as its blue, green and red bytes.
template <typename PixelFunction>
bool ForEachPixel(PackedDib& dib, PixelFunction&& process) {
    return ForEachRow(dib, nullptr, [&](uint8_t* row, int width) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + kBytesPerPixel * x;
            process(p[0], p[1], p[2]);
        }
    });
}

// ---------------------------------------------------------------- monochrome

// (B + G + R) / 3 as the high half of a 16 x 16-bit product: 21846 / 65536
// exceeds 1 / 3 by 1 / 98304, so the quotient is exact for every sum below
// 32768, far beyond 3 * 255.
constexpr uint16_t kThirdMultiplier = 21846;
constexpr int kThirdShift = 16;

void MonochromePixels(uint8_t* first, int count) {
    for (int x = 0; x < count; ++x) {
        uint8_t* p = first + kBytesPerPixel * x;
        const uint32_t sum = uint32_t{p[0]} + p[1] + p[2];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(sum * kThirdMultiplier >> kThirdShift);
    }
}

// Each byte takes the mean of its pixel. With the block moved one and two
// bytes either way every byte sees the other two of its pixel: blue the next
// two, green one before and one after, red the two before. The sums of three
// bytes need 16-bit lanes, so even and odd bytes are summed apart.
template <class L>
struct MonochromeBlocks {
    using V = typename L::V;

    template <int chunk>
    PINWALL_LANES_INLINE static V Chunk(const PixelBlock<L>& block) {
        const V self = Moved<chunk, 0>(block);
        const V one = Choose<L>(ChannelMask<chunk, 0, L>(), Moved<chunk, 2>(block), Moved<chunk, -1>(block));
        const V other = Choose<L>(ChannelMask<chunk, 2, L>(), Moved<chunk, -2>(block), Moved<chunk, 1>(block));
        const V lowBytes = L::Words(0x00FF);
        const V evenSums =
            L::AddWords(L::AddWords(L::And(self, lowBytes), L::And(one, lowBytes)), L::And(other, lowBytes));
        const V oddSums =
            L::AddWords(L::AddWords(L::HighBytesDown(self), L::HighBytesDown(one)), L::HighBytesDown(other));
        const V third = L::Words(kThirdMultiplier);
        return L::Or(L::MulHighWords(evenSums, third), L::LowBytesUp(L::MulHighWords(oddSums, third)));
    }

    PINWALL_LANES_INLINE static void Block(uint8_t* bytes, const PixelBlock<L>& block) {
        StoreChunks<L, MonochromeBlocks>(bytes, block);
    }
};

// ---------------------------------------------------------------- channel rotation

void RotateChannelPixels(uint8_t* first, int count) {
    for (int x = 0; x < count; ++x) {
        uint8_t* p = first + kBytesPerPixel * x;
        std::rotate(p, p + 1, p + kBytesPerPixel);
    }
}

// Blue and green take the byte after them, red the byte two before it.
template <class L>
struct RotateChannelBlocks {
    using V = typename L::V;

    template <int chunk>
    PINWALL_LANES_INLINE static V Chunk(const PixelBlock<L>& block) {
        return Choose<L>(ChannelMask<chunk, 2, L>(), Moved<chunk, -2>(block), Moved<chunk, 1>(block));
    }

    PINWALL_LANES_INLINE static void Block(uint8_t* bytes, const PixelBlock<L>& block) {
        StoreChunks<L, RotateChannelBlocks>(bytes, block);
    }
};

// ---------------------------------------------------------------- sepia

constexpr double kSepiaRedWeight = 0.3;
constexpr double kSepiaBlueWeight = 0.11;
constexpr double kSepiaGreenWeight = 0.59;
constexpr double kSepiaFold = 127;                      // o = Y up to here, else 255 - Y
constexpr double kSepiaSpread = 0.48031496062992124;    // 61 / 127
constexpr double kSepiaGreenLift = 0.048031496062992125;  // 61 / 1270
constexpr double kRoundHalf = 0.5;

struct Bgr {
    uint8_t b, g, r;
};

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

// The weights in hundredths: 100 * Y is the integer key 30 R + 11 B + 59 G, and
// the double Y of every pixel with that key lies within a few units of the
// last place of key / 100. The result is a step function of Y, so one entry
// per key holds unless a step (or the fold) falls that close to key / 100;
// those few keys are marked and computed in full.
constexpr int kSepiaRedKey = 30;
constexpr int kSepiaBlueKey = 11;
constexpr int kSepiaGreenKey = 59;
constexpr double kSepiaKeyScale = 100;
constexpr int kSepiaKeys = (kSepiaRedKey + kSepiaBlueKey + kSepiaGreenKey) * kChannelMax + 1;
// Far wider than the rounding of three products and two sums below 256.
constexpr double kSepiaKeyMargin = 1e-9;

// Blue, green and red of the tone in the low three bytes; kSepiaInexact marks
// the keys whose pixels are computed in full.
constexpr uint32_t kSepiaInexact = 1u << 24;
constexpr uint32_t kSepiaToneBytes = kSepiaInexact - 1;

uint32_t PackedTone(const Bgr& tone) { return tone.b | uint32_t{tone.g} << 8 | uint32_t{tone.r} << 16; }

struct SepiaTable {
    uint32_t tones[kSepiaKeys];

    SepiaTable() {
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
};

const SepiaTable& SepiaTones() {
    static const SepiaTable table;
    return table;
}

int SepiaKey(const uint8_t* p) { return kSepiaRedKey * p[2] + kSepiaBlueKey * p[0] + kSepiaGreenKey * p[1]; }

// The pixels at `to` whose keys are marked, from their old bytes at `from`.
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

// The table lookups cost the time here, so everything else is kept away from
// them: the keys of a block are worked out in 16-bit lanes at every byte (the
// key of the pixel that would start there; the blue bytes hold the real
// ones), and each pair of tones goes out as one 64-bit store whose two extra
// bytes the next pair overwrites. Marked pixels are redone afterwards from the
// block's old bytes.
template <class L>
struct SepiaBlocks {
    using V = typename L::V;
    static constexpr int kPixels = PixelBlock<L>::kPixels;
    static constexpr int kWords = L::kBytes / 2;  // per register
    static constexpr int kPairBytes = 2 * kBytesPerPixel;

    // Each byte goes into the high half of a 16-bit word and is multiplied by
    // its weight times 256: the high half of the product is byte times weight.
    // (GCC turns low-half products by constants into slower shifts and adds.)
    template <int chunk>
    PINWALL_LANES_INLINE static void Keys(const PixelBlock<L>& block, uint16_t* evenKeys, uint16_t* oddKeys) {
        const V self = Moved<chunk, 0>(block);
        const V after1 = Moved<chunk, 1>(block);
        const V after2 = Moved<chunk, 2>(block);
        const V highBytes = L::Words(0xFF00);
        const V blue = L::Words(kSepiaBlueKey << 8);
        const V green = L::Words(kSepiaGreenKey << 8);
        const V red = L::Words(kSepiaRedKey << 8);
        const V even = L::AddWords(L::AddWords(L::MulHighWords(L::LowBytesUp(self), blue),
                                               L::MulHighWords(L::LowBytesUp(after1), green)),
                                   L::MulHighWords(L::LowBytesUp(after2), red));
        const V odd = L::AddWords(L::AddWords(L::MulHighWords(L::And(self, highBytes), blue),
                                              L::MulHighWords(L::And(after1, highBytes), green)),
                                  L::MulHighWords(L::And(after2, highBytes), red));
        L::Store(reinterpret_cast<uint8_t*>(evenKeys + chunk * kWords), even);
        L::Store(reinterpret_cast<uint8_t*>(oddKeys + chunk * kWords), odd);
    }

    PINWALL_LANES_INLINE static void Block(uint8_t* bytes, const PixelBlock<L>& block) {
        uint16_t evenKeys[kChunks * kWords];
        uint16_t oddKeys[kChunks * kWords];
        Keys<0>(block, evenKeys, oddKeys);
        Keys<1>(block, evenKeys, oddKeys);
        Keys<2>(block, evenKeys, oddKeys);
        const uint32_t* tones = SepiaTones().tones;
        bool marked = false;
        // Pixel 2k starts at byte 6k (even: word 3k), pixel 2k + 1 at byte 6k + 3 (odd: word 3k + 1).
        const auto tonesOfPair = [&](int pair) {
            const uint32_t first = tones[evenKeys[3 * pair]];
            const uint32_t second = tones[oddKeys[3 * pair + 1]];
            if ((first | second) & kSepiaInexact) marked = true;
            return (first & kSepiaToneBytes) | uint64_t{second} << (8 * kBytesPerPixel);
        };
        constexpr int kLastPair = kPixels / 2 - 1;
        for (int pair = 0; pair < kLastPair; ++pair) {
            const uint64_t both = tonesOfPair(pair);
            std::memcpy(bytes + kPairBytes * pair, &both, sizeof both);
        }
        const uint64_t both = tonesOfPair(kLastPair);
        std::memcpy(bytes + kPairBytes * kLastPair, &both, kPairBytes);
        if (!marked) return;
        uint8_t old[kChunks * L::kBytes];
        for (int chunk = 0; chunk < kChunks; ++chunk) L::Store(old + chunk * L::kBytes, block.chunks[chunk]);
        SepiaInexactPixels(old, bytes, kPixels);
    }
};

// ---------------------------------------------------------------- hue, saturation, lightness

constexpr int kHueCircle = 360;
constexpr int kHueSector = 60;
constexpr int kHueGreenTop = 120;  // hue where green is the largest byte
constexpr int kHueRedTop = 240;    // hue where red is the largest byte
constexpr int kHueRampEnd = 180;   // the channel is at its top from one sector to here
constexpr int kHueShiftLimit = 180;
constexpr int kPercentLimit = 100;
constexpr double kPercent = 0.01;
constexpr int kLightHalf = 128;
constexpr int kDoubleChannelMax = 2 * kChannelMax;

struct HslShift {
    int hue, saturation, lightness;
};

// Values outside the slider ranges would push channels past 0..255.
HslShift ClampShift(int hue, int saturation, int lightness) {
    return HslShift{std::clamp(hue, -kHueShiftLimit, kHueShiftLimit),
                    std::clamp(saturation, -kPercentLimit, kPercentLimit),
                    std::clamp(lightness, -kPercentLimit, kPercentLimit)};
}

bool IsIdentity(const HslShift& shift) {
    return shift.hue == 0 && shift.saturation == 0 && shift.lightness == 0;
}

// One step back into 0..359.
int WrapHue(int h) {
    if (h < 0) return h + kHueCircle;
    if (h >= kHueCircle) return h - kHueCircle;
    return h;
}

// The denominator of the saturation ratio: mx + mn in the dark half, else
// 510 - mx - mn; L = (mx + mn) / 2 < 128 exactly when mx + mn < 256.
int SaturationBase(int sum) { return sum < 2 * kLightHalf ? sum : kDoubleChannelMax - sum; }

int SaturationRatio(int spread, int base) { return base == 0 ? 0 : spread * kChannelMax / base; }

int HueFraction(int numerator, int spread) { return numerator * kHueSector / spread; }

int ShiftSaturation(int s, int ds) {
    if (ds < 0) s = static_cast<int>((s * kPercent) * (ds + kPercentLimit));
    if (ds > 0) s = s + static_cast<int>(((kChannelMax - s) * kPercent) * ds);
    return std::clamp(s, 0, kChannelMax);
}

// M of the reconstruction; m = 2 L - M.
int SpanTop(int s, int l) {
    if (l < kLightHalf) return (s + kChannelMax) * l / kChannelMax;
    return s + l - (s * l / kChannelMax);
}

int ShiftLightness(int x, int dl) {
    if (dl < 0) return static_cast<int>((x * (dl + kPercentLimit)) * kPercent);
    if (dl > 0) return x + static_cast<int>(((kChannelMax - x) * kPercent) * dl);
    return x;
}

int ReferenceChannel(int angle, int top, int bottom) {
    angle = WrapHue(angle);
    if (angle < kHueSector) return bottom + (top - bottom) * angle / kHueSector;
    if (angle < kHueRampEnd) return top;
    if (angle >= kHueRedTop) return bottom;
    return bottom + (top - bottom) * (kHueRedTop - angle) / kHueSector;
}

void ReferenceHslPixel(uint8_t& b, uint8_t& g, uint8_t& r, const HslShift& shift) {
    if (IsIdentity(shift)) return;
    const int mx = std::max({b, g, r});
    const int mn = std::min({b, g, r});
    const int l = (mx + mn) / 2;
    int s = 0;
    int h = 0;
    if (mx != mn) {
        const int d = mx - mn;
        s = l < kLightHalf ? d * kChannelMax / (mx + mn) : d * kChannelMax / (kDoubleChannelMax - mx - mn);
        if (b == mx) {
            h = (g - r) * kHueSector / d;
        } else if (g == mx) {
            h = (r - b) * kHueSector / d + kHueGreenTop;
        } else {
            h = (b - g) * kHueSector / d + kHueRedTop;
        }
        h = WrapHue(h);
    }
    s = ShiftSaturation(s, shift.saturation);
    h = WrapHue(h + shift.hue);
    const int top = SpanTop(s, l);
    const int bottom = 2 * l - top;
    b = static_cast<uint8_t>(ShiftLightness(ReferenceChannel(h + kHueGreenTop, top, bottom), shift.lightness));
    g = static_cast<uint8_t>(ShiftLightness(ReferenceChannel(h, top, bottom), shift.lightness));
    r = static_cast<uint8_t>(ShiftLightness(ReferenceChannel(h - kHueGreenTop, top, bottom), shift.lightness));
}

// The divisions that do not depend on the shift, built once: the saturation
// ratio by (spread, base), the hue fraction by (spread, |numerator|) (the
// numerator never exceeds the spread) and M by (saturation, lightness).
struct HslTables {
    uint8_t saturation[kChannelValues][kChannelValues];
    uint8_t hueFraction[kChannelValues][kChannelValues];
    uint8_t spanTop[kChannelValues][kChannelValues];

    HslTables() {
        for (int i = 0; i < kChannelValues; ++i) {
            for (int j = 0; j < kChannelValues; ++j) {
                saturation[i][j] = static_cast<uint8_t>(std::min(SaturationRatio(i, j), kChannelMax));
                hueFraction[i][j] = static_cast<uint8_t>(j <= i && i > 0 ? HueFraction(j, i) : 0);
                spanTop[i][j] = static_cast<uint8_t>(SpanTop(i, j));
            }
        }
    }
};

const HslTables& HslDivisions() {
    static const HslTables tables;
    return tables;
}

// The steps that depend on the shift, one byte per value.
struct HslCurves {
    uint8_t saturation[kChannelValues];
    uint8_t lightness[kChannelValues];

    explicit HslCurves(const HslShift& shift) {
        for (int v = 0; v < kChannelValues; ++v) {
            saturation[v] = static_cast<uint8_t>(ShiftSaturation(v, shift.saturation));
            lightness[v] = static_cast<uint8_t>(ShiftLightness(v, shift.lightness));
        }
    }
};

// How far along from m to M (0..60) the channel at this angle (0..359) sits.
int HueRamp(int angle) {
    const int rising = angle < kHueSector ? angle : kHueSector;
    const int falling = angle >= kHueRedTop ? 0 : kHueRedTop - angle;
    return angle < kHueRampEnd ? rising : falling;
}

void HslRow(uint8_t* row, int width, const HslShift& shift, const HslTables& tables, const HslCurves& curves) {
    for (int x = 0; x < width; ++x) {
        uint8_t* p = row + kBytesPerPixel * x;
        const int b = p[0], g = p[1], r = p[2];
        const int mx = std::max(b, std::max(g, r));
        const int mn = std::min(b, std::min(g, r));
        const int spread = mx - mn;
        const int sum = mx + mn;
        const int l = sum >> 1;
        // A grey pixel lands on spread 0, where both tables hold 0: S = H = 0.
        const int numerator = b == mx ? g - r : (g == mx ? r - b : b - g);
        const int base = b == mx ? 0 : (g == mx ? kHueGreenTop : kHueRedTop);
        const int fraction = tables.hueFraction[spread][std::abs(numerator)];
        const int h = WrapHue(WrapHue(base + (numerator < 0 ? -fraction : fraction)) + shift.hue);
        const int s = curves.saturation[tables.saturation[spread][SaturationBase(sum)]];
        const int top = tables.spanTop[s][l];
        const int bottom = 2 * l - top;
        const int span = top - bottom;
        p[0] = curves.lightness[bottom + span * HueRamp(WrapHue(h + kHueGreenTop)) / kHueSector];
        p[1] = curves.lightness[bottom + span * HueRamp(h) / kHueSector];
        p[2] = curves.lightness[bottom + span * HueRamp(WrapHue(h - kHueGreenTop)) / kHueSector];
    }
}

// ---------------------------------------------------------------- brightness

constexpr int kBrightnessShift = 8;
constexpr size_t kBrightnessReportBytes = 1000;
constexpr uint64_t kPercentScale = 100;

// ---------------------------------------------------------------- geometry

void MirrorRow(uint8_t* row, int width) {
    uint8_t* left = row;
    uint8_t* right = row + kBytesPerPixel * (width - 1);
    for (; left < right; left += kBytesPerPixel, right -= kBytesPerPixel) {
        std::swap_ranges(left, left + kBytesPerPixel, right);
    }
}

// Column and row of the rotated picture, both counted from the top.
struct Place {
    int column, row;
};

// A new block of the exchanged size; the pixel at (x, y) from the top lands at
// place(x, y, width, height).
template <typename Placement>
bool RotateQuarter(PackedDib& dib, Placement&& place) {
    if (!dib.IsWorkingForm()) return false;
    const DibHeader old = dib.Header();
    PackedDib rotated = PackedDib::Make24(old.height, old.width);
    if (!rotated) return false;
    const uint32_t imageSize = rotated.Header().imageSize;
    rotated.Header() = old;
    rotated.Header().width = old.height;
    rotated.Header().height = old.width;
    rotated.Header().imageSize = imageSize;  // the padding differs with the new width
    const size_t oldStride = Stride(dib);
    const size_t newStride = Stride(rotated);
    const uint8_t* source = dib.Bits();
    uint8_t* target = rotated.Bits();
    for (int y = 0; y < old.height; ++y) {
        const uint8_t* from = source + static_cast<size_t>(old.height - 1 - y) * oldStride;
        for (int x = 0; x < old.width; ++x, from += kBytesPerPixel) {
            const Place at = place(x, y, old.width, old.height);
            uint8_t* to = target + static_cast<size_t>(old.width - 1 - at.row) * newStride +
                          static_cast<size_t>(kBytesPerPixel) * at.column;
            std::copy(from, from + kBytesPerPixel, to);
        }
    }
    dib = std::move(rotated);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- shipped filters

bool Monochrome(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        pixel_lanes::RunPixels<MonochromeBlocks>(span, pixels, MonochromePixels);
    });
}

bool Sepia(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        pixel_lanes::RunPixels<SepiaBlocks>(span, pixels, SepiaPixels);
    });
}

bool Invert(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        uint8_t* end = span + kBytesPerPixel * pixels;
        for (uint8_t* p = span; p < end; ++p) *p = static_cast<uint8_t>(kChannelMax - *p);
    });
}

bool RotateChannels(PackedDib& dib, Progress* progress) {
    return ForEachSpan(dib, progress, [](uint8_t* span, int pixels) {
        pixel_lanes::RunPixels<RotateChannelBlocks>(span, pixels, RotateChannelPixels);
    });
}

bool AdjustHsl(PackedDib& dib, int hue, int saturation, int lightness, Progress* progress) {
    const HslShift shift = ClampShift(hue, saturation, lightness);
    if (IsIdentity(shift)) return ForEachRow(dib, progress, [](uint8_t*, int) {});
    const HslTables& tables = HslDivisions();
    const HslCurves curves(shift);
    return ForEachSpan(dib, progress, [&](uint8_t* span, int pixels) { HslRow(span, pixels, shift, tables, curves); });
}

bool FillSolid(PackedDib& dib, uint32_t colour, Progress* progress) {
    const uint8_t fill[kBytesPerPixel] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                          static_cast<uint8_t>(colour)};
    return ForEachRow(dib, progress, [&](uint8_t* row, int width) {
        for (int x = 0; x < width; ++x) std::copy(fill, fill + kBytesPerPixel, row + kBytesPerPixel * x);
    });
}

void ScaleBrightness(PackedDib& dib, int factor, Progress* progress) {
    if (!dib.IsWorkingForm()) return;
    const uint32_t f = static_cast<uint32_t>(std::clamp(factor, 0, kChannelMax));
    const size_t total = Stride(dib) * static_cast<size_t>(dib.Header().height);
    uint8_t* bytes = dib.Bits();
    for (size_t done = 0; done < total; done += kBrightnessReportBytes) {
        if (progress) progress->Position(static_cast<int>(done * kPercentScale / total), 0);
        uint8_t* end = bytes + std::min(total, done + kBrightnessReportBytes);
        for (uint8_t* p = bytes + done; p < end; ++p) *p = static_cast<uint8_t>(*p * f >> kBrightnessShift);
    }
}

// ---------------------------------------------------------------- geometry

bool Mirror(PackedDib& dib) { return ForEachRow(dib, nullptr, MirrorRow); }

bool Flip(PackedDib& dib) {
    if (!dib.IsWorkingForm()) return false;
    const int height = dib.Header().height;
    const size_t stride = Stride(dib);
    uint8_t* bits = dib.Bits();
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* low = bits + static_cast<size_t>(i) * stride;
        std::swap_ranges(low, low + stride, bits + static_cast<size_t>(height - 1 - i) * stride);
    }
    return true;
}

bool RotateRight(PackedDib& dib) {
    return RotateQuarter(dib, [](int x, int y, int, int height) { return Place{height - 1 - y, x}; });
}

bool RotateLeft(PackedDib& dib) {
    return RotateQuarter(dib, [](int x, int y, int width, int) { return Place{y, width - 1 - x}; });
}

bool Rotate180(PackedDib& dib) { return Mirror(dib) && Flip(dib); }

// ---------------------------------------------------------------- reference arithmetic

namespace reference {

bool Monochrome(PackedDib& dib) {
    return ForEachPixel(dib, [](uint8_t& b, uint8_t& g, uint8_t& r) {
        const int v = (b + g + r) / 3;
        b = g = r = static_cast<uint8_t>(v);
    });
}

bool Sepia(PackedDib& dib) {
    return ForEachPixel(dib, [](uint8_t& b, uint8_t& g, uint8_t& r) {
        const Bgr tone = SepiaOfLuma(SepiaLuma(b, g, r));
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
        const uint8_t oldBlue = b;
        b = g;
        g = r;
        r = oldBlue;
    });
}

bool AdjustHsl(PackedDib& dib, int hue, int saturation, int lightness) {
    const HslShift shift = ClampShift(hue, saturation, lightness);
    return ForEachPixel(dib, [&](uint8_t& b, uint8_t& g, uint8_t& r) { ReferenceHslPixel(b, g, r, shift); });
}

}  // namespace reference
