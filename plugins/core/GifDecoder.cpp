// GIF87a and GIF89a: the first frame composed on the logical screen, as an
// 8-bit picture whose colour table is the frame's (local or global) table
// padded with black to 256 entries, so that every index a stream can hold has
// a colour. Without any table the indices run along a grey ramp.
//
// Screen pixels the frame does not cover take the frame's transparent index
// when it has one (a viewer shows them like the frame's own see-through
// pixels), else the screen's background index; frame pixels outside the
// screen are dropped.
//
// A file is refused when the screen, the tables or the start of the first
// frame are missing. A compressed stream that stops early or turns broken (a
// code beyond the table) keeps what was decoded and the rest of the frame
// stays filled, as a partly downloaded GIF shows what arrived.
//
// No file costs much more than its pixels: the screen and the frame must
// fit the one picture size limit, and a screen above a few megapixels is
// made only when the bytes after the frame's start could fill it.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "base/LittleEndian.h"
#include "plugins/core/PictureBlock.h"
#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"

namespace {

constexpr size_t kSignatureSize = 6;
constexpr size_t kScreenDescriptorSize = 7;
constexpr size_t kFrameDescriptorSize = 9;
constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kFrameSeparator = 0x2C;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kPlainTextLabel = 0x01;
constexpr uint8_t kHasColorTable = 0x80;
constexpr uint8_t kInterlaced = 0x40;
constexpr uint8_t kHasTransparency = 0x01;
constexpr int kSmallestCodeSize = 2;
constexpr int kLargestCodeSize = 8;
constexpr int kLargestCodeWidth = 12;
constexpr uint32_t kCodeLimit = 1u << kLargestCodeWidth;
constexpr uint32_t kOutputTableEntries = 256;
// A screen any file may declare (4 MiB in 8 bits), even one that ends at its
// frame's start.
constexpr uint64_t kAlwaysAffordablePixels = uint64_t{1} << 22;
// A 12-bit code stands for at most kCodeLimit pixels, and narrower codes for
// fewer per bit: at most this many pixels per 3 bytes of data.
constexpr uint64_t kMostPixelsPerThreeBytes = 2 * kCodeLimit;

// Fields in file order; every read fails past the end of the data.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    size_t Left() const { return length_ - at_; }
    // The next count bytes, or null when fewer are left.
    const uint8_t* Take(size_t count) {
        if (count > length_ - at_) return nullptr;
        const uint8_t* bytes = data_ + at_;
        at_ += count;
        return bytes;
    }
    bool Byte(uint8_t& value) {
        const uint8_t* byte = Take(1);
        if (byte) value = *byte;
        return byte != nullptr;
    }

private:
    const uint8_t* data_;
    size_t length_;
    size_t at_ = 0;
};

struct ColorTable {
    const uint8_t* rgb = nullptr;  // null: none
    uint32_t entries = 0;
};

struct Frame {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool interlaced = false;
    ColorTable table;
    int codeSize = 0;
};

struct GifPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t background = 0;
    ColorTable global;
    bool transparent = false;
    uint8_t transparentIndex = 0;
    Frame frame;
};

// flags of a screen or frame descriptor: bit 7 says that a table of
// 2^(low 3 bits + 1) colours follows.
bool ReadColorTable(ByteReader& reader, uint8_t flags, ColorTable& table) {
    if (!(flags & kHasColorTable)) return true;
    table.entries = 2u << (flags & 7);
    table.rgb = reader.Take(3 * size_t{table.entries});
    return table.rgb != nullptr;
}

// Steps over an extension's sub-blocks, noting a graphic control's
// transparency, which belongs to the next frame or plain text block.
bool ReadExtension(ByteReader& reader, GifPicture& picture) {
    uint8_t label = 0;
    if (!reader.Byte(label)) return false;
    if (label == kPlainTextLabel) picture.transparent = false;
    bool first = true;
    for (uint8_t size = 0; reader.Byte(size); first = false) {
        if (size == 0) return true;
        const uint8_t* block = reader.Take(size);
        if (!block) return false;
        if (first && label == kGraphicControlLabel && size >= 4) {
            picture.transparent = block[0] & kHasTransparency;
            picture.transparentIndex = block[3];
        }
    }
    return false;
}

bool ReadFrame(ByteReader& reader, Frame& frame) {
    const uint8_t* descriptor = reader.Take(kFrameDescriptorSize);
    if (!descriptor) return false;
    frame.left = GetLittle16(descriptor);
    frame.top = GetLittle16(descriptor + 2);
    frame.width = GetLittle16(descriptor + 4);
    frame.height = GetLittle16(descriptor + 6);
    frame.interlaced = descriptor[8] & kInterlaced;
    uint8_t codeSize = 0;
    if (!ReadColorTable(reader, descriptor[8], frame.table) || !reader.Byte(codeSize)) return false;
    frame.codeSize = codeSize;
    return codeSize >= kSmallestCodeSize && codeSize <= kLargestCodeSize;
}

// Everything up to the first frame's compressed data.
bool ReadPicture(ByteReader& reader, GifPicture& picture) {
    const uint8_t* screen = reader.Take(kSignatureSize + kScreenDescriptorSize);
    if (!screen) return false;
    screen += kSignatureSize;
    picture.width = GetLittle16(screen);
    picture.height = GetLittle16(screen + 2);
    picture.background = screen[5];
    if (!ReadColorTable(reader, screen[4], picture.global)) return false;
    for (uint8_t introducer = 0; reader.Byte(introducer);) {
        if (introducer == kFrameSeparator) return ReadFrame(reader, picture.frame);
        // The trailer or a stray byte before any frame: there is no picture.
        if (introducer != kExtensionIntroducer || !ReadExtension(reader, picture)) return false;
    }
    return false;
}

// The LZW codes, least significant bit first across the data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(ByteReader& reader) : reader_(reader) {}

    // false at the block terminator or the end of the data.
    bool Next(int width, uint32_t& code) {
        while (bitCount_ < width) {
            uint8_t byte = 0;
            if (!NextByte(byte)) return false;
            bits_ |= uint32_t{byte} << bitCount_;
            bitCount_ += 8;
        }
        code = bits_ & ((1u << width) - 1);
        bits_ >>= width;
        bitCount_ -= width;
        return true;
    }

private:
    bool NextByte(uint8_t& byte) {
        while (blockLeft_ == 0) {
            if (ended_ || !reader_.Byte(blockLeft_) || blockLeft_ == 0) {
                ended_ = true;
                return false;
            }
        }
        --blockLeft_;
        if (!reader_.Byte(byte)) ended_ = true;
        return !ended_;
    }

    ByteReader& reader_;
    uint8_t blockLeft_ = 0;
    bool ended_ = false;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

// Frame rows in stored order: top to bottom, or the four interlace passes.
class RowOrder {
public:
    RowOrder(uint32_t height, bool interlaced)
        : height_(height), passes_(interlaced ? kInterlacePasses : &kPlainPass), passCount_(interlaced ? 4 : 1) {
        row_ = passes_[0].start;
        SkipFinishedPasses();
    }
    bool Done() const { return pass_ == passCount_; }
    uint32_t Row() const { return row_; }
    void Next() {
        row_ += passes_[pass_].step;
        SkipFinishedPasses();
    }

private:
    struct Pass {
        uint32_t start;
        uint32_t step;
    };
    static constexpr Pass kPlainPass = {0, 1};
    static constexpr Pass kInterlacePasses[4] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

    void SkipFinishedPasses() {
        while (!Done() && row_ >= height_)
            if (++pass_ < passCount_) row_ = passes_[pass_].start;
    }

    uint32_t height_;
    const Pass* passes_;
    int passCount_;
    int pass_ = 0;
    uint32_t row_ = 0;
};

// Puts decoded indices into the frame's rectangle of the block, clipped to
// the screen.
class FrameWriter {
public:
    FrameWriter(PackedDib& block, const PictureShape& screen, const Frame& frame)
        : block_(block), screen_(screen), frame_(frame), rows_(frame.width == 0 ? 0 : frame.height, frame.interlaced) {
        const auto screenWidth = static_cast<uint32_t>(screen.width);
        visibleWidth_ = frame.left >= screenWidth ? 0 : std::min(frame.width, screenWidth - frame.left);
        StartRow();
    }

    // Puts the next pixel; false once the frame is complete.
    bool Put(uint8_t index) {
        if (rows_.Done()) return false;
        if (column_ < visibleWidth_ && row_) row_[column_] = index;
        if (++column_ == frame_.width) {
            column_ = 0;
            rows_.Next();
            StartRow();
        }
        return !rows_.Done();
    }

private:
    void StartRow() {
        const uint32_t y = frame_.top + rows_.Row();
        const auto screenHeight = static_cast<uint32_t>(screen_.height);
        const bool visible = !rows_.Done() && y < screenHeight && visibleWidth_ > 0;
        row_ = visible ? block_.Bits() + size_t{screenHeight - 1 - y} * screen_.stride + frame_.left : nullptr;
    }

    PackedDib& block_;
    const PictureShape& screen_;
    const Frame& frame_;
    RowOrder rows_;
    uint32_t visibleWidth_ = 0;
    uint32_t column_ = 0;
    uint8_t* row_ = nullptr;
};

// The variable-width LZW of GIF: the table grows by one entry per code, the
// width by one bit when the table fills the current width, up to 12 bits; a
// full table is kept unchanged until the encoder sends a clear code.
class LzwDecoder {
public:
    explicit LzwDecoder(int codeSize) : codeSize_(codeSize), clear_(1u << codeSize), end_(clear_ + 1) {
        for (uint32_t code = 0; code < clear_; ++code) {
            suffix_[code] = static_cast<uint8_t>(code);
            first_[code] = static_cast<uint8_t>(code);
        }
    }

    // Decodes until the end code, the end of the frame or of the data, or the
    // first code that cannot be decoded.
    void Run(CodeReader& codes, FrameWriter& writer) {
        Reset();
        for (uint32_t code = 0; codes.Next(width_, code);) {
            if (code == clear_) {
                Reset();
                continue;
            }
            if (code == end_) return;
            if (previous_ == kNoCode) {
                // Only a plain index can start: there is nothing to extend.
                if (code > clear_ || !writer.Put(static_cast<uint8_t>(code))) return;
            } else {
                if (code > next_) return;
                AddEntry(code < next_ ? first_[code] : first_[previous_]);
                if (!Emit(code, writer)) return;
            }
            previous_ = code;
        }
    }

private:
    static constexpr uint32_t kNoCode = kCodeLimit;

    void Reset() {
        width_ = codeSize_ + 1;
        next_ = end_ + 1;
        previous_ = kNoCode;
    }

    // The previous code's string followed by head; nothing once the table is full.
    void AddEntry(uint8_t head) {
        if (next_ == kCodeLimit) return;
        prefix_[next_] = static_cast<uint16_t>(previous_);
        suffix_[next_] = head;
        first_[next_] = first_[previous_];
        if (++next_ == 1u << width_ && width_ < kLargestCodeWidth) ++width_;
    }

    // Every entry's prefix is a smaller code, so the walk ends at a plain index
    // within kCodeLimit steps.
    bool Emit(uint32_t code, FrameWriter& writer) {
        size_t depth = 0;
        for (;; code = prefix_[code]) {
            stack_[depth++] = suffix_[code];
            if (code < clear_) break;
        }
        while (depth > 0)
            if (!writer.Put(stack_[--depth])) return false;
        return true;
    }

    const int codeSize_;
    const uint32_t clear_;
    const uint32_t end_;
    int width_ = 0;
    uint32_t next_ = 0;
    uint32_t previous_ = kNoCode;
    std::array<uint16_t, kCodeLimit> prefix_{};
    std::array<uint8_t, kCodeLimit> suffix_{};
    std::array<uint8_t, kCodeLimit> first_{};
    std::array<uint8_t, kCodeLimit> stack_{};
};

// For a screen within the picture size limit: kSpiNoMemory for a frame
// beyond it (an empty frame shows nothing and costs nothing); kSpiBrokenData
// for a large screen that dataLeft bytes of codes could not fill.
int CheckCost(const GifPicture& picture, size_t dataLeft) {
    const Frame& frame = picture.frame;
    if (frame.width != 0 && frame.height != 0 && !FitsPictureLimit(frame.width, frame.height)) return kSpiNoMemory;
    const uint64_t pixels = uint64_t{picture.width} * picture.height;
    const bool fillable = pixels <= kAlwaysAffordablePixels || pixels * 3 <= dataLeft * kMostPixelsPerThreeBytes;
    return fillable ? kSpiSuccess : kSpiBrokenData;
}

void SetTable(const GifPicture& picture, PackedDib& block) {
    const ColorTable& table = picture.frame.table.rgb ? picture.frame.table : picture.global;
    if (!table.rgb) return SetGreyRamp(block, 1u << picture.frame.codeSize);
    for (uint32_t i = 0; i < table.entries; ++i)
        SetTableColor(block, i, table.rgb[3 * i], table.rgb[3 * i + 1], table.rgb[3 * i + 2]);
}

}  // namespace

bool IsGif(const uint8_t* head, size_t length) {
    return length >= kSignatureSize &&
           (std::memcmp(head, "GIF87a", kSignatureSize) == 0 || std::memcmp(head, "GIF89a", kSignatureSize) == 0);
}

int DecodeGif(const uint8_t* data, size_t length, PackedDib& out) {
    out = PackedDib();
    if (!IsGif(data, length)) return kSpiUnknownFormat;
    ByteReader reader(data, length);
    GifPicture picture;
    if (!ReadPicture(reader, picture)) return kSpiBrokenData;
    PictureShape screen;
    int result = PlanPicture(picture.width, picture.height, 8, kOutputTableEntries, screen);
    if (result != kSpiSuccess) return result;
    result = CheckCost(picture, reader.Left());
    if (result != kSpiSuccess) return result;
    PackedDib block;
    result = AllocatePicture(screen, block);
    if (result != kSpiSuccess) return result;
    SetTable(picture, block);
    std::memset(block.Bits(), picture.transparent ? picture.transparentIndex : picture.background, screen.imageSize);

    FrameWriter writer(block, screen, picture.frame);
    CodeReader codes(reader);
    LzwDecoder decoder(picture.frame.codeSize);
    decoder.Run(codes, writer);
    out = std::move(block);
    return kSpiSuccess;
}
