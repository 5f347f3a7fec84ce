/*
 * Checks the path helpers against fixed inputs and expected texts: taking a part out of a path,
 * comparing an extension, recognising a full path, and joining a folder and a name. Japanese names
 * are mixed in because code page 932 has characters whose second byte equals the backslash. The
 * literals must therefore be compiled to that encoding, or those cases no longer exercise the
 * stepping from character to character.
 */
#include "base/PathText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Fills the buffer with X first, so a result without its own terminator shows up as extra letters
// instead of ending on a zero that happened to be there.
std::string Part(PathPartKind kind, const char* path, std::size_t size = kPathBytes) {
    char out[kPathBytes + 8];
    std::memset(out, 'X', sizeof out);
    PathPart(kind, path, out, size);
    return out;
}

struct PathPartCase {
    PathPartKind kind;
    const char* path;
    const char* expected;
};

TEST(PathPart, TakesNameFolderAndExtension) {
    // The extension starts after the last dot of the whole path, not of the name: in the first
    // case the folder's dot gives "old\readme".
    const PathPartCase cases[] = {
        {PathPartKind::Extension, "C:\\photos.old\\readme", "old\\readme"},
        {PathPartKind::Folder, "readme.txt", ""},
        {PathPartKind::Name, "C:file.jpg", "file.jpg"},
        {PathPartKind::Name, "C:\\a\\b/c.bmp", "c.bmp"},
        {PathPartKind::Folder, "C:\\a\\b/c.bmp", "C:\\a\\b/"},
        {PathPartKind::Extension, "C:\\a\\b.tar.gz", "gz"},
        {PathPartKind::Extension, "C:\\a\\b", ""},
        {PathPartKind::Name, "C:\\a\\", ""},
        {PathPartKind::Name, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Part(c.kind, c.path), c.expected) << c.path;
}

// 表 is 0x95 0x5C and ソ is 0x83 0x5C in code page 932: their trail bytes are no separators.
TEST(PathPart, StepsOverDoubleByteCharacters) {
    EXPECT_EQ(Part(PathPartKind::Folder, "C:\\表示\\a.jpg"), "C:\\表示\\");
    EXPECT_EQ(Part(PathPartKind::Name, "C:\\表示\\a.jpg"), "a.jpg");
    // A search by bytes would take the last byte of ソ for a separator and return an empty name.
    EXPECT_EQ(Part(PathPartKind::Name, "C:\\写真\\ソ"), "ソ");
    EXPECT_EQ(Part(PathPartKind::Folder, "表"), "");
    EXPECT_EQ(Part(PathPartKind::Extension, "C:\\表.ソ"), "ソ");
}

TEST(PathPart, CutsAtTheBufferWithoutSplittingACharacter) {
    EXPECT_EQ(Part(PathPartKind::Name, "C:\\abcdef", 4), "abc");
    // Three bytes hold two plus the terminator. The a and half of 表 would fit, so the whole
    // character is dropped.
    EXPECT_EQ(Part(PathPartKind::Name, "C:\\a表", 3), "a");
    std::string longName(400, 'n');
    EXPECT_EQ(Part(PathPartKind::Name, ("C:\\" + longName).c_str()), longName.substr(0, kPathBytes - 1));
}

TEST(HasExtension, ComparesWithoutCaseAndOnlyTheExtension) {
    EXPECT_TRUE(HasExtension("C:\\pictures\\SUMMER.JPG", "jpg"));
    EXPECT_TRUE(HasExtension("a.Spi", "SPI"));
    EXPECT_FALSE(HasExtension("a.jpeg", "jpg"));
    EXPECT_FALSE(HasExtension("jpg", "jpg"));
    EXPECT_FALSE(HasExtension("a.jp", "jpg"));
    // Folding ASCII case must not touch trail bytes: ソ's trail 0x5C vs 表's.
    EXPECT_FALSE(HasExtension("a.ソ", "表"));
}

TEST(IsFullPath, OnlyADrivesRootOrAShare) {
    const struct {
        const char* path;
        bool full;
    } cases[] = {
        {"C:\\plugins", true}, {"c:/plugins", true}, {"\\\\server\\share", true}, {"//server/share", true},
        {"C:plugins", false},   {"plugins", false},    {".\\plugins", false},          {"\\plugins", false},
        {"", false},            {"C", false},          {"1:\\plugins", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsFullPath(c.path), c.full) << c.path;
    EXPECT_FALSE(IsFullPath(nullptr));
}

TEST(JoinPath, AddsASeparatorOnlyWhenMissing) {
    char out[kPathBytes];
    ASSERT_TRUE(JoinPath("C:\\a", "*.*", out));
    EXPECT_STREQ(out, "C:\\a\\*.*");
    ASSERT_TRUE(JoinPath("C:\\a\\", "b", out));
    EXPECT_STREQ(out, "C:\\a\\b");
    ASSERT_TRUE(JoinPath("C:/a/", "b", out));
    EXPECT_STREQ(out, "C:/a/b");
    // A folder ending in 表 does not end in '\' although its last byte is 0x5C.
    ASSERT_TRUE(JoinPath("C:\\表", "b", out));
    EXPECT_STREQ(out, "C:\\表\\b");
    // 255 + 1 + 8 characters are too long. The failed join also empties the buffer, which still
    // held the previous result.
    EXPECT_FALSE(JoinPath(std::string(255, 'f').c_str(), "long.jpg", out));
    EXPECT_STREQ(out, "");
}

}  // namespace
