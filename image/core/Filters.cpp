#include "image/core/Filters.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kChannelMax = 255;
constexpr int kChannelValues = 256;
constexpr int kBytesPerPixel = 3;

// ---------------------------------------------------------------- blocks

bool IsWorkingForm(const PackedDib& dib) {
    if (!dib.IsWellFormed()) return false;
    const DibHeader& h = dib.Header();
    return h.bitCount == 24 && h.size == kDibHeaderSize && ColorTableEntries(h) == 0;
}

size_t Stride(const PackedDib& dib) { return RowStride(dib.Header().width, 24); }

// Calls process(row, width) on every stored row in order, reporting progress
// before each one; false, nothing touched, unless dib is the working form.
template <typename RowFunction>
bool ForEachRow(PackedDib& dib, Progress* progress, RowFunction&& process) {
    if (!IsWorkingForm(dib)) return false;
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

// (B + G + R) / 3 as a multiply and shift; exact for every sum up to 65535,
// far beyond 3 * 255.
constexpr uint32_t kThirdMultiplier = 43691;
constexpr int kThirdShift = 17;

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

struct SepiaEntry {
    Bgr tone;
    bool exact;
};

struct SepiaTable {
    SepiaEntry entries[kSepiaKeys];

    SepiaTable() {
        for (int key = 0; key < kSepiaKeys; ++key) {
            const double low = key / kSepiaKeyScale - kSepiaKeyMargin;
            const double high = key / kSepiaKeyScale + kSepiaKeyMargin;
            const Bgr a = SepiaOfLuma(low);
            const Bgr z = SepiaOfLuma(high);
            const bool acrossFold = low <= kSepiaFold && kSepiaFold < high;
            entries[key] = SepiaEntry{a, !acrossFold && a.b == z.b && a.g == z.g && a.r == z.r};
        }
    }
};

const SepiaTable& SepiaTones() {
    static const SepiaTable table;
    return table;
}

void SepiaRow(uint8_t* row, int width, const SepiaTable& table) {
    for (int x = 0; x < width; ++x) {
        uint8_t* p = row + kBytesPerPixel * x;
        const int key = kSepiaRedKey * p[2] + kSepiaBlueKey * p[0] + kSepiaGreenKey * p[1];
        const SepiaEntry& entry = table.entries[key];
        const Bgr tone = entry.exact ? entry.tone : SepiaOfLuma(SepiaLuma(p[0], p[1], p[2]));
        p[0] = tone.b;
        p[1] = tone.g;
        p[2] = tone.r;
    }
}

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
    if (!IsWorkingForm(dib)) return false;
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
    return ForEachRow(dib, progress, [](uint8_t* row, int width) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + kBytesPerPixel * x;
            const uint32_t sum = uint32_t{p[0]} + p[1] + p[2];
            const uint8_t v = static_cast<uint8_t>(sum * kThirdMultiplier >> kThirdShift);
            p[0] = p[1] = p[2] = v;
        }
    });
}

bool Sepia(PackedDib& dib, Progress* progress) {
    const SepiaTable& table = SepiaTones();
    return ForEachRow(dib, progress, [&](uint8_t* row, int width) { SepiaRow(row, width, table); });
}

bool Invert(PackedDib& dib, Progress* progress) {
    return ForEachRow(dib, progress, [](uint8_t* row, int width) {
        uint8_t* end = row + kBytesPerPixel * width;
        for (uint8_t* p = row; p < end; ++p) *p = static_cast<uint8_t>(kChannelMax - *p);
    });
}

bool RotateChannels(PackedDib& dib, Progress* progress) {
    return ForEachRow(dib, progress, [](uint8_t* row, int width) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + kBytesPerPixel * x;
            std::rotate(p, p + 1, p + kBytesPerPixel);
        }
    });
}

bool AdjustHsl(PackedDib& dib, int hue, int saturation, int lightness, Progress* progress) {
    const HslShift shift = ClampShift(hue, saturation, lightness);
    if (IsIdentity(shift)) return ForEachRow(dib, progress, [](uint8_t*, int) {});
    const HslTables& tables = HslDivisions();
    const HslCurves curves(shift);
    return ForEachRow(dib, progress, [&](uint8_t* row, int width) { HslRow(row, width, shift, tables, curves); });
}

bool FillSolid(PackedDib& dib, uint32_t colour, Progress* progress) {
    const uint8_t fill[kBytesPerPixel] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                          static_cast<uint8_t>(colour)};
    return ForEachRow(dib, progress, [&](uint8_t* row, int width) {
        for (int x = 0; x < width; ++x) std::copy(fill, fill + kBytesPerPixel, row + kBytesPerPixel * x);
    });
}

void ScaleBrightness(PackedDib& dib, int factor, Progress* progress) {
    if (!IsWorkingForm(dib)) return;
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
    if (!IsWorkingForm(dib)) return false;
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
