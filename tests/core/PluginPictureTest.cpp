/*
 * Tests the repacking of bitmap pieces handed over by a picture plug-in, and the entry list of an
 * archive plug-in. Delivery builds an information block and a row block as two byte vectors, a
 * test then spoils or lengthens one of them, and Pack passes both with their present sizes to
 * PackPluginPicture. The result is either a block with a 40-byte header and bottom-up rows, or an
 * empty block and a reason. The ArchiveList tests work on SusieFileInfo records, where an all-zero
 * record marks the end.
 */
#include "image/core/PluginPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/core/ArchiveList.h"

namespace {

// An information block as a plug-in might deliver it: a header of headerSize
// bytes, extra bytes (masks) and colour entries i * 0x010101 + 1.
struct Delivery {
    // Header, then the extra words, then the colour table, with no gaps. Its size is passed on as
    // the size of the block, so cutting the vector simulates a short delivery.
    std::vector<uint8_t> info;
    std::vector<uint8_t> rows;

    // A negative height describes top-down rows; the row block is then sized from its absolute
    // value. The header size must be at least 40, because a whole DibHeader is copied into the
    // block.
    Delivery(int32_t width, int32_t height, uint16_t bits, uint32_t headerSize = 40, uint32_t tableEntries = 0,
             std::vector<uint32_t> extra = {}) {
        DibHeader h = PlainHeader(width, height, bits, 0);
        h.size = headerSize;
        info.assign(headerSize, 0);
        std::memcpy(info.data(), &h, sizeof h);
        for (uint32_t word : extra) Append(word);
        for (uint32_t i = 0; i < tableEntries; ++i) Append(i * 0x010101u + 1);
        const int32_t rowCount = height < 0 ? -height : height;
        rows.resize(static_cast<size_t>(RowStride(width, bits)) * rowCount);
        // A step of 7 makes neighbouring bytes differ, so rows that are shifted or swapped fail
        // the comparison.
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    // Points into the vector, so the reference must not be kept across Append or a resize, which
    // may move the bytes.
    DibHeader& Header() { return *reinterpret_cast<DibHeader*>(info.data()); }
    void Append(uint32_t word) {
        const size_t at = info.size();
        info.resize(at + 4);
        std::memcpy(info.data() + at, &word, 4);
    }
    // Takes the sizes from the vectors at the time of the call, so that changes made by a test
    // after construction count.
    PluginPictureResult Pack(PackedDib& out) const {
        return PackPluginPicture(info.data(), info.size(), rows.data(), rows.size(), out);
    }
};

// The packed header is 40 bytes whatever the delivered one was, so the table starts at a fixed
// offset. Copying the bytes avoids reading a word through a cast pointer.
uint32_t TableEntry(const PackedDib& dib, size_t i) {
    uint32_t v;
    std::memcpy(&v, dib.Data() + 40 + 4 * i, 4);
    return v;
}

TEST(PluginPicture, PlainDeliveryIsPackedAsItCame) {
    Delivery d(5, 3, 8, 40, 256);
    PackedDib out;
    ASSERT_EQ(d.Pack(out), PluginPictureResult::Packed);
    // Five 8-bit pixels are padded to a stride of 8, so three rows take 24 bytes behind the 1024
    // bytes of table.
    ASSERT_EQ(out.Length(), 40u + 1024 + 8 * 3);
    EXPECT_TRUE(out.IsWellFormed());
    EXPECT_EQ(out.Header().imageSize, 24u);
    EXPECT_EQ(0, std::memcmp(out.Data() + 40, d.info.data() + 40, 1024));
    EXPECT_EQ(0, std::memcmp(out.Bits(), d.rows.data(), d.rows.size()));
}

TEST(PluginPicture, LongerHeadersShortTablesAndSpareRowBytes) {
    // A 124-byte header: the table starts after it; the packed header is 40 bytes.
    Delivery v5(2, 2, 4, 124, 16);
    PackedDib out;
    ASSERT_EQ(v5.Pack(out), PluginPictureResult::Packed);
    EXPECT_EQ(out.Header().size, 40u);
    EXPECT_EQ(TableEntry(out, 0), 1u);
    EXPECT_EQ(TableEntry(out, 15), 15 * 0x010101u + 1);

    // Only 3 of 256 colours delivered: the rest are black.
    Delivery shortTable(4, 1, 8, 40, 3);
    ASSERT_EQ(shortTable.Pack(out), PluginPictureResult::Packed);
    EXPECT_EQ(TableEntry(out, 2), 2 * 0x010101u + 1);
    EXPECT_EQ(TableEntry(out, 3), 0u);
    EXPECT_EQ(TableEntry(out, 255), 0u);

    // LocalSize may exceed what was asked for: only the rows the header names are taken.
    Delivery spare(3, 2, 24);
    // Three 24-bit pixels take 9 bytes, padded to 12, so two rows need 24 bytes; the 1000 bytes of
    // 0xEE must not appear in the result.
    spare.rows.resize(spare.rows.size() + 1000, 0xEE);
    ASSERT_EQ(spare.Pack(out), PluginPictureResult::Packed);
    EXPECT_EQ(out.Length(), 40u + 24);
}

TEST(PluginPicture, TopDownRowsAreTurnedBottomUp) {
    Delivery d(2, -3, 24);  // stride 8
    PackedDib out;
    ASSERT_EQ(d.Pack(out), PluginPictureResult::Packed);
    EXPECT_EQ(out.Header().height, 3);
    // The delivered row y must land at 2 - y: the first 8 delivered bytes end up as the last
    // stored row, and the height turns positive.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(out.Bits() + 8 * (2 - y), d.rows.data() + 8 * y, 8)) << y;
}

TEST(PluginPicture, PlainBitFieldsAreAcceptedOthersRefused) {
    PackedDib out;
    // These masks describe the byte order a plain 32-bit block has anyway. The packed block can
    // therefore drop them and set the compression to 0, leaving 40 + 2 * 2 * 4 bytes.
    Delivery rgb32(2, 2, 32, 40, 0, {0x00FF0000, 0x0000FF00, 0x000000FF});
    rgb32.Header().compression = 3;
    ASSERT_EQ(rgb32.Pack(out), PluginPictureResult::Packed);
    EXPECT_EQ(out.Header().compression, 0u);
    EXPECT_EQ(out.Length(), 40u + 16);

    Delivery rgb555(2, 2, 16, 40, 0, {0x7C00, 0x03E0, 0x001F});
    rgb555.Header().compression = 3;
    EXPECT_EQ(rgb555.Pack(out), PluginPictureResult::Packed);

    // Six green bits do not match the plain 16-bit layout of five bits per colour, so these pixels
    // cannot simply be copied. The refusal also empties the block, which still held the picture
    // packed just before.
    Delivery rgb565(2, 2, 16, 40, 0, {0xF800, 0x07E0, 0x001F});
    rgb565.Header().compression = 3;
    EXPECT_EQ(rgb565.Pack(out), PluginPictureResult::Refused);
    EXPECT_FALSE(out);

    Delivery masksMissing(2, 2, 32);  // bit fields announced, no masks delivered
    masksMissing.Header().compression = 3;
    EXPECT_EQ(masksMissing.Pack(out), PluginPictureResult::Refused);
}

TEST(PluginPicture, DeliveriesThatDisagreeAreRefused) {
    // The starting point is a valid 4 x 4 picture with 16 bytes of rows. A height of 5 needs 20
    // bytes and must be noticed; the lowest 32-bit height has no positive counterpart, so turning
    // its sign would overflow.
    const struct {
        const char* what;
        void (*spoil)(Delivery&);
    } cases[] = {
        {"header size past the block", [](Delivery& d) { d.Header().size = 2000; }},
        {"core header", [](Delivery& d) { d.Header().size = 12; }},
        {"width 0", [](Delivery& d) { d.Header().width = 0; }},
        {"negative width", [](Delivery& d) { d.Header().width = -4; }},
        {"height 0", [](Delivery& d) { d.Header().height = 0; }},
        {"lowest height", [](Delivery& d) { d.Header().height = INT32_MIN; }},
        {"bit count 7", [](Delivery& d) { d.Header().bitCount = 7; }},
        {"run-length compression", [](Delivery& d) { d.Header().compression = 1; }},
        {"rows past the pixel block", [](Delivery& d) { d.Header().height = 5; }},
        {"huge colours used", [](Delivery& d) { d.Header().colorsUsed = 0x7FFFFFFF; }},
        {"stride beyond 32 bits", [](Delivery& d) { d.Header().width = INT32_MAX; }},
        {"information cut", [](Delivery& d) { d.info.resize(39); }},
    };
    for (const auto& c : cases) {
        Delivery d(4, 4, 8, 40, 256);
        // Spoiling happens after construction, so the row block keeps the size of the valid
        // picture and disagrees with the changed header.
        c.spoil(d);
        PackedDib out;
        EXPECT_EQ(d.Pack(out), PluginPictureResult::Refused) << c.what;
        EXPECT_FALSE(out) << c.what;
    }
}

// A plug-in may hand over rows for any size; the host takes no more than its own readers.
TEST(PluginPicture, PicturesBeyondTheSizeLimitAreNotTaken) {
    // A side may have 32768 pixels and the whole picture 16384 * 8192 = 134217728. One more row or
    // column gives NoMemory, not Refused, and the height limit applies to top-down pictures too.
    const struct {
        int32_t width;
        int32_t height;
        uint16_t bits;
        PluginPictureResult result;
    } cases[] = {
        {32768, 1, 8, PluginPictureResult::Packed},    {32769, 1, 8, PluginPictureResult::NoMemory},
        {1, -32768, 8, PluginPictureResult::Packed},   {1, -32769, 8, PluginPictureResult::NoMemory},
        {16384, 8192, 1, PluginPictureResult::Packed}, {16384, 8193, 1, PluginPictureResult::NoMemory},
    };
    for (const auto& c : cases) {
        const Delivery d(c.width, c.height, c.bits, 40, 1u << c.bits);
        PackedDib out;
        EXPECT_EQ(d.Pack(out), c.result) << c.width << " x " << c.height;
        EXPECT_EQ(static_cast<bool>(out), c.result == PluginPictureResult::Packed) << c.width << " x " << c.height;
    }
}

// The record starts zeroed, so the copied texts are terminated, and the method is filled so that
// no entry looks like the all-zero end record. The strings must fit their fields, as strcpy does
// not check.
SusieFileInfo Record(const char* path, const char* name) {
    SusieFileInfo e{};
    std::strcpy(e.method, "Deflate");
    std::strcpy(e.path, path);
    std::strcpy(e.fileName, name);
    return e;
}

TEST(ArchiveList, CountStopsAtTheEndRecordOrTheBlock) {
    std::vector<SusieFileInfo> records = {Record("", "a.jpg"), Record("sub\\", "b.gif"), Record("", "c.png"),
                                          SusieFileInfo{}};
    const auto* bytes = reinterpret_cast<const uint8_t*>(records.data());
    // The block has room for four records, but the zero record in fourth place ends the count at
    // 3.
    EXPECT_EQ(CountListedEntries(bytes, records.size() * sizeof(SusieFileInfo)), 3u);
    // No end record: the whole records of the block.
    EXPECT_EQ(CountListedEntries(bytes, 3 * sizeof(SusieFileInfo)), 3u);
    // A record cut short is not a record.
    EXPECT_EQ(CountListedEntries(bytes, 2 * sizeof(SusieFileInfo) + 100), 2u);
    EXPECT_EQ(CountListedEntries(bytes, 10), 0u);
    // Without a block the claimed size is ignored and the count is 0.
    EXPECT_EQ(CountListedEntries(nullptr, 1000), 0u);
}

TEST(ArchiveList, ListEndsWithTwoZeroRecords) {
    ArchiveList list;
    ASSERT_TRUE(list.Allocate(3));
    EXPECT_EQ(list.count, 3u);
    // Three entries are followed by two more zeroed records, so indexes 0 to 4 can be read
    // although count stays 3.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list.entries[i].method[0], 0) << i;
}

TEST(ArchiveList, TextsAreEndedAndJoined) {
    SusieFileInfo e{};
    std::memset(e.path, 'p', sizeof e.path);
    std::memset(e.fileName, 'n', sizeof e.fileName);
    // Both fields are filled to their last byte without a terminator. TerminateTexts gives up that
    // last byte in each, leaving 199 characters of path and 199 of name.
    TerminateTexts(e);
    char joined[400];
    ASSERT_TRUE(MemberName(e, joined, sizeof joined));
    EXPECT_EQ(std::strlen(joined), 398u);
    // The joined text has 398 characters and needs 399 bytes with its terminator, so a buffer of
    // 398 is one short.
    EXPECT_FALSE(MemberName(e, joined, 398));

    // The path already ends in its separator and is joined as it stands. The name begins with 表,
    // whose second byte is a backslash value, and must come through unchanged.
    const SusieFileInfo sub = Record("photos\\2026\\", "表紙.jpg");
    ASSERT_TRUE(MemberName(sub, joined, sizeof joined));
    EXPECT_STREQ(joined, "photos\\2026\\表紙.jpg");
}

}  // namespace
