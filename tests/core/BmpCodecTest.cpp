#include "image/core/BmpCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

void PutLittle32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A BMP file: "BM", the total size, the pixel offset, the header and
// bodyLength - 40 bytes of table and rows (a running pattern).
std::vector<uint8_t> BmpFile(const DibHeader& header, size_t bodyLength) {
    std::vector<uint8_t> file(14 + bodyLength);
    file[0] = 'B';
    file[1] = 'M';
    PutLittle32(file, 2, static_cast<uint32_t>(file.size()));
    PutLittle32(file, 10, 54);
    std::memcpy(&file[14], &header, sizeof header);
    for (size_t i = 54; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7);
    return file;
}

const DibHeader kFourByTwo24{40, 4, 2, 1, 24, 0, 2 * 12};
const size_t kFourByTwo24Body = 40 + 2 * 12;

class BmpFiles : public testing::Test {
protected:
    void TearDown() override { std::remove(kPath); }
    static void Store(const std::vector<uint8_t>& bytes) {
        std::FILE* file = std::fopen(kPath, "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    static std::vector<uint8_t> Stored() {
        std::vector<uint8_t> bytes;
        if (std::FILE* file = std::fopen(kPath, "rb")) {
            for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
            std::fclose(file);
        }
        return bytes;
    }
    static constexpr const char* kPath = "bmp-test.bmp";
};

// Reads the same bytes once from the file and once from memory, both after the
// same prefix, and expects the same result from both.
int64_t ReadBoth(const std::vector<uint8_t>& bytes, size_t skip, PackedDib& out, const char* path) {
    PackedDib fromMemory;
    const int64_t memoryResult = ReadBmp(nullptr, skip, bytes.data(), bytes.size(), fromMemory);
    const int64_t fileResult = ReadBmp(path, skip, nullptr, 0, out);
    EXPECT_EQ(memoryResult, fileResult);
    EXPECT_EQ(bool(fromMemory), bool(out));
    if (fromMemory && out) {
        EXPECT_EQ(fromMemory.Length(), out.Length());
        EXPECT_EQ(std::memcmp(fromMemory.Data(), out.Data(), out.Length()), 0);
    }
    return fileResult;
}

TEST_F(BmpFiles, WorkingFormRoundTripsWithPixelOffset54) {
    PackedDib block = PackedDib::Make24(5, 3);
    for (size_t i = 40; i < block.Length(); ++i) block.Data()[i] = static_cast<uint8_t>(i * 13);
    ASSERT_TRUE(WriteBmp(kPath, block, block.Length()));
    const std::vector<uint8_t> file = Stored();
    ASSERT_EQ(file.size(), block.Length() + 14);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Little32(file, 2), file.size());
    EXPECT_EQ(Little32(file, 6), 0u);
    EXPECT_EQ(Little32(file, 10), 54u);
    EXPECT_EQ(std::memcmp(&file[14], block.Data(), block.Length()), 0);

    PackedDib back;
    ASSERT_EQ(ReadBoth(file, 0, back, kPath), static_cast<int64_t>(block.Length()));
    EXPECT_EQ(std::memcmp(back.Data(), block.Data(), block.Length()), 0);
}

TEST_F(BmpFiles, PixelOffsetCountsTheColourTable) {
    const struct {
        uint16_t bits;
        uint32_t colorsUsed;
        uint32_t offset;
    } cases[] = {{8, 0, 14 + 40 + 1024}, {4, 0, 14 + 40 + 64}, {1, 0, 14 + 40 + 8}, {8, 3, 14 + 40 + 12}};
    for (const auto& c : cases) {
        PackedDib block = PackedDib::Allocate(40 + 1024 + 8);
        block.Header() = DibHeader{40, 2, 2, 1, c.bits, 0, 0, 0, 0, c.colorsUsed};
        ASSERT_TRUE(WriteBmp(kPath, block, block.Length())) << c.bits;
        EXPECT_EQ(Little32(Stored(), 10), c.offset) << c.bits << " " << c.colorsUsed;
    }
}

TEST_F(BmpFiles, ZeroImageSizeIsFilledIn) {
    DibHeader header = kFourByTwo24;
    header.imageSize = 0;
    const std::vector<uint8_t> file = BmpFile(header, kFourByTwo24Body);
    Store(file);
    PackedDib block;
    ASSERT_EQ(ReadBoth(file, 0, block, kPath), static_cast<int64_t>(kFourByTwo24Body));
    EXPECT_EQ(block.Header().imageSize, 2u * 12);
    EXPECT_EQ(std::memcmp(block.Bits(), &file[54], 24), 0);
}

TEST_F(BmpFiles, ReadsABmpBehindAPrefix) {
    std::vector<uint8_t> bytes(140, 'P');
    const std::vector<uint8_t> bmp = BmpFile(kFourByTwo24, kFourByTwo24Body);
    bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    Store(bytes);
    PackedDib block;
    ASSERT_EQ(ReadBoth(bytes, 140, block, kPath), static_cast<int64_t>(kFourByTwo24Body));
    EXPECT_EQ(std::memcmp(block.Data(), &bmp[14], kFourByTwo24Body), 0);
}

TEST_F(BmpFiles, RefusesSizesThatDisagreeWithTheData) {
    struct Case {
        const char* what;
        DibHeader header;
        size_t body;
        int64_t totalSize;  // -1: the true size
        size_t skip;
    };
    const Case cases[] = {
        {"total size past the end", kFourByTwo24, kFourByTwo24Body, 14 + kFourByTwo24Body + 1, 0},
        {"total size smaller than a header", kFourByTwo24, kFourByTwo24Body, 14 + 39, 0},
        {"total size 0", kFourByTwo24, kFourByTwo24Body, 0, 0},
        {"skip past the end", kFourByTwo24, kFourByTwo24Body, -1, 14 + kFourByTwo24Body + 1},
        {"rows past the block", {40, 4, 3, 1, 24}, kFourByTwo24Body, -1, 0},
        {"width times height overflows", {40, 0x7FFFFFFF, 0x7FFFFFFF, 1, 32}, kFourByTwo24Body, -1, 0},
        {"stride overflows", {40, 0x7FFFFFFF, 1, 1, 32}, kFourByTwo24Body, -1, 0},
        {"colour table past the block", {40, 1, 1, 1, 8, 0, 0, 0, 0, 0x40000000}, 40 + 1024 + 4, -1, 0},
        {"full table past the block", {40, 1, 1, 1, 8}, 40 + 1000, -1, 0},
        {"header size past the block", {5000, 1, 1, 1, 24}, 44, -1, 0},
        {"short core header", {12, 1, 1, 1, 24}, 44, -1, 0},
        {"top-down rows", {40, 1, -1, 1, 24}, 44, -1, 0},
        {"compressed", {40, 1, 1, 1, 8, 1}, 40 + 1024 + 4, -1, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = BmpFile(c.header, c.body);
        if (c.totalSize >= 0) PutLittle32(file, 2, static_cast<uint32_t>(c.totalSize));
        Store(file);
        PackedDib block;
        EXPECT_EQ(ReadBoth(file, c.skip, block, kPath), kLoadBmpFailed) << c.what;
        EXPECT_FALSE(block) << c.what;
    }
}

TEST_F(BmpFiles, RefusesFilesShorterThanAFileHeader) {
    const std::vector<uint8_t> file = {'B', 'M', 60, 0, 0, 0, 0, 0, 0, 0};
    Store(file);
    PackedDib block;
    EXPECT_EQ(ReadBoth(file, 0, block, kPath), kLoadBmpFailed);
    EXPECT_EQ(ReadBmp("no-such-picture.bmp", 0, nullptr, 0, block), kLoadBmpFailed);
    EXPECT_FALSE(block);
}

TEST_F(BmpFiles, WriteRefusesALengthPastTheBlock) {
    PackedDib block = PackedDib::Make24(2, 2);
    EXPECT_FALSE(WriteBmp(kPath, block, block.Length() + 1));
    EXPECT_FALSE(WriteBmp(kPath, PackedDib(), 0));
    EXPECT_FALSE(WriteBmp("no-such-folder/out.bmp", block, block.Length()));
    EXPECT_TRUE(Stored().empty());
}

}  // namespace
