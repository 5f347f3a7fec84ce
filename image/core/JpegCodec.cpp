#include "image/core/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include <jpeglib.h>

#include "image/core/StdFile.h"

namespace {

// The library's fatal-error exit jumps back here instead of ending the
// program. The library talks only C, so the jump target lives in a small
// function (Guarded) that keeps no object with a destructor across it; the
// steps it runs keep none either, and scratch rows come from the library's
// own pool, which jpeg_destroy frees.
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}

// The standard handler prints warnings and errors on stderr; nobody reads
// that, and the caller reports failures itself.
void Silence(j_common_ptr) {}

jpeg_error_mgr* JumpingStandardErrors(JumpingErrors& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = JumpBack;
    manager->output_message = Silence;
    return manager;
}

// Runs step(session); false when the library gave up inside it.
template <typename Session>
bool Guarded(Session& session, void (*step)(Session&)) {
    if (setjmp(session.errors.jump)) return false;
    step(session);
    return true;
}

constexpr int kColourComponents = 3;

struct DecodeSession {
    jpeg_decompress_struct info{};
    JumpingErrors errors;
    std::FILE* file = nullptr;
    int targetSize = 0;
    uint8_t* bits = nullptr;   // first stored (bottom) row of the block
    size_t stride = 0;

    DecodeSession() { info.err = JumpingStandardErrors(errors); }
    ~DecodeSession() { jpeg_destroy_decompress(&info); }
    DecodeSession(const DecodeSession&) = delete;
    DecodeSession& operator=(const DecodeSession&) = delete;
};

// Grey, YCbCr and RGB pictures are delivered by the library straight in our
// blue, green, red order (grey in all three channels); other colour spaces keep
// theirs and are refused afterwards by their component count.
bool DeliversBgr(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB; }

void StartDecoding(DecodeSession& s) {
    jpeg_create_decompress(&s.info);
    jpeg_stdio_src(&s.info, s.file);
    jpeg_read_header(&s.info, TRUE);
    const int longest = s.info.image_width > s.info.image_height ? s.info.image_width : s.info.image_height;
    s.info.scale_num = 1;
    s.info.scale_denom = JpegScaleDenominator(longest, s.targetSize);
    if (DeliversBgr(s.info.jpeg_color_space)) s.info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&s.info);
}

// Scanlines come top first and go straight into the block, whose last stored
// row is the top of the picture.
void DecodeRows(DecodeSession& s) {
    constexpr JDIMENSION kRowsAtOnce = 4;
    JSAMPROW rows[kRowsAtOnce];
    while (s.info.output_scanline < s.info.output_height) {
        const JDIMENSION left = s.info.output_height - s.info.output_scanline;
        const JDIMENSION count = left < kRowsAtOnce ? left : kRowsAtOnce;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = s.bits + (s.info.output_height - 1 - s.info.output_scanline - i) * s.stride;
        jpeg_read_scanlines(&s.info, rows, count);
    }
    jpeg_finish_decompress(&s.info);
}

struct EncodeSession {
    jpeg_compress_struct info{};
    JumpingErrors errors;
    std::FILE* file = nullptr;
    const PackedDib* block = nullptr;
    int quality = 0;

    EncodeSession() { info.err = JumpingStandardErrors(errors); }
    ~EncodeSession() { jpeg_destroy_compress(&info); }
    EncodeSession(const EncodeSession&) = delete;
    EncodeSession& operator=(const EncodeSession&) = delete;
};

// The block's rows are blue, green, red from the bottom up; each is turned
// into a red, green, blue scratch row so that the caller's block stays as it is.
void Encode(EncodeSession& s) {
    const DibHeader& header = s.block->Header();
    const size_t stride = RowStride(header.width, 24);
    jpeg_create_compress(&s.info);
    jpeg_stdio_dest(&s.info, s.file);
    s.info.image_width = header.width;
    s.info.image_height = header.height;
    s.info.input_components = kColourComponents;
    s.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, s.quality, TRUE);
    jpeg_start_compress(&s.info, TRUE);
    JSAMPARRAY line = (*s.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.info), JPOOL_IMAGE,
                                                  s.info.image_width * kColourComponents, 1);
    while (s.info.next_scanline < s.info.image_height) {
        const uint8_t* pixel = s.block->Bits() + (s.info.image_height - 1 - s.info.next_scanline) * stride;
        JSAMPLE* sample = line[0];
        for (JDIMENSION x = 0; x < s.info.image_width; ++x, pixel += 3, sample += 3) {
            sample[0] = pixel[2];
            sample[1] = pixel[1];
            sample[2] = pixel[0];
        }
        jpeg_write_scanlines(&s.info, line, 1);
    }
    jpeg_finish_compress(&s.info);
}

}  // namespace

int JpegScaleDenominator(int longest, int targetSize) {
    if (targetSize <= 0 || 2 * static_cast<int64_t>(targetSize) > longest) return 1;
    const int reduction = longest / targetSize;
    for (int denominator : {16, 8, 4, 2})
        if (reduction >= denominator) return denominator;
    return 1;
}

int64_t ReadJpeg(PackedDib& out, const char* path, int targetSize) {
    out = PackedDib();
    const UniqueFile file = OpenFile(path, "rb");
    if (!file) return kLoadCannotOpen;
    DecodeSession session;
    session.file = file.get();
    session.targetSize = targetSize;
    if (!Guarded(session, StartDecoding)) return kLoadDecodeFailed;
    if (session.info.output_components != kColourComponents) return kLoadDecodeFailed;
    // Make24 refuses sizes whose rows would not fit 32 bits or the address space.
    PackedDib block = PackedDib::Make24(static_cast<int32_t>(session.info.output_width),
                                        static_cast<int32_t>(session.info.output_height));
    if (!block) return kLoadDecodeFailed;
    block.Header().imageSize = 0;  // a decoded header carries only size, dimensions, planes and depth
    session.bits = block.Bits();
    session.stride = RowStride(block.Header().width, 24);
    if (!Guarded(session, DecodeRows)) return kLoadDecodeFailed;
    out = std::move(block);
    return static_cast<int64_t>(out.Length());
}

bool WriteJpeg(const PackedDib& block, const char* path, int quality) {
    if (!block.IsWorkingForm()) return false;
    UniqueFile file = OpenFile(path, "wb");
    if (!file) return false;
    EncodeSession session;
    session.file = file.get();
    session.block = &block;
    session.quality = quality;
    const bool written = Guarded(session, Encode);
    return FinishCreatedFile(file, path, written);
}
