// WebP pictures through libwebp's demuxer and decoder. The demuxer checks the
// file's chunks (a still picture is one frame covering the canvas) and that
// every frame lies inside the canvas; the decoder writes only into the buffer
// it is given, sized from the frame. An animation's first frame shows on a
// clear canvas: the background colour the file names is a hint that viewers
// (and libwebp's own animation decoder) leave aside, so it is not used.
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

int DecodeFrame(const WebPIterator& frame, FramePixels& pixels) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return kSpiInternalError;
    // The frame fits the canvas, which fits the picture size limit: no overflow.
    pixels.stride = static_cast<uint32_t>(frame.width) * 4;
    const size_t size = size_t{pixels.stride} * static_cast<uint32_t>(frame.height);
    pixels.bytes.reset(new (std::nothrow) uint8_t[size]());
    if (!pixels.bytes) return kSpiNoMemory;
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.bytes.get();
    config.output.u.RGBA.stride = static_cast<int>(pixels.stride);
    config.output.u.RGBA.size = size;
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
    if (status == VP8_STATUS_OK) return kSpiSuccess;
    return status == VP8_STATUS_OUT_OF_MEMORY ? kSpiNoMemory : kSpiBrokenData;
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
    if (!frame.Found()) return kSpiBrokenData;
    FramePixels pixels;
    result = DecodeFrame(frame.Get(), pixels);
    if (result != kSpiSuccess) return result;
    PackedDib block;
    result = AllocatePicture(shape, block);
    if (result != kSpiSuccess) return result;
    FillWhite(shape, block);
    ComposeFrame(frame.Get(), pixels, shape, block);
    out = std::move(block);
    return kSpiSuccess;
}
