// The WebP decoder on fixtures made by Debian's cwebp, img2webp and webpmux,
// compared with dwebp's decodes of the same files (committed beside them) and
// with ImageMagick's, and on cut and damaged copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <webp/encode.h>

#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"
#include "tests/core/AllocationProbe.h"
#include "tests/plugins/DecoderTestSupport.h"

namespace {

// The macro has to expand to a string literal, since it is joined to "/webp/" at compile time.
// Names are appended directly, so the trailing slash is needed.
const std::string kWebpFixtures = PINWALL_FIXTURES "/webp/";

struct Rgb {
    int red, green, blue;
};

// A picture as red, green, blue and alpha samples, top row first.
struct Rgba {
    // Zero sizes and no samples stand for a picture that could not be read.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples;

    // The row offset is computed as size_t before multiplying. Nothing is range checked, so
    // callers keep x and y inside the picture.
    const uint8_t* At(int x, int y) const { return samples.data() + (size_t(y) * width + x) * 4; }
};

// dwebp's PAM (RGB_ALPHA) or ImageMagick's binary PPM (alpha 255); an empty picture when it is neither.
Rgba ReadNetpbm(const std::string& path) {
    const std::vector<uint8_t> bytes = FileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    Rgba picture;
    // A P6 header has no depth field and always means three samples, so only a PAM header changes
    // this.
    int depth = 3;
    size_t rasterAt = 0;
    if (text.compare(0, 3, "P7\n") == 0) {
        const size_t end = text.find("ENDHDR\n");
        if (end == std::string::npos) return {};
        std::istringstream header(text.substr(3, end - 3));
        // Reads the header word by word. Words that match none of the three names, including the
        // values of other fields, are passed over.
        for (std::string key; header >> key;) {
            if (key == "WIDTH") header >> picture.width;
            if (key == "HEIGHT") header >> picture.height;
            if (key == "DEPTH") header >> depth;
        }
        // Skips the 7 characters of "ENDHDR" and its line break; the raster starts right after
        // them.
        rasterAt = end + 7;
    } else if (text.compare(0, 2, "P6") == 0) {
        std::istringstream header(text);
        std::string magic;
        int maximum = 0;
        header >> magic >> picture.width >> picture.height >> maximum;
        // A larger maximum would mean two bytes a sample, which the loop below does not read.
        if (maximum != 255) return {};
        // After the maximum is read, the stream stands on the one white space character before the
        // raster. For "P6", "48 32" and "255" on lines of their own that is offset 12, so the
        // raster starts at 13.
        rasterAt = static_cast<size_t>(header.tellg()) + 1;
    }
    const size_t pixels = size_t(picture.width) * picture.height;
    // Data with neither magic number arrives here with zero sizes and is turned away by the pixel
    // count. The length test keeps the loop inside the file when the raster is short.
    if (pixels == 0 || (depth != 3 && depth != 4) || bytes.size() < rasterAt + pixels * depth) return {};
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* sample = bytes.data() + rasterAt + i * depth;
        picture.samples.insert(picture.samples.end(), sample, sample + 3);
        picture.samples.push_back(depth == 4 ? sample[3] : 255);
    }
    return picture;
}

// A sample of the given opacity over white, rounded to the nearest (.5 cannot occur).
int OverWhite(int value, int alpha) {
    // The 255.0 makes the division a floating-point one, so that lround has a fraction to round:
    // 50 at alpha 64 is 51905 / 255 = 203.55 and gives 204, where integer division would give 203.
    return static_cast<int>(std::lround((value * alpha + 255.0 * (255 - alpha)) / 255));
}

Rgb BlockPixel(const PackedDib& block, int x, int y) {
    const DibHeader& header = block.Header();
    // Row 0 is the top one for callers but the last one in the block, so y is counted back from
    // height - 1. The three bytes are blue, green, red, which the return reverses. Only valid for
    // 24-bit blocks and coordinates inside them.
    const uint8_t* pixel = block.Bits() + size_t(header.height - 1 - y) * RowStride(header.width, 24) + 3 * x;
    return {pixel[2], pixel[1], pixel[0]};
}

// Every pixel of a 24-bit block within tolerance of the reference over white,
// the reference placed at (left, top) on a canvas otherwise white.
testing::AssertionResult MatchesOverWhite(const PackedDib& block, const Rgba& reference, int tolerance = 0,
                                          int left = 0, int top = 0) {
    const DibHeader& header = block.Header();
    // An unreadable reference must fail, as otherwise a missing fixture would compare as a white
    // canvas.
    if (reference.samples.empty()) return testing::AssertionFailure() << "no reference picture";
    // The block may be larger than the reference, which animations need, but never smaller.
    // Checking the depth here also keeps BlockPixel from reading rows of another format.
    if (header.bitCount != 24 || header.width < left + reference.width || header.height < top + reference.height)
        return testing::AssertionFailure() << header.width << "x" << header.height << " at " << header.bitCount
                                           << " bits";
    int differing = 0;
    std::string first;
    for (int y = 0; y < header.height; ++y) {
        for (int x = 0; x < header.width; ++x) {
            const bool inside = x >= left && y >= top && x < left + reference.width && y < top + reference.height;
            // Pixels outside the reference keep this white, so the loop checks the margin around a
            // frame as strictly as the frame.
            Rgb expected{255, 255, 255};
            if (inside) {
                const uint8_t* s = reference.At(x - left, y - top);
                expected = {OverWhite(s[0], s[3]), OverWhite(s[1], s[3]), OverWhite(s[2], s[3])};
            }
            const Rgb got = BlockPixel(block, x, y);
            // The counter stands last in the condition, so it goes up only when a channel is out
            // of tolerance, and only the first such pixel has its position recorded.
            if ((std::abs(got.red - expected.red) > tolerance || std::abs(got.green - expected.green) > tolerance ||
                 std::abs(got.blue - expected.blue) > tolerance) &&
                differing++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, the first at " << first;
}

std::vector<uint8_t> Fixture(const std::string& name) { return FileBytes(kWebpFixtures + name); }

int Decode(const std::vector<uint8_t>& bytes, PackedDib& block) {
    return DecodeWebp(bytes.data(), bytes.size(), block);
}

// The little-endian 24-bit field at offset.
void Put24(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    // Overwrites three bytes in place, lowest first: 99 becomes 63 00 00 and 16382 becomes FE 3F
    // 00 in hexadecimal. The vector must already reach past at + 2.
    for (int i = 0; i < 3; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Offsets in an extended file: the canvas width - 1 and height - 1 of the VP8X chunk.
constexpr size_t kCanvasWidthAt = 24;
// The RIFF header takes 12 bytes, the chunk header 8 and the flags field 4, which puts the width
// at 24; it is three bytes long, so the height follows at 27.
constexpr size_t kCanvasHeightAt = 27;

TEST(WebpDecoder, GivesDwebpsPixelsOverWhiteForEachKindOfStillPicture) {
    // Sizes are listed here and not taken from the references, so the block is also held to
    // numbers that do not come from a file.
    const struct {
        const char* file;
        int width, height;
    } pictures[] = {
        {"lossy", 48, 32},
        {"lossless", 48, 32},
        {"alpha-lossy", 48, 32},
        {"alpha-levels", 4, 2},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        PackedDib block;
        ASSERT_EQ(Decode(Fixture(std::string(picture.file) + ".webp"), block), kSpiSuccess);
        ASSERT_TRUE(block.IsWorkingForm());
        EXPECT_EQ(block.Header().width, picture.width);
        EXPECT_EQ(block.Header().height, picture.height);
        // No tolerance is given, so each channel has to equal dwebp's value composed over white by
        // OverWhite.
        EXPECT_TRUE(MatchesOverWhite(block, ReadNetpbm(kWebpFixtures + picture.file + ".pam")));
    }
}

// Worked out by hand: value x alpha / 255 + 255 x (255 - alpha) / 255, rounded.
TEST(WebpDecoder, ComposesEachAlphaLevelOverWhite) {
    // These expectations use neither the reference files nor OverWhite, so a mistake in that
    // helper cannot hide here. Example: 200 at alpha 128 is 100.4 + 127 = 227.4, which gives 227.
    const struct {
        int x, y;
        Rgb expected;
    } pixels[] = {
        {0, 0, {255, 0, 0}},       // opaque red
        {1, 0, {127, 255, 127}},   // green at alpha 128
        {2, 0, {254, 254, 255}},   // blue at alpha 1
        {3, 0, {255, 255, 255}},   // clear
        {0, 1, {200, 100, 50}},    // opaque
        {1, 1, {227, 177, 152}},   // (200, 100, 50) at alpha 128
        {2, 1, {204, 229, 254}},   // (50, 150, 250) at alpha 64: each rounds up
        {3, 1, {127, 127, 127}},   // black at alpha 128
    };
    PackedDib block;
    ASSERT_EQ(Decode(Fixture("alpha-levels.webp"), block), kSpiSuccess);
    // The sizes are asserted first because BlockPixel reads wherever it is pointed.
    ASSERT_EQ(block.Header().width, 4);
    ASSERT_EQ(block.Header().height, 2);
    for (const auto& pixel : pixels) {
        const Rgb got = BlockPixel(block, pixel.x, pixel.y);
        EXPECT_TRUE(got.red == pixel.expected.red && got.green == pixel.expected.green &&
                    got.blue == pixel.expected.blue)
            << pixel.x << "," << pixel.y << ": " << got.red << " " << got.green << " " << got.blue;
    }
}

TEST(WebpDecoder, GivesAnAnimationsFirstFrameAtItsPlaceOnAWhiteCanvas) {
    PackedDib full;
    ASSERT_EQ(Decode(Fixture("animated.webp"), full), kSpiSuccess);
    EXPECT_TRUE(MatchesOverWhite(full, ReadNetpbm(kWebpFixtures + "animated-first.pam")));
    EXPECT_EQ(full.Header().width, 32);

    // The frame alone, smaller than its canvas. It serves as the reference for both the untouched
    // file and the one with the enlarged canvas.
    const Rgba small = ReadNetpbm(kWebpFixtures + "frame-small.pam");
    PackedDib placed;
    ASSERT_EQ(Decode(Fixture("animated-offset.webp"), placed), kSpiSuccess);
    EXPECT_EQ(placed.Header().width, 32);
    EXPECT_EQ(placed.Header().height, 24);
    // Tolerance 0, with the frame's left edge at 8 and its top at 6; all other pixels have to be
    // white.
    EXPECT_TRUE(MatchesOverWhite(placed, small, 0, 8, 6));

    // A canvas larger than every frame: white around them.
    std::vector<uint8_t> wide = Fixture("animated-offset.webp");
    // Put24 writes bytes 27 to 29, so the file has to be longer than that.
    ASSERT_GT(wide.size(), kCanvasHeightAt + 3);
    // The fields hold the size minus one, so 100 x 50 is written as 99 and 49. Only the canvas
    // grows; the frames and their offsets stay, so the picture must be found at the same place.
    Put24(wide, kCanvasWidthAt, 100 - 1);
    Put24(wide, kCanvasHeightAt, 50 - 1);
    PackedDib canvas;
    ASSERT_EQ(Decode(wide, canvas), kSpiSuccess);
    EXPECT_EQ(canvas.Header().width, 100);
    EXPECT_EQ(canvas.Header().height, 50);
    EXPECT_TRUE(MatchesOverWhite(canvas, small, 0, 8, 6));
}

// libwebp's encoder on a picture of vertical stripes, blue, green, red rows.
std::vector<uint8_t> EncodedStripes(int width, int height, bool lossless) {
    std::vector<uint8_t> rows(size_t(width) * height * 3);
    // i / 3 is the pixel's index over the whole picture, so stripes are 64 pixels wide and
    // alternate between grey 40 and grey 200. They line up from row to row only when the width is
    // a multiple of 128, as 2048 is.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = (i / 3 / 64) % 2 ? 200 : 40;
    uint8_t* output = nullptr;
    // The lossy call adds a quality of 80. Both return the size and hand over a buffer in output;
    // a size of 0 means failure and yields an empty vector, which the caller asserts against.
    const size_t size = lossless ? WebPEncodeLosslessBGR(rows.data(), width, height, width * 3, &output)
                                 : WebPEncodeBGR(rows.data(), width, height, width * 3, 80, &output);
    std::vector<uint8_t> file(output, output + size);
    // The buffer belongs to libwebp's allocator and has to go back through WebPFree, after the
    // copy above has been made.
    WebPFree(output);
    return file;
}

// An opaque picture goes straight into the picture's rows: besides the
// picture, the decoder needs little more than its own working memory, which
// a picture of few colours keeps small in lossless files too.
TEST(WebpDecoder, AnOpaquePictureTakesLittleMoreMemoryThanItself) {
    // Without hooks there would be nothing to measure, so the test is skipped instead of passing
    // on no evidence.
    if (!AllocationProbe::Sees()) GTEST_SKIP() << "no allocation hooks in this build";
    constexpr int kSide = 2048;
    for (const bool lossless : {true, false}) {
        SCOPED_TRACE(lossless ? "lossless" : "lossy");
        const std::vector<uint8_t> file = EncodedStripes(kSide, kSide, lossless);
        ASSERT_FALSE(file.empty());
        PackedDib block;
        // Created after the file is encoded and just before decoding, to keep the encoder's memory
        // out of the measurement.
        AllocationProbe probe;
        ASSERT_EQ(Decode(file, block), kSpiSuccess);
        // Read straight after decoding, before the checks below can allocate anything themselves.
        const int64_t peak = probe.PeakLiveBytes();
        ASSERT_TRUE(block.IsWorkingForm());
        // The block is about 2048 x 2048 x 3 bytes, 12 MiB, so the bound is about 15 MiB. A second
        // full copy of the picture, in three or four bytes a pixel, would break it.
        EXPECT_LT(peak, static_cast<int64_t>(block.Length()) * 5 / 4);
        // One pixel from the first stripe in the top row and one from the second stripe in the
        // bottom row show that the picture was really decoded in that memory.
        EXPECT_EQ(BlockPixel(block, 0, 0).red, 40);
        EXPECT_EQ(BlockPixel(block, 64, kSide - 1).red, 200);
    }
}

// A lossless bitstream claiming a picture of 10400 x 10400 pixels, its
// header followed by the given bytes, alone in a RIFF file.
std::vector<uint8_t> LosslessClaim(const std::vector<uint8_t>& after) {
    // Fits the 14-bit size fields, and would need 10400 x 10400 x 3 bytes, about 309 MiB, if the
    // claim were believed.
    constexpr uint32_t kSide = 10400;
    // Width - 1 goes into the low 14 bits and height - 1 into the next 14; the remaining bits stay
    // 0. The bytes below store it lowest first after the signature byte 0x2F.
    const uint32_t header = (kSide - 1) | (kSide - 1) << 14;
    std::vector<uint8_t> bitstream = {0x2F, uint8_t(header), uint8_t(header >> 8), uint8_t(header >> 16),
                                      uint8_t(header >> 24)};
    bitstream.insert(bitstream.end(), after.begin(), after.end());
    // Taken before padding: a RIFF chunk's size leaves out the pad byte that brings its data to an
    // even length, while the outer RIFF size counts it.
    const uint32_t chunk = static_cast<uint32_t>(bitstream.size());
    if (bitstream.size() % 2) bitstream.push_back(0);
    // 4 bytes for "WEBP", 8 for the chunk's name and size, then the padded data. With nothing
    // after the header that is 4 + 8 + 6 = 18, and the chunk size is 5.
    const uint32_t riff = static_cast<uint32_t>(4 + 8 + bitstream.size());
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', uint8_t(riff), uint8_t(riff >> 8), uint8_t(riff >> 16),
                                 uint8_t(riff >> 24), 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L',
                                 uint8_t(chunk), uint8_t(chunk >> 8), uint8_t(chunk >> 16), uint8_t(chunk >> 24)};
    file.insert(file.end(), bitstream.begin(), bitstream.end());
    return file;
}

// Whose bitstream breaks in its headers fails before the picture is allocated.
TEST(WebpDecoder, ABrokenBitstreamFailsBeforeThePictureIsAllocated) {
    constexpr size_t kMiB = size_t{1} << 20;
    const struct {
        const char* what;
        std::vector<uint8_t> after;
    } cases[] = {
        {"nothing after the header", {}},
        {"a colour table transform cut short", {0x07, 0x00}},
        {"bits all set", std::vector<uint8_t>(62, 0xFF)},
    };
    for (const auto& c : cases) {
        PackedDib block;
        AllocationProbe probe;
        EXPECT_EQ(Decode(LosslessClaim(c.after), block), kSpiBrokenData) << c.what;
        EXPECT_FALSE(block) << c.what;
        // The return code and the empty block are checked in every build; only the memory bound
        // depends on the hooks. At 16 MiB it lies far below the 309 MiB the claimed picture would
        // take.
        if (AllocationProbe::Sees()) {
            EXPECT_LT(probe.LargestAllocation(), 16 * kMiB) << c.what;
        }
    }
}

// ImageMagick reads WebP through libwebp too, but composes and rounds on its own.
TEST(WebpDecoder, AgreesWithImageMagicksDecodeFlattenedOnWhite) {
    // The random suffix keeps test runs going on at the same time from writing to each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pinwall-webp-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"lossy", "lossless", "alpha-lossy", "alpha-levels"}) {
        SCOPED_TRACE(name);
        const std::string ppm = (folder / (std::string(name) + ".ppm")).string();
        // The shell runs this, so the paths are quoted and the tool's output is discarded. A
        // missing convert gives a non-zero status and fails the assertion below.
        const std::string command = "convert '" + kWebpFixtures + name + ".webp' -background white -flatten '" +
                                    ppm + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        PackedDib block;
        ASSERT_EQ(Decode(Fixture(std::string(name) + ".webp"), block), kSpiSuccess);
        // One step of difference is allowed for the other rounding. The PPM is already flattened
        // and is read with alpha 255, so OverWhite leaves its samples unchanged.
        EXPECT_TRUE(MatchesOverWhite(block, ReadNetpbm(ppm), 1));
    }
    std::filesystem::remove_all(folder);
}

TEST(WebpDecoder, TellsWebpByItsRiffHeaderOnly) {
    const std::vector<uint8_t> webp = Fixture("lossy.webp");
    // The copies below change bytes 3 and 8 to 11, so the file has to have at least 12.
    ASSERT_GE(webp.size(), 12u);
    std::vector<uint8_t> wave = webp;
    std::copy_n("WAVE", 4, wave.begin() + 8);
    std::vector<uint8_t> rifx = webp;
    rifx[3] = 'X';
    // Stands for a caller that has only the start of a file in a fixed-size buffer: the RIFF size
    // then promises more than the buffer holds, and the file must still be recognised.
    std::vector<uint8_t> sample(kSpiSampleSize, 0);
    std::copy_n(webp.begin(), 12, sample.begin());
    // The length is kept apart from the bytes, so a case can offer fewer bytes than its vector
    // holds, such as 11, one short of the full header.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t length;
        bool webp;
    } cases[] = {
        {"a WebP file", webp, webp.size(), true},
        {"its first 12 bytes in a zero-filled sample", sample, sample.size(), true},
        {"its first 11 bytes", webp, 11, false},
        {"a RIFF WAVE", wave, wave.size(), false},
        {"RIFX", rifx, rifx.size(), false},
        {"a GIF", FileBytes(kTestPictures + "/libjpeg-turbo/java/doc/resources/titlebar.gif"), 2000, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebp(c.bytes.data(), c.length), c.webp) << c.what;
}

TEST(WebpDecoder, RefusesCutDamagedForeignAndOversizedFilesWithTheirCode) {
    const std::vector<uint8_t> lossy = Fixture("lossy.webp");
    const std::vector<uint8_t> lossless = Fixture("lossless.webp");
    const std::vector<uint8_t> animated = Fixture("animated-offset.webp");
    // The offsets changed below reach up to byte 29, so each file must be longer than that.
    ASSERT_TRUE(lossy.size() > 40 && lossless.size() > 40 && animated.size() > 40);
    auto cut = [](const std::vector<uint8_t>& bytes, size_t length) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + length);
    };
    // Takes its vector by value, so each case damages a copy and the fixtures stay intact for the
    // next one.
    auto changed = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    std::vector<uint8_t> huge = animated;
    // 16383 x 16383 is 268402689 pixels. The canvas is written as 16382 in both fields, while the
    // frames stay small, so the expected kSpiNoMemory comes from the canvas alone.
    Put24(huge, kCanvasWidthAt, 16383 - 1);
    Put24(huge, kCanvasHeightAt, 16383 - 1);
    // Lossy: "VP8 " at 12, its size at 16, the frame tag at 20 and the start code 9d 01 2a at 23.
    // Lossless: "VP8L" at 12 and its signature byte 0x2f at 20.
    ASSERT_EQ(lossy[23], 0x9d);
    // Together with the check above, this makes sure the offsets still point at the start code and
    // the signature. If a fixture were made anew with another layout, the damage would otherwise
    // land elsewhere unnoticed.
    ASSERT_EQ(lossless[20], 0x2f);
    // The code depends on how far the file gets: without a complete RIFF and WEBP header it is an
    // unknown format, with one it is broken data. Setting byte 7, the highest of the RIFF size, to
    // 0x10 claims more than 256 MiB.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    } cases[] = {
        {"nothing", {}, kSpiUnknownFormat},
        {"11 bytes", cut(lossy, 11), kSpiUnknownFormat},
        {"a GIF", FileBytes(kTestPictures + "/libjpeg-turbo/java/doc/resources/titlebar.gif"), kSpiUnknownFormat},
        {"the RIFF header alone", cut(lossy, 12), kSpiBrokenData},
        {"cut in the chunk header", cut(lossy, 18), kSpiBrokenData},
        {"lossy cut in half", cut(lossy, lossy.size() / 2), kSpiBrokenData},
        {"lossy less its last byte", cut(lossy, lossy.size() - 1), kSpiBrokenData},
        {"lossless cut in half", cut(lossless, lossless.size() / 2), kSpiBrokenData},
        {"animation cut in its second frame", cut(animated, animated.size() - 100), kSpiBrokenData},
        {"a RIFF size beyond the file", changed(lossy, 7, 0x10), kSpiBrokenData},
        {"lossy start code damaged", changed(lossy, 23, 0x9c), kSpiBrokenData},
        {"lossless signature damaged", changed(lossless, 20, 0x2e), kSpiBrokenData},
        {"an unknown chunk instead of the picture", changed(lossy, 15, 'X'), kSpiBrokenData},
        {"a canvas of 16383 x 16383", huge, kSpiNoMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackedDib block;
        EXPECT_EQ(Decode(c.bytes, block), c.code);
        EXPECT_FALSE(block);
    }
}

TEST(WebpDecoder, SurvivesRandomDamageToEveryFixture) {
    // Lists still pictures with and without alpha as well as both animations, so the damage also
    // reaches alpha data and frame headers.
    for (const char* name : {"lossy", "lossless", "alpha-lossy", "alpha-levels", "animated", "animated-offset"}) {
        SCOPED_TRACE(name);
        DecodeWithRandomFlips(DecodeWebp, Fixture(std::string(name) + ".webp"), 64, 300);
    }
}

}  // namespace
