#include "image/core/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include <jpeglib.h>
#include <jerror.h>

#include "image/core/ExifOrientation.h"
#include "image/core/ImageKind.h"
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
    if (setjmp(session.Jump())) return false;
    step(session);
    return true;
}

constexpr int kColourComponents = 3;

// libjpeg's own working memory (the coefficients of a multi-scan picture
// above all, two bytes each) may take 4 bytes a pixel of the size limit: a
// 4:2:0 picture at the limit fits, a header claiming more fails instead of
// allocating it.
constexpr long kMaxLibraryMemory = static_cast<long>(kMaxPicturePixels * 4);

// Decoding visits every block of the picture as stored, however far the
// output is reduced: a stored picture may be at most four times the size
// limit (a 23000 x 23000 panorama, reduced), so that a tiny file claiming
// 65000 x 65000 of data that ends in a proper end marker is refused instead
// of keeping the decoder busy for a minute.
constexpr uint64_t kMaxStoredPixels = static_cast<uint64_t>(kMaxPicturePixels) * 4;

// Where the data of a picture ended early. libjpeg warns when its source
// runs dry (and feeds a false end-of-image marker from then on) or when the
// entropy decoder needs bits past a marker, and decodes the rest from
// nothing; the reader keeps the rows that arrived and stops there. A restart
// marker met early is no end: the decoder picks up again after it.
struct DataEnd {
    bool reached = false;
    JDIMENSION rowsArrived = 0;  // output rows with data; 0 when none came whole
};

struct DecodeErrors {
    JumpingErrors jumping;  // first: libjpeg sees its manager at the start
    DataEnd end;
};

// Output rows of the first iMCU rows (block rows of every component).
JDIMENSION RowsOfIMcuRows(const jpeg_decompress_struct& info, JDIMENSION iMcuRows) {
    const uint64_t rows = uint64_t{iMcuRows} * static_cast<uint64_t>(info.max_v_samp_factor) *
                          static_cast<uint64_t>(info.min_DCT_scaled_size);
    return rows < info.output_height ? static_cast<JDIMENSION>(rows) : info.output_height;
}

// The data ended while the decoder was on input iMCU row r of a scan: rows up
// to r's (r itself in part) arrived. Once a whole scan arrived, every block has
// data (a multi-scan picture then shows at the quality that came). Ending in
// the header or inside the first iMCU row leaves nothing to show.
void NoteDataEnd(const jpeg_decompress_struct& info, DataEnd& end) {
    if (end.reached) return;
    end.reached = true;
    if (info.input_scan_number > 1 || info.input_iMCU_row >= info.total_iMCU_rows)
        end.rowsArrived = info.output_height;
    else if (info.input_scan_number == 1 && info.input_iMCU_row > 0)
        end.rowsArrived = RowsOfIMcuRows(info, info.input_iMCU_row + 1);
}

bool IsRestartMarker(int marker) { return marker >= JPEG_RST0 && marker < JPEG_RST0 + 8; }

void WatchDataEnd(j_common_ptr common, int level) {
    constexpr int kWarning = -1;
    if (level != kWarning || !common->is_decompressor) return;
    const j_decompress_ptr info = reinterpret_cast<j_decompress_ptr>(common);
    const int code = common->err->msg_code;
    if (code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && !IsRestartMarker(info->unread_marker)))
        NoteDataEnd(*info, reinterpret_cast<DecodeErrors*>(common->err)->end);
}

// Every scan of a multi-scan picture is a pass over all its coefficients, so
// a small file of many tiny scans could keep the decoder busy for minutes.
// libjpeg's own progressive script has 10 scans; a picture with more than
// this many is refused.
constexpr int kMaxScans = 100;

void LimitScans(j_common_ptr common) {
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number <= kMaxScans) return;
    common->err->msg_code = JERR_BAD_SCAN_SCRIPT;
    (*common->err->error_exit)(common);
}

struct DecodeSession {
    jpeg_decompress_struct info{};
    DecodeErrors errors;
    jpeg_progress_mgr progress{};
    std::FILE* file = nullptr;
    const uint8_t* memory = nullptr;
    size_t memoryLength = 0;
    int targetSize = 0;
    bool keepExif = false;  // save APP1 segments while reading the header, for the orientation
    Orientation orientation = Orientation::AsStored;
    JSAMPROW firstRow = nullptr;  // scratch for the top row, from the library's pool
    uint8_t* bits = nullptr;      // first stored (bottom) row of the block
    size_t stride = 0;

    DecodeSession() {
        info.err = JumpingStandardErrors(errors.jumping);
        info.err->emit_message = WatchDataEnd;
        progress.progress_monitor = LimitScans;
    }
    ~DecodeSession() { jpeg_destroy_decompress(&info); }
    std::jmp_buf& Jump() { return errors.jumping.jump; }
    DecodeSession(const DecodeSession&) = delete;
    DecodeSession& operator=(const DecodeSession&) = delete;
};

// Grey, YCbCr and RGB pictures are delivered by the library straight in our
// blue, green, red order (grey in all three channels); other colour spaces keep
// theirs and are refused afterwards by their component count.
bool DeliversBgr(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB; }

// A marker segment's length field counts itself: at most 65533 bytes follow it.
constexpr unsigned int kLongestSegmentPayload = 0xFFFF - 2;

// The orientation of the first Exif APP1 segment the header held (libjpeg
// walks the markers from the start of the picture to its first scan and
// saves those segments); AsStored when there is none.
Orientation SavedExifOrientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && IsExifSegment(marker->data, marker->data_length))
            return ExifSegmentOrientation(marker->data, marker->data_length);
    }
    return Orientation::AsStored;
}

// Reads the header and works out the output size, reduced for the target.
void ReadHeader(DecodeSession& s) {
    jpeg_create_decompress(&s.info);
    s.info.mem->max_memory_to_use = kMaxLibraryMemory;
    s.info.progress = &s.progress;
    if (s.memory)
        jpeg_mem_src(&s.info, s.memory, static_cast<unsigned long>(s.memoryLength));
    else
        jpeg_stdio_src(&s.info, s.file);
    if (s.keepExif) jpeg_save_markers(&s.info, JPEG_APP0 + 1, kLongestSegmentPayload);
    jpeg_read_header(&s.info, TRUE);
    // The saved segments live until the decompression finishes.
    if (s.keepExif) s.orientation = SavedExifOrientation(s.info);
    const int longest = s.info.image_width > s.info.image_height ? s.info.image_width : s.info.image_height;
    s.info.scale_num = 1;
    s.info.scale_denom = JpegScaleDenominator(longest, s.targetSize);
    if (DeliversBgr(s.info.jpeg_color_space)) s.info.out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&s.info);
}

// Starts decompressing (a multi-scan picture is read whole here) and reads
// the top row into scratch, before the block is allocated.
void StartAndReadFirstRow(DecodeSession& s) {
    jpeg_start_decompress(&s.info);
    s.firstRow = (*s.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.info), JPOOL_IMAGE,
                                             s.info.output_width * kColourComponents, 1)[0];
    jpeg_read_scanlines(&s.info, &s.firstRow, 1);
}

// Rows up to the end of the picture, or of the data when it ended early.
JDIMENSION RowsToRead(const DecodeSession& s) {
    const DataEnd& end = s.errors.end;
    return end.reached && end.rowsArrived < s.info.output_height ? end.rowsArrived : s.info.output_height;
}

// Scanlines come top first and go straight into the block, whose last stored
// row is the top of the picture.
void DecodeOtherRows(DecodeSession& s) {
    constexpr JDIMENSION kRowsAtOnce = 4;
    JSAMPROW rows[kRowsAtOnce];
    for (JDIMENSION wanted; s.info.output_scanline < (wanted = RowsToRead(s));) {
        const JDIMENSION left = wanted - s.info.output_scanline;
        const JDIMENSION count = left < kRowsAtOnce ? left : kRowsAtOnce;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = s.bits + (s.info.output_height - 1 - s.info.output_scanline - i) * s.stride;
        jpeg_read_scanlines(&s.info, rows, count);
    }
    if (!s.errors.end.reached) jpeg_finish_decompress(&s.info);
}

// The code of a failure: libjpeg refusing its working memory (more than its
// cap, which it has no backing store to spill past, or more than the
// address space holds) counts as a picture beyond the limit.
int64_t FailureCode(const DecodeSession& s) {
    const int code = s.errors.jumping.manager.msg_code;
    return code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? kLoadNoMemory : kLoadDecodeFailed;
}

struct EncodeSession {
    jpeg_compress_struct info{};
    JumpingErrors errors;
    std::FILE* file = nullptr;
    const PackedDib* block = nullptr;
    int quality = 0;

    EncodeSession() { info.err = JumpingStandardErrors(errors); }
    ~EncodeSession() { jpeg_destroy_compress(&info); }
    std::jmp_buf& Jump() { return errors.jump; }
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

namespace {

// Decodes as stored; with orientation given, also reports the orientation
// the picture's Exif block records.
int64_t Decode(PackedDib& out, const char* path, int targetSize, const uint8_t* memory, size_t memoryLength,
               Orientation* orientation) {
    out = PackedDib();
    UniqueFile file;
    if (!memory) {
        file = OpenFile(path, "rb");
        if (!file) return kLoadCannotOpen;
    }
    DecodeSession session;
    session.file = file.get();
    session.memory = memory;
    session.memoryLength = memoryLength;
    session.targetSize = targetSize;
    session.keepExif = orientation != nullptr;
    if (!Guarded(session, ReadHeader) || session.errors.end.reached) return FailureCode(session);
    const JDIMENSION width = session.info.output_width;
    const JDIMENSION height = session.info.output_height;
    if (!FitsPictureLimit(width, height)) return kLoadNoMemory;
    if (uint64_t{session.info.image_width} * session.info.image_height > kMaxStoredPixels) return kLoadNoMemory;
    if (session.info.out_color_components != kColourComponents) return kLoadDecodeFailed;
    if (!Guarded(session, StartAndReadFirstRow)) return FailureCode(session);
    if (session.errors.end.reached && session.errors.end.rowsArrived == 0) return kLoadDecodeFailed;

    PackedDib block = PackedDib::Make24(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!block) return kLoadDecodeFailed;
    block.Header().imageSize = 0;  // a decoded header carries only size, dimensions, planes and depth
    session.bits = block.Bits();
    session.stride = RowStride(block.Header().width, 24);
    std::memcpy(session.bits + (height - 1) * session.stride, session.firstRow, size_t{width} * kColourComponents);
    if (!Guarded(session, DecodeOtherRows)) return FailureCode(session);
    if (orientation) *orientation = session.orientation;
    out = std::move(block);
    return static_cast<int64_t>(out.Length());
}

}  // namespace

int64_t ReadJpeg(PackedDib& out, const char* path, int targetSize, const uint8_t* memory, size_t memoryLength) {
    return Decode(out, path, targetSize, memory, memoryLength, nullptr);
}

int64_t ReadJpegUpright(PackedDib& out, const char* path, int targetSize, const uint8_t* memory,
                        size_t memoryLength) {
    Orientation orientation = Orientation::AsStored;
    const int64_t length = Decode(out, path, targetSize, memory, memoryLength, &orientation);
    // A picture whose turn finds no memory for the new block is still shown, as stored.
    if (length >= 0) TurnUpright(out, orientation);
    return length >= 0 ? static_cast<int64_t>(out.Length()) : length;
}

bool JpegUprightSize(const uint8_t* bytes, size_t length, PictureSize& size) {
    if (!IsJpegStart(bytes, length)) return false;
    DecodeSession session;
    session.memory = bytes;
    session.memoryLength = length;
    session.keepExif = true;
    if (!Guarded(session, ReadHeader) || session.errors.end.reached) return false;
    const int width = static_cast<int>(session.info.image_width);
    const int height = static_cast<int>(session.info.image_height);
    size = ExchangesSides(session.orientation) ? PictureSize{height, width} : PictureSize{width, height};
    return true;
}

bool WriteJpeg(const PackedDib& block, const char* path, int quality, std::FILE* file) {
    if (!block.IsWorkingForm()) return false;
    return WriteToFileOrPath(path, file, [&](std::FILE* stream) {
        EncodeSession session;
        session.file = stream;
        session.block = &block;
        session.quality = quality;
        return Guarded(session, Encode);
    });
}
