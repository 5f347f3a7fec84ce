/*
 * Draws repeatable 24-bit pictures from a seed and writes the input files the benchmarks share. In
 * a screenshot one random state is passed by reference through the font, icons, windows and
 * taskbar, each taking the next numbers, so changing the order of those calls changes the picture.
 * Canvas does the clipping and mixing, Font supplies the glyphs, and the drawing functions combine
 * the two, painting from back to front. The photo panes come from MakePicture, run with a seed
 * taken from the same state.
 */
#include "bench/Pictures.h"

#include <array>
#include <cmath>
#include <vector>

#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"
#include "image/core/Resize.h"

namespace {

constexpr int kJpegQuality = 90;

// A xorshift step: from state 1 the next value is 270369. Zero maps to zero, so the state has to
// start nonzero.
uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Saturates, where a bare cast would wrap: 260 gives 255, not 4.
uint8_t Clamp(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// ---- The screenshot's drawing: colours in blue, green, red order, rows from the top.

struct Colour {
    uint8_t blue, green, red;
};

// The last column inside is left + width - 1 and the last row top + height - 1.
struct Box {
    int left, top, width, height;
};

// Refers to the picture without owning it, so the PackedDib must outlive the canvas. Shapes reach
// the pixels through Blend, which lets them hang over the picture's edge.
class Canvas {
public:
    explicit Canvas(PackedDib& dib) : dib_(dib), width_(dib.Header().width), height_(dib.Header().height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Mixes colour into the pixel by coverage 0..255; outside the picture nothing happens.
    void Blend(int x, int y, Colour colour, int coverage) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t* pixel = dib_.Pixel24(x, y);
        const uint8_t parts[3] = {colour.blue, colour.green, colour.red};
        // The difference is a signed int, so darkening works as well: 200 towards 100 at coverage
        // 96 is 200 - 9600 / 255 = 163. Coverage 255 gives the colour exactly.
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] + (parts[c] - pixel[c]) * coverage / 255);
    }
    void Fill(const Box& box, Colour colour) {
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x) Blend(x, y, colour, 255);
    }
    // A left-to-right blend from one colour to the other.
    void FillAcross(const Box& box, Colour from, Colour to) {
        for (int x = box.left; x < box.left + box.width; ++x) {
            // Runs from 0 in the left column to 255 in the right one; a box one pixel wide divides
            // by 1 and shows only the first colour.
            const int share = (x - box.left) * 255 / (box.width > 1 ? box.width - 1 : 1);
            const Colour colour{Clamp(from.blue + (to.blue - from.blue) * share / 255),
                                Clamp(from.green + (to.green - from.green) * share / 255),
                                Clamp(from.red + (to.red - from.red) * share / 255)};
            Fill({x, box.top, 1, box.height}, colour);
        }
    }
    void Frame(const Box& box, Colour colour) {
        // The four edges lie inside the box; the corners are painted twice, which changes nothing
        // at full coverage.
        Fill({box.left, box.top, box.width, 1}, colour);
        Fill({box.left, box.top + box.height - 1, box.width, 1}, colour);
        Fill({box.left, box.top, 1, box.height}, colour);
        Fill({box.left + box.width - 1, box.top, 1, box.height}, colour);
    }
    // The grainy waves of MakePicture, copied into the box.
    void Photo(const Box& box, uint32_t seed) {
        PackedDib photo = MakePicture(box.width, box.height, seed);
        // Without a picture the box keeps what was painted there before.
        if (!photo) return;
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x) {
                const uint8_t* from = photo.Pixel24(x, y);
                Blend(box.left + x, box.top + y, {from[0], from[1], from[2]}, 255);
            }
    }

private:
    PackedDib& dib_;
    int width_, height_;
};

// Glyphs of 6 x 10 cells: a few strokes each, with the half-covered pixels
// beside every stroke that font smoothing leaves.
constexpr int kGlyphWidth = 6, kGlyphHeight = 10, kGlyphCount = 48, kLineHeight = 16;

// Makes its glyphs once, at construction. Each takes one number for the stroke count and one per
// stroke, so the shared state moves on by 3 to 5 numbers a glyph.
class Font {
public:
    explicit Font(uint32_t& state) {
        for (auto& glyph : glyphs_) {
            const int strokes = 2 + static_cast<int>(NextRandom(state) % 3);
            for (int s = 0; s < strokes; ++s) AddStroke(glyph, NextRandom(state));
        }
    }
    void Draw(Canvas& canvas, int left, int top, uint32_t index, Colour ink) const {
        // The remainder lets a caller pass a raw random number as the index.
        const auto& glyph = glyphs_[index % kGlyphCount];
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
                if (glyph[y][x]) canvas.Blend(left + x, top + y, ink, glyph[y][x]);
    }

private:
    using Glyph = std::array<std::array<uint8_t, kGlyphWidth>, kGlyphHeight>;
    // Keeps the larger coverage, so the faint side of one stroke cannot thin the core of another.
    // Cells past the right or bottom are dropped; negative positions are not tested, and AddStroke
    // passes none.
    static void Cover(Glyph& glyph, int x, int y, uint8_t coverage) {
        if (x < kGlyphWidth && y < kGlyphHeight && glyph[y][x] < coverage) glyph[y][x] = coverage;
    }
    static void AddStroke(Glyph& glyph, uint32_t bits) {
        // Gives at 0 to 4, from 0 to 3 and, below, to 5 to 9, so an upright or slanted stroke has
        // at least two rows. Shifting before the cast keeps the int positive and with it the
        // remainder.
        const int at = static_cast<int>(bits >> 4) % 5, from = static_cast<int>(bits >> 8) % 4;
        const int to = 5 + static_cast<int>(bits >> 12) % 5;
        switch (bits % 3) {
            case 0:  // upright
                for (int y = from; y < to; ++y) Cover(glyph, at, y, 255), Cover(glyph, at + 1, y, 96);
                break;
            case 1:  // level
                for (int x = 0; x < 5; ++x) Cover(glyph, x, at * 2, 255), Cover(glyph, x, at * 2 + 1, 64);
                break;
            default:  // slanted
                // Moves one column right every two rows: from 0 to 9 the core ends in column 4 and
                // its soft side in column 5, the glyph's last.
                for (int y = from; y < to; ++y) Cover(glyph, (y - from) / 2, y, 200), Cover(glyph, (y - from) / 2 + 1, y, 80);
        }
    }
    std::array<Glyph, kGlyphCount> glyphs_{};
};

// Lines of words of random glyphs across the box, as many as fit.
void DrawText(Canvas& canvas, const Font& font, const Box& box, Colour ink, uint32_t& state, int lines) {
    // A line needs its full 16 rows, so a box 40 high holds two.
    for (int line = 0; line < lines && (line + 1) * kLineHeight <= box.height; ++line) {
        int x = box.left;
        const int end = box.left + box.width - kGlyphWidth;
        while (x < end) {
            // Words have 2 to 9 letters, 7 pixels apart; a word stops early once x reaches end,
            // which keeps the last glyph inside the box.
            const int letters = 2 + static_cast<int>(NextRandom(state) % 8);
            for (int i = 0; i < letters && x < end; ++i, x += kGlyphWidth + 1)
                font.Draw(canvas, x, box.top + line * kLineHeight, NextRandom(state), ink);
            x += 5;
        }
    }
}

constexpr Colour kWhite{255, 255, 255}, kBlack{20, 20, 20}, kFace{240, 240, 240}, kShade{160, 160, 160};

void DrawWindow(Canvas& canvas, const Font& font, const Box& box, uint32_t& state) {
    constexpr int kTitle = 30, kToolbar = 34;
    canvas.Fill(box, kWhite);
    canvas.FillAcross({box.left, box.top, box.width, kTitle}, {180, 90, 10}, {230, 170, 90});
    DrawText(canvas, font, {box.left + 10, box.top + 10, box.width / 3, kLineHeight}, kWhite, state, 1);
    canvas.Fill({box.left, box.top + kTitle, box.width, kToolbar}, kFace);
    // Buttons 26 pixels wide start every 32 pixels and stay within the left half.
    for (int x = box.left + 8; x + 26 < box.left + box.width / 2; x += 32) canvas.Frame({x, box.top + kTitle + 4, 26, 26}, kShade);
    const int bodyTop = box.top + kTitle + kToolbar + 8;
    const Box text{box.left + 12, bodyTop, box.width / 2 - 24, box.top + box.height - bodyTop - 8};
    DrawText(canvas, font, text, kBlack, state, text.height / kLineHeight);
    // The right half takes the photo, as tall as the text area. Its seed is drawn after the body
    // text, so the amount of text affects which photo appears.
    canvas.Photo({box.left + box.width / 2, bodyTop, box.width / 2 - 12, text.height}, NextRandom(state));
    // Comes last because the title bar and toolbar fills would cover the border.
    canvas.Frame(box, {90, 90, 90});
}

void DrawWallpaper(Canvas& canvas) {
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // Both stay below 255, so blue reaches at most 120 + 127 = 247 and no channel
            // saturates.
            const int down = y * 255 / canvas.Height(), across = x * 255 / canvas.Width();
            canvas.Blend(x, y, {Clamp(120 + down / 2), Clamp(60 + across / 4 + down / 4), Clamp(20 + across / 5)}, 255);
        }
}

void DrawIcons(Canvas& canvas, const Font& font, uint32_t& state, int bottom) {
    for (int top = 16; top + 80 < bottom; top += 90) {
        // Braced initialisers are evaluated left to right, so blue gets the first number and green
        // the second with every compiler.
        const Colour colour{Clamp(static_cast<int>(NextRandom(state) & 255)), Clamp(static_cast<int>(NextRandom(state) & 255)), 200};
        canvas.FillAcross({24, top, 48, 48}, colour, kWhite);
        canvas.Frame({24, top, 48, 48}, kBlack);
        DrawText(canvas, font, {12, top + 54, 72, kLineHeight}, kWhite, state, 1);
    }
}

void DrawTaskbar(Canvas& canvas, const Font& font, uint32_t& state, int height) {
    const int top = canvas.Height() - height;
    canvas.Fill({0, top, canvas.Width(), height}, {48, 40, 36});
    // Stops 120 pixels short of the right edge to leave room for the last text: a width of 1920
    // gives ten buttons, starting at 60 to 1590.
    for (int x = 60; x + 160 < canvas.Width() - 120; x += 170) {
        canvas.Fill({x, top + 6, 160, height - 12}, {80, 70, 64});
        DrawText(canvas, font, {x + 8, top + height / 2 - 5, 144, kLineHeight}, kWhite, state, 1);
    }
    DrawText(canvas, font, {canvas.Width() - 100, top + height / 2 - 5, 90, kLineHeight}, kWhite, state, 1);
}

}  // namespace

PackedDib MakePicture(int width, int height, uint32_t seed) {
    PackedDib dib = PackedDib::Make24(width, height);
    if (!dib) return dib;
    // Per-column and per-row waves, precomputed: the picture is made once per
    // benchmark, but 12 Mpx of sin() calls would still take a while.
    std::vector<int> waveX(width), waveY(height);
    for (int x = 0; x < width; ++x) waveX[x] = static_cast<int>(60 * std::sin(x * 0.013) + 30 * std::sin(x * 0.071));
    for (int y = 0; y < height; ++y) waveY[y] = static_cast<int>(60 * std::cos(y * 0.017) + 30 * std::sin(y * 0.053));
    // Zero would hold NextRandom at zero for good, so seeds 0 and 1 give the same picture.
    uint32_t state = seed ? seed : 1;
    for (int y = 0; y < height; ++y) {
        uint8_t* pixel = dib.Pixel24(0, y);
        const int down = y * 255 / height;
        for (int x = 0; x < width; ++x, pixel += 3) {
            const int across = x * 255 / width;
            // One value of -8 to 7 goes to all three channels, so the grain varies brightness
            // rather than colour.
            const int grain = static_cast<int>(NextRandom(state) & 15) - 8;
            // At the top left waveX is 0 and waveY 60, which makes blue 128, green 100 and red 110
            // before the grain.
            pixel[0] = Clamp(128 + waveX[x] - down / 3 + grain);
            pixel[1] = Clamp(across / 2 + waveY[y] + 40 + grain);
            pixel[2] = Clamp(down / 2 + (waveX[x] + waveY[y]) / 2 + 80 + grain);
        }
    }
    return dib;
}

PackedDib MakeScreenshot(int width, int height, uint32_t seed) {
    PackedDib dib = PackedDib::Make24(width, height);
    if (!dib) return dib;
    Canvas canvas(dib);
    uint32_t state = seed ? seed : 1;
    // Uses up the first numbers of the sequence, so it has to stay ahead of the drawing calls.
    const Font font(state);
    constexpr int kTaskbar = 40;
    DrawWallpaper(canvas);
    DrawIcons(canvas, font, state, height - kTaskbar);
    // Windows cascade from the upper left, each a little over half the screen.
    const int windowWidth = width * 11 / 20, windowHeight = height * 11 / 20;
    // Later windows cover earlier ones; at a width of 1920 their left edges are 120, 394 and 668.
    for (int k = 0; k < 3; ++k)
        DrawWindow(canvas, font, {120 + k * width / 7, 40 + k * height / 7, windowWidth, windowHeight}, state);
    DrawTaskbar(canvas, font, state, kTaskbar);
    return dib;
}

PackedDib EnlargedPhoto(const char* jpegPath, int width, int height) {
    PackedDib photo, enlarged;
    // A failed resize gives an empty picture just as a failed read does.
    if (ReadJpeg(photo, jpegPath, 0) <= 0 || !CubicEnlarge(photo, width, height, enlarged, nullptr)) return PackedDib();
    return enlarged;
}

std::string PicturePath(const std::string& folder, const char* name) { return folder + "/" + name; }

bool WritePictures(const std::string& folder) {
    const PackedDib large = MakePicture(4000, 3000);
    const PackedDib small = MakePicture(640, 480);
    const PackedDib dot = MakePicture(1, 1);
    if (!large || !small || !dot) return false;
    // Stops at the first file that fails and leaves those already written in the folder.
    return WriteJpeg(large, PicturePath(folder, "4000x3000.jpg").c_str(), kJpegQuality) &&
           WritePng(PicturePath(folder, "4000x3000.png").c_str(), large.Header(), large.Bits()) &&
           WritePng(PicturePath(folder, "640x480.png").c_str(), small.Header(), small.Bits()) &&
           WriteJpeg(dot, PicturePath(folder, "1x1.jpg").c_str(), kJpegQuality) &&
           WritePng(PicturePath(folder, "1x1.png").c_str(), dot.Header(), dot.Bits());
}
