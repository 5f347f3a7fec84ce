#include "changer/core/ChangerPicture.h"

#include <cmath>
#include <utility>

#include "image/core/ExifOrientation.h"
#include "image/core/Resize.h"
#include "image/core/ScreenLayouts.h"

namespace {

bool IsWorkingForm(const PackedDib& picture) {
    return picture && picture.Length() >= kDibHeaderSize && picture.Header().bitCount == 24 &&
           picture.Header().width > 0 && picture.Header().height > 0;
}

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

bool IsFrameMarker(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsQuarterTurn(Orientation orientation) {
    return orientation == Orientation::Transposed || orientation == Orientation::TurnedLeft ||
           orientation == Orientation::Transversed || orientation == Orientation::TurnedRight;
}

uint16_t BigEndian16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

}  // namespace

bool DisplayMethodFromSetting(int value, DisplayMethod& method) {
    if (value < 0 || value >= kDisplayMethodCount) return false;
    method = static_cast<DisplayMethod>(value);
    return true;
}

int TileFlag(DisplayMethod method) { return method == DisplayMethod::Tile ? 1 : 0; }

int WallpaperStyle(DisplayMethod method) { return method == DisplayMethod::Stretch ? 2 : 0; }

bool NeedsResize(DisplayMethod method, PictureSize picture, PictureSize screen) {
    const bool screenSized = picture.width == screen.width && picture.height == screen.height;
    switch (method) {
    case DisplayMethod::ShrinkToFit:
        return picture.width > screen.width || picture.height > screen.height;
    case DisplayMethod::Fit:
    case DisplayMethod::Cover:
        return !screenSized;
    default:
        return false;
    }
}

PictureSize FitSize(PictureSize picture, PictureSize screen) {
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
    const double scale = method == DisplayMethod::Cover ? std::fmax(across, down) : std::fmin(across, down);
    const int longest = picture.width > picture.height ? picture.width : picture.height;
    return static_cast<int>(std::ceil(longest * scale));
}

uint32_t BorderAverage(const PackedDib& picture) {
    if (!IsWorkingForm(picture)) return 0;
    const int width = picture.Header().width;
    const int height = picture.Header().height;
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
    return red | green << 8 | blue << 16;
}

bool JpegUprightSize(const uint8_t* bytes, size_t length, PictureSize& size) {
    if (length < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    Orientation orientation = Orientation::AsStored;
    bool exifSeen = false;
    size_t at = 2;
    while (at + 4 <= length) {
        if (bytes[at] != 0xFF) return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const size_t segment = BigEndian16(bytes + at + 2);
        if (segment < 2) return false;
        const uint8_t* payload = bytes + at + 4;
        const size_t available = length - (at + 4);
        const size_t payloadLength = segment - 2 < available ? segment - 2 : available;
        if (marker == 0xE1 && !exifSeen && IsExifSegment(payload, payloadLength)) {
            orientation = ExifSegmentOrientation(payload, payloadLength);
            exifSeen = true;
        }
        if (IsFrameMarker(marker)) {
            if (payloadLength < 5) return false;
            const int height = BigEndian16(payload + 1);
            const int width = BigEndian16(payload + 3);
            if (width == 0 || height == 0) return false;
            size = IsQuarterTurn(orientation) ? PictureSize{height, width} : PictureSize{width, height};
            return true;
        }
        at += 2 + segment;
    }
    return false;
}

bool ShapeForScreen(PackedDib& picture, DisplayMethod method, PictureSize original, PictureSize screen) {
    if (!IsWorkingForm(picture)) return false;
    if (!NeedsResize(method, original, screen)) return true;
    if (method != DisplayMethod::Cover) {
        const PictureSize fitted = FitSize(original, screen);
        return Resize(picture, fitted.width, fitted.height, nullptr);
    }
    PackedDib covered;
    const ComposeCode code = ComposeOnScreen(picture, ScreenFill::kCover, screen.width, screen.height,
                                             0, covered, nullptr);
    if (code != ComposeCode::kComposed) return false;
    picture = std::move(covered);
    return true;
}
