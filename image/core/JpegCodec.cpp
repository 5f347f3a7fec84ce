#include "image/core/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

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
// marker met early is no end: the decoder picks up again after it. Scans
// after a damaged Huffman scan are still read when the marker met opens another.
struct DataEnd {
    bool reached = false;
    bool nothingFollows = false; // no scan after this one is read: the image or its data ended
    JDIMENSION rowsArrived = 0;  // output rows with data; 0 when none came whole
    int scanLooked = 0;          // the last scan whose opening was looked at (ScanOpensWithMarker)
    int markerScan = 0;          // the scan in which the arithmetic decoder last met a marker
    JDIMENSION markerRow = 0;    // the input iMCU row it was on then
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
void NoteDataEnd(const jpeg_decompress_struct& info, DataEnd& end, bool nothingFollows) {
    if (nothingFollows) end.nothingFollows = true;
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
    DataEnd& end = reinterpret_cast<DecodeErrors*>(common->err)->end;
    if (code == JWRN_JPEG_EOF) NoteDataEnd(*info, end, true);
    if (code == JWRN_HIT_MARKER && !IsRestartMarker(info->unread_marker))
        NoteDataEnd(*info, end, info->unread_marker == JPEG_EOI);
}

// True when the data of the scan the decoder is about to read opens with a
// marker (fill bytes 0xFF may stand before it) other than a restart marker:
// the scan holds no data. The Huffman decoder warns when it needs bits past
// such a marker; the arithmetic decoder reads zeros from there on without a
// word, as it must for the last few symbols of a sound scan, so a scan that
// never starts is told here. A source that runs dry feeds a false EOI marker.
bool ScanOpensWithMarker(j_decompress_ptr info) {
    jpeg_source_mgr& source = *info->src;
    if (source.bytes_in_buffer == 0 && !(*source.fill_input_buffer)(info)) return false;
    const JOCTET* byte = source.next_input_byte;
    const JOCTET* const end = byte + source.bytes_in_buffer;
    if (*byte != 0xFF) return false;
    while (++byte < end && *byte == 0xFF) {
    }
    return byte < end && *byte != 0 && !IsRestartMarker(*byte);
}

// Every scan of a multi-scan picture is a pass over all its coefficients, so
// a small file of many tiny scans could keep the decoder busy for minutes.
// libjpeg's own progressive script has 10 scans; a picture with more than
// this many is refused.
constexpr int kMaxScans = 100;

// The arithmetic decoder meets the marker after a scan's data before the
// scan's last symbols, which it decodes from the zeros it reads from there
// on. Its register then holds about 24 bits of the data, and the likeliest
// symbol costs at least 1/45000 of a bit: a sound scan has about a million
// symbols, and blocks take one at least, left past its marker. Twice as many
// blocks decoded past the marker are decoded from nothing: the data ended.
constexpr uint64_t kMaxBlocksPastMarker = uint64_t{1} << 21;

uint64_t BlocksPerIMcuRow(const jpeg_decompress_struct& info) {
    // A scan of one component has as many rows of blocks in an iMCU row as
    // the component's vertical sampling factor; an interleaved scan one row of MCUs.
    const uint64_t mcuRows = info.comps_in_scan == 1 ? static_cast<uint64_t>(info.cur_comp_info[0]->v_samp_factor) : 1;
    return uint64_t{info.MCUs_per_row} * static_cast<uint64_t>(info.blocks_in_MCU) * mcuRows;
}

void WatchArithmeticTail(const jpeg_decompress_struct& info, DataEnd& end) {
    const bool inScan = info.input_iMCU_row < info.total_iMCU_rows;
    if (!info.arith_code || !inScan || !info.unread_marker || IsRestartMarker(info.unread_marker)) return;
    if (end.markerScan != info.input_scan_number) {
        end.markerScan = info.input_scan_number;
        end.markerRow = info.input_iMCU_row;
    } else if (uint64_t{info.input_iMCU_row - end.markerRow} * BlocksPerIMcuRow(info) > kMaxBlocksPastMarker) {
        NoteDataEnd(info, end, true);
    }
}

// Called before each step of the decoder: refuses a picture of too many
// scans, and notes the data's end at a scan that never starts or at an
// arithmetic scan that runs on too far past its marker.
void WatchScans(j_common_ptr common) {
    const j_decompress_ptr info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > kMaxScans) {
        common->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        (*common->err->error_exit)(common);
    }
    DataEnd& end = reinterpret_cast<DecodeErrors*>(common->err)->end;
    WatchArithmeticTail(*info, end);
    const bool scanOpening = info->input_iMCU_row == 0 && info->input_scan_number > end.scanLooked;
    if (!scanOpening) return;
    end.scanLooked = info->input_scan_number;
    // Scans after one of no data would only build on nothing.
    if (ScanOpensWithMarker(info)) NoteDataEnd(*info, end, true);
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
        progress.progress_monitor = WatchScans;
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

// The scans of a multi-scan picture are read into the library's coefficients
// up to the end of the picture or of its data, whichever comes first; then
// the output shows the last scan that arrived whole, or the first scan as far
// as it arrived.
void ReadScans(DecodeSession& s) {
    do WatchScans(reinterpret_cast<j_common_ptr>(&s.info));
    while (!s.errors.end.nothingFollows && jpeg_consume_input(&s.info) != JPEG_REACHED_EOI);
    const bool lastScanCut = s.errors.end.reached && s.info.input_iMCU_row < s.info.total_iMCU_rows;
    const int lastWhole = lastScanCut ? s.info.input_scan_number - 1 : s.info.input_scan_number;
    jpeg_start_output(&s.info, lastWhole > 0 ? lastWhole : 1);
}

// Starts decompressing (a multi-scan picture is read whole here) and reads
// the top row into scratch, before the block is allocated.
void StartAndReadFirstRow(DecodeSession& s) {
    s.info.buffered_image = jpeg_has_multiple_scans(&s.info);
    jpeg_start_decompress(&s.info);
    if (s.info.buffered_image) ReadScans(s);
    if (s.errors.end.reached && s.errors.end.rowsArrived == 0) return;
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
    if (s.errors.end.reached) return;
    if (s.info.buffered_image) jpeg_finish_output(&s.info);
    jpeg_finish_decompress(&s.info);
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

// What turning a decoded picture upright needs to know: the orientation its
// Exif block records and the rows from the top that arrived.
struct UprightFacts {
    Orientation orientation = Orientation::AsStored;
    JDIMENSION rowsArrived = 0;
};

// Decodes as stored; with upright given, also reports what turning it needs.
int64_t Decode(PackedDib& out, const char* path, int targetSize, const uint8_t* memory, size_t memoryLength,
               UprightFacts* upright) {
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
    session.keepExif = upright != nullptr;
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
    if (upright) *upright = UprightFacts{session.orientation, RowsToRead(session)};
    out = std::move(block);
    return static_cast<int64_t>(out.Length());
}

// True when the turn upright takes the stored picture's top to the bottom or
// to the right.
bool TopTurnsToFarSide(Orientation orientation) {
    return orientation == Orientation::Turned180 || orientation == Orientation::Flipped ||
           orientation == Orientation::TurnedLeft || orientation == Orientation::Transversed;
}

// A picture cut short is zero below the rows that arrived: only those are
// cut out and turned, then set where the turn takes them in a zero block of
// the upright size, taken once the stored block is freed. The turn never
// runs over rows that never came, and the memory stays near one picture
// while few arrived. out is left empty when a block cannot be had.
void TurnArrivedRowsUpright(PackedDib& out, Orientation orientation, int32_t rows) {
    const int32_t width = out.Header().width;
    const int32_t height = out.Header().height;
    const size_t stride = RowStride(width, 24);
    PackedDib part = PackedDib::Make24(width, rows);
    if (part) {
        // The top rows are the last ones stored.
        std::memcpy(part.Bits(), out.Bits() + size_t(height - rows) * stride, size_t(rows) * stride);
        part.Header().imageSize = 0;
    }
    out = PackedDib();
    if (!part || !TurnUpright(part, orientation)) return;
    const bool across = ExchangesSides(orientation);
    PackedDib upright = PackedDib::Make24(across ? height : width, across ? width : height);
    if (!upright) return;
    // The header as the turn of the whole picture leaves it: a new block's
    // image size after a quarter turn, the decoded block's 0 otherwise.
    if (part.Header().imageSize == 0) upright.Header().imageSize = 0;
    const int32_t partWidth = part.Header().width;
    const int32_t partHeight = part.Header().height;
    const bool far = TopTurnsToFarSide(orientation);
    const int32_t left = across && far ? upright.Header().width - partWidth : 0;
    const int32_t top = !across && far ? upright.Header().height - partHeight : 0;
    for (int32_t y = 0; y < partHeight; ++y)
        std::memcpy(upright.Pixel24(left, top + y), part.Pixel24(0, y), size_t(partWidth) * kColourComponents);
    out = std::move(upright);
}

}  // namespace

int64_t ReadJpeg(PackedDib& out, const char* path, int targetSize, const uint8_t* memory, size_t memoryLength) {
    return Decode(out, path, targetSize, memory, memoryLength, nullptr);
}

int64_t ReadJpegUpright(PackedDib& out, const char* path, int targetSize, const uint8_t* memory,
                        size_t memoryLength) {
    UprightFacts upright;
    const int64_t length = Decode(out, path, targetSize, memory, memoryLength, &upright);
    if (length < 0) return length;
    const bool cutShort = upright.rowsArrived < static_cast<JDIMENSION>(out.Header().height);
    if (cutShort && upright.orientation != Orientation::AsStored) {
        TurnArrivedRowsUpright(out, upright.orientation, static_cast<int32_t>(upright.rowsArrived));
        return out ? static_cast<int64_t>(out.Length()) : kLoadNoMemory;
    }
    // A picture whose turn finds no memory for the new block is still shown, as stored.
    TurnUpright(out, upright.orientation);
    return static_cast<int64_t>(out.Length());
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

namespace {

constexpr size_t kHeaderRead = size_t{256} << 10;

// Up to limit bytes from the file's position (to its end when limit is 0).
std::vector<uint8_t> ReadStart(std::FILE* file, size_t limit) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[size_t{64} << 10];
    while (limit == 0 || bytes.size() < limit) {
        const size_t wanted = limit == 0 ? sizeof chunk : std::min(sizeof chunk, limit - bytes.size());
        const size_t read = std::fread(chunk, 1, wanted, file);
        bytes.insert(bytes.end(), chunk, chunk + read);
        if (read < wanted) break;
    }
    return bytes;
}

}  // namespace

bool JpegFileUprightSize(const char* path, PictureSize& size) {
    UniqueFile file = OpenFile(path, "rb");
    if (!file) return false;
    const std::vector<uint8_t> start = ReadStart(file.get(), kHeaderRead);
    if (JpegUprightSize(start.data(), start.size(), size)) return true;
    if (start.size() < kHeaderRead || !IsJpegStart(start.data(), start.size())) return false;
    if (!SeekFromStart(file.get(), 0)) return false;
    const std::vector<uint8_t> whole = ReadStart(file.get(), 0);
    return JpegUprightSize(whole.data(), whole.size(), size);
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
