#include "image/core/PngCodec.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "image/core/PictureSource.h"
#include "image/core/StdFile.h"

namespace {

// libpng 1.6 refuses structures created for another release's version text,
// so both directions pass the text of the library we are built against.
constexpr const char* kPngVersion = PNG_LIBPNG_VER_STRING;
constexpr int kBitsPerSample = 8;
constexpr uint8_t kFullIntensity = 255;
// libpng reads compressed rows in pieces of this many bytes; when a file is
// cut, the rows in its last whole piece still arrive.
constexpr size_t kCompressedPiece = 1024;

class PngReadStructs {
public:
    PngReadStructs()
        : png_(png_create_read_struct(kPngVersion, nullptr, nullptr, nullptr)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngReadStructs() {
        if (png_) png_destroy_read_struct(&png_, &info_, nullptr);
    }
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;

    bool Created() const { return png_ && info_; }
    png_structp png_;
    png_infop info_;
};

// The PNG's bytes, read in order from a picture in memory or an open file.
struct PngSource {
    explicit PngSource(PictureSource source) : bytes(source) {}
    PictureSource bytes;
    uint64_t at = 0;
    bool ended = false;  // the bytes ran out before libpng had all it asked for
};

size_t TakeBytes(PngSource& source, png_bytep data, size_t length) {
    const size_t taken = source.bytes.Read(source.at, data, length);
    source.at += taken;
    return taken;
}

void ReadFromSource(png_structp png, png_bytep data, size_t length) {
    PngSource& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (TakeBytes(source, data, length) != length) {
        source.ended = true;
        png_error(png, "the picture ends early");
    }
}

// The block a decoded picture goes into.
struct PngLayout {
    int32_t width;
    int32_t height;
    int colorType;
    uint32_t bitCount;
    uint32_t entries;
    uint32_t stride;
    int passes;
};

// True for a picture with an alpha channel or a transparent colour. A
// palette's transparency is shown through its colour table instead.
bool ShowsOverWhite(png_structp png, png_infop info, int colorType) {
    if (colorType & PNG_COLOR_MASK_ALPHA) return true;
    return colorType != PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS);
}

// Asks libpng for 1, 4 or 8-bit samples in blue, green, red order. A 2-bit
// picture becomes one byte a sample; grey samples are also scaled to 0..255 so
// that they match the 256-entry grey ramp of an 8-bit block. A picture with
// transparency becomes 8-bit colour composited over white by libpng, which
// rounds (alpha * c + (255 - alpha) * 255) / 255 to the nearest value (16-bit
// samples are composited before they are cut).
void SetTransformations(png_structp png, int fileDepth, int colorType, bool overWhite) {
    if (overWhite) {
        png_set_expand(png);  // a transparent colour becomes alpha, grey below 8 bits becomes 8
        png_color_16 white{0, kFullIntensity, kFullIntensity, kFullIntensity, kFullIntensity};
        png_set_background_fixed(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, PNG_FP_1);
        if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    } else if (fileDepth == 2) {
        png_set_packing(png);
        if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    }
    if (fileDepth == 16) png_set_strip_16(png);
    png_set_bgr(png);
}

// The layout of the decoded rows, or false when libpng's rows would not fit
// the depth and stride we give them.
bool MakeLayout(png_structp png, png_infop info, int colorType, int passes, PngLayout& layout) {
    layout.width = static_cast<int32_t>(png_get_image_width(png, info));
    layout.height = static_cast<int32_t>(png_get_image_height(png, info));
    layout.colorType = colorType;
    layout.bitCount = png_get_channels(png, info) * static_cast<uint32_t>(png_get_bit_depth(png, info));
    layout.entries = layout.bitCount <= 8 ? 1u << layout.bitCount : 0;
    layout.stride = RowStride(layout.width, layout.bitCount);
    layout.passes = passes;
    const bool knownDepth = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 || layout.bitCount == 24;
    return knownDepth && png_get_rowbytes(png, info) <= layout.stride;
}

// Every libpng call that can jump back to a setjmp point runs in one of the
// functions below that set one; they keep no object with a destructor, and
// the owners of the structures, the file and the block live in ReadPng, so
// a jump skips no destructor.

// Reads the header and sets the transformations up. Chunks we do not use
// (text, profiles, metadata) are skipped unread, however long they say they
// are. A picture beyond the size limit gives kLoadNoMemory before libpng
// sizes any row.
int64_t ReadHeader(png_structp png, png_infop info, PngSource* source, PngLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return kLoadDecodeFailed;
    png_set_read_fn(png, source, ReadFromSource);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_compression_buffer_size(png, kCompressedPiece);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!FitsPictureLimit(width, height)) return kLoadNoMemory;
    const int colorType = png_get_color_type(png, info);
    SetTransformations(png, png_get_bit_depth(png, info), colorType, ShowsOverWhite(png, info, colorType));
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!MakeLayout(png, info, colorType, passes, *layout)) return kLoadDecodeFailed;
    return 0;
}

// Reads the top row (of the first pass). False when the picture ends or
// fails before it.
bool ReadFirstRow(png_structp png, uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, row, nullptr);
    return true;
}

// Rows arrive top first and are stored bottom row first.
uint8_t* StoredRow(const PngLayout& layout, uint8_t* bits, int32_t fromTop) {
    return bits + static_cast<size_t>(layout.height - 1 - fromTop) * layout.stride;
}

// Reads every row after the first, pass by pass, then the end of the file.
// False when libpng gives up on the way; the rows read so far stay in place.
bool ReadOtherRows(png_structp png, const PngLayout& layout, uint8_t* bits) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < layout.passes; ++pass)
        for (int32_t j = pass == 0 ? 1 : 0; j < layout.height; ++j) png_read_row(png, StoredRow(layout, bits, j), nullptr);
    png_read_end(png, nullptr);
    return true;
}

// Allocates header, table and rows plus one spare zero row; the size limit
// checked before keeps the length well inside 32 bits.
bool AllocateBlock(const PngLayout& layout, PackedDib& block) {
    const uint64_t length = uint64_t{kDibHeaderSize} + uint64_t{layout.entries} * 4 +
                            (static_cast<uint64_t>(layout.height) + 1) * layout.stride;
    block = PackedDib::Allocate(static_cast<size_t>(length));
    if (!block) return false;
    block.Header() = PlainHeader(layout.width, layout.height, static_cast<uint16_t>(layout.bitCount), 0);
    return true;
}

// A colour seen through its opacity over white, to the nearest value.
uint8_t OverWhite(uint8_t colour, uint8_t alpha) {
    return static_cast<uint8_t>((alpha * colour + (kFullIntensity - alpha) * kFullIntensity + 127) / kFullIntensity);
}

// The palette (as much of it as the table holds) with its transparent
// entries composited over white.
void FillPaletteTable(png_structp png, png_infop info, const PngLayout& layout, uint8_t* table) {
    png_colorp palette = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &palette, &count)) return;
    png_bytep alpha = nullptr;
    int transparent = 0;
    if (!png_get_tRNS(png, info, &alpha, &transparent, nullptr)) transparent = 0;
    for (uint32_t i = 0; i < layout.entries && i < static_cast<uint32_t>(count); ++i) {
        const uint8_t opacity = i < static_cast<uint32_t>(transparent) ? alpha[i] : kFullIntensity;
        table[4 * i] = OverWhite(palette[i].blue, opacity);
        table[4 * i + 1] = OverWhite(palette[i].green, opacity);
        table[4 * i + 2] = OverWhite(palette[i].red, opacity);
    }
}

// Grey pictures get a ramp from black to white, palette pictures their palette.
void FillColorTable(png_structp png, png_infop info, const PngLayout& layout, uint8_t* table) {
    if (layout.entries == 0) return;
    if (layout.colorType == PNG_COLOR_TYPE_GRAY) {
        for (uint32_t i = 0; i < layout.entries; ++i) {
            const uint8_t level = static_cast<uint8_t>(kFullIntensity * i / (layout.entries - 1));
            table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = level;
        }
    } else if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        FillPaletteTable(png, info, layout, table);
    }
}

// ---- Writing: the chunks are ours, around one zlib stream of filtered rows,
// compressed by libdeflate at its fastest level. One filter serves every row:
// Up (the difference to the row above) or Paeth (to a guess from the left,
// upper and upper-left neighbours), whichever compresses a sample of the
// picture's rows better. Up suits screenshots and enlarged pictures, whose
// flat areas and repeated rows it turns into runs, Paeth photos at their own
// size. This is several times faster than libpng's defaults (every filter
// tried on each row, zlib level 6) at about the same size.

constexpr int kFastestDeflateLevel = 1;
// The filtered rows are compressed as one piece up to this many bytes (a 5K
// screen, 5120 x 2880, fits); a larger picture is streamed through zlib at
// kStreamedLevel, which keeps the memory it needs to a few rows.
constexpr uint64_t kWholePieceLimit = uint64_t{48} << 20;
constexpr int kStreamedLevel = 4;
// The filter sample: strips of kSampleStrip rows, one every kSamplePeriod
// rows; a picture of up to 2 periods is sampled whole.
constexpr int32_t kSampleStrip = 8, kSamplePeriod = 256;
// Compressed bytes per IDAT chunk.
constexpr size_t kIdatLength = size_t{1} << 20;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

enum class RowFilter : uint8_t { kUp = 2, kPaeth = 4 };

bool PutBytes(std::FILE* file, const void* data, size_t length) {
    return length == 0 || std::fwrite(data, 1, length, file) == length;
}

void PutBig32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// One chunk of at most kIdatLength bytes: length, type, data and the CRC of
// type and data.
bool PutChunk(std::FILE* file, const char* type, const uint8_t* data, size_t length) {
    uint8_t head[8];
    PutBig32(head, static_cast<uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (length > 0) crc = crc32(crc, data, static_cast<uInt>(length));  // crc32 of no buffer would be 0
    uint8_t tail[4];
    PutBig32(tail, static_cast<uint32_t>(crc));
    return PutBytes(file, head, sizeof head) && PutBytes(file, data, length) && PutBytes(file, tail, sizeof tail);
}

// Signature and header: 8 bits per sample, colour type RGB, deflate, adaptive
// filtering (the only method), no interlace.
bool PutSignatureAndHeader(std::FILE* file, const DibHeader& header) {
    uint8_t ihdr[13] = {};
    PutBig32(ihdr, static_cast<uint32_t>(header.width));
    PutBig32(ihdr + 4, static_cast<uint32_t>(header.height));
    ihdr[8] = kBitsPerSample;
    ihdr[9] = PNG_COLOR_TYPE_RGB;
    return PutBytes(file, kPngSignature, sizeof kPngSignature) && PutChunk(file, "IHDR", ihdr, sizeof ihdr);
}

bool PutIdatChunks(std::FILE* file, const uint8_t* stream, size_t length) {
    for (size_t done = 0; done < length; done += kIdatLength)
        if (!PutChunk(file, "IDAT", stream + done, std::min(length - done, kIdatLength))) return false;
    return true;
}

// Of the neighbours a (left), b (above) and c (upper left), the one nearest to
// a + b - c, ties going to a, then b.
uint8_t PaethGuess(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The picture's rows top first, as PNG stores them: a filter byte, then red,
// green and blue samples filtered against the row above.
class FilteredRows {
public:
    FilteredRows(const DibHeader& header, const uint8_t* firstRow)
        : firstRow_(firstRow), height_(header.height), samples_(3 * static_cast<size_t>(header.width)),
          stride_(RowStride(header.width, 24)) {}
    size_t Length() const { return samples_ + 1; }
    uint64_t TotalLength() const { return uint64_t{Length()} * static_cast<uint32_t>(height_); }
    int32_t Count() const { return height_; }

    // Row k from the top into out (Length() bytes). Above the top row PNG
    // counts a row of zeros: there Up keeps the samples, Paeth guesses the left one.
    void Filter(int32_t k, RowFilter filter, uint8_t* out) const {
        const uint8_t* row = Stored(k);
        uint8_t* samples = out + 1;
        out[0] = static_cast<uint8_t>(filter);
        if (k == 0) {
            ToRgb(row, 0, 0, 0, samples);
            const bool fromLeft = filter == RowFilter::kPaeth;
            for (size_t i = 3; i < samples_; i += 3)
                ToRgb(row + i, fromLeft ? row[i - 3] : 0, fromLeft ? row[i - 2] : 0, fromLeft ? row[i - 1] : 0, samples + i);
            return;
        }
        const uint8_t* above = Stored(k - 1);
        if (filter == RowFilter::kUp) {
            for (size_t i = 0; i < samples_; i += 3) ToRgb(row + i, above[i], above[i + 1], above[i + 2], samples + i);
            return;
        }
        ToRgb(row, above[0], above[1], above[2], samples);  // no left neighbour: the guess is the upper one
        for (size_t i = 3; i < samples_; i += 3)
            ToRgb(row + i, PaethGuess(row[i - 3], above[i], above[i - 3]), PaethGuess(row[i - 2], above[i + 1], above[i - 2]),
                  PaethGuess(row[i - 1], above[i + 2], above[i - 1]), samples + i);
    }

private:
    // The last stored row is the picture's top row.
    const uint8_t* Stored(int32_t k) const { return firstRow_ + static_cast<size_t>(height_ - 1 - k) * stride_; }
    // One pixel's differences to the guesses, from blue, green, red to red, green, blue.
    static void ToRgb(const uint8_t* bgr, uint8_t blue, uint8_t green, uint8_t red, uint8_t* rgb) {
        rgb[0] = static_cast<uint8_t>(bgr[2] - red);
        rgb[1] = static_cast<uint8_t>(bgr[1] - green);
        rgb[2] = static_cast<uint8_t>(bgr[0] - blue);
    }

    const uint8_t* firstRow_;
    int32_t height_;
    size_t samples_;
    uint32_t stride_;
};

std::unique_ptr<uint8_t[]> TryAllocate(uint64_t length) {
    if (length > SIZE_MAX) return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
}

struct CompressorFreer {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using UniqueCompressor = std::unique_ptr<libdeflate_compressor, CompressorFreer>;

// The rows the filter is chosen on, top first.
std::vector<int32_t> SampleRows(int32_t height) {
    std::vector<int32_t> rows;
    if (height <= 2 * kSamplePeriod) {
        for (int32_t k = 0; k < height; ++k) rows.push_back(k);
        return rows;
    }
    for (int32_t start = kSamplePeriod / 2; start + kSampleStrip <= height; start += kSamplePeriod)
        for (int32_t k = start; k < start + kSampleStrip; ++k) rows.push_back(k);
    return rows;
}

// The compressed length of the sample rows under the filter; SIZE_MAX when
// memory is short.
size_t SampleLength(const FilteredRows& rows, const std::vector<int32_t>& sample, RowFilter filter,
                    libdeflate_compressor* compressor) {
    const size_t length = sample.size() * rows.Length();
    const size_t bound = libdeflate_zlib_compress_bound(compressor, length);
    const std::unique_ptr<uint8_t[]> filtered = TryAllocate(length), stream = TryAllocate(bound);
    if (!filtered || !stream) return SIZE_MAX;
    for (size_t i = 0; i < sample.size(); ++i) rows.Filter(sample[i], filter, filtered.get() + i * rows.Length());
    const size_t compressed = libdeflate_zlib_compress(compressor, filtered.get(), length, stream.get(), bound);
    return compressed ? compressed : SIZE_MAX;
}

// Up, unless Paeth compresses the sample smaller.
RowFilter ChooseFilter(const FilteredRows& rows, libdeflate_compressor* compressor) {
    const std::vector<int32_t> sample = SampleRows(rows.Count());
    const size_t paeth = SampleLength(rows, sample, RowFilter::kPaeth, compressor);
    return paeth < SampleLength(rows, sample, RowFilter::kUp, compressor) ? RowFilter::kPaeth : RowFilter::kUp;
}

enum class IdatResult { kWritten, kFailed, kNoMemory };

// Filters every row into one block and compresses it in one call.
IdatResult PutWholePiece(std::FILE* file, const FilteredRows& rows, RowFilter filter,
                         libdeflate_compressor* compressor) {
    const size_t length = static_cast<size_t>(rows.TotalLength());
    const size_t bound = libdeflate_zlib_compress_bound(compressor, length);
    const std::unique_ptr<uint8_t[]> filtered = TryAllocate(length), stream = TryAllocate(bound);
    if (!filtered || !stream) return IdatResult::kNoMemory;
    for (int32_t k = 0; k < rows.Count(); ++k) rows.Filter(k, filter, filtered.get() + static_cast<size_t>(k) * rows.Length());
    const size_t compressed = libdeflate_zlib_compress(compressor, filtered.get(), length, stream.get(), bound);
    if (compressed == 0) return IdatResult::kFailed;
    return PutIdatChunks(file, stream.get(), compressed) ? IdatResult::kWritten : IdatResult::kFailed;
}

class Deflater {
public:
    Deflater() { ready_ = deflateInit(&stream_, kStreamedLevel) == Z_OK; }
    ~Deflater() {
        if (ready_) deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    bool Ready() const { return ready_; }
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

// Compresses length bytes (finishing the stream when last is set), putting an
// IDAT chunk out whenever the output piece is full.
bool DeflateInto(std::FILE* file, Deflater& deflater, const uint8_t* data, size_t length, bool last, uint8_t* piece) {
    z_stream& stream = deflater.Stream();
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);
    for (;;) {
        const int result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR) return false;
        const bool full = stream.avail_out == 0;
        if (full || (last && result == Z_STREAM_END)) {
            if (!PutIdatChunks(file, piece, kIdatLength - stream.avail_out)) return false;
            stream.next_out = piece;
            stream.avail_out = static_cast<uInt>(kIdatLength);
        }
        if (last ? result == Z_STREAM_END : stream.avail_in == 0 && !full) return true;
    }
}

// Filters and compresses one row at a time.
IdatResult PutStreamedPieces(std::FILE* file, const FilteredRows& rows, RowFilter filter) {
    Deflater deflater;
    const std::unique_ptr<uint8_t[]> row = TryAllocate(rows.Length()), piece = TryAllocate(kIdatLength);
    if (!deflater.Ready() || !row || !piece) return IdatResult::kNoMemory;
    deflater.Stream().next_out = piece.get();
    deflater.Stream().avail_out = static_cast<uInt>(kIdatLength);
    for (int32_t k = 0; k < rows.Count(); ++k) {
        rows.Filter(k, filter, row.get());
        if (!DeflateInto(file, deflater, row.get(), rows.Length(), k + 1 == rows.Count(), piece.get()))
            return IdatResult::kFailed;
    }
    return IdatResult::kWritten;
}

// The whole piece when it is small enough and its memory can be had, else the
// stream (with Up when not even the filter sample could be compressed).
bool PutImageData(std::FILE* file, const FilteredRows& rows) {
    const UniqueCompressor compressor(libdeflate_alloc_compressor(kFastestDeflateLevel));
    const RowFilter filter = compressor ? ChooseFilter(rows, compressor.get()) : RowFilter::kUp;
    if (compressor && rows.TotalLength() <= kWholePieceLimit) {
        const IdatResult whole = PutWholePiece(file, rows, filter, compressor.get());
        if (whole != IdatResult::kNoMemory) return whole == IdatResult::kWritten;
    }
    return PutStreamedPieces(file, rows, filter) == IdatResult::kWritten;
}

bool EncodePng(std::FILE* file, const DibHeader& header, const uint8_t* firstRow) {
    return PutSignatureAndHeader(file, header) && PutImageData(file, FilteredRows(header, firstRow)) &&
           PutChunk(file, "IEND", nullptr, 0) && std::fflush(file) == 0;
}

}  // namespace

int64_t ReadPng(const char* path, size_t skip, const uint8_t* memory, size_t memoryLength, PackedDib& out) {
    out = PackedDib();
    UniqueFile file;
    std::optional<PictureSource> bytes;
    if (memory) {
        if (skip > memoryLength) return kLoadDecodeFailed;
        bytes.emplace(memory + skip, memoryLength - skip);
    } else {
        file = OpenFile(path, "rb");
        if (!file) return kLoadCannotOpen;
        bytes = PictureSource::OfFile(file.get(), skip);
        if (!bytes) return kLoadDecodeFailed;
    }
    PngSource source(*bytes);
    PngReadStructs structs;
    if (!structs.Created()) return kLoadDecodeFailed;
    PngLayout layout;
    const int64_t header = ReadHeader(structs.png_, structs.info_, &source, &layout);
    if (header < 0) return header;

    // The block is allocated only once the first row has arrived, so a tiny
    // file claiming a huge picture costs one row.
    const std::unique_ptr<uint8_t[]> firstRow(new (std::nothrow) uint8_t[layout.stride]());
    if (!firstRow) return kLoadBmpFailed;
    if (!ReadFirstRow(structs.png_, firstRow.get())) return kLoadDecodeFailed;
    PackedDib block;
    if (!AllocateBlock(layout, block)) return kLoadBmpFailed;
    FillColorTable(structs.png_, structs.info_, layout, block.Data() + kDibHeaderSize);
    std::memcpy(StoredRow(layout, block.Bits(), 0), firstRow.get(), layout.stride);
    // A picture that ends early keeps what arrived; damage fails it.
    if (!ReadOtherRows(structs.png_, layout, block.Bits()) && !source.ended) return kLoadDecodeFailed;
    out = std::move(block);
    return static_cast<int64_t>(out.Length());
}

bool WritePng(const char* path, const DibHeader& header, const uint8_t* firstRow, std::FILE* file) {
    if (!firstRow || !FitsPictureLimit(header.width, header.height)) return false;
    return WriteToFileOrPath(path, file, [&](std::FILE* stream) { return EncodePng(stream, header, firstRow); });
}
