// Netpbm pictures: PBM (1 bit, 1 = black), PGM (8-bit grey) and PPM (24 bits),
// each in its text (P1 to P3) and binary (P4 to P6) form. Only the first
// picture of a file is read; samples above the maximum are taken as the
// maximum, as they can only mean full intensity.
#include <algorithm>
#include <utility>

#include "plugins/core/PictureBlock.h"
#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"

namespace {

enum class PnmKind { kBitmap, kGrey, kColour };

struct PnmHeader {
    PnmKind kind = PnmKind::kBitmap;
    bool text = false;
    uint64_t width = 0;
    uint64_t height = 0;
    uint32_t maxval = 1;
    size_t rasterAt = 0;
};

constexpr uint32_t kLargestMaxval = 65535;
// Text numbers stop growing here: far above every size and sample we accept.
constexpr uint64_t kSaturatedNumber = uint64_t{1} << 40;

bool IsPnmSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The text of a header or a text raster: numbers (or PBM's digits) between
// white space and comments, a comment running from '#' to the end of its line.
class PnmText {
public:
    PnmText(const uint8_t* data, size_t length, size_t at) : data_(data), length_(length), at_(at) {}

    size_t Position() const { return at_; }

    // The next decimal number; false when there is none.
    bool Number(uint64_t& value) {
        SkipSpace();
        if (at_ == length_ || !IsDigit(data_[at_])) return false;
        for (value = 0; at_ < length_ && IsDigit(data_[at_]); ++at_)
            value = std::min(value * 10 + (data_[at_] - '0'), kSaturatedNumber);
        return true;
    }

    // The next PBM digit: digits need no white space between them.
    bool Bit(uint32_t& bit) {
        SkipSpace();
        if (at_ == length_ || (data_[at_] != '0' && data_[at_] != '1')) return false;
        bit = data_[at_++] - '0';
        return true;
    }

    // The one white space character that ends a binary format's header; a
    // comment before it is allowed.
    bool EndOfHeader() {
        if (at_ < length_ && data_[at_] == '#') SkipComment();
        if (at_ == length_ || !IsPnmSpace(data_[at_])) return false;
        ++at_;
        return true;
    }

private:
    void SkipComment() {
        while (at_ < length_ && data_[at_] != '\n' && data_[at_] != '\r') ++at_;
    }
    void SkipSpace() {
        while (at_ < length_) {
            if (data_[at_] == '#')
                SkipComment();
            else if (IsPnmSpace(data_[at_]))
                ++at_;
            else
                break;
        }
    }

    const uint8_t* data_;
    size_t length_;
    size_t at_;
};

// Sources of samples, one per raster form. The binary ones run over bytes
// whose presence was checked beforehand; EndRow moves to the next row's start.
class TextSamples {
public:
    explicit TextSamples(PnmText& text) : text_(text) {}
    bool Next(uint32_t& sample) {
        uint64_t number = 0;
        if (!text_.Number(number)) return false;
        sample = static_cast<uint32_t>(std::min<uint64_t>(number, kLargestMaxval));
        return true;
    }
    void EndRow() {}

private:
    PnmText& text_;
};

class TextBits {
public:
    explicit TextBits(PnmText& text) : text_(text) {}
    bool Next(uint32_t& bit) { return text_.Bit(bit); }
    void EndRow() {}

private:
    PnmText& text_;
};

class BinarySamples {
public:
    BinarySamples(const uint8_t* raster, bool twoBytes) : at_(raster), twoBytes_(twoBytes) {}
    bool Next(uint32_t& sample) {
        sample = twoBytes_ ? uint32_t{at_[0]} << 8 | at_[1] : at_[0];
        at_ += twoBytes_ ? 2 : 1;
        return true;
    }
    void EndRow() {}

private:
    const uint8_t* at_;
    bool twoBytes_;
};

// PBM's binary rows: most significant bit first, each row starting a byte.
class BinaryBits {
public:
    explicit BinaryBits(const uint8_t* raster) : at_(raster) {}
    bool Next(uint32_t& bit) {
        bit = (*at_ >> (7 - used_)) & 1;
        if (++used_ == 8) Advance();
        return true;
    }
    void EndRow() {
        if (used_ != 0) Advance();
    }

private:
    void Advance() {
        used_ = 0;
        ++at_;
    }
    const uint8_t* at_;
    int used_ = 0;
};

// Samples from 0..maxval to 0..255, rounded to the nearest.
class SampleScale {
public:
    explicit SampleScale(uint32_t maxval) : maxval_(maxval) {}
    uint8_t operator()(uint32_t sample) const {
        sample = std::min(sample, maxval_);
        return static_cast<uint8_t>((sample * 255 + maxval_ / 2) / maxval_);
    }

private:
    uint32_t maxval_;
};

uint32_t Channels(PnmKind kind) { return kind == PnmKind::kColour ? 3 : 1; }
uint16_t BitCount(PnmKind kind) { return kind == PnmKind::kBitmap ? 1 : kind == PnmKind::kGrey ? 8 : 24; }
uint32_t TableEntries(PnmKind kind) { return kind == PnmKind::kBitmap ? 2 : kind == PnmKind::kGrey ? 256 : 0; }

int ReadHeader(const uint8_t* data, size_t length, PnmHeader& header) {
    if (!IsPnm(data, length)) return kSpiUnknownFormat;
    const int type = data[1] - '0';
    header.kind = type % 3 == 1 ? PnmKind::kBitmap : type % 3 == 2 ? PnmKind::kGrey : PnmKind::kColour;
    header.text = type <= 3;
    PnmText text(data, length, 2);
    if (!text.Number(header.width) || !text.Number(header.height)) return kSpiBrokenData;
    if (header.kind != PnmKind::kBitmap) {
        uint64_t maxval = 0;
        if (!text.Number(maxval) || maxval == 0 || maxval > kLargestMaxval) return kSpiBrokenData;
        header.maxval = static_cast<uint32_t>(maxval);
    }
    if (!header.text && !text.EndOfHeader()) return kSpiBrokenData;
    header.rasterAt = text.Position();
    return kSpiSuccess;
}

// Whether the file can hold the raster: checked before the block is allocated,
// so that a short file claiming a huge picture costs nothing. A text sample
// takes at least one character. The picture's shape is planned already, so
// none of these products overflows.
bool RasterFits(const PnmHeader& header, size_t length) {
    const uint64_t available = length - header.rasterAt;
    const uint64_t samples = header.width * Channels(header.kind);
    if (header.text) return samples * header.height <= available;
    const uint64_t rowBytes =
        header.kind == PnmKind::kBitmap ? (header.width + 7) / 8 : samples * (header.maxval > 255 ? 2 : 1);
    return rowBytes * header.height <= available;
}

template <class Samples>
bool FillRow(Samples& samples, PnmKind kind, const SampleScale& scale, int32_t width, uint8_t* row) {
    uint32_t sample[3] = {};
    for (int32_t x = 0; x < width; ++x) {
        switch (kind) {
        case PnmKind::kBitmap:
            if (!samples.Next(sample[0])) return false;
            if (sample[0] != 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            break;
        case PnmKind::kGrey:
            if (!samples.Next(sample[0])) return false;
            row[x] = scale(sample[0]);
            break;
        case PnmKind::kColour:
            if (!samples.Next(sample[0]) || !samples.Next(sample[1]) || !samples.Next(sample[2])) return false;
            row[3 * x] = scale(sample[2]);
            row[3 * x + 1] = scale(sample[1]);
            row[3 * x + 2] = scale(sample[0]);
            break;
        }
    }
    samples.EndRow();
    return true;
}

// The file's rows come top first; the block's bottom first.
template <class Samples>
bool FillRows(Samples samples, const PnmHeader& header, const PictureShape& shape, PackedDib& block) {
    const SampleScale scale(header.maxval);
    for (int32_t y = 0; y < shape.height; ++y) {
        uint8_t* row = block.Bits() + static_cast<size_t>(shape.height - 1 - y) * shape.stride;
        if (!FillRow(samples, header.kind, scale, shape.width, row)) return false;
    }
    return true;
}

bool FillRaster(const uint8_t* data, size_t length, const PnmHeader& header, const PictureShape& shape,
                PackedDib& block) {
    const bool bits = header.kind == PnmKind::kBitmap;
    if (header.text) {
        PnmText text(data, length, header.rasterAt);
        return bits ? FillRows(TextBits(text), header, shape, block)
                    : FillRows(TextSamples(text), header, shape, block);
    }
    const uint8_t* raster = data + header.rasterAt;
    return bits ? FillRows(BinaryBits(raster), header, shape, block)
                : FillRows(BinarySamples(raster, header.maxval > 255), header, shape, block);
}

void SetTable(PnmKind kind, PackedDib& block) {
    if (kind == PnmKind::kGrey) SetGreyRamp(block, 256);
    if (kind == PnmKind::kBitmap) {
        SetTableColor(block, 0, 255, 255, 255);
        SetTableColor(block, 1, 0, 0, 0);
    }
}

}  // namespace

bool IsPnm(const uint8_t* head, size_t length) {
    return length >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && IsPnmSpace(head[2]);
}

int DecodePnm(const uint8_t* data, size_t length, PackedDib& out) {
    out = PackedDib();
    PnmHeader header;
    int result = ReadHeader(data, length, header);
    if (result != kSpiSuccess) return result;
    PictureShape shape;
    result = PlanPicture(header.width, header.height, BitCount(header.kind), TableEntries(header.kind), shape);
    if (result != kSpiSuccess) return result;
    if (!RasterFits(header, length)) return kSpiBrokenData;
    PackedDib block;
    result = AllocatePicture(shape, block);
    if (result != kSpiSuccess) return result;
    SetTable(header.kind, block);
    if (!FillRaster(data, length, header, shape, block)) return kSpiBrokenData;
    out = std::move(block);
    return kSpiSuccess;
}
