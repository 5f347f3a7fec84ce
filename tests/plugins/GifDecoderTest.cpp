/*
 * Builds GIF streams in memory and checks what DecodeGif makes of them, then does the same with
 * files that ImageMagick converts from real pictures. The synthetic half chains GifBuilder calls
 * in file order (screen, global table, extensions, frame, codes, trailer) and compares the decoded
 * palette indices or the result code. The other half goes through MadeGifs, which runs the
 * converter once per process, and compares colours with ImageMagick's own reading of the same GIF.
 * FirstFrameAt links the two: tests use it to find the descriptor and patch, cut or inspect bytes
 * at fixed distances from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "plugins/core/PictureDecoders.h"
#include "susie/SusieRecords.h"
#include "tests/plugins/DecoderTestSupport.h"

namespace {

// One colour in the order red, green, blue that GIF tables use. The blocks store blue first, so
// ColorAt swaps the order when it fills one.
struct Rgb {
    uint8_t red, green, blue;
    bool operator==(const Rgb& other) const { return red == other.red && green == other.green && blue == other.blue; }
};

int Decode(const std::vector<uint8_t>& bytes, PackedDib& block) { return DecodeGif(bytes.data(), bytes.size(), block); }

// Colour of pixel x of row y (counted from the top) of a 1-, 8- or 24-bit block.
Rgb ColorAt(const PackedDib& block, int32_t x, int32_t y) {
    // x and y are not checked against the header, so callers must stay inside width and height.
    const DibHeader& header = block.Header();
    // Rows lie bottom-up: in a block 3 high, the top row y = 0 is stored row 2.
    const uint8_t* row = block.Bits() + size_t(header.height - 1 - y) * RowStride(header.width, header.bitCount);
    if (header.bitCount == 24) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    // In a 1-bit row the leftmost pixel is the highest bit. Pixel 9 is in byte 1, shifted right by
    // 6.
    const uint32_t index = header.bitCount == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
    // The colour table follows the header directly, four bytes an entry: blue, green, red and one
    // unused.
    const uint8_t* entry = block.Data() + header.size + 4 * index;
    return {entry[2], entry[1], entry[0]};
}

// Compares colours, not palette indices, so an 8-bit decoded GIF can be held against a reference
// of another bit depth or with a differently ordered table. Both blocks must hold a picture.
testing::AssertionResult SamePicture(const PackedDib& decoded, const PackedDib& expected) {
    const DibHeader& a = decoded.Header();
    const DibHeader& b = expected.Header();
    // Unequal sizes end the comparison here, because the loops below run over the decoded size and
    // would read outside a smaller expected block.
    if (a.width != b.width || a.height != b.height)
        return testing::AssertionFailure()
               << a.width << "x" << a.height << " instead of " << b.width << "x" << b.height;
    // Counts the pixels that differ. The increment sits behind the && in the loop, so it runs just
    // for unequal pixels, and the == 0 test on the old count keeps the position of the first one.
    int differing = 0;
    std::string first;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (!(ColorAt(decoded, x, y) == ColorAt(expected, x, y)) && differing++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, the first at " << first;
}

// The indices of an 8-bit block, top row first.
std::vector<uint8_t> TopDownIndices(const PackedDib& block) {
    // The stride is worked out for 8 bits whatever the header says, so the block must be an 8-bit
    // one. Copying width bytes a row leaves out the padding at the row's end.
    const DibHeader& header = block.Header();
    std::vector<uint8_t> indices;
    for (int32_t y = header.height - 1; y >= 0; --y) {
        const uint8_t* row = block.Bits() + size_t(y) * RowStride(header.width, 8);
        indices.insert(indices.end(), row, row + header.width);
    }
    return indices;
}

// Offset of the first frame's descriptor (its 0x2C) in a well-formed GIF.
size_t FirstFrameAt(const std::vector<uint8_t>& gif) {
    // The signature and screen descriptor take 13 bytes. Byte 10 has the table flag in its top bit
    // and the size n in its low three, for 3 x 2^(n+1) bytes of table. Four colours give flags
    // 0x81, a table of 12 bytes and a first position of 25.
    size_t at = 13 + (gif[10] & 0x80 ? 3u << ((gif[10] & 7) + 1) : 0);
    // Steps over each extension: two bytes for 0x21 and the label, then sub-blocks by their length
    // byte plus one, until a length of 0, which the ++at below passes.
    while (at < gif.size() && gif[at] == 0x21) {
        for (at += 2; at < gif.size() && gif[at] != 0; at += gif[at] + 1) {
        }
        ++at;
    }
    // EXPECT and not ASSERT, since the function returns a value. The next check therefore guards
    // its own read, and the position is returned even after a failure.
    EXPECT_LT(at, gif.size());
    EXPECT_EQ(at < gif.size() ? gif[at] : 0, 0x2C);
    return at;
}

// A GIF written piece by piece. Codes are packed at the widths the format
// gives them: one bit more than the code size after a clear code, and one
// bit more each time the table's next entry needs it, up to 12 bits.
class GifBuilder {
public:
    // Writes the 13 bytes up to the end of the screen descriptor, with flags 0 for no global
    // table. Apart from Global's change to byte 10, the other methods append at the end, so the
    // order of calls is the order in the file.
    GifBuilder(uint16_t width, uint16_t height, uint8_t background = 0, const char* signature = "GIF89a") {
        Append(signature, 6);
        Little16(width);
        Little16(height);
        bytes_.insert(bytes_.end(), {0, background, 0});
    }
    // Must be the first call after the constructor: the flags go back into byte 10, but the table
    // itself is appended and belongs directly behind the screen descriptor.
    GifBuilder& Global(const std::vector<Rgb>& colours) {
        bytes_[10] = TableFlags(colours);
        Table(colours);
        return *this;
    }
    // Each block must have 1 to 255 bytes. An empty one would write a length of 0, which readers
    // take for the terminator. An empty list is fine and gives just the label and the terminator.
    GifBuilder& Extension(uint8_t label, const std::vector<std::vector<uint8_t>>& blocks) {
        bytes_.insert(bytes_.end(), {0x21, label});
        for (const std::vector<uint8_t>& block : blocks) {
            bytes_.push_back(static_cast<uint8_t>(block.size()));
            bytes_.insert(bytes_.end(), block.begin(), block.end());
        }
        bytes_.push_back(0);
        return *this;
    }
    // The payload's first byte has bit 0 set, which says that the last byte is a transparent
    // index. The two bytes between are a delay of 0.
    GifBuilder& Transparent(uint8_t index) { return Extension(0xF9, {{1, 0, 0, index}}); }
    // Without a local table the descriptor is 10 bytes: 0x2C, four 16-bit fields, and flags at
    // offset 9. The code size byte that Codes writes then lands at offset 10, and the tests patch
    // both places by these offsets.
    GifBuilder& Frame(uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                      const std::vector<Rgb>& local = {}) {
        bytes_.push_back(0x2C);
        for (uint16_t field : {left, top, width, height}) Little16(field);
        bytes_.push_back(TableFlags(local));
        Table(local);
        return *this;
    }
    // The code size byte and the codes in sub-blocks, with their terminator.
    GifBuilder& Codes(int codeSize, const std::vector<uint16_t>& codes, bool terminated = true) {
        bytes_.push_back(static_cast<uint8_t>(codeSize));
        // The clear code is 2^codeSize and the end code one more, so the first free table entry is
        // clear + 2. The writer starts as if a clear code had just been sent, which lets a stream
        // begin without one.
        const uint32_t clear = 1u << codeSize;
        std::vector<uint8_t> packed;
        uint32_t bits = 0, next = clear + 2;
        int bitCount = 0, width = codeSize + 1;
        bool first = true;
        for (uint16_t code : codes) {
            // Codes fill each byte from its lowest bit up. With code size 2 the codes 4, 2, 3, 5
            // are 3 bits each: 4 + (2 << 3) + (3 << 6) gives the byte 0xD4, one bit is carried
            // over, and 5 << 1 makes the second byte 0x0A. At most 7 bits wait here before a code
            // of up to 12 is added, so 32 bits are enough.
            bits |= uint32_t{code} << bitCount;
            for (bitCount += width; bitCount >= 8; bitCount -= 8, bits >>= 8)
                packed.push_back(static_cast<uint8_t>(bits));
            if (code == clear) {
                width = codeSize + 1;
                next = clear + 2;
                first = true;
            } else if (first) {
                // The first code after a clear has no string before it to extend, so it adds no
                // table entry and next stays as it is.
                first = false;
            } else if (next < 4096 && ++next == 1u << width && width < 12) {
                // Takes effect from the following code. At code size 2, next going from 7 to 8
                // moves the codes from 3 to 4 bits. Once next is 4096 it stops counting and the
                // width stays 12 until a clear code.
                ++width;
            }
        }
        // The last bits go out as a byte of their own, with zeros above them.
        if (bitCount > 0) packed.push_back(static_cast<uint8_t>(bits));
        // A sub-block's length is one byte, so longer data is split: 600 packed bytes become
        // blocks of 255, 255 and 90.
        for (size_t at = 0; at < packed.size(); at += 255) {
            const size_t size = std::min<size_t>(255, packed.size() - at);
            bytes_.push_back(static_cast<uint8_t>(size));
            bytes_.insert(bytes_.end(), packed.begin() + at, packed.begin() + at + size);
        }
        // Leaving the terminator out makes a stream that stops in the middle, as in a file cut
        // short.
        if (terminated) bytes_.push_back(0);
        return *this;
    }
    // Appends bytes unchecked, for the malformed pieces that the other methods would not write.
    GifBuilder& Raw(const std::vector<uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    GifBuilder& Trailer() { return Raw({0x3B}); }
    std::vector<uint8_t> Bytes() const { return bytes_; }

private:
    void Append(const char* text, size_t length) { bytes_.insert(bytes_.end(), text, text + length); }
    // Low byte first, as GIF stores its numbers: 300 becomes 0x2C, 0x01.
    void Little16(uint16_t value) { bytes_.insert(bytes_.end(), {uint8_t(value), uint8_t(value >> 8)}); }
    // colours.size() is 0 or a power of two from 2 to 256.
    static uint8_t TableFlags(const std::vector<Rgb>& colours) {
        // No colours means flags without the table bit, and Table then writes nothing, so flags
        // and table agree.
        if (colours.empty()) return 0;
        // The stored size n stands for 2^(n+1) colours: 2 colours give 0x80, 4 give 0x81 and 256
        // give 0x87.
        uint8_t size = 0;
        while ((2u << size) < colours.size()) ++size;
        return static_cast<uint8_t>(0x80 | size);
    }
    void Table(const std::vector<Rgb>& colours) {
        for (const Rgb& colour : colours) bytes_.insert(bytes_.end(), {colour.red, colour.green, colour.blue});
    }
    std::vector<uint8_t> bytes_;
};

// Four entries match code size 2, whose plain codes 0 to 3 each name one of them.
const std::vector<Rgb> kFourColours = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};

// Code size 2: clear code 4, end code 5, the first table entry 6.
constexpr uint16_t kClear = 4;
constexpr uint16_t kEnd = 5;

// Each case is a 4 x 3 screen with the twelve indices it must show. The stream cases rest on how
// the table grows: after clear and 2, code 6 is the entry being made, so it stands for 2, 2 and
// the row reads 2, 2, 2. Code 7 in that place is past the table and ends the stream, with the
// pixels before it kept. For clipping, a 2 x 2 frame at 3, 2 has just its first pixel on the
// screen, at the last of the twelve places.
TEST(GifDecoder, FramesOnTheScreenAndBrokenStreams) {
    // The background is index 1, so a pixel left at 0 by mistake differs from one that was filled.
    // A lambda gives each case a new builder, because the methods change the one they are called
    // on.
    const auto screen = [] { return GifBuilder(4, 3, 1).Global(kFourColours); };
    const struct Case {
        const char* what;
        std::vector<uint8_t> gif;
        std::vector<uint8_t> indices;  // top row first
    } cases[] = {
        {"background around a smaller frame",
         screen().Frame(1, 1, 2, 1).Codes(2, {kClear, 2, 3, kEnd}).Trailer().Bytes(),
         {1, 1, 1, 1, 1, 2, 3, 1, 1, 1, 1, 1}},
        {"the transparent index around a frame that has one",
         screen().Transparent(3).Frame(1, 1, 2, 1).Codes(2, {kClear, 2, 0, kEnd}).Trailer().Bytes(),
         {3, 3, 3, 3, 3, 2, 0, 3, 3, 3, 3, 3}},
        {"transparency of a plain text block is not the frame's",
         screen()
             .Transparent(3)
             .Extension(0x01, {{0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1}, {'h', 'i'}})
             .Frame(0, 0, 1, 1)
             .Codes(2, {kClear, 2, kEnd})
             .Trailer()
             .Bytes(),
         {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a frame past the screen's corner is clipped",
         screen().Frame(3, 2, 2, 2).Codes(2, {kClear, 0, 2, 2, 0, kEnd}).Trailer().Bytes(),
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"a frame wholly outside the screen",
         screen().Frame(9, 9, 1, 1).Codes(2, {kClear, 0, kEnd}).Trailer().Bytes(),
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a frame of no size",
         screen().Frame(0, 0, 0, 3).Codes(2, {kClear, 0, kEnd}).Trailer().Bytes(),
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"extensions of every kind before the frame",
         screen()
             .Extension(0xFE, {{'m', 'a', 'd', 'e'}})
             .Extension(0xFF, {{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}, {1, 0, 0}})
             .Extension(0x77, {})
             .Extension(0xF9, {{0, 0, 0}})
             .Frame(0, 0, 4, 1)
             .Codes(2, {kClear, 3, 3, kEnd})
             .Trailer()
             .Bytes(),
         {3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a code one past the table's end repeats the last string plus its first index",
         screen().Frame(0, 0, 4, 1).Codes(2, {kClear, 2, 6, kEnd}).Trailer().Bytes(),
         {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"clear codes anywhere",
         screen().Frame(0, 0, 4, 1).Codes(2, {kClear, kClear, 2, 6, kClear, 0, kEnd}).Trailer().Bytes(),
         {2, 2, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"pixels past the frame's end are dropped",
         screen().Frame(0, 0, 2, 1).Codes(2, {kClear, 2, 6, 7, 7, kEnd}).Trailer().Bytes(),
         {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a stream without end code, terminator or trailer keeps what it holds",
         screen().Frame(0, 0, 4, 3).Codes(2, {kClear, 2, 3, 1, 0}, false).Bytes(),
         {2, 3, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a code past the table ends the stream",
         screen().Frame(0, 0, 4, 1).Codes(2, {kClear, 2, 7, 3, kEnd}).Trailer().Bytes(),
         {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a first code that would repeat a string not yet there",
         screen().Frame(0, 0, 4, 1).Codes(2, {kClear, 6, 2, kEnd}).Trailer().Bytes(),
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a stream starting without a clear code",
         screen().Frame(0, 0, 4, 1).Codes(2, {3, 0, kEnd}).Trailer().Bytes(),
         {3, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a frame start and nothing more",
         screen().Frame(0, 0, 4, 3).Raw({2}).Bytes(),
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"GIF87a",
         GifBuilder(4, 3, 1, "GIF87a")
             .Global(kFourColours)
             .Frame(0, 2, 4, 1)
             .Codes(2, {kClear, 0, 1, 2, 3, kEnd})
             .Bytes(),
         {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        PackedDib block;
        // Fatal, because the checks below read the header and the rows, which need a decoded
        // block.
        ASSERT_EQ(Decode(c.gif, block), kSpiSuccess) << c.what;
        ASSERT_TRUE(block.IsWellFormed()) << c.what;
        EXPECT_EQ(block.Header().bitCount, 8) << c.what;
        EXPECT_EQ(block.Header().width, 4) << c.what;
        EXPECT_EQ(block.Header().height, 3) << c.what;
        EXPECT_EQ(TopDownIndices(block), c.indices) << c.what;
    }
}

TEST(GifDecoder, InterlacedRowsGoToTheirPlaces) {
    // Stored order of 9 rows: 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7.
    std::vector<uint16_t> codes = {kClear};
    // In stored order the values 0, 1, 2, 3, 0, 1, 2, 3, 0 belong to rows 0, 8, 4, 2, 6, 1, 3, 5,
    // 7. Read from the top that is 0, 1, 3, 2, 2, 3, 0, 0, 1, the list expected below.
    for (uint16_t row : {0, 1, 2, 3, 0, 1, 2, 3, 0}) codes.push_back(row);
    std::vector<uint8_t> gif =
        GifBuilder(1, 9).Global(kFourColours).Frame(0, 0, 1, 9).Codes(2, codes).Trailer().Bytes();
    // Bit 0x40 of the descriptor's flags marks the frame as interlaced. The builder has no option
    // for it, so the finished bytes are patched.
    gif[FirstFrameAt(gif) + 9] |= 0x40;
    PackedDib block;
    ASSERT_EQ(Decode(gif, block), kSpiSuccess);
    EXPECT_EQ(TopDownIndices(block), (std::vector<uint8_t>{0, 1, 3, 2, 2, 3, 0, 0, 1}));
}

TEST(GifDecoder, AFullTableStaysUntilTheNextClearCode) {
    // Code size 8: 3839 plain indices fill the table (each but the first adds
    // an entry) up to its last entry 4095, made of the last two indices.
    const auto index = [](size_t i) { return static_cast<uint16_t>(i * 7 % 256); };
    // At code size 8 the clear code is 256, the end code 257 and the first entry 258. The 3838
    // indices after the first therefore fill entries 258 to 4095.
    std::vector<uint16_t> codes = {256};
    std::vector<uint8_t> expected;
    // The five extra indices come when the table is full. They must still be read as 12-bit codes
    // and must leave the entries as they are.
    for (size_t i = 0; i < 3839 + 5; ++i) {
        codes.push_back(index(i));
        expected.push_back(static_cast<uint8_t>(index(i)));
    }
    // 4095 must still give indices 3837 and 3838 of the sequence, which fails if a later code
    // replaced the entry. After the clear, 7 and 9 make a new entry 258, so 258 gives 7, 9 again.
    for (uint16_t code : {4095, 256, 7, 9, 258, 257}) codes.push_back(code);
    for (uint8_t pixel : {index(3837), index(3838), uint16_t{7}, uint16_t{9}, uint16_t{7}, uint16_t{9}})
        expected.push_back(pixel);
    // One row holds it all: 3844 plain indices and the 6 that follow, 3850 pixels.
    const auto width = static_cast<uint16_t>(expected.size());
    PackedDib block;
    ASSERT_EQ(Decode(GifBuilder(width, 1).Frame(0, 0, width, 1).Codes(8, codes).Trailer().Bytes(), block), kSpiSuccess);
    EXPECT_EQ(TopDownIndices(block), expected);
}

// Both pictures use code size 2, so indices up to 3 can occur. The first has a table of just two
// colours and a pixel of index 3, beyond that table; the second has no table at all.
TEST(GifDecoder, ColourTablesArePaddedWithBlackOrAGreyRamp) {
    PackedDib withTable, withoutTable;
    ASSERT_EQ(
        Decode(GifBuilder(1, 1).Global({{1, 2, 3}, {4, 5, 6}}).Frame(0, 0, 1, 1).Codes(2, {kClear, 3, kEnd}).Bytes(),
               withTable),
        kSpiSuccess);
    ASSERT_EQ(Decode(GifBuilder(1, 1).Frame(0, 0, 1, 1).Codes(2, {kClear, 2, kEnd}).Bytes(), withoutTable),
              kSpiSuccess);
    for (const PackedDib* block : {&withTable, &withoutTable}) {
        EXPECT_EQ(block->Header().colorsUsed, 256u);
        EXPECT_TRUE(block->IsWellFormed());
    }
    // Both vectors start as zeros, which is the black expected in the entries that are not set
    // below.
    std::vector<uint8_t> padded(1024), ramp(1024);
    // The two given colours as the block stores them, blue first with a zero fourth byte: 1, 2, 3
    // becomes 3, 2, 1, 0.
    const uint8_t given[] = {3, 2, 1, 0, 6, 5, 4, 0};
    std::memcpy(padded.data(), given, sizeof given);
    // Code size 2 has four indices, so the ramp has four steps of 85: 0, 85, 170 and 255. Setting
    // 3 of the 4 bytes leaves the last at 0.
    for (uint8_t i = 0; i < 4; ++i) std::memset(&ramp[4 * i], i * 85, 3);
    // The table starts after the 40-byte header and has 256 entries of 4 bytes.
    EXPECT_EQ(std::vector<uint8_t>(withTable.Data() + 40, withTable.Data() + 40 + 1024), padded);
    EXPECT_EQ(std::vector<uint8_t>(withoutTable.Data() + 40, withoutTable.Data() + 40 + 1024), ramp);
    // The index stays 3 although the file's table ends at 1; the padding gives it a colour.
    EXPECT_EQ(withTable.Bits()[0], 3);
}

TEST(GifDecoder, RefusesFilesWithoutTheStartOfAFrame) {
    const std::vector<uint8_t> valid =
        GifBuilder(2, 1).Global(kFourColours).Frame(0, 0, 2, 1).Codes(2, {kClear, 1, 2, kEnd}).Trailer().Bytes();
    // 13 bytes of header and a 12-byte table put the frame at 25 and its code size at 35. The cuts
    // below follow from this: 12 and 24 each leave their part one byte short, and 35 ends just
    // before the code size.
    const size_t frameAt = 13 + 12;
    const size_t codeSizeAt = frameAt + 10;
    const auto cut = [&](size_t length) { return std::vector<uint8_t>(valid.begin(), valid.begin() + length); };
    const auto withoutLast = [](std::vector<uint8_t> gif) {
        gif.pop_back();
        return gif;
    };
    // Changes the one byte and leaves the codes behind it, so a refusal comes from the code size
    // and not from lost data.
    const auto withCodeSize = [&](uint8_t size) {
        std::vector<uint8_t> gif = valid;
        gif[codeSizeAt] = size;
        return gif;
    };
    // The expected codes show how far the decoder gets: an unknown format while the signature does
    // not match, broken data once it does, and no memory for a screen that is too large.
    const struct Case {
        const char* what;
        std::vector<uint8_t> gif;
        int result;
    } cases[] = {
        {"nothing", {}, kSpiUnknownFormat},
        {"a signature cut", cut(5), kSpiUnknownFormat},
        {"another version", GifBuilder(2, 1, 0, "GIF88a").Frame(0, 0, 2, 1).Codes(2, {kClear, 1, kEnd}).Bytes(),
         kSpiUnknownFormat},
        {"a screen descriptor cut", cut(12), kSpiBrokenData},
        {"a global table cut", cut(24), kSpiBrokenData},
        {"the trailer before any frame", GifBuilder(2, 1).Global(kFourColours).Trailer().Bytes(), kSpiBrokenData},
        {"a stray byte before the frame",
         GifBuilder(2, 1).Raw({0}).Frame(0, 0, 2, 1).Codes(2, {kClear, 1, kEnd}).Bytes(), kSpiBrokenData},
        {"an extension cut", GifBuilder(2, 1).Raw({0x21, 0xFE, 9, 'a', 'b'}).Bytes(), kSpiBrokenData},
        {"an extension without terminator", GifBuilder(2, 1).Raw({0x21, 0xFE, 2, 'a', 'b'}).Bytes(), kSpiBrokenData},
        {"a frame descriptor cut", cut(frameAt + 5), kSpiBrokenData},
        {"a local table cut", withoutLast(GifBuilder(2, 1).Frame(0, 0, 2, 1, kFourColours).Bytes()), kSpiBrokenData},
        {"no code size", cut(codeSizeAt), kSpiBrokenData},
        {"code size 1", withCodeSize(1), kSpiBrokenData},
        {"code size 9", withCodeSize(9), kSpiBrokenData},
        {"code size 12", withCodeSize(12), kSpiBrokenData},
        {"a screen 0 wide", GifBuilder(0, 1).Frame(0, 0, 0, 1).Codes(2, {kClear, kEnd}).Bytes(), kSpiBrokenData},
        {"a screen 0 high", GifBuilder(1, 0).Frame(0, 0, 1, 0).Codes(2, {kClear, kEnd}).Bytes(), kSpiBrokenData},
        {"a screen too large for a 32-bit process",
         GifBuilder(65535, 65535).Frame(0, 0, 1, 1).Codes(2, {kClear, 1, kEnd}).Bytes(), kSpiNoMemory},
    };
    for (const Case& c : cases) {
        // Starts with a picture already in the block, so the check below proves that a refused
        // file clears it and leaves no old picture behind.
        PackedDib block = PackedDib::Make24(1, 1);
        EXPECT_EQ(Decode(c.gif, block), c.result) << c.what;
        EXPECT_FALSE(block) << c.what;
    }
}

// The one picture size limit holds for the screen, which is allocated, and
// for the frame, whose pixels are decoded: a few bytes can declare either.
TEST(GifDecoder, RefusesAScreenOrAFrameBeyondThePictureLimit) {
    // The stream holds a single pixel whatever size is declared, so the result depends on the
    // declared sizes and not on the data.
    const auto onScreen = [](uint16_t width, uint16_t height, uint16_t frameWidth, uint16_t frameHeight) {
        return GifBuilder(width, height).Frame(0, 0, frameWidth, frameHeight).Codes(2, {kClear, 1, kEnd}).Bytes();
    };
    // The pairs sit on both sides of each limit: 32768 against 32769 for a side, and 32768 x 4096
    // = 2^27 pixels against one row more. The largest accepted frame lies on a 1 x 1 screen, so
    // nearly all of it is clipped.
    const struct Case {
        const char* what;
        std::vector<uint8_t> gif;
        int result;
    } cases[] = {
        {"a 24-byte file declaring a 49968 x 38033 screen",
         GifBuilder(49968, 38033).Frame(0, 0, 1, 1).Raw({2}).Bytes(), kSpiNoMemory},
        {"a screen wider than the limit", onScreen(32769, 1, 1, 1), kSpiNoMemory},
        {"a screen as wide as the limit", onScreen(32768, 1, 1, 1), kSpiSuccess},
        {"a frame wider than the limit", onScreen(1, 1, 32769, 1), kSpiNoMemory},
        {"a frame taller than the limit", onScreen(1, 1, 1, 32769), kSpiNoMemory},
        {"a frame of more pixels than the limit", onScreen(1, 1, 32768, 4097), kSpiNoMemory},
        {"a frame of as many pixels as the limit", onScreen(1, 1, 32768, 4096), kSpiSuccess},
    };
    // Holds the first case to its description: 13 bytes of header, 10 of frame descriptor and 1 of
    // code size.
    ASSERT_EQ(cases[0].gif.size(), 24u);
    for (const Case& c : cases) {
        PackedDib block;
        const int result = Decode(c.gif, block);
        EXPECT_EQ(result, c.result) << c.what;
        ExpectSoundResult(result, block, c.what);
    }
}

// A byte of LZW data stands for at most 4096 x 8 / 12 pixels (a 12-bit code
// for a string of at most 4096). A screen of up to 2^22 pixels is made
// whatever follows the frame's start; a larger one only when the bytes after
// the frame's code size could fill it.
TEST(GifDecoder, ALargeScreenNeedsTheBytesToFillIt) {
    const auto withBytesAfterCodeSize = [](uint16_t width, uint16_t height, size_t count) {
        std::vector<uint8_t> gif =
            GifBuilder(width, height).Frame(0, 0, 1, 1).Codes(2, {kClear, 1, kEnd}).Trailer().Bytes();
        // The code size byte is at offset 10 from the frame's start, so the count begins at 11.
        // The builder leaves 5 bytes there: a length, two bytes of codes, the terminator and the
        // trailer. A count of 4 drops the trailer, and 3072 adds 3067 zeros.
        const size_t after = gif.size() - (FirstFrameAt(gif) + 11);
        gif.resize(gif.size() + count - after, 0);
        return gif;
    };
    // One byte stands for at most 32768 / 12, about 2730.7 pixels. 2^23 pixels thus need exactly
    // 3072 bytes, and 3071 reach only 8385877. The frame is 1 x 1 in each case, so the check has
    // to go by the screen's size.
    const struct Case {
        const char* what;
        std::vector<uint8_t> gif;
        int result;
    } cases[] = {
        {"2^22 pixels and almost no data", withBytesAfterCodeSize(2048, 2048, 4), kSpiSuccess},
        {"2^22 + 4096 pixels and almost no data", withBytesAfterCodeSize(4096, 1025, 4), kSpiBrokenData},
        {"2^23 pixels and 3071 bytes", withBytesAfterCodeSize(4096, 2048, 3071), kSpiBrokenData},
        {"2^23 pixels and 3072 bytes", withBytesAfterCodeSize(4096, 2048, 3072), kSpiSuccess},
    };
    for (const Case& c : cases) {
        PackedDib block;
        const int result = Decode(c.gif, block);
        EXPECT_EQ(result, c.result) << c.what;
        ExpectSoundResult(result, block, c.what);
    }

    // The densest stream there is, one colour: every code adds the longest
    // string, and the full table's last entry (4091 pixels) repeats.
    std::vector<uint16_t> codes = {kClear, 0};
    // Each code is the entry being made at that moment, one pixel longer than the last: 6 gives 2
    // pixels, 7 gives 3, and 4095 gives 4091. With the first single pixel that is 8370186 in all.
    for (uint16_t code = 6; code < 4096; ++code) codes.push_back(code);
    // 4096 x 2048 is 8388608 pixels. Four repeats of 4091 would stop at 8386550; the fifth passes
    // the end, and the surplus is dropped.
    codes.insert(codes.end(), 5, 4095);
    codes.push_back(kEnd);
    PackedDib block;
    // The background is 1 and the stream draws index 0, so a pixel that was not reached would
    // lower the count below.
    ASSERT_EQ(Decode(GifBuilder(4096, 2048, 1).Global(kFourColours).Frame(0, 0, 4096, 2048).Codes(2, codes).Bytes(),
                     block),
              kSpiSuccess);
    const std::vector<uint8_t> indices = TopDownIndices(block);
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 0), 4096 * 2048);
}

// All six signature bytes must be there and match, with upper-case letters and version 87a or 89a.
// Bytes after them do not matter, as the head with a seventh byte shows.
TEST(GifDecoder, KnowsItsFilesByTheirFirstBytes) {
    const struct Case {
        std::string head;
        bool gif;
    } cases[] = {{"GIF87a", true},  {"GIF89a\x01", true}, {"GIF89", false},
                 {"GIF88a", false}, {"gif89a", false},    {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsGif(reinterpret_cast<const uint8_t*>(c.head.data()), c.head.size()), c.gif) << c.head;
}

// GIFs that ImageMagick makes from the real pictures, each with its own
// conversion of the first frame to PPM, made once into a folder of their own.
class MadeGifs {
public:
    // The static object is made on the first call, which runs all conversions, and is destroyed
    // when the program ends, which removes the folder. Tests that do not call this need no
    // ImageMagick.
    static const MadeGifs& Get() {
        static const MadeGifs made;
        return made;
    }
    ~MadeGifs() {
        // Takes the error code so that a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool Ready() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    std::vector<uint8_t> Gif(const std::string& name) const { return FileBytes(Path(name + ".gif")); }
    // ImageMagick's reading of frame of the GIF, decoded by our PNM decoder.
    PackedDib Reference(const std::string& name, int frame = 0) const {
        // Frames count from 0 and must be below the frames number in the constructor's table, or
        // there is no such file.
        const std::vector<uint8_t> ppm = FileBytes(Path(name + "-" + std::to_string(frame) + ".ppm"));
        PackedDib block;
        EXPECT_EQ(DecodePnm(ppm.data(), ppm.size(), block), kSpiSuccess) << name << " " << frame;
        return block;
    }

private:
    // Cannot use fatal checks, so it keeps the first failure in problem_ and lets the fixture
    // report it.
    MadeGifs() {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() / ("pinwall-gif-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder_);
        const std::string suite = kTestPictures + "/libpng/contrib/pngsuite/";
        const std::string photo = kTestPictures + "/libjpeg-turbo/testimages/testorig.ppm";
        // Options come before the sources in the command, which "-size" needs to apply to the
        // "xc:" colour. The frames number says how many PPM files are made from the GIF.
        const struct {
            const char* name;
            std::string sources;
            const char* options;
            int frames;
        } gifs[] = {
            {"photo", Quoted(photo), "", 1},
            {"interlaced", Quoted(photo), "-interlace GIF", 1},
            {"small", Quoted(suite + "basn2c08.png"), "", 1},
            {"two-colour", Quoted(suite + "basn0g01.png"), "", 1},
            {"transparent", Quoted(suite + "ftbrn2c08.png"), "", 1},
            {"animated", Quoted(suite + "basn2c08.png") + " " + Quoted(suite + "basn3p08.png"), "-delay 10", 2},
            // A screen of more than 2^22 pixels, filled by little data (two
            // colours at most: choosing a table for one is slow).
            {"large-solid", Quoted("xc:#3060a0"), "-size 4096x1025 +dither -colors 2", 1},
        };
        for (const auto& gif : gifs) {
            const std::string path = Path(std::string(gif.name) + ".gif");
            Run("convert " + std::string(gif.options) + " " + gif.sources + " " + Quoted(path));
            RequireFile(path);
            for (int frame = 0; frame < gif.frames; ++frame) {
                const std::string ppm = Path(std::string(gif.name) + "-" + std::to_string(frame) + ".ppm");
                // The reference is made from the GIF and not from its source, since turning a
                // picture into a GIF can change its colours. The suffix [n] picks one frame.
                Run("convert " + Quoted(path + "[" + std::to_string(frame) + "]") + " " + Quoted(ppm));
                RequireFile(ppm);
            }
        }
    }
    // For the shell: brackets, # and spaces stay as they are inside single quotes. The text itself
    // must have no single quote.
    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // Does nothing after a first problem, so problem_ names the command that failed first and not
    // one that failed because of it.
    void Run(const std::string& command) {
        if (problem_.empty() && std::system((command + " 2>&1").c_str()) != 0) problem_ = "failed: " + command;
    }
    // A test must never read past the end of a file that was not made.
    void RequireFile(const std::string& path) {
        // 13 bytes is the least that FirstFrameAt and the tests read by fixed offset at the start
        // of a GIF.
        if (problem_.empty() && FileBytes(path).size() < 13) problem_ = "ImageMagick made no picture in " + path;
    }

    std::filesystem::path folder_;
    std::string problem_;
};

class GifFromImageMagick : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can index into the
    // files without checking that they were made.
    void SetUp() override { ASSERT_TRUE(MadeGifs::Get().Ready()) << MadeGifs::Get().Problem(); }
    static const MadeGifs& Made() { return MadeGifs::Get(); }
};

// The references are compared by colour, so the two decoders may number their palettes
// differently. The block must have 8 bits even for the two-colour file.
TEST_F(GifFromImageMagick, DecodesLikeImageMagick) {
    for (const char* name : {"photo", "interlaced", "small", "two-colour", "transparent", "large-solid"}) {
        PackedDib block;
        ASSERT_EQ(Decode(Made().Gif(name), block), kSpiSuccess) << name;
        ASSERT_TRUE(block.IsWellFormed()) << name;
        EXPECT_EQ(block.Header().bitCount, 8) << name;
        EXPECT_TRUE(SamePicture(block, Made().Reference(name))) << name;
    }
}

// The other tests prove something only if ImageMagick wrote what they rely on, for instance an
// interlaced frame or a code size of 2. This fails when it chose another form.
TEST_F(GifFromImageMagick, TheFixturesAreWhatTheirNamesSay) {
    const std::vector<uint8_t> interlaced = Made().Gif("interlaced");
    EXPECT_TRUE(interlaced[FirstFrameAt(interlaced) + 9] & 0x40);
    const std::vector<uint8_t> twoColour = Made().Gif("two-colour");
    EXPECT_EQ(twoColour[10] & 0x87, 0x80);                  // a global table of 2
    EXPECT_EQ(twoColour[FirstFrameAt(twoColour) + 10], 2);  // code size 2
    const std::vector<uint8_t> transparent = Made().Gif("transparent");
    const uint8_t graphicControl[] = {0x21, 0xF9, 4};
    // Searches just the bytes before the frame, since the same three values could turn up by
    // chance in the image data.
    const auto control = std::search(transparent.begin(), transparent.begin() + FirstFrameAt(transparent),
                                     std::begin(graphicControl), std::end(graphicControl));
    ASSERT_NE(control, transparent.begin() + FirstFrameAt(transparent));
    // control points at 0x21, so index 3 is the first payload byte, after the label and the
    // length.
    EXPECT_TRUE(control[3] & 1);  // a transparent index
    // With two equal frames, the animation test could not tell which one was decoded.
    EXPECT_FALSE(SamePicture(Made().Reference("animated", 0), Made().Reference("animated", 1)));
    const std::vector<uint8_t> large = Made().Gif("large-solid");
    // Width and height, low byte first: 0, 16 is 4096 and 1, 4 is 1025.
    EXPECT_EQ(std::vector<uint8_t>(large.begin() + 6, large.begin() + 10), (std::vector<uint8_t>{0, 16, 1, 4}));
    EXPECT_LT(large.size(), size_t{8192}) << "a large screen from few bytes";
}

TEST_F(GifFromImageMagick, TakesTheFirstFrameOfAnAnimation) {
    PackedDib block;
    ASSERT_EQ(Decode(Made().Gif("animated"), block), kSpiSuccess);
    EXPECT_TRUE(SamePicture(block, Made().Reference("animated", 0)));
}

// The photo's global table moved into its frame; the screen keeps a table of
// the inverted colours, which must not be used.
TEST_F(GifFromImageMagick, TheFramesOwnTableComesFirst) {
    const std::vector<uint8_t> global = Made().Gif("photo");
    // Needs a global table of 256 colours, flag bit and size bits all set, because the fixed
    // length of 768 bytes below depends on it.
    ASSERT_EQ(global[10] & 0x87, 0x87);
    const size_t tableLength = 3 * 256;
    const size_t frameAt = FirstFrameAt(global);
    std::vector<uint8_t> gif = global;
    // Done in place, so the frame's offset stays valid for the two steps that follow.
    for (size_t i = 13; i < 13 + tableLength; ++i) gif[i] = static_cast<uint8_t>(255 - gif[i]);
    // Declares a local table of 256 colours and leaves the other flags, such as interlacing,
    // unchanged.
    gif[frameAt + 9] |= 0x87;
    // A local table belongs between the 10-byte descriptor and the code size. The bytes come from
    // the untouched copy, which has the true colours and whose iterators stay valid while gif
    // grows.
    gif.insert(gif.begin() + frameAt + 10, global.begin() + 13, global.begin() + 13 + tableLength);
    PackedDib block;
    ASSERT_EQ(Decode(gif, block), kSpiSuccess);
    EXPECT_TRUE(SamePicture(block, Made().Reference("photo")));
}

// Every cut that keeps the first frame's start decodes: each pixel is either
// the full picture's or the fill of a frame with no data at all.
TEST_F(GifFromImageMagick, EveryCutShowsWhatArrived) {
    const std::vector<uint8_t> gif = Made().Gif("small");
    // The frame's 10-byte descriptor and its code size end here, the shortest length that must
    // decode.
    const size_t dataAt = FirstFrameAt(gif) + 11;
    PackedDib full, empty;
    ASSERT_EQ(Decode(gif, full), kSpiSuccess);
    ASSERT_EQ(DecodeGif(gif.data(), dataAt, empty), kSpiSuccess);
    const std::vector<uint8_t> fullIndices = TopDownIndices(full), emptyIndices = TopDownIndices(empty);
    // If the picture were equal to its fill, the comparison of pixels below would pass for any
    // cut.
    ASSERT_NE(fullIndices, emptyIndices);
    for (size_t length = 0; length < gif.size(); ++length) {
        PackedDib block;
        const int result = DecodeGif(gif.data(), length, block);
        if (length < dataAt) {
            // Below 6 bytes the signature is incomplete and the format unknown; from 6 on the file
            // is known as a GIF but broken.
            ASSERT_EQ(result, length < 6 ? kSpiUnknownFormat : kSpiBrokenData) << length;
            continue;
        }
        ASSERT_EQ(result, kSpiSuccess) << length;
        ASSERT_TRUE(block.IsWellFormed()) << length;
        const std::vector<uint8_t> indices = TopDownIndices(block);
        for (size_t i = 0; i < indices.size(); ++i)
            ASSERT_TRUE(indices[i] == fullIndices[i] || indices[i] == emptyIndices[i]) << length << " " << i;
        // Half of the data must leave some pixels unfilled, which shows that the cuts do reach the
        // picture.
        if (length == (dataAt + gif.size()) / 2) {
            EXPECT_NE(indices, fullIndices);
        }
        // One byte short, the file lacks just its trailer, and the picture must be whole.
        if (length + 1 == gif.size()) {
            EXPECT_EQ(indices, fullIndices);
        }
    }
}

// The head lengths reach past the 13-byte header and a global table of up to 768 bytes, 781 in
// all, so half of the changes can hit sizes, tables and the bytes around the frame's start. If the
// first call records a failure, the second stops after one round, because it looks at the failures
// of the whole test.
TEST_F(GifFromImageMagick, DamagedGifsNeverOverrun) {
    DecodeWithRandomFlips(DecodeGif, Made().Gif("small"), 1200, 3000);
    DecodeWithRandomFlips(DecodeGif, Made().Gif("interlaced"), 900, 300);
}

}  // namespace
