#include "image/core/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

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

class PngWriteStructs {
public:
    PngWriteStructs()
        : png_(png_create_write_struct(kPngVersion, nullptr, nullptr, nullptr)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngWriteStructs() {
        if (png_) png_destroy_write_struct(&png_, &info_);
    }
    PngWriteStructs(const PngWriteStructs&) = delete;
    PngWriteStructs& operator=(const PngWriteStructs&) = delete;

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

void WriteToFile(png_structp png, png_bytep data, size_t length) {
    if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length)
        png_error(png, "the picture cannot be written");
}

void FlushFile(png_structp png) { std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))); }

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

// Writes the rows top first: the last stored row is the picture's top row.
bool EncodePng(png_structp png, png_infop info, std::FILE* file, const DibHeader& header, const uint8_t* firstRow,
               uint32_t stride) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, file, WriteToFile, FlushFile);
    png_set_IHDR(png, info, static_cast<png_uint_32>(header.width), static_cast<png_uint_32>(header.height),
                 kBitsPerSample, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int32_t k = header.height - 1; k >= 0; --k) png_write_row(png, firstRow + static_cast<size_t>(k) * stride);
    png_write_end(png, info);
    return true;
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
    const uint32_t stride = RowStride(header.width, 24);
    if (!firstRow || header.width <= 0 || header.height <= 0 || stride == 0) return false;
    UniqueFile created;
    if (!file) {
        created = OpenFile(path, "wb");
        if (!created) return false;
    }
    bool written = false;
    {
        PngWriteStructs structs;
        written = structs.Created() &&
                  EncodePng(structs.png_, structs.info_, file ? file : created.get(), header, firstRow, stride);
    }
    return created ? FinishCreatedFile(created, path, written) : written;
}
