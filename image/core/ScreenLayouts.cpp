/*
 * Composes a screen-sized 24-bit picture from another picture without distorting it beyond
 * rounding to whole pixels. ComposeOnScreen checks both sizes and the pixel form, then takes one
 * of two paths. The fitted path computes a target rectangle, resizes the picture to it and copies
 * it over a filled background; the covering path computes the visible source rectangle, cuts it
 * out and resizes it to the screen. Both build their result in a local block and move it to the
 * caller last, so a failure leaves the caller's picture alone.
 */
#include "image/core/ScreenLayouts.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "image/core/Resize.h"

namespace {

// round(value x numerator / denominator), halves up, at least 1.
int ScaledSide(int64_t value, int64_t numerator, int64_t denominator) {
    // Doubling both terms allows rounding halves up in integers: 5 x 3 / 2 is 7.5 and gives (30 +
    // 2) / 4 = 8.
    const int64_t rounded = (2 * value * numerator + denominator) / (2 * denominator);
    return static_cast<int>(std::max<int64_t>(rounded, 1));
}

// True when width x height is at least as wide as screenWidth x screenHeight.
bool WiderThanScreen(int width, int height, int screenWidth, int screenHeight) {
    // Cross-multiplying compares the ratios exactly, and the 64-bit products cannot overflow.
    // Equal ratios count as wider.
    return int64_t{width} * screenHeight >= int64_t{height} * screenWidth;
}

// Where `part` cells start when centred in `whole`: the odd cell goes after them.
int CentredStart(int whole, int part) { return (whole - part) / 2; }

bool ValidScreen(int screenWidth, int screenHeight) {
    return screenWidth > 0 && screenHeight > 0 && screenWidth <= kCubicMaxSide && screenHeight <= kCubicMaxSide;
}

size_t RowBytes(int width) { return RowStride(width, 24); }

// The stored row of row y counted from the top.
const uint8_t* TopRow(const PackedDib& dib, int y) {
    // Rows are stored bottom up: with height 3, row 0 from the top is stored row 2.
    return dib.Bits() + static_cast<size_t>(dib.Header().height - 1 - y) * RowBytes(dib.Header().width);
}
uint8_t* TopRow(PackedDib& dib, int y) {
    return dib.Bits() + static_cast<size_t>(dib.Header().height - 1 - y) * RowBytes(dib.Header().width);
}

// The part of a working-form picture as a picture of its own; empty without memory.
PackedDib CopyPart(const PackedDib& picture, const LayoutRect& part) {
    // No bounds are checked here: the part must lie inside the picture, as the rectangles from
    // CoverScreen do.
    PackedDib out = PackedDib::Make24(part.width, part.height);
    if (!out) return out;
    for (int y = 0; y < part.height; ++y)
        std::memcpy(TopRow(out, y), TopRow(picture, part.top + y) + 3 * static_cast<size_t>(part.left),
                    3 * static_cast<size_t>(part.width));
    return out;
}

void FillWithColour(PackedDib& dib, uint32_t colour) {
    // The colour holds blue in its third byte and red in its lowest, while pixels are stored blue
    // first: 0x00102030 becomes the bytes 10, 20, 30 in hexadecimal.
    const uint8_t bgr[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour)};
    const int width = dib.Header().width;
    uint8_t* first = TopRow(dib, 0);
    for (int x = 0; x < width; ++x) std::memcpy(first + 3 * static_cast<size_t>(x), bgr, 3);
    for (int y = 1; y < dib.Header().height; ++y) std::memcpy(TopRow(dib, y), first, RowBytes(width));
}

// Expects a picture of exactly the size of the rectangle, which must lie inside the screen. Pixels
// outside it stay as they are, so the background has to be filled beforehand.
void Place(const PackedDib& picture, const LayoutRect& where, PackedDib& screen) {
    for (int y = 0; y < where.height; ++y)
        std::memcpy(TopRow(screen, where.top + y) + 3 * static_cast<size_t>(where.left), TopRow(picture, y),
                    3 * static_cast<size_t>(where.width));
}

// The picture at the new size: averaged straight from the source when no side
// grows, else resized in a copy; empty when a step fails.
PackedDib Resized(const PackedDib& picture, int width, int height, Progress* progress) {
    PackedDib out;
    // AreaAverage leaves its source unchanged and needs no copy. Resize replaces the block it is
    // given, so the caller's picture is copied first.
    if (width <= picture.Header().width && height <= picture.Header().height) {
        if (!AreaAverage(picture, width, height, out, progress)) return PackedDib();
        return out;
    }
    out = picture.Copy();
    if (out && !Resize(out, width, height, progress)) return PackedDib();
    return out;
}

bool SameSize(const PackedDib& picture, int width, int height) {
    return picture.Header().width == width && picture.Header().height == height;
}

ComposeCode ComposeFitted(const PackedDib& picture, int screenWidth, int screenHeight, uint32_t desktopColour,
                          PackedDib& out, Progress* progress) {
    const LayoutRect where = FitInsideScreen(picture.Header().width, picture.Header().height, screenWidth,
                                             screenHeight);
    // Stays empty when the picture already has the fitted size; the original is then placed
    // directly, saving a copy.
    PackedDib resized;
    if (!SameSize(picture, where.width, where.height)) {
        resized = Resized(picture, where.width, where.height, progress);
        if (!resized) return ComposeCode::kNoMemory;
    }
    PackedDib screen = PackedDib::Make24(screenWidth, screenHeight);
    if (!screen) return ComposeCode::kNoMemory;
    FillWithColour(screen, desktopColour);
    Place(resized ? resized : picture, where, screen);
    out = std::move(screen);
    return ComposeCode::kComposed;
}

// Only the shown part is resized: a long picture is cut first.
ComposeCode ComposeCovering(const PackedDib& picture, int screenWidth, int screenHeight, PackedDib& out,
                            Progress* progress) {
    const LayoutRect shown = CoverScreen(picture.Header().width, picture.Header().height, screenWidth,
                                         screenHeight);
    // An uncut picture goes straight from the source to the screen size, and the Resize below then
    // finds equal sizes and does nothing. Otherwise the cut part becomes a picture of its own,
    // which that Resize scales in place.
    PackedDib screen = SameSize(picture, shown.width, shown.height)
                           ? Resized(picture, screenWidth, screenHeight, progress)
                           : CopyPart(picture, shown);
    if (screen && !Resize(screen, screenWidth, screenHeight, progress)) screen = PackedDib();
    if (!screen) return ComposeCode::kNoMemory;
    out = std::move(screen);
    return ComposeCode::kComposed;
}

}  // namespace

LayoutRect FitInsideScreen(int width, int height, int screenWidth, int screenHeight) {
    // Starts as the full screen and shrinks one side only. A 400 x 300 picture on a 1000 x 600
    // screen counts as taller, so it becomes 800 x 600 at left 100, top 0.
    LayoutRect where{0, 0, screenWidth, screenHeight};
    if (WiderThanScreen(width, height, screenWidth, screenHeight))
        where.height = std::min(ScaledSide(height, screenWidth, width), screenHeight);
    else
        where.width = std::min(ScaledSide(width, screenHeight, height), screenWidth);
    where.left = CentredStart(screenWidth, where.width);
    where.top = CentredStart(screenHeight, where.height);
    return where;
}

LayoutRect CoverScreen(int width, int height, int screenWidth, int screenHeight) {
    // Starts as the whole picture and cuts one side only. For 400 x 300 on 1000 x 600 the width
    // stays 400 and 240 rows are shown, starting at row 30.
    LayoutRect shown{0, 0, width, height};
    if (WiderThanScreen(width, height, screenWidth, screenHeight))
        shown.width = std::min(ScaledSide(height, screenWidth, screenHeight), width);
    else
        shown.height = std::min(ScaledSide(width, screenHeight, screenWidth), height);
    shown.left = CentredStart(width, shown.width);
    shown.top = CentredStart(height, shown.height);
    return shown;
}

ComposeCode ComposeOnScreen(const PackedDib& picture, ScreenFill fit, int screenWidth, int screenHeight,
                            uint32_t desktopColour, PackedDib& out, Progress* progress) {
    if (!ValidScreen(screenWidth, screenHeight)) return ComposeCode::kBadSize;
    if (!FitsPictureLimit(screenWidth, screenHeight)) return ComposeCode::kNoMemory;
    // Must pass before any layout work, since the row helpers here compute addresses for 24-bit
    // pixels only.
    if (!picture.IsWorkingForm()) return ComposeCode::kNotWorkingForm;
    if (!FitsPictureLimit(picture.Header().width, picture.Header().height)) return ComposeCode::kNoMemory;
    if (fit == ScreenFill::kInside)
        return ComposeFitted(picture, screenWidth, screenHeight, desktopColour, out, progress);
    return ComposeCovering(picture, screenWidth, screenHeight, out, progress);
}
