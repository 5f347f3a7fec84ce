#include "image/core/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <utility>

#include "image/core/StdFile.h"

namespace {

// libpng 1.6 refuses structures created for another release's version text,
// so both directions pass the text of the library we are built against.
constexpr const char* kPngVersion = PNG_LIBPNG_VER_STRING;
constexpr int kBitsPerSample = 8;
constexpr uint8_t kFullIntensity = 255;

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

// libpng can jump out of these callbacks: they hold no objects with destructors.
void ReadFromFile(png_structp png, png_bytep data, size_t length) {
    if (std::fread(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length)
        png_error(png, "the file ends inside the picture");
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

// Depth of a sample once the transformations below are applied.
int DecodedDepth(int fileDepth) { return fileDepth == 2 || fileDepth == 16 ? kBitsPerSample : fileDepth; }

// Asks libpng for 1, 4 or 8-bit samples in blue, green, red order. A 2-bit
// picture becomes one byte a sample; grey samples are also scaled to 0..255 so
// that they match the 256-entry grey ramp of an 8-bit block.
void SetTransformations(png_structp png, int fileDepth, int colorType) {
    if (fileDepth == 2) {
        png_set_packing(png);
        if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    }
    if (fileDepth == 16) png_set_strip_16(png);
    png_set_bgr(png);
    png_set_swap_alpha(png);
    png_set_swap(png);
}

// The layout of the decoded rows, or false when libpng's rows would not fit
// the stride we give them.
bool MakeLayout(png_structp png, png_infop info, int fileDepth, int colorType, int passes, PngLayout& layout) {
    layout.width = static_cast<int32_t>(png_get_image_width(png, info));
    layout.height = static_cast<int32_t>(png_get_image_height(png, info));
    layout.colorType = colorType;
    layout.bitCount = png_get_channels(png, info) * static_cast<uint32_t>(DecodedDepth(fileDepth));
    layout.entries = layout.bitCount <= 8 ? 1u << layout.bitCount : 0;
    layout.stride = RowStride(layout.width, layout.bitCount);
    layout.passes = passes;
    return layout.width > 0 && layout.height > 0 && layout.stride != 0 &&
           png_get_rowbytes(png, info) <= layout.stride;
}

// Allocates header, table and rows plus one spare zero row. The length must
// fit the 32-bit size fields of a bitmap (and the address space of a 32-bit
// program): a huge header fails here instead of overflowing.
bool AllocateBlock(const PngLayout& layout, PackedDib& block) {
    const uint64_t length = uint64_t{kDibHeaderSize} + uint64_t{layout.entries} * 4 +
                            (static_cast<uint64_t>(layout.height) + 1) * layout.stride;
    if (length > UINT32_MAX || length > SIZE_MAX) return false;
    block = PackedDib::Allocate(static_cast<size_t>(length));
    if (!block) return false;
    block.Header() = PlainHeader(layout.width, layout.height, static_cast<uint16_t>(layout.bitCount),
                                 layout.stride * static_cast<uint32_t>(layout.height));
    return true;
}

// Grey pictures get a ramp from black to white, palette pictures their
// palette (as much of it as the table holds).
void FillColorTable(png_structp png, png_infop info, const PngLayout& layout, uint8_t* table) {
    if (layout.colorType == PNG_COLOR_TYPE_GRAY) {
        for (uint32_t i = 0; i < layout.entries; ++i) {
            const uint8_t level = static_cast<uint8_t>(kFullIntensity * i / (layout.entries - 1));
            table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = level;
        }
    } else if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &palette, &count)) return;
        for (uint32_t i = 0; i < layout.entries && i < static_cast<uint32_t>(count); ++i) {
            table[4 * i] = palette[i].blue;
            table[4 * i + 1] = palette[i].green;
            table[4 * i + 2] = palette[i].red;
        }
    }
}

// Rows arrive top first and are stored bottom row first.
void ReadRows(png_structp png, const PngLayout& layout, uint8_t* bits) {
    for (int pass = 0; pass < layout.passes; ++pass) {
        for (int32_t j = 0; j < layout.height; ++j) {
            png_bytep row = bits + static_cast<size_t>(layout.height - 1 - j) * layout.stride;
            png_read_rows(png, &row, nullptr, 1);
        }
    }
}

// Every libpng call that can jump back to the setjmp point runs in this frame
// or below it; the owners of the structures, the file and the block live in
// the caller, so the jump skips no destructor.
int64_t DecodePng(png_structp png, png_infop info, std::FILE* file, PackedDib& block) {
    if (setjmp(png_jmpbuf(png))) return kLoadDecodeFailed;
    png_set_read_fn(png, file, ReadFromFile);
    png_read_info(png, info);
    const int fileDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    SetTransformations(png, fileDepth, colorType);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    PngLayout layout;
    if (!MakeLayout(png, info, fileDepth, colorType, passes, layout)) return kLoadDecodeFailed;
    if (!AllocateBlock(layout, block)) return kLoadBmpFailed;
    FillColorTable(png, info, layout, block.Data() + kDibHeaderSize);
    ReadRows(png, layout, block.Bits());
    png_read_end(png, nullptr);
    return static_cast<int64_t>(block.Length());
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

int64_t ReadPng(const char* path, size_t skip, PackedDib& out) {
    out = PackedDib();
    UniqueFile file = OpenFile(path, "rb");
    if (!file) return kLoadCannotOpen;
    if (!SeekFromStart(file.get(), skip)) return kLoadDecodeFailed;
    PngReadStructs structs;
    if (!structs.Created()) return kLoadDecodeFailed;
    PackedDib block;
    const int64_t result = DecodePng(structs.png_, structs.info_, file.get(), block);
    if (result >= 0) out = std::move(block);
    return result;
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
