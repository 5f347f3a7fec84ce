/*
 * Checks the way from the Exif orientation in a JPEG file to an upright picture, one stage at a
 * time. Segment builds Exif blocks, sound or damaged, which go straight to ExifSegmentOrientation.
 * TurnUpright is then checked on small pictures worked out by hand and on larger ones against the
 * mappings in kTurns. The last tests run ReadJpegUpright on whole files, compare it with reference
 * pictures, and hold it to the result of ReadJpeg followed by TurnUpright.
 */
#include "image/core/ExifOrientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/core/Filters.h"
#include "image/core/JpegCodec.h"
#include "tests/core/FileBytes.h"
#include "tests/core/PpmPicture.h"

namespace {

const std::string kExif = PINWALL_FIXTURES "/exif/";

// ---- Exif segments built byte by byte ----

struct Entry {
    // The fields stand in the order in which Bytes() writes them, 12 bytes for each entry.
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;  // a SHORT of count 1 is written in the first half of the field
};

constexpr uint16_t kOrientation = 0x0112;
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr uint16_t kAscii = 2;

// Describes an Exif segment by its parts. The defaults make a sound little-endian one, so a test
// sets only what it wants to be different or wrong.
struct Segment {
    // Only exactly "MM" makes Bytes() write big-endian. Any other mark, such as "IM" or "XX", goes
    // out as it stands with little-endian numbers behind it.
    std::string order = "II";
    uint16_t magic = 42;
    uint32_t directoryOffset = 8;  // the directory itself is always written at 8
    std::vector<Entry> entries;
    long countField = -1;          // the entry count written; -1: entries.size()
    // 0 means that no further directory follows.
    uint32_t nextDirectory = 0;

    // Lays the segment out as 6 bytes of id, 8 of TIFF header, 2 of entry count, 12 for each entry
    // and 4 for the next directory. Offsets in the block count from the byte order mark, not from
    // the id, so the directory at offset 8 is byte 14 of the result.
    std::vector<uint8_t> Bytes() const {
        const bool big = order == "MM";
        std::vector<uint8_t> out(256);  // room for every segment a test builds
        out.assign({'E', 'x', 'i', 'f', 0, 0});
        // The cast keeps the low byte, so the order of the two pushes alone makes the byte order.
        const auto put16 = [&](uint32_t v) {
            out.push_back(uint8_t(big ? v >> 8 : v));
            out.push_back(uint8_t(big ? v : v >> 8));
        };
        // The halves are ordered here and the bytes within them by put16: 0x01020304 becomes 01 02
        // 03 04 for "MM" and 04 03 02 01 for "II".
        const auto put32 = [&](uint32_t v) {
            if (big) put16(v >> 16), put16(v & 0xFFFF);
            else put16(v & 0xFFFF), put16(v >> 16);
        };
        out.insert(out.end(), order.begin(), order.end());
        put16(magic);
        put32(directoryOffset);
        put16(countField < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(countField));
        for (const Entry& e : entries) {
            put16(e.tag);
            put16(e.type);
            put32(e.count);
            // A single SHORT takes the first two bytes of the four-byte field in both byte orders.
            // Written with put32, a big-endian 6 would come out as 00 00 00 06 and read as 0.
            if (e.type == kShort && e.count == 1) put16(e.value), put16(0);
            else put32(e.value);
        }
        put32(nextDirectory);
        return out;
    }
};

// Read from a heap block of exactly the segment's size, so that the address
// sanitizer sees any read past it.
Orientation OrientationOf(const std::vector<uint8_t>& payload) {
    // An empty payload still gets a block of one byte, while the length passed on stays 0.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[payload.size() + (payload.empty() ? 1 : 0)]);
    std::copy(payload.begin(), payload.end(), exact.get());
    return ExifSegmentOrientation(exact.get(), payload.size());
}

// Neighbours with a lower and a higher tag than the orientation, so that the search has to pass
// over entries. Their values are offsets to data that is not written: 0x56 lies past the end of
// these segments.
const Entry kMake{0x010F, kAscii, 13, 0x56};
const Entry kResolution{0x011A, 5, 1, 0x64};

TEST(ExifSegment, FindsTheOrientationInEitherByteOrder) {
    for (const char* order : {"II", "MM"}) {
        for (uint16_t value = 1; value <= 8; ++value) {
            Segment segment;
            segment.order = order;
            segment.entries = {kMake, {kOrientation, kShort, 1, value}, kResolution};
            // The enumerators have the numbers of the stored values, so the value can be cast to
            // the expected result.
            EXPECT_EQ(OrientationOf(segment.Bytes()), static_cast<Orientation>(value)) << order << " " << value;
        }
    }
}

// Each case starts from a block that would read as 6 and damages it in one respect, so AsStored
// can come only from noticing that damage.
TEST(ExifSegment, AnythingDamagedOrContradictoryReadsAsStored) {
    const Entry six{kOrientation, kShort, 1, 6};
    // Entry 1 is the orientation, which is why the changes below go to s.entries[1].
    const auto segmentWith = [&](const std::function<void(Segment&)>& change) {
        Segment segment;
        segment.entries = {kMake, six};
        change(segment);
        return segment.Bytes();
    };
    std::vector<uint8_t> wrongId = segmentWith([](Segment&) {});
    // Byte 5 is the last of the six id bytes, the second zero after "Exif".
    wrongId[5] = 'x';
    std::vector<uint8_t> littleBytesCalledBig = segmentWith([](Segment&) {});
    // Bytes 6 and 7 hold the byte order mark. The numbers behind it stay little-endian.
    littleBytesCalledBig[6] = littleBytesCalledBig[7] = 'M';  // magic now reads 0x2A00
    // In little-endian order the LONG 6 and the pair of values leave the same bytes, 06 00 00 00,
    // as the sound entry, so only type and count can give them away. With two entries the TIFF
    // part is 8 + 2 + 24 + 4 = 38 bytes long. Offset 37 is thus its last byte, with no room for a
    // two-byte count. With the count 0xFFFF the true entry is still within reach, yet a directory
    // that does not fit is refused as a whole.
    const struct {
        const char* what;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"no orientation entry", segmentWith([](Segment& s) { s.entries = {kMake, kResolution}; })},
        {"value 0", segmentWith([](Segment& s) { s.entries[1].value = 0; })},
        {"value 9", segmentWith([](Segment& s) { s.entries[1].value = 9; })},
        {"value 0x0600 (bytes of the other order)", segmentWith([](Segment& s) { s.entries[1].value = 0x0600; })},
        {"a LONG value", segmentWith([](Segment& s) { s.entries[1].type = kLong; })},
        {"two values", segmentWith([](Segment& s) { s.entries[1].count = 2; })},
        {"byte order IM", segmentWith([](Segment& s) { s.order = "IM"; })},
        {"byte order mm", segmentWith([](Segment& s) { s.order = "mm"; })},
        {"little-endian bytes marked MM", littleBytesCalledBig},
        {"magic 43", segmentWith([](Segment& s) { s.magic = 43; })},
        {"IFD0 beyond the segment", segmentWith([](Segment& s) { s.directoryOffset = 5000; })},
        {"IFD0 at the segment's last byte", segmentWith([](Segment& s) { s.directoryOffset = 8 + 2 + 24 + 3; })},
        {"IFD0 offset 0xFFFFFFFF", segmentWith([](Segment& s) { s.directoryOffset = 0xFFFFFFFF; })},
        {"IFD0 inside the TIFF header", segmentWith([](Segment& s) { s.directoryOffset = 2; })},
        {"entry count 0xFFFF", segmentWith([](Segment& s) { s.countField = 0xFFFF; })},
        {"entry count one too many", segmentWith([](Segment& s) { s.countField = 4; })},
        {"no entries", segmentWith([](Segment& s) { s.entries.clear(); })},
        {"wrong segment id", wrongId},
        {"only the id", {'E', 'x', 'i', 'f', 0, 0}},
        {"empty", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(OrientationOf(c.payload), Orientation::AsStored) << c.what;
    // A null pointer is answered before the length beside it is believed.
    EXPECT_EQ(ExifSegmentOrientation(nullptr, 100), Orientation::AsStored);
}

TEST(ExifSegment, AFurtherDirectoryPointingBackIsNeverFollowed) {
    Segment segment;
    segment.nextDirectory = 8;  // IFD0 names itself as the next directory
    segment.entries = {kMake, kResolution};
    EXPECT_EQ(OrientationOf(segment.Bytes()), Orientation::AsStored);
    // The same backward link with an orientation in IFD0: the link does no harm to what the first
    // directory says.
    segment.entries.push_back({kOrientation, kShort, 1, 3});
    EXPECT_EQ(OrientationOf(segment.Bytes()), Orientation::Turned180);
}

TEST(ExifSegment, ASegmentCutShortIsReadOnlyWithinItsLength) {
    for (const char* order : {"II", "MM"}) {
        Segment segment;
        segment.order = order;
        segment.entries = {kMake, kResolution, {kOrientation, kShort, 1, 8}};
        const std::vector<uint8_t> whole = segment.Bytes();
        // 6 + 8 + 2 + 36 = 52 of the 56 bytes. The orientation is the last entry and its value
        // ends at byte 50, so cuts at 50 and 51 hold the whole value and still have to read as
        // stored. From 52 on only the link to the next directory is cut, which is not needed.
        const size_t directoryEnd = 6 + 8 + 2 + 3 * 12;
        for (size_t cut = 0; cut <= whole.size(); ++cut) {
            const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
            EXPECT_EQ(OrientationOf(part), cut >= directoryEnd ? Orientation::TurnedRight : Orientation::AsStored)
                << order << " cut at " << cut;
        }
    }
}

// ---- Turning pictures upright ----

// A picture whose every pixel tells where it was: blue = x, green = y,
// red = a check byte.
PackedDib Numbered(int width, int height) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = dib.Pixel24(x, y);
            // A byte tells the columns and rows apart only up to 256, so the sides have to stay
            // within that.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            // Wraps at 256, which does no harm: the byte is only compared with its own copy. It
            // shows up channels that are exchanged or taken from different pixels.
            p[2] = static_cast<uint8_t>(x * 7 + y * 13);
        }
    }
    return dib;
}

struct Turn {
    Orientation orientation;
    // True for the four orientations that turn width into height: a stored 130 x 67 comes out as
    // 67 x 130.
    bool exchangesSides;
    // The stored pixel that lands at upright (X, Y); W x H the stored size.
    std::function<std::pair<int, int>(int X, int Y, int W, int H)> source;
};

// The meaning of each orientation value, by the TIFF and Exif definitions of
// where the stored first row and first column lie.
const Turn kTurns[] = {
    {Orientation::AsStored, false, [](int X, int Y, int, int) { return std::make_pair(X, Y); }},
    {Orientation::Mirrored, false, [](int X, int Y, int W, int) { return std::make_pair(W - 1 - X, Y); }},
    {Orientation::Turned180, false, [](int X, int Y, int W, int H) { return std::make_pair(W - 1 - X, H - 1 - Y); }},
    {Orientation::Flipped, false, [](int X, int Y, int, int H) { return std::make_pair(X, H - 1 - Y); }},
    {Orientation::Transposed, true, [](int X, int Y, int, int) { return std::make_pair(Y, X); }},
    {Orientation::TurnedLeft, true, [](int X, int Y, int, int H) { return std::make_pair(Y, H - 1 - X); }},
    {Orientation::Transversed, true, [](int X, int Y, int W, int H) { return std::make_pair(W - 1 - Y, H - 1 - X); }},
    {Orientation::TurnedRight, true, [](int X, int Y, int W, int) { return std::make_pair(W - 1 - Y, X); }},
};

// The expected rows are written out as letters and not taken from kTurns, so a mistake in that
// table cannot hide here. For TurnedLeft the stored left column a, d, read from the bottom up,
// becomes the top row "da".
TEST(TurnUpright, ASmallPictureLandsWhereEachOrientationSays) {
    // Stored 3 x 2 as b c / d e f with a at the top left; worked out by hand.
    const struct {
        Orientation orientation;
        std::vector<std::string> rows;  // the upright picture, top down
    } cases[] = {
        {Orientation::AsStored, {"abc", "def"}},   {Orientation::Mirrored, {"cba", "fed"}},
        {Orientation::Turned180, {"fed", "cba"}},  {Orientation::Flipped, {"def", "abc"}},
        {Orientation::Transposed, {"ad", "be", "cf"}}, {Orientation::TurnedLeft, {"da", "eb", "fc"}},
        {Orientation::Transversed, {"fc", "eb", "da"}}, {Orientation::TurnedRight, {"cf", "be", "ad"}},
    };
    for (const auto& c : cases) {
        PackedDib dib = PackedDib::Make24(3, 2);
        const char* stored[] = {"abc", "def"};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) dib.Pixel24(x, y)[0] = static_cast<uint8_t>(stored[y][x]);
        ASSERT_TRUE(TurnUpright(dib, c.orientation));
        // The sides are asserted before the loops, because they also serve as indexes into the
        // expected rows.
        ASSERT_EQ(dib.Header().height, static_cast<int>(c.rows.size()));
        ASSERT_EQ(dib.Header().width, static_cast<int>(c.rows[0].size()));
        for (int y = 0; y < dib.Header().height; ++y) {
            std::string row;
            for (int x = 0; x < dib.Header().width; ++x) row += static_cast<char>(dib.Pixel24(x, y)[0]);
            EXPECT_EQ(row, c.rows[y]) << static_cast<int>(c.orientation) << " row " << y;
        }
    }
}

TEST(TurnUpright, PicturesLargerThanATileMoveEveryPixel) {
    // Sides that are not multiples of the tile, widths with row padding.
    for (const auto& size : {std::make_pair(130, 67), std::make_pair(65, 129), std::make_pair(1, 70)}) {
        const int w = size.first, h = size.second;
        for (const Turn& turn : kTurns) {
            PackedDib dib = Numbered(w, h);
            // TurnUpright changes the block it is given, so the stored pixels are kept aside for
            // the comparison.
            PackedDib original = dib.Copy();
            ASSERT_TRUE(TurnUpright(dib, turn.orientation));
            // Width and height that the upright picture should have.
            const int uw = turn.exchangesSides ? h : w, uh = turn.exchangesSides ? w : h;
            ASSERT_EQ(dib.Header().width, uw);
            ASSERT_EQ(dib.Header().height, uh);
            // 40 bytes of header, then rows padded to a multiple of 4 bytes. For 130 x 67 a row of
            // 390 bytes takes 392. Turned on its side, a row of 201 takes 204, so the block grows
            // from 26304 to 26560 bytes and the length has to follow.
            EXPECT_EQ(dib.Length(), 40 + static_cast<size_t>(uh) * RowStride(uw, 24));
            EXPECT_EQ(dib.Header().imageSize, static_cast<uint32_t>(uh) * RowStride(uw, 24));
            // Wrong pixels are counted and reported once for each turn, instead of one message for
            // each pixel.
            int wrong = 0;
            for (int Y = 0; Y < uh; ++Y) {
                for (int X = 0; X < uw; ++X) {
                    const auto from = turn.source(X, Y, w, h);
                    const uint8_t* expected = original.Pixel24(from.first, from.second);
                    wrong += std::memcmp(dib.Pixel24(X, Y), expected, 3) != 0;
                }
            }
            EXPECT_EQ(wrong, 0) << w << "x" << h << " orientation " << static_cast<int>(turn.orientation);
        }
    }
}

// Only blocks of 24 bits can be turned. One of 8 bits is refused for every orientation, even
// AsStored, where there would be nothing to move.
TEST(TurnUpright, RefusesAnotherDepthAndLeavesItAlone) {
    for (const Turn& turn : kTurns) {
        PackedDib grey = PackedDib::MakePlain(5, 3, 8);
        grey.Bits()[0] = 77;
        // The whole block is compared, header and colour table included, so a change made before
        // the refusal would show.
        const std::vector<uint8_t> before(grey.Data(), grey.Data() + grey.Length());
        EXPECT_FALSE(TurnUpright(grey, turn.orientation)) << static_cast<int>(turn.orientation);
        EXPECT_EQ(std::vector<uint8_t>(grey.Data(), grey.Data() + grey.Length()), before);
    }
}

// ---- Whole JPEG files ----

// The largest difference of one channel between a block and a picture of the same size.
int LargestDifference(PackedDib& block, const RgbPicture& expected) {
    int largest = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const uint8_t* bgr = block.Pixel24(x, y);
            const uint8_t* rgb = &expected.rgb[(static_cast<size_t>(y) * expected.width + x) * 3];
            // The block stores blue, green, red and the picture red, green, blue, so channel c is
            // matched with byte 2 - c. The block must be at least as large as the expected
            // picture, whose sides set the loops.
            for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(bgr[2 - c] - rgb[c]));
        }
    }
    return largest;
}

std::string Fixture(int orientation) { return kExif + "o" + std::to_string(orientation) + ".jpg"; }

// Lengths are compared first, so memcmp never reads past the shorter block. Two empty blocks are
// equal without calling it, as it needs valid pointers even for length 0.
bool SameBlock(const PackedDib& a, const PackedDib& b) {
    return a.Length() == b.Length() && (a.Length() == 0 || std::memcmp(a.Data(), b.Data(), a.Length()) == 0);
}

TEST(JpegUpright, AllEightOrientationsMatchImageMagicksUprightPicture) {
    const RgbPicture pattern = ReadPpm(kExif + "pattern.ppm");
    ASSERT_EQ(pattern.width, 37);
    for (int n = 1; n <= 8; ++n) {
        const RgbPicture reference = ReadPpm(kExif + "upright-" + std::to_string(n) + ".ppm");
        ASSERT_EQ(reference.width, 37) << n;
        PackedDib block;
        // A target of 0 asks for the full size. The result is the length of the block, or a
        // negative value on failure.
        const int64_t length = ReadJpegUpright(block, Fixture(n).c_str(), 0);
        ASSERT_GT(length, 0) << n;
        EXPECT_EQ(static_cast<size_t>(length), block.Length());
        ASSERT_EQ(block.Header().width, 37) << n;
        ASSERT_EQ(block.Header().height, 23) << n;
        // The reference shows the same JPEG data, so only small differences in decoding are
        // allowed. The pattern is the picture before compression and needs the wider limit below.
        EXPECT_LE(LargestDifference(block, reference), 2) << "orientation " << n;
        // The drawn pattern itself, through the loss of quality 95.
        EXPECT_LE(LargestDifference(block, pattern), 24) << "orientation " << n;
    }
}

TEST(JpegUpright, FromMemoryAndReducedAsFromTheFile) {
    // One orientation that keeps the sides and two that exchange them.
    for (int n : {2, 6, 7}) {
        const std::vector<uint8_t> bytes = FileBytes(Fixture(n));
        for (int target : {0, 18}) {
            PackedDib fromFile, fromMemory;
            ASSERT_GT(ReadJpegUpright(fromFile, Fixture(n).c_str(), target), 0);
            // When bytes are passed they are the source, and the name is not opened.
            ASSERT_GT(ReadJpegUpright(fromMemory, "not-read.jpg", target, bytes.data(), bytes.size()), 0);
            EXPECT_TRUE(SameBlock(fromFile, fromMemory)) << n << " target " << target;
            // The expected sides are those of the upright picture, also for 6 and 7, which are
            // stored as 23 x 37.
            EXPECT_EQ(fromFile.Header().width, target ? 19 : 37) << n;  // reduced by 2, sides rounded up
            EXPECT_EQ(fromFile.Header().height, target ? 12 : 23) << n;
        }
    }
}

TEST(JpegUpright, ReadJpegStillGivesThePictureAsStored) {
    for (int n = 1; n <= 8; ++n) {
        PackedDib stored, upright;
        ASSERT_GT(ReadJpeg(stored, Fixture(n).c_str(), 0), 0);
        ASSERT_GT(ReadJpegUpright(upright, Fixture(n).c_str(), 0), 0);
        EXPECT_EQ(stored.Header().width, n <= 4 ? 37 : 23) << n;
        // Turning the stored picture by hand has to give the same bytes as ReadJpegUpright, so the
        // two readers differ in the turn alone.
        ASSERT_TRUE(TurnUpright(stored, static_cast<Orientation>(n)));
        EXPECT_TRUE(SameBlock(stored, upright)) << n;
    }
}

// o6.jpg laid out as a phone writes it: SOI, then the Exif APP1 segment.
// The same picture with other APP1 segments in place of that one.
std::vector<uint8_t> WithApp1Segments(const std::vector<std::vector<uint8_t>>& payloads) {
    const std::vector<uint8_t> phone = FileBytes(Fixture(6));
    EXPECT_TRUE(phone.size() > 6 && phone[2] == 0xFF && phone[3] == 0xE1);
    // The segment length is big-endian at bytes 4 and 5 and counts its own two bytes but not the
    // marker, so the rest of the file starts at 4 plus that length.
    const size_t rest = 4 + (size_t{phone[4]} << 8 | phone[5]);
    std::vector<uint8_t> out = {0xFF, 0xD8};
    for (const std::vector<uint8_t>& payload : payloads) {
        // The two bytes of the length field count as part of it.
        const size_t length = payload.size() + 2;
        out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
        out.insert(out.end(), payload.begin(), payload.end());
    }
    out.insert(out.end(), phone.begin() + static_cast<std::ptrdiff_t>(rest), phone.end());
    return out;
}

// With the two defaults the segment is sound. The other values place the directory elsewhere or
// claim a false number of entries.
std::vector<uint8_t> OrientationSegment(const char* order, uint32_t value, uint32_t directoryOffset = 8,
                                        long countField = -1) {
    Segment segment;
    segment.order = order;
    segment.entries = {kMake, {kOrientation, kShort, 1, value}};
    segment.directoryOffset = directoryOffset;
    segment.countField = countField;
    return segment.Bytes();
}

TEST(JpegUpright, SplicedExifBlocksTurnOrLeaveThePicture) {
    // The compressed picture is the same in all cases, so this one decoding, turned as each case
    // expects, serves as the reference for all of them.
    PackedDib stored;
    ASSERT_GT(ReadJpeg(stored, Fixture(6).c_str(), 0), 0);
    ASSERT_EQ(stored.Header().width, 23);
    // An APP1 payload without the Exif id: it has to be passed over and must not end the search.
    const std::vector<uint8_t> xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e', 0};
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> segments;
        Orientation expected;
    } cases[] = {
        {"no Exif", {}, Orientation::AsStored},
        {"II block", {OrientationSegment("II", 8)}, Orientation::TurnedRight},
        {"MM block", {OrientationSegment("MM", 5)}, Orientation::Transposed},
        {"after an XMP segment", {xmp, OrientationSegment("MM", 6)}, Orientation::TurnedLeft},
        {"the first Exif block counts", {OrientationSegment("II", 3), OrientationSegment("II", 6)},
         Orientation::Turned180},
        {"IFD0 beyond the segment", {OrientationSegment("II", 6, 60000)}, Orientation::AsStored},
        {"huge entry count", {OrientationSegment("MM", 6, 8, 0xFFFF)}, Orientation::AsStored},
        {"byte order XX", {OrientationSegment("XX", 6)}, Orientation::AsStored},
        {"value 9", {OrientationSegment("II", 9)}, Orientation::AsStored},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> jpeg = WithApp1Segments(c.segments);
        PackedDib upright;
        ASSERT_GT(ReadJpegUpright(upright, nullptr, 0, jpeg.data(), jpeg.size()), 0) << c.what;
        PackedDib expected = stored.Copy();
        ASSERT_TRUE(TurnUpright(expected, c.expected));
        EXPECT_TRUE(SameBlock(upright, expected)) << c.what;
    }
}

TEST(JpegUpright, AFileCutAnywhereFailsOrShowsWhatArrivedTurned) {
    const std::vector<uint8_t> whole = FileBytes(Fixture(6));
    // With a tiny or empty file the loop below would pass without having tested much.
    ASSERT_GT(whole.size(), 200u);
    for (size_t keep = 0; keep < whole.size(); ++keep) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
        PackedDib stored, upright;
        const int64_t storedLength = ReadJpeg(stored, nullptr, 0, part.data(), part.size());
        const int64_t uprightLength = ReadJpegUpright(upright, nullptr, 0, part.data(), part.size());
        // Where the plain reader fails, the upright one has to fail with the same value and leave
        // no block behind.
        if (storedLength < 0) {
            EXPECT_EQ(uprightLength, storedLength) << keep;
            EXPECT_FALSE(upright) << keep;
            continue;
        }
        // The Exif segment stands ahead of the picture data, so once any picture can be decoded
        // its orientation, 6, has been read whole. A partial picture is therefore expected turned
        // as well.
        ASSERT_TRUE(TurnUpright(stored, Orientation::TurnedLeft));
        EXPECT_TRUE(SameBlock(stored, upright)) << keep;
    }
}

}  // namespace
