// WebP pictures through libwebp's demuxer and decoder. The demuxer checks the
// file's chunks (a still picture is one frame covering the canvas) and that
// every frame lies inside the canvas; the decoder writes only into the buffer
// it is given, sized from the frame. An opaque frame covering the canvas is
// decoded straight into the picture's rows; one with transparency, or one
// smaller than the canvas, through a buffer of its own, composed over white.
// An animation's first frame shows on a clear canvas: the background colour
// the file names is a hint that viewers (and libwebp's own animation
// decoder) leave aside, so it is not used.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "plugins/core/PictureBlock.h"
#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"

namespace {

struct DemuxerDeleter {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxerDeleter>;

// One frame of a demuxed file, released with it.
class Frame {
public:
    Frame(const WebPDemuxer* demuxer, int number) : found_(WebPDemuxGetFrame(demuxer, number, &iterator_) != 0) {}
    ~Frame() {
        if (found_) WebPDemuxReleaseIterator(&iterator_);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool Found() const { return found_; }
    const WebPIterator& Get() const { return iterator_; }

private:
    WebPIterator iterator_{};
    bool found_;
};

// A frame's pixels: blue, green, red and alpha (not premultiplied), top row first.
struct FramePixels {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t stride = 0;
};

int StatusCode(VP8StatusCode status) {
    if (status == VP8_STATUS_OK) return kSpiSuccess;
    return status == VP8_STATUS_OUT_OF_MEMORY ? kSpiNoMemory : kSpiBrokenData;
}

// Decodes the frame into rows of the colour space that external memory holds.
int DecodeInto(const WebPIterator& frame, WEBP_CSP_MODE mode, uint8_t* rows, int stride, size_t size,
               bool bottomUp) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return kSpiInternalError;
    config.output.colorspace = mode;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rows;
    config.output.u.RGBA.stride = stride;
    config.output.u.RGBA.size = size;
    config.options.flip = bottomUp ? 1 : 0;
    return StatusCode(WebPDecode(frame.fragment.bytes, frame.fragment.size, &config));
}

// libwebp reads a bitstream's headers (for a lossless one its transforms and
// codes too) before it looks at the output buffer: told of none, a frame whose
// headers are sound gets as far as refusing that, and a broken one fails
// before a byte of the picture is allocated.
bool HeadersSound(const WebPIterator& frame) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return false;
    config.output.colorspace = MODE_BGR;
    config.output.is_external_memory = 1;
    return WebPDecode(frame.fragment.bytes, frame.fragment.size, &config) == VP8_STATUS_INVALID_PARAM;
}

int DecodeFrame(const WebPIterator& frame, FramePixels& pixels) {
    // The frame fits the canvas, which fits the picture size limit: no overflow.
    pixels.stride = static_cast<uint32_t>(frame.width) * 4;
    const size_t size = size_t{pixels.stride} * static_cast<uint32_t>(frame.height);
    // The decoder writes every byte of a frame it decodes.
    pixels.bytes.reset(new (std::nothrow) uint8_t[size]);
    if (!pixels.bytes) return kSpiNoMemory;
    return DecodeInto(frame, MODE_BGRA, pixels.bytes.get(), static_cast<int>(pixels.stride), size, false);
}

// A channel of a pixel of the given opacity over white, rounded to the nearest.
uint8_t OverWhite(uint8_t value, uint8_t alpha) {
    return static_cast<uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

void FillWhite(const PictureShape& shape, PackedDib& block) {
    for (int32_t y = 0; y < shape.height; ++y)
        std::memset(block.Bits() + size_t(y) * shape.stride, 255, size_t(shape.width) * 3);
}

// The frame at its place on the block, which is bottom row first.
void ComposeFrame(const WebPIterator& frame, const FramePixels& pixels, const PictureShape& shape, PackedDib& block) {
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* source = pixels.bytes.get() + size_t(y) * pixels.stride;
        const int32_t storedRow = shape.height - 1 - (frame.y_offset + y);
        uint8_t* target = block.Bits() + size_t(storedRow) * shape.stride + size_t(frame.x_offset) * 3;
        for (int x = 0; x < frame.width; ++x, source += 4, target += 3) {
            target[0] = OverWhite(source[0], source[3]);
            target[1] = OverWhite(source[1], source[3]);
            target[2] = OverWhite(source[2], source[3]);
        }
    }
}

}  // namespace

bool IsWebp(const uint8_t* head, size_t length) {
    return length >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0;
}

int DecodeWebp(const uint8_t* data, size_t length, PackedDib& out) {
    out = PackedDib();
    if (!IsWebp(data, length)) return kSpiUnknownFormat;
    const WebPData file{data, length};
    const Demuxer demuxer(WebPDemux(&file));
    if (!demuxer) return kSpiBrokenData;
    PictureShape shape;
    int result = PlanPicture(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH),
                             WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT), 24, 0, shape);
    if (result != kSpiSuccess) return result;
    const Frame frame(demuxer.get(), 1);
    if (!frame.Found() || !HeadersSound(frame.Get())) return kSpiBrokenData;
    PackedDib block;
    result = AllocatePicture(shape, block);
    if (result != kSpiSuccess) return result;
    const WebPIterator& first = frame.Get();
    const bool coversCanvas = first.width == shape.width && first.height == shape.height;
    if (coversCanvas && !first.has_alpha) {
        result = DecodeInto(first, MODE_BGR, block.Bits(), static_cast<int>(shape.stride), shape.imageSize, true);
    } else {
        FramePixels pixels;
        result = DecodeFrame(first, pixels);
        if (result == kSpiSuccess) {
            FillWhite(shape, block);
            ComposeFrame(first, pixels, shape, block);
        }
    }
    if (result != kSpiSuccess) return result;
    out = std::move(block);
    return kSpiSuccess;
}
