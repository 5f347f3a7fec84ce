#include "calendar/core/PanelSet.h"

#include <gtest/gtest.h>

#include <iterator>

#include "tests/core/PixelColour.h"

namespace {

void SetPixel(PackedDib& dib, int x, int y, uint32_t rgb) {
    uint8_t* p = dib.Pixel24(x, y);
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
}

// Every pixel of the background a colour of its own: 0xXXYY80.
uint32_t BackgroundRgb(int x, int y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | 0x80; }

PackedDib Background(int width, int height) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(dib, x, y, BackgroundRgb(x, y));
    return dib;
}

constexpr uint32_t kKeyRgb = 0x010203;            // as ColourAt reads it
constexpr uint32_t kKeyColour = 0x00030201;       // 0x00BBGGRR, as the style keeps it
constexpr uint32_t kTextRgb = 0xffffff;

// A 5 x 4 calendar: key colour everywhere but a text pixel at (2, 1).
PackedDib Calendar() {
    PackedDib dib = PackedDib::Make24(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) SetPixel(dib, x, y, x == 2 && y == 1 ? kTextRgb : kKeyRgb);
    return dib;
}

}  // namespace

TEST(PanelSlotOrigin, SlotsStepByTheCaptionHeightTwelveToARow) {
    struct Case {
        int slot;
        PanelPoint expected;
    };
    const int h = 19;
    const Case cases[] = {{0, {0, 0}}, {1, {h, h}}, {11, {11 * h, 11 * h}}, {12, {0, h}}, {13, {h, 2 * h}},
                          {19, {7 * h, 8 * h}}};
    for (const Case& c : cases) {
        const PanelPoint at = PanelSlotOrigin(c.slot, h);
        EXPECT_EQ(at.x, c.expected.x) << c.slot;
        EXPECT_EQ(at.y, c.expected.y) << c.slot;
    }
}

// A 200 x 150 calendar on a 1024 x 768 screen, beside a window of 130 x 70.
TEST(PlaceClearOf, ACalendarOverTheWindowMovesTheShortestWayBesideIt) {
    struct Case {
        PanelPoint place;
        PanelRect window;
        PanelPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0, 130, 70}, {0, 70}},              // below is nearest
        {{19, 19}, {0, 0, 130, 70}, {19, 70}},
        {{300, 300}, {0, 0, 130, 70}, {300, 300}},       // clear already
        {{130, 0}, {0, 0, 130, 70}, {130, 0}},           // touching is clear
        {{0, 0}, {0, 60, 100, 130}, {100, 0}},           // right of it beats below
        {{114, 114}, {300, 200, 430, 270}, {100, 114}},  // left of it
        {{800, 600}, {700, 650, 830, 720}, {800, 500}},  // above: below and left lie off the screen
        {{0, 0}, {0, 0, 1024, 768}, {0, 0}},             // nowhere beside it: its place
    };
    for (const Case& c : cases) {
        const PanelPoint at = PlaceClearOf(c.place, 200, 150, c.window, 1024, 768);
        EXPECT_EQ(at.x, c.expected.x) << c.place.x << "," << c.place.y;
        EXPECT_EQ(at.y, c.expected.y) << c.place.x << "," << c.place.y;
    }
}

TEST(ComposeOverBackground, KeyedPixelsShowTheBackgroundExactlyBehindThem) {
    const PackedDib background = Background(40, 30);
    const PackedDib calendar = Calendar();
    for (int shift : {0, 1}) {
        const int left = 10 + shift, top = 7;
        const PackedDib out = ComposeOverBackground(calendar, background, left, top, kKeyColour);
        ASSERT_TRUE(out.IsWorkingForm());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint32_t expected = x == 2 && y == 1 ? kTextRgb : BackgroundRgb(left + x, top + y);
                EXPECT_EQ(ColourAt(out, x, y), expected) << x << "," << y << " shift " << shift;
            }
    }
}

TEST(ComposeOverBackground, PlacesOffTheBackgroundKeepTheKeyColour) {
    const PackedDib background = Background(6, 5);
    const PackedDib out = ComposeOverBackground(Calendar(), background, 4, -1, kKeyColour);
    ASSERT_TRUE(out);
    EXPECT_EQ(ColourAt(out, 0, 0), kKeyRgb);                    // above the background
    EXPECT_EQ(ColourAt(out, 1, 1), BackgroundRgb(5, 0));
    EXPECT_EQ(ColourAt(out, 2, 1), kTextRgb);
    EXPECT_EQ(ColourAt(out, 3, 2), kKeyRgb);                    // right of it
}

TEST(ComposeOverBackground, AnotherFormThanTheWorkingOneGivesNothing) {
    const PackedDib eightBit = PackedDib::MakePlain(5, 4, 8);
    EXPECT_FALSE(ComposeOverBackground(eightBit, Background(8, 8), 0, 0, kKeyColour));
    EXPECT_FALSE(ComposeOverBackground(Calendar(), eightBit, 0, 0, kKeyColour));
}
