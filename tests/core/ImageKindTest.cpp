/*
 * Checks how a picture's kind is told from its content, and which names are ruled out by extension
 * alone. Bytes from memory (TakeSample) or from a file (ReadSample) go into a zero-filled
 * HeaderSample, which KindOf then compares with known signatures. IsNeverPicture looks only at the
 * path, so its cases need no files.
 */
#include "image/core/ImageKind.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The size is passed separately, so zero bytes inside the string count as data and do not end the
// sample.
HeaderSample SampleOf(const std::string& bytes) {
    HeaderSample sample;
    TakeSample(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sample);
    return sample;
}

TEST(ImageKind, TellsKindsByTheirFirstBytes) {
    using namespace std::string_literals;
    // The s suffix keeps embedded and trailing zeros in each string. The album signatures need
    // their zero within the sampled length: "PinboardWall100" alone is 15 bytes and fails,
    // although the fill puts a zero right after it.
    const struct {
        std::string bytes;
        ImageKind kind;
    } cases[] = {
        {"PinboardWall100\0BM...."s, ImageKind::AlbumBmp},
        {"PinboardWall101\0\x89PNG"s, ImageKind::AlbumPng},
        {"PinboardWall102\0"s, ImageKind::Unknown},
        {"PinboardWall100"s, ImageKind::Unknown},  // the zero fill is no terminator
        {"PinboardWall100X"s, ImageKind::Unknown},
        {"BM\x36\0\0\0"s, ImageKind::Bmp},
        {"B"s, ImageKind::Unknown},
        {"bm"s, ImageKind::Unknown},
        {"\x89PNG\r\n\x1a\n"s, ImageKind::Png},
        {"\x89PNG"s, ImageKind::Png},
        {"\x89PNx"s, ImageKind::Unknown},
        // A JPEG is its start-of-image marker and the next marker, whatever
        // that is: JFIF, Exif (cameras and phones), a bare table.
        {"\xFF\xD8\xFF\xE0\0\x10JFIF\0"s, ImageKind::Jpeg},
        {"\xFF\xD8\xFF\xE1\0\x10""Exif\0"s, ImageKind::Jpeg},
        {"\xFF\xD8\xFF\xDB\0\x43"s, ImageKind::Jpeg},
        {"\xFF\xD8\xFF"s, ImageKind::Jpeg},
        {"\xFF\xD8"s, ImageKind::Unknown},
        {"\xFF\xD8\0\xE0"s, ImageKind::Unknown},
        {"\xFF\xD9\xFF\xE0"s, ImageKind::Unknown},
        {"\xD8\xFF\xE0"s, ImageKind::Unknown},
        {"\0\0\0\0\0\0JFIF\0"s, ImageKind::Unknown},  // JFIF without a start-of-image marker
        {"JFIF"s, ImageKind::Unknown},
        {""s, ImageKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOf(SampleOf(c.bytes)), c.kind) << c.bytes;
}

TEST(ImageKind, SampleTakesAtMost2000BytesAndZeroFillsTheRest) {
    // 3000 bytes exceed the limit of 2000, so the last 48 bytes of the 2048-byte buffer must stay
    // zero.
    const std::string big(3000, 'x');
    HeaderSample sample = SampleOf(big);
    EXPECT_EQ(sample.length, 2000u);
    EXPECT_EQ(sample.bytes[1999], 'x');
    EXPECT_EQ(std::string(sample.bytes + 2000, sample.bytes + 2048), std::string(48, '\0'));

    std::memset(sample.bytes, 'y', sizeof sample.bytes);
    sample = SampleOf("BM");
    EXPECT_EQ(sample.length, 2u);
    EXPECT_EQ(std::string(sample.bytes + 2, sample.bytes + 2048), std::string(2046, '\0'));
}

TEST(ImageKind, ReadsTheSampleFromAFile) {
    const char* path = "image-kind-test.bin";
    std::FILE* file = std::fopen(path, "wb");
    ASSERT_TRUE(file);
    // fputs writes no terminator, so these 4 bytes and the 2996 fillers put "BM" at offset 3000
    // exactly.
    std::fputs("\x89PNG", file);
    // A BMP behind 3000 bytes of something else (further than one sample reaches).
    for (int i = 0; i < 2996; ++i) std::fputc('x', file);
    std::fputs("BM", file);
    // Closing flushes the buffered bytes, which ReadSample needs because it opens the file by its
    // path.
    std::fclose(file);
    HeaderSample sample;
    ASSERT_TRUE(ReadSample(path, sample));
    EXPECT_EQ(sample.length, 2000u);
    EXPECT_EQ(KindOf(sample), ImageKind::Png);
    // The third argument is the offset to read from; only the two bytes of "BM" are left there.
    ASSERT_TRUE(ReadSample(path, sample, 3000));
    EXPECT_EQ(sample.length, 2u);
    EXPECT_EQ(KindOf(sample), ImageKind::Bmp);
    // An offset past the end of the 3002-byte file still succeeds, with an empty sample. A file
    // that cannot be opened also gives length 0, so only the return value tells the two apart.
    ASSERT_TRUE(ReadSample(path, sample, 5000));
    EXPECT_EQ(sample.length, 0u);
    std::remove(path);
    EXPECT_FALSE(ReadSample("no-such-file.bin", sample));
    EXPECT_EQ(sample.length, 0u);
}

TEST(ImageKind, ACameraPhotoWithExifAndNoJfifIsAJpeg) {
    HeaderSample sample;
    ASSERT_TRUE(ReadSample(PINWALL_FIXTURES "/jpeg/camera.jpg", sample));
    ASSERT_GT(sample.length, 10u);
    // "Exif" starts at byte 6, after the start-of-image marker, the APP1 marker and the segment
    // length, two bytes each.
    EXPECT_EQ(std::string(sample.bytes + 6, sample.bytes + 10), "Exif");
    EXPECT_EQ(KindOf(sample), ImageKind::Jpeg);
}

TEST(ImageKind, NeverPictureExtensionsOfTheNameOnly) {
    // The whole last extension counts, in either case: "index.html.jpg" ends in jpg, and "docx" is
    // not taken for "doc".
    const struct {
        const char* path;
        bool never;
    } cases[] = {
        {"C:\\docs\\index.HTML", true},
        {"C:\\docs\\index.htm", true},
        {"readme.Txt", true},
        {"C:\\a\\letter.DOC", true},
        {"C:\\web\\index.html.jpg", false},
        {"C:\\web\\photo.docx", false},
        {"C:\\web.htm\\photo", false},  // the dot is in a folder
        // Folders ending in 表 (0x95 0x5C): its trail byte is not a separator.
        {"C:\\memo.txt\\\x88\xEA\x97\x97\x95\x5C\\photo", false},
        {"C:\\\x88\xEA\x97\x97\x95\x5C\\memo.txt", true},
        {"C:\\notes.doc\\\x95\x5C", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNeverPicture(c.path), c.never) << c.path;
}

}  // namespace
