/*
 * Decides how a display method changes a picture for the screen and carries that out. NeedsResize
 * is the one test behind both ReducedDecodeTarget, which limits a decode beforehand, and
 * ShapeForScreen, which resizes afterwards, so the two agree on which pictures are touched. Both
 * need the picture's full size, not that of a reduced decode. BorderAverage stands apart and only
 * reads pixels.
 */
#include "changer/core/ChangerPicture.h"

#include <cmath>
#include <utility>

#include "image/core/Resize.h"
#include "image/core/ScreenLayouts.h"

namespace {

struct ChannelSums {
    uint64_t blue = 0;
    uint64_t green = 0;
    uint64_t red = 0;
    uint64_t count = 0;

    void Add(const uint8_t* pixel) {
        blue += pixel[0];
        green += pixel[1];
        red += pixel[2];
        ++count;
    }
};

}  // namespace

bool DisplayMethodFromSetting(int value, DisplayMethod& method) {
    if (value < 0 || value >= kDisplayMethodCount) return false;
    method = static_cast<DisplayMethod>(value);
    return true;
}

int TileFlag(DisplayMethod method) { return method == DisplayMethod::Tile ? 1 : 0; }

// The three resizing methods get 0 like Centre, because their picture is written in its final size
// and must not be stretched again.
int WallpaperStyle(DisplayMethod method) { return method == DisplayMethod::Stretch ? 2 : 0; }

bool NeedsResize(DisplayMethod method, PictureSize picture, PictureSize screen) {
    const bool screenSized = picture.width == screen.width && picture.height == screen.height;
    switch (method) {
    case DisplayMethod::ShrinkToFit:
        // Smaller pictures stay as they are: 800 x 600 on 1920 x 1080 is left alone here, while
        // Fit enlarges it.
        return picture.width > screen.width || picture.height > screen.height;
    case DisplayMethod::Fit:
    case DisplayMethod::Cover:
        return !screenSized;
    default:
        return false;
    }
}

PictureSize FitSize(PictureSize picture, PictureSize screen) {
    // The products are taken in 64 bits, as two large sides could overflow an int. For 4000 x 3000
    // on 1920 x 1080, 4320000 is less than 5760000, so the height limits and the result is 1440 x
    // 1080.
    const int64_t w = picture.width, h = picture.height, W = screen.width, H = screen.height;
    PictureSize fitted = w * H < W * h ? PictureSize{static_cast<int>(w * H / h), screen.height}
                                       : PictureSize{screen.width, static_cast<int>(W * h / w)};
    if (fitted.width < 1) fitted.width = 1;
    if (fitted.height < 1) fitted.height = 1;
    return fitted;
}

int ReducedDecodeTarget(DisplayMethod method, PictureSize picture, PictureSize screen) {
    if (!NeedsResize(method, picture, screen) || picture.width <= 0 || picture.height <= 0) return 0;
    const double across = static_cast<double>(screen.width) / picture.width;
    const double down = static_cast<double>(screen.height) / picture.height;
    // Cover needs the larger scale, the others the smaller. For 4000 x 2000 on 1000 x 1000 the
    // scales are 0.25 and 0.5: Fit gives 1000, Cover 2000.
    const double scale = method == DisplayMethod::Cover ? std::fmax(across, down) : std::fmin(across, down);
    const int longest = picture.width > picture.height ? picture.width : picture.height;
    return static_cast<int>(std::ceil(longest * scale));
}

uint32_t BorderAverage(const PackedDib& picture) {
    if (!picture.IsWorkingForm()) return 0;
    const int width = picture.Header().width;
    const int height = picture.Header().height;
    // Rows are padded to four bytes, so a row of 5 pixels takes 16 bytes, not 15.
    const uint32_t stride = RowStride(width, 24);
    const uint8_t* rows = picture.Bits();
    ChannelSums sums;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(y) * stride;
        const bool edgeRow = y == 0 || y == height - 1;
        if (edgeRow) {
            for (int x = 0; x < width; ++x) sums.Add(row + 3 * x);
            continue;
        }
        sums.Add(row);
        sums.Add(row + 3 * (width - 1));
    }
    // A picture one row high counts its row twice, as its first and its last.
    if (height == 1)
        for (int x = 0; x < width; ++x) sums.Add(rows + 3 * x);
    const uint32_t red = static_cast<uint32_t>(sums.red / sums.count);
    const uint32_t green = static_cast<uint32_t>(sums.green / sums.count);
    const uint32_t blue = static_cast<uint32_t>(sums.blue / sums.count);
    // Red goes into the lowest byte, the reverse of the pixel's byte order: red 255, green 128,
    // blue 0 gives 0x000080FF.
    return red | green << 8 | blue << 16;
}

bool ShapeForScreen(PackedDib& picture, DisplayMethod method, PictureSize original, PictureSize screen) {
    if (!picture.IsWorkingForm()) return false;
    // Judged by the original size: a reduced decode may already lie within the screen and would
    // wrongly pass as finished.
    if (!NeedsResize(method, original, screen)) return true;
    if (method != DisplayMethod::Cover) {
        const PictureSize fitted = FitSize(original, screen);
        return Resize(picture, fitted.width, fitted.height, nullptr);
    }
    // Composed into a block of its own, so that a failure leaves the caller's picture untouched.
    PackedDib covered;
    const ComposeCode code = ComposeOnScreen(picture, ScreenFill::kCover, screen.width, screen.height,
                                             0, covered, nullptr);
    if (code != ComposeCode::kComposed) return false;
    picture = std::move(covered);
    return true;
}
