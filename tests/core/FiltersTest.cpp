/*
 * Checks the in-place filters on packed 24-bit pictures against several kinds of expected answer:
 * slower reference twins, colours worked out by hand, and properties such as a filter undoing
 * itself. A test builds a picture with known pixels and marked row padding, copies it where the
 * input is needed again, runs the filter and compares pixels or whole blocks. Two shared tables
 * name the filters, one pairing them with references and one holding those that report progress,
 * so a filter added to a table joins the tests that loop over it. The last test hands over blocks
 * in other layouts and expects them to stay unchanged.
 */
#include "image/core/Filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Nonzero, so that a filter which clears the padding is noticed as well as one which runs over it.
constexpr uint8_t kPaddingMarker = 0xA5;

// Holds the channels in the order they lie in memory, blue first, so the braced colour {255, 0, 0}
// is pure blue. The tables of cases below depend on this order.
struct Pixel {
    uint8_t b, g, r;
    bool operator==(const Pixel& o) const { return b == o.b && g == o.g && r == o.r; }
};

// Lets a failed EXPECT_EQ print the channels as numbers; without the int casts a uint8_t would go
// out as a character.
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << int(p.b) << "," << int(p.g) << "," << int(p.r) << ")";
}

Pixel At(PackedDib& dib, int x, int y) {
    const uint8_t* p = dib.Pixel24(x, y);
    return Pixel{p[0], p[1], p[2]};
}

void Put(PackedDib& dib, int x, int y, Pixel c) {
    uint8_t* p = dib.Pixel24(x, y);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

// Bytes from one row to the next, padding included: 3 pixels take 9 bytes, but their stride is 12.
size_t Stride(const PackedDib& dib) { return RowStride(dib.Header().width, 24); }

// A picture whose pixels come from colour(x, y) and whose row padding holds the marker.
PackedDib Picture(int width, int height, const std::function<Pixel(int, int)>& colour) {
    PackedDib dib = PackedDib::Make24(width, height);
    // The marker goes over all the rows first and the pixels are then written on top, so only the
    // padding keeps it. In the other order the pixels would be lost.
    std::memset(dib.Bits(), kPaddingMarker, Stride(dib) * height);
    // Calls colour once per pixel, row by row from the left. The callers that carry a generator
    // state from call to call need this fixed order to get the same picture on each run.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Put(dib, x, y, colour(x, y));
    return dib;
}

PackedDib OnePixel(Pixel c) {
    return Picture(1, 1, [c](int, int) { return c; });
}

// Every 24-bit colour once: 4096 x 4096 pixels.
PackedDib AllColours() {
    // The pixel index, 0 to 2^24 - 1, is itself the colour: pixel (1, 1) has index 4097 =
    // 0x001001, which gives blue 0x01, green 0x10 and red 0x00. A row takes 12288 bytes, a
    // multiple of 4, so this picture has no padding.
    constexpr int kSide = 4096;
    return Picture(kSide, kSide, [](int x, int y) {
        const uint32_t i = static_cast<uint32_t>(y) * kSide + x;
        return Pixel{uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16)};
    });
}

// Pseudo-random colours with a fixed seed, plus every grey and the extremes in the first rows.
PackedDib ManyColours() {
    uint32_t state = 12345;
    // Capturing state by reference is enough, because Picture makes all its calls before this
    // function returns.
    return Picture(4096, 64, [&state](int x, int y) {
        // The casts keep x modulo 256, so the 256 greys repeat 16 times along the row.
        if (y == 0) return Pixel{uint8_t(x), uint8_t(x), uint8_t(x)};
        // Blue and red run against each other while green climbs by one every 16 pixels: x = 300
        // gives (44, 18, 211).
        if (y == 1) return Pixel{uint8_t(x & 255), uint8_t(x >> 4), uint8_t(255 - (x & 255))};
        // Unsigned arithmetic wraps at 2^32, which the generator relies on. The lowest byte is
        // left out of the colour, since the low bits of such a generator repeat after few steps.
        state = state * 1664525u + 1013904223u;
        return Pixel{uint8_t(state >> 8), uint8_t(state >> 16), uint8_t(state >> 24)};
    });
}

// Compares whole blocks, so a change outside the pixels counts too. The length test comes first
// because memcmp over a.Length() bytes would otherwise read past a shorter b.
bool SameBytes(const PackedDib& a, const PackedDib& b) {
    return a.Length() == b.Length() && std::memcmp(a.Data(), b.Data(), a.Length()) == 0;
}

// The first byte where two blocks differ, for a readable failure.
std::string FirstDifference(const PackedDib& a, const PackedDib& b) {
    // Used only inside streamed messages, which the assertion macros evaluate on failure alone, so
    // the scan costs a passing test nothing. The reported offset counts from Data(), not from
    // Bits().
    if (a.Length() != b.Length()) return "lengths differ";
    for (size_t i = 0; i < a.Length(); ++i)
        if (a.Data()[i] != b.Data()[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(a.Data()[i]) + " vs " + std::to_string(b.Data()[i]);
    return "none";
}

// Keeps the reports in order with both arguments, so a test can compare the whole sequence. The
// announced range is dropped.
struct Recorder : Progress {
    std::vector<std::pair<int, int>> positions;
    void Range(int) override {}
    void Position(int position, int remainder) override { positions.emplace_back(position, remainder); }
};

using Filter = std::function<bool(PackedDib&, Progress*)>;

// The shipped form takes a Progress pointer and the reference does not, hence the two function
// types. Filters with further parameters enter the table through lambdas that fix them.
struct NamedFilter {
    const char* name;
    Filter shipped;
    std::function<bool(PackedDib&)> reference;
};

const std::vector<NamedFilter>& FiltersWithReference() {
    // Built on the first call and shared afterwards, so callers may hold on to the reference. The
    // last two entries put all three sliders at an end of their range, each with the opposite
    // signs of the other.
    static const std::vector<NamedFilter> filters = {
        {"Monochrome", Monochrome, reference::Monochrome},
        {"Sepia", Sepia, reference::Sepia},
        {"Invert", Invert, reference::Invert},
        {"RotateChannels", RotateChannels, reference::RotateChannels},
        {"AdjustHsl(37,-41,13)", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 37, -41, 13, p); },
         [](PackedDib& d) { return reference::AdjustHsl(d, 37, -41, 13); }},
        {"AdjustHsl(-180,100,-100)", [](PackedDib& d, Progress* p) { return AdjustHsl(d, -180, 100, -100, p); },
         [](PackedDib& d) { return reference::AdjustHsl(d, -180, 100, -100); }},
        {"AdjustHsl(180,-100,100)", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 180, -100, 100, p); },
         [](PackedDib& d) { return reference::AdjustHsl(d, 180, -100, 100); }},
    };
    return filters;
}

// Every filter that walks the rows and reports progress.
const std::vector<std::pair<const char*, Filter>>& RowFilters() {
    // AdjustHsl appears twice because a shift of zero has to report progress and refuse other
    // layouts just as a real shift does. FillSolid belongs here although it has no reference twin
    // in the table above.
    static const std::vector<std::pair<const char*, Filter>> filters = {
        {"Monochrome", Monochrome},
        {"Sepia", Sepia},
        {"Invert", Invert},
        {"RotateChannels", RotateChannels},
        {"AdjustHsl", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 90, 20, -30, p); }},
        {"AdjustHsl unchanged", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 0, 0, 0, p); }},
        {"FillSolid", [](PackedDib& d, Progress* p) { return FillSolid(d, 0x123456, p); }},
    };
    return filters;
}

// ---------------------------------------------------------------- shipped against reference

TEST(FiltersMatchReference, OnEveryColour) {
    const PackedDib original = AllColours();
    for (const NamedFilter& f : FiltersWithReference()) {
        // Both runs start from fresh copies, so no filter works on the output of the one before.
        // The null Progress is part of the check: the filters have to run without one.
        PackedDib fast = original.Copy();
        PackedDib plain = original.Copy();
        ASSERT_TRUE(f.shipped(fast, nullptr)) << f.name;
        ASSERT_TRUE(f.reference(plain)) << f.name;
        EXPECT_TRUE(SameBytes(fast, plain)) << f.name << ": " << FirstDifference(fast, plain);
    }
}

// Widths around the vector blocks (16 and 32 pixels) and their scalar tails,
// with padding, on pseudo-random colours.
TEST(FiltersMatchReference, OnWidthsThatLeaveTails) {
    // The state runs on from one width to the next, so each width gets colours of its own.
    uint32_t state = 99;
    // 4119 is 128 blocks of 32, one of 16 and a tail of 7; 47 is one block of 32 and a tail of 15.
    // The widths 16, 32 and 48 leave neither tail nor padding.
    for (int width : {1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 49, 95, 97, 4119}) {
        const PackedDib original = Picture(width, 3, [&state](int, int) {
            state = state * 1664525u + 1013904223u;
            return Pixel{uint8_t(state >> 8), uint8_t(state >> 16), uint8_t(state >> 24)};
        });
        for (const NamedFilter& f : FiltersWithReference()) {
            PackedDib fast = original.Copy();
            PackedDib plain = original.Copy();
            ASSERT_TRUE(f.shipped(fast, nullptr)) << f.name;
            ASSERT_TRUE(f.reference(plain)) << f.name;
            EXPECT_TRUE(SameBytes(fast, plain)) << f.name << " width " << width << ": " << FirstDifference(fast, plain);
        }
    }
}

// The extremes and the smallest steps of every slider in all combinations, then
// pseudo-random shifts.
TEST(FiltersMatchReference, HslOverManyShifts) {
    struct Shift {
        int hue, saturation, lightness;
    };
    std::vector<Shift> shifts;
    // Five values for each of three sliders make 125 shifts, to which the loop below adds 40.
    for (int h : {-180, -1, 0, 1, 180})
        for (int s : {-100, -1, 0, 1, 100})
            for (int l : {-100, -1, 0, 1, 100}) shifts.push_back({h, s, l});
    uint32_t state = 99;
    for (int i = 0; i < 40; ++i) {
        state = state * 1664525u + 1013904223u;
        // The remainders are taken while the value is still unsigned, so they cannot be negative:
        // state % 361 lies in 0 to 360 and becomes a hue of -180 to 180, and % 201 likewise
        // becomes -100 to 100.
        shifts.push_back({int(state % 361) - 180, int((state >> 9) % 201) - 100, int((state >> 17) % 201) - 100});
    }
    // 262144 pixels instead of all 16777216 colours, since the filter and its reference each run
    // 165 times.
    const PackedDib original = ManyColours();
    for (const Shift& s : shifts) {
        PackedDib fast = original.Copy();
        PackedDib plain = original.Copy();
        ASSERT_TRUE(AdjustHsl(fast, s.hue, s.saturation, s.lightness, nullptr));
        ASSERT_TRUE(reference::AdjustHsl(plain, s.hue, s.saturation, s.lightness));
        EXPECT_TRUE(SameBytes(fast, plain))
            << s.hue << "," << s.saturation << "," << s.lightness << ": " << FirstDifference(fast, plain);
    }
}

// ---------------------------------------------------------------- per-pixel results

TEST(FiltersPixels, MapSinglePixelsToHandWorkedColours) {
    // Mid grey in sepia: Y = 128, o = 255 - 128 = 127, t = 127 * 61 / 127 = 61, so B = trunc(67.5)
    // = 67, G = trunc(128 + 6.1 + 0.5) = 134 and R = trunc(189.5) = 189. In the fill case the top
    // byte 0xFF must have no effect on the pixel.
    const struct {
        const char* what;
        Filter filter;
        Pixel in, out;
    } cases[] = {
        {"monochrome averages, rounding down", Monochrome, {10, 20, 31}, {20, 20, 20}},
        {"sepia of black", Sepia, {0, 0, 0}, {0, 0, 0}},
        {"sepia of white", Sepia, {255, 255, 255}, {255, 255, 255}},
        {"sepia of mid grey", Sepia, {128, 128, 128}, {67, 134, 189}},
        {"invert", Invert, {0, 100, 255}, {255, 155, 0}},
        {"channels: blue takes green, green red, red blue", RotateChannels, {1, 2, 3}, {2, 3, 1}},
        {"fill takes blue from bits 16-23, red from the low byte",
         [](PackedDib& d, Progress* p) { return FillSolid(d, 0xFF332211, p); }, {9, 9, 9}, {0x33, 0x22, 0x11}},
        {"lightness -100 gives black", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 0, 0, -100, p); },
         {40, 200, 90}, {0, 0, 0}},
        {"lightness +100 lifts 0 to 255", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 0, 0, 100, p); },
         {0, 0, 0}, {255, 255, 255}},
        // (255 - 23) * 0.01 * 100 is just below 232 in double precision.
        {"lightness +100 lifts 23 only to 254", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 0, 0, 100, p); },
         {23, 23, 23}, {254, 254, 254}},
        // Blue sits at hue 0 and green at 120; L = 127 puts the top at M = 510 * 127 / 255 = 254.
        {"hue +120 turns pure blue green", [](PackedDib& d, Progress* p) { return AdjustHsl(d, 120, 0, 0, p); },
         {255, 0, 0}, {0, 254, 0}},
        {"hue -120 turns pure blue red", [](PackedDib& d, Progress* p) { return AdjustHsl(d, -120, 0, 0, p); },
         {255, 0, 0}, {0, 0, 254}},
    };
    for (const auto& c : cases) {
        // One pixel is less than the smallest vector block of 16, so these cases exercise the
        // scalar path.
        PackedDib dib = OnePixel(c.in);
        ASSERT_TRUE(c.filter(dib, nullptr)) << c.what;
        EXPECT_EQ(At(dib, 0, 0), c.out) << c.what;
    }
}

// A zero shift has to be exact, although the way through HSL loses precision: turning pure blue by
// 120 degrees yields 254 and not 255. Sending unshifted pixels through the same rounding would
// therefore fail here.
TEST(FiltersPixels, HslWithoutShiftLeavesEveryColour) {
    const PackedDib original = AllColours();
    PackedDib fast = original.Copy();
    PackedDib plain = original.Copy();
    ASSERT_TRUE(AdjustHsl(fast, 0, 0, 0, nullptr));
    ASSERT_TRUE(reference::AdjustHsl(plain, 0, 0, 0));
    EXPECT_TRUE(SameBytes(fast, original));
    EXPECT_TRUE(SameBytes(plain, original));
}

TEST(FiltersPixels, HslWithoutSaturationGivesTheGreyOfTheLightness) {
    PackedDib dib = ManyColours();
    PackedDib before = dib.Copy();
    ASSERT_TRUE(AdjustHsl(dib, 0, -100, 0, nullptr));
    for (int y = 0; y < dib.Header().height; ++y) {
        for (int x = 0; x < dib.Header().width; ++x) {
            const Pixel p = At(before, x, y);
            // The uint8_t operands are promoted to int, so 255 + 255 does not wrap. For (40, 200,
            // 90) the lightness is (200 + 40) / 2 = 120, and all three channels must take it.
            const int l = (std::max({p.b, p.g, p.r}) + std::min({p.b, p.g, p.r})) / 2;
            const uint8_t grey = static_cast<uint8_t>(l);
            ASSERT_EQ(At(dib, x, y), (Pixel{grey, grey, grey})) << "from " << p;
        }
    }
}

TEST(FiltersPixels, InvertTwiceAndRotateChannelsThriceGiveThePictureBack) {
    // 255 - (255 - v) is v again, and three steps round the cycle of three channels bring each
    // value home.
    const struct {
        const char* name;
        Filter filter;
        int times;
    } cases[] = {{"Invert", Invert, 2}, {"RotateChannels", RotateChannels, 3}};
    const PackedDib original = ManyColours();
    for (const auto& c : cases) {
        PackedDib dib = original.Copy();
        for (int i = 0; i < c.times; ++i) ASSERT_TRUE(c.filter(dib, nullptr)) << c.name;
        EXPECT_TRUE(SameBytes(dib, original)) << c.name;
    }
}

TEST(FiltersPixels, RowFiltersLeaveThePaddingAlone) {
    // Three pixels fill bytes 0 to 8 of a 12-byte row and leave bytes 9 to 11 as padding. The
    // literals 5, 9 and 12 in the loops below follow from this size and have to change with it.
    const PackedDib original = Picture(3, 5, [](int x, int y) { return Pixel{uint8_t(x * 40), uint8_t(y * 30), 7}; });
    for (const auto& [name, filter] : RowFilters()) {
        PackedDib dib = original.Copy();
        ASSERT_TRUE(filter(dib, nullptr)) << name;
        for (int y = 0; y < 5; ++y)
            for (size_t i = 9; i < 12; ++i) EXPECT_EQ(dib.Bits()[y * 12 + i], kPaddingMarker) << name << " row " << y;
    }
}

// ---------------------------------------------------------------- hand-worked results

// The fast filters are checked against their reference twins, which share
// the arithmetic under test (the sepia tone, the HSL steps): these colours
// were worked out by hand from the filters' rules, so a mistake in the shared
// arithmetic cannot pass both.
struct Worked {
    Pixel in, out;
};

// The cases laid over one row of 83 pixels, case i % n at pixel i: each case
// lands in AVX2 blocks (32 pixels), an SSE2 block (16) and the scalar tail
// (3) at different places in its block. Both the filter and its reference
// must give the worked colour at every pixel.
void ExpectWorked(const char* what, const Filter& shipped, const std::function<bool(PackedDib&)>& plain,
                  const std::vector<Worked>& cases) {
    // The list of cases must not be empty, because the index is taken modulo its size. A failed
    // ASSERT returns from this helper only, so a caller that loops goes on with its next set.
    constexpr int kWidth = 83;
    const PackedDib original =
        Picture(kWidth, 1, [&cases](int x, int) { return cases[static_cast<size_t>(x) % cases.size()].in; });
    PackedDib fast = original.Copy();
    PackedDib slow = original.Copy();
    ASSERT_TRUE(shipped(fast, nullptr)) << what;
    ASSERT_TRUE(plain(slow)) << what;
    for (int x = 0; x < kWidth; ++x) {
        const Worked& c = cases[static_cast<size_t>(x) % cases.size()];
        EXPECT_EQ(At(fast, x, 0), c.out) << what << " of " << c.in << " at pixel " << x;
        EXPECT_EQ(At(slow, x, 0), c.out) << what << " (reference) of " << c.in << " at pixel " << x;
    }
}

TEST(FiltersHandWorked, MonochromeMeans) {
    ExpectWorked("Monochrome", Monochrome, reference::Monochrome,
                 {{{10, 20, 31}, {20, 20, 20}},       // 61 / 3 = 20.33
                  {{255, 255, 254}, {254, 254, 254}},  // 764 / 3 = 254.67
                  {{100, 0, 0}, {33, 33, 33}},
                  {{1, 1, 0}, {0, 0, 0}},
                  {{255, 255, 255}, {255, 255, 255}},
                  {{0, 200, 100}, {100, 100, 100}}});
}

// Grey 64: Y = 64, o = 64 (not above 127), t = 64 * 61 / 127 = 30.74;
// B = trunc(64 - 30.74 + 0.5) = 33, G = trunc(64 + 64 * 61 / 1270 + 0.5) =
// trunc(67.57) = 67, R = trunc(64 + 30.74 + 0.5) = 95.
// Pure green (0, 255, 0): Y = 255 * 0.59 = 150.45, o = 255 - Y = 104.55,
// t = 50.22; B = trunc(100.73) = 100, G = trunc(155.97) = 155, R = trunc(201.17) = 201.
TEST(FiltersHandWorked, SepiaTones) {
    // The weights are 0.11 for blue, 0.59 for green and 0.30 for red, and a key is Y * 100 in
    // whole numbers: (56, 151, 0) gives 56 * 11 + 151 * 59 = 9525, and (174, 129, 0) gives 174 *
    // 11 + 129 * 59 = 9525 as well.
    ExpectWorked("Sepia", Sepia, reference::Sepia,
                 {{{0, 0, 0}, {0, 0, 0}},
                  {{64, 64, 64}, {33, 67, 95}},
                  {{100, 100, 100}, {52, 105, 148}},
                  {{128, 128, 128}, {67, 134, 189}},
                  {{200, 200, 200}, {174, 203, 226}},  // o = 55, t = 26.42
                  {{250, 250, 250}, {248, 250, 252}},  // o = 5, t = 2.40
                  {{255, 255, 255}, {255, 255, 255}},
                  {{255, 0, 0}, {15, 29, 42}},   // Y = 28.05, t = 13.47
                  {{0, 255, 0}, {100, 155, 201}},
                  {{0, 0, 255}, {40, 80, 113}},  // Y = 76.5, t = 36.74
                  {{30, 60, 90}, {34, 69, 97}},  // Y = 27 + 3.3 + 35.4 = 65.7, t = 31.56
                  // Two pixels of the key 9525 (Y = 95.25 exactly, where
                  // Y - t + 0.5 = 50 exactly): the sum of the three doubles
                  // lands below 95.25 for one and on it for the other, so
                  // blue truncates differently and the table cannot serve
                  // the key alone.
                  {{56, 151, 0}, {49, 100, 141}},
                  {{174, 129, 0}, {50, 100, 141}},
                  // Key 22325 (Y = 223.25, R = 239 exactly) likewise.
                  {{250, 255, 151}, {208, 225, 239}},
                  {{247, 252, 158}, {208, 225, 238}}});
}

// (40, 200, 90) with saturation +50: mx = 200 (green), mn = 40, L = 120,
// d = 160; S = 160 * 255 / 240 = 170; H = (90 - 40) * 60 / 160 + 120 = 138.
// S = 170 + trunc(85 * 0.01 * 50) = 212; M = (212 + 255) * 120 / 255 = 219,
// m = 2 * 120 - 219 = 21. B = v(258) = m = 21 (past 240), G = v(138) = M =
// 219, R = v(18) = 21 + 198 * 18 / 60 = 80.
TEST(FiltersHandWorked, HslShifts) {
    // (10, 20, 250) under the same shift has L = 130, above 127, and so another formula for M. S =
    // 240 * 255 / 250 = 244, plus trunc(11 * 0.5) = 249; M = 130 + 249 - 130 * 249 / 255 = 253, m
    // = 260 - 253 = 7. Red is the top, so H = 240 - 2 = 238; B = v(358) = 7, G = v(238) = 7 + 246
    // * 2 / 60 = 15, R = v(118) = 253.
    const struct {
        int hue, saturation, lightness;
        std::vector<Worked> cases;
    } shifts[] = {
        {0, 50, 0,
         {{{40, 200, 90}, {21, 219, 80}},
          {{10, 20, 250}, {7, 15, 253}},
          // A grey has S = 0 and H = 0, the hue of blue: S = 127 colours it.
          {{128, 128, 128}, {192, 64, 64}},
          {{0, 0, 0}, {0, 0, 0}}}},
        {-90, -30, 25, {{{10, 20, 250}, {98, 224, 156}}, {{90, 30, 60}, {93, 93, 123}}}},
        {180, 20, -10, {{{10, 20, 250}, {225, 217, 8}}}},
        {45, 80, 0, {{{10, 20, 250}, {183, 6, 254}}, {{200, 150, 100}, {197, 244, 56}}, {{90, 30, 60}, {113, 33, 7}}}},
        {100, -50, 50, {{{12, 34, 56}, {149, 139, 147}}, {{255, 0, 0}, {180, 222, 159}}}},
        {-150, 0, -70,
         {{{128, 128, 128}, {38, 38, 38}},
          {{255, 255, 255}, {76, 76, 76}},
          {{90, 30, 60}, {9, 26, 26}},
          {{12, 34, 56}, {16, 16, 3}},
          {{250, 240, 5}, {34, 1, 74}}}},
    };
    // The greys under (-150, 0, -70) show lightness alone: 128 * 0.3 = 38.4 becomes 38 and 255 *
    // 0.3 = 76.5 becomes 76. With S = 0 both M and m equal L, so the hue shift leaves no trace.
    for (const auto& s : shifts) {
        // Needs a name of its own, because ExpectWorked receives only the pointer from c_str() and
        // the string has to outlive the call.
        const std::string what = "AdjustHsl(" + std::to_string(s.hue) + "," + std::to_string(s.saturation) + "," +
                                 std::to_string(s.lightness) + ")";
        ExpectWorked(
            what.c_str(), [&s](PackedDib& d, Progress* p) { return AdjustHsl(d, s.hue, s.saturation, s.lightness, p); },
            [&s](PackedDib& d) { return reference::AdjustHsl(d, s.hue, s.saturation, s.lightness); }, s.cases);
    }
}

// ---------------------------------------------------------------- brightness

TEST(FiltersBrightness, ScalesEveryByteIncludingThePadding) {
    // The factor counts in 256ths: 128 halves a byte, and 255 is not quite the identity, as 255 *
    // 255 >> 8 = 254.
    for (int factor : {230, 205, 179, 154, 128, 0, 255}) {
        PackedDib dib = ManyColours();
        const PackedDib original = dib.Copy();
        ScaleBrightness(dib, factor, nullptr);
        const size_t bytes = Stride(dib) * dib.Header().height;
        for (size_t i = 0; i < bytes; ++i)
            ASSERT_EQ(dib.Bits()[i], (original.Bits()[i] * factor) >> 8) << "factor " << factor << " byte " << i;
    }
    // The rows of 4096 pixels above have no padding, so this 3-pixel row is the one that shows the
    // padding being scaled: 0xA5 = 165 becomes 82.
    PackedDib padded = Picture(3, 1, [](int, int) { return Pixel{201, 2, 255}; });
    ScaleBrightness(padded, 128, nullptr);
    const uint8_t halved[12] = {100, 1, 127, 100, 1, 127, 100, 1, 127, kPaddingMarker / 2, kPaddingMarker / 2,
                                kPaddingMarker / 2};
    EXPECT_EQ(std::memcmp(padded.Bits(), halved, sizeof halved), 0);
}

TEST(FiltersBrightness, ReportsEveryThousandBytes) {
    PackedDib dib = PackedDib::Make24(250, 3);  // stride 752: 2256 bytes
    Recorder recorder;
    ScaleBrightness(dib, 128, &recorder);
    // Reports fall at bytes 0, 1000 and 2000 and carry whole percentages, here 0, 44 and 88. No
    // closing report of 100 is expected.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1000 * 100 / 2256, 0}, {2000 * 100 / 2256, 0}};
    EXPECT_EQ(recorder.positions, expected);
}

// ---------------------------------------------------------------- progress

TEST(FiltersProgress, RowLoopsReportEveryHundredthOfTheRows) {
    // The counts fit a step of height / 100 rows but at least one: 250 rows in steps of 2 give 125
    // reports, and 50 rows give one each. The position is the running number of the report, not a
    // percentage, so it reaches 124 for 250 rows.
    const struct {
        int height;
        int positions;
    } sizes[] = {{250, 125}, {50, 50}, {100, 100}};
    for (const auto& size : sizes) {
        for (const auto& [name, filter] : RowFilters()) {
            PackedDib dib = PackedDib::Make24(2, size.height);
            Recorder recorder;
            ASSERT_TRUE(filter(dib, &recorder)) << name;
            // Has to stop the test on a mismatch, because the loop below indexes positions up to
            // the expected count.
            ASSERT_EQ(recorder.positions.size(), size_t(size.positions)) << name << " height " << size.height;
            for (int i = 0; i < size.positions; ++i)
                EXPECT_EQ(recorder.positions[i], std::make_pair(i, 0)) << name << " height " << size.height;
        }
    }
}

// ---------------------------------------------------------------- geometry

// Tells every pixel of a picture apart.
Pixel Numbered(int x, int y) { return Pixel{uint8_t(x), uint8_t(y), uint8_t(x * 16 + y)}; }

TEST(FiltersGeometry, MirrorSwapsPixelsAndKeepsThePadding) {
    // Blue and green hold the coordinates themselves, so a failure message shows where a pixel
    // came from: (2, 1, 33) is the pixel at x = 2, y = 1.
    PackedDib dib = Picture(3, 2, Numbered);
    ASSERT_TRUE(Mirror(dib));
    for (int y = 0; y < 2; ++y) {
        // Columns 0 and 2 change places and column 1 stays. The channels inside a pixel must keep
        // their order, so reversing the bytes of the row would fail here.
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(dib, x, y), Numbered(2 - x, y)) << x << "," << y;
        for (size_t i = 9; i < 12; ++i) EXPECT_EQ(dib.Bits()[y * 12 + i], kPaddingMarker);
    }
}

TEST(FiltersGeometry, FlipSwapsRowsAndKeepsTheMiddleOne) {
    // An odd height is needed for a middle row, which maps to itself: 2 - 1 = 1.
    PackedDib dib = Picture(2, 3, Numbered);
    ASSERT_TRUE(Flip(dib));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(At(dib, x, y), Numbered(x, 2 - y)) << x << "," << y;
}

TEST(FiltersGeometry, RotationsPlaceEveryPixel) {
    // Being constexpr, w and h can be used in the lambdas below without a capture, and only
    // lambdas without captures convert to the plain function pointer place.
    constexpr int w = 3, h = 2;
    const struct {
        const char* name;
        bool (*rotate)(PackedDib&);
        int newWidth, newHeight;
        // Where the old pixel (x, y) lands, both counted from the top.
        std::pair<int, int> (*place)(int x, int y);
    } cases[] = {
        {"RotateRight", RotateRight, h, w, [](int x, int y) { return std::make_pair(h - 1 - y, x); }},
        {"RotateLeft", RotateLeft, h, w, [](int x, int y) { return std::make_pair(y, w - 1 - x); }},
        {"Rotate180", Rotate180, w, h, [](int x, int y) { return std::make_pair(w - 1 - x, h - 1 - y); }},
    };
    // In the 3 x 2 picture the top left pixel (0, 0) goes to (1, 0) with RotateRight, the top
    // right corner of the new 2 x 3 picture. RotateLeft takes it to (0, 2), the bottom left, and
    // Rotate180 to (2, 1).
    for (const auto& c : cases) {
        PackedDib dib = Picture(w, h, Numbered);
        // Two different values, so that an exchange would be seen: each is expected to stay in its
        // own field even after a quarter turn.
        dib.Header().xPelsPerMeter = 3780;
        dib.Header().yPelsPerMeter = 2835;
        ASSERT_TRUE(c.rotate(dib)) << c.name;
        // Comes before the pixel checks, which find their bytes through the new header.
        ASSERT_TRUE(dib.IsWellFormed()) << c.name;
        EXPECT_EQ(dib.Header().width, c.newWidth) << c.name;
        EXPECT_EQ(dib.Header().height, c.newHeight) << c.name;
        EXPECT_EQ(dib.Header().imageSize, Stride(dib) * c.newHeight) << c.name;
        EXPECT_EQ(dib.Header().xPelsPerMeter, 3780) << c.name;
        EXPECT_EQ(dib.Header().yPelsPerMeter, 2835) << c.name;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto [nx, ny] = c.place(x, y);
                EXPECT_EQ(At(dib, nx, ny), Numbered(x, y)) << c.name << " from " << x << "," << y;
            }
        }
    }
}

TEST(FiltersGeometry, RotationsUndoEachOther) {
    const PackedDib original = Picture(5, 3, Numbered);
    const struct {
        const char* what;
        std::vector<bool (*)(PackedDib&)> steps;
    } cases[] = {
        {"right then left", {RotateRight, RotateLeft}},
        {"left then right", {RotateLeft, RotateRight}},
        {"right four times", {RotateRight, RotateRight, RotateRight, RotateRight}},
        {"180 twice", {Rotate180, Rotate180}},
        {"mirror twice", {Mirror, Mirror}},
        {"flip twice", {Flip, Flip}},
    };
    for (const auto& c : cases) {
        PackedDib dib = original.Copy();
        for (auto step : c.steps) ASSERT_TRUE(step(dib)) << c.what;
        // Rotation makes fresh zero padding; compare the pixels.
        ASSERT_EQ(dib.Header().width, 5) << c.what;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(At(dib, x, y), Numbered(x, y)) << c.what;
    }
}

// ---------------------------------------------------------------- refusal

// Blocks that are not the 24-bit working form: every operation leaves them as they are.
std::vector<std::pair<const char*, PackedDib>> RefusedBlocks() {
    std::vector<std::pair<const char*, PackedDib>> blocks;
    auto add = [&blocks](const char* what, DibHeader header, size_t length) {
        PackedDib dib = PackedDib::Allocate(length);
        // Gives every byte a known value for the later comparison. The header is written
        // afterwards, since the fill covers its place too.
        std::memset(dib.Data(), 0x5A, length);
        dib.Header() = header;
        blocks.emplace_back(what, std::move(dib));
    };
    // Except for the last block there is room for the rows, so the format is the only ground for
    // refusal: the 8-bit block has 256 table entries of 4 bytes and two rows of 4, the 32-bit one
    // two rows of 16. A 24-bit picture of 4 x 2 needs 2 * 12 = 24 bytes, which makes the last
    // block one byte short.
    add("8-bit with a table", DibHeader{40, 4, 2, 1, 8}, 40 + 1024 + 8);
    add("32-bit", DibHeader{40, 4, 2, 1, 32}, 40 + 32);
    add("24-bit with a colour table", DibHeader{40, 4, 2, 1, 24, 0, 0, 0, 0, 2}, 40 + 8 + 32);
    add("24-bit with a longer header", DibHeader{108, 4, 2, 1, 24}, 108 + 32);
    add("24-bit rows past the block", DibHeader{40, 4, 2, 1, 24}, 40 + 23);
    return blocks;
}

TEST(FiltersRefuse, BlocksThatAreNotTheWorkingForm) {
    // A copy, so that adding operations here does not change the shared table.
    std::vector<std::pair<const char*, Filter>> operations = RowFilters();
    const std::pair<const char*, bool (*)(PackedDib&)> geometry[] = {
        {"Mirror", Mirror}, {"Flip", Flip}, {"RotateRight", RotateRight}, {"RotateLeft", RotateLeft},
        {"Rotate180", Rotate180}};
    // The wrappers bring the other signatures to the type Filter and ignore the Progress. The
    // capture with an initialiser copies the function pointer, as a structured binding cannot be
    // captured by its plain name before C++20.
    for (const auto& [name, operation] : geometry)
        operations.emplace_back(name, [operation = operation](PackedDib& d, Progress*) { return operation(d); });
    for (const NamedFilter& f : FiltersWithReference())
        operations.emplace_back(f.name, [r = f.reference](PackedDib& d, Progress*) { return r(d); });
    // One block serves all operations in turn, and the checks carry on after a failure. An
    // operation that alters the block therefore makes the later ones fail too, and the first
    // message names the cause.
    for (auto& [what, block] : RefusedBlocks()) {
        const PackedDib original = block.Copy();
        for (const auto& [name, operation] : operations) {
            Recorder recorder;
            EXPECT_FALSE(operation(block, &recorder)) << name << " on " << what;
            EXPECT_TRUE(recorder.positions.empty()) << name << " on " << what;
            EXPECT_TRUE(SameBytes(block, original)) << name << " on " << what;
        }
        // Called outside the list and judged by the bytes alone, without looking at a result.
        ScaleBrightness(block, 128, nullptr);
        EXPECT_TRUE(SameBytes(block, original)) << "ScaleBrightness on " << what;
    }
}

}  // namespace
