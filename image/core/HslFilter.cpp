// Hue, saturation and lightness: the shipped filter over tables of the
// divisions and curves, and the reference that divides for every pixel.
#include "image/core/Filters.h"

#include <algorithm>
#include <cstdlib>

#include "image/core/FilterRows.h"

namespace {

using filter_rows::ForEachPixel;
using filter_rows::ForEachRow;
using filter_rows::ForEachSpan;
using filter_rows::kBytesPerPixel;
using filter_rows::kChannelMax;
using filter_rows::kChannelValues;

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

}  // namespace

bool AdjustHsl(PackedDib& dib, int hue, int saturation, int lightness, Progress* progress) {
    const HslShift shift = ClampShift(hue, saturation, lightness);
    if (IsIdentity(shift)) return ForEachRow(dib, progress, [](uint8_t*, int) {});
    const HslTables& tables = HslDivisions();
    const HslCurves curves(shift);
    return ForEachSpan(dib, progress, [&](uint8_t* span, int pixels) { HslRow(span, pixels, shift, tables, curves); });
}

namespace reference {

bool AdjustHsl(PackedDib& dib, int hue, int saturation, int lightness) {
    const HslShift shift = ClampShift(hue, saturation, lightness);
    return ForEachPixel(dib, [&](uint8_t& b, uint8_t& g, uint8_t& r) { ReferenceHslPixel(b, g, r, shift); });
}

}  // namespace reference
