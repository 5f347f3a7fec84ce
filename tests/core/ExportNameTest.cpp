#include "album/core/ExportName.h"

#include <gtest/gtest.h>

#include <string>

#include "base/PathText.h"

namespace {

struct TargetCase {
    const char* chosen;
    int filterIndex;
    const char* expected;
};

TEST(ExportTargetPath, ReplacesOnlyTheFileNamesExtension) {
    const TargetCase cases[] = {
        {"C:\\pictures\\name.JPG", 1, "C:\\pictures\\name.bmp"},
        {"C:\\my.pics\\wall", 3, "C:\\my.pics\\wall.jpg"},
        {"C:\\my.pics\\wall", 2, "C:\\my.pics\\wall.png"},
        {"C:/my.pics/wall", 1, "C:/my.pics/wall.bmp"},
        {"C:\\壁紙\\海の写真", 2, "C:\\壁紙\\海の写真.png"},
        {"C:\\a\\b.tar.gz", 2, "C:\\a\\b.tar.png"},
        {"C:\\a\\trailing.", 1, "C:\\a\\trailing.bmp"},
        {"C:\\a\\.hidden", 1, "C:\\a\\.bmp"},
        {"bare.jpeg", 2, "bare.png"},
        {"D:wall.gif", 3, "D:wall.jpg"},
        {"C:\\a\\name", 0, "C:\\a\\name.jpg"},  // an index outside the filter: JPEG
        {"C:\\a\\name", 7, "C:\\a\\name.jpg"},
    };
    for (const TargetCase& c : cases) {
        std::string target = "stale";
        EXPECT_TRUE(ExportTargetPath(c.chosen, ExportFormatOfFilter(c.filterIndex), target)) << c.chosen;
        EXPECT_EQ(target, c.expected) << c.chosen << " index " << c.filterIndex;
    }
}

// 表 is 0x95 0x5C and ソ 0x83 0x5C in code page 932: a trail byte is no separator,
// so the dot before it still belongs to the file name.
TEST(ExportTargetPath, StepsOverTrailBytesThatLookLikeSeparators) {
    const TargetCase cases[] = {
        {"C:\\写真.old\\表.ソ", 1, "C:\\写真.old\\表.bmp"},
        {"C:\\x.y\\表", 2, "C:\\x.y\\表.png"},
        {"C:\\a\\ソ.表示", 3, "C:\\a\\ソ.jpg"},
    };
    for (const TargetCase& c : cases) {
        std::string target;
        EXPECT_TRUE(ExportTargetPath(c.chosen, ExportFormatOfFilter(c.filterIndex), target)) << c.chosen;
        EXPECT_EQ(target, c.expected) << c.chosen;
    }
}

TEST(ExportTargetPath, RefusesAPathThatTheNewExtensionMakesTooLong) {
    const std::string folder = "C:\\w\\";
    const auto pathOf = [&](size_t length, const std::string& tail) {
        return folder + std::string(length - folder.size() - tail.size(), 'n') + tail;
    };
    struct Case {
        std::string chosen;
        bool fits;
    };
    const Case cases[] = {
        {pathOf(kPathBytes - 1, ".JPG"), true},   // 259 bytes: the extension is only replaced
        {pathOf(kPathBytes - 5, ""), true},       // 255 + ".bmp" = 259
        {pathOf(kPathBytes - 4, ""), false},      // 256 + ".bmp" = 260, no room for the terminator
        {pathOf(kPathBytes - 1, ""), false},
        {pathOf(kPathBytes - 1, ".b"), false},    // the shorter extension grows by two bytes
        {pathOf(kPathBytes + 40, ".JPG"), false}, // longer than any path the system keeps
    };
    for (const Case& c : cases) {
        std::string target = "stale";
        EXPECT_EQ(ExportTargetPath(c.chosen.c_str(), ExportFormat::Bmp, target), c.fits) << c.chosen.size();
        if (c.fits) {
            EXPECT_LT(target.size(), kPathBytes);
            EXPECT_EQ(target.substr(target.size() - 4), ".bmp");
        } else {
            EXPECT_EQ(target, "");
        }
    }
}

TEST(ExportFolder, KeepsTheFolderWithItsTrailingSeparator) {
    const struct {
        const char* chosen;
        const char* folder;
    } cases[] = {
        {"C:\\my.pics\\wall", "C:\\my.pics\\"},
        {"C:\\wall.bmp", "C:\\"},
        {"C:/a/b/c.png", "C:/a/b/"},
        {"C:\\表\\ソ", "C:\\表\\"},  // the trail bytes of both are 0x5C
        {"C:\\フォルダ表\\名前", "C:\\フォルダ表\\"},
        {"wall.bmp", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportFolder(c.chosen), c.folder) << c.chosen;
    EXPECT_EQ(ExportFolder(std::string(kPathBytes, 'n').c_str()), "");
}

TEST(ProposedExportName, IsTheCommentWithForbiddenCharactersReplaced) {
    const struct {
        const char* comment;
        const char* name;
    } cases[] = {
        {"海の写真", "海の写真"},
        {"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"表示ソフト", "表示ソフト"},  // trail bytes 0x5C stay part of their characters
        {"夏.休み 2024", "夏.休み 2024"},
        {"tab\there\nline", "tab_here_line"},
        {"cut\x95", "cut_"},  // a lead byte without its trail
        // A lead byte before a byte no double-byte character ends in: both replaced.
        {"a\x81:b", "a__b"},
        {"a\x95/b", "a__b"},
        {"a\xE0\"b", "a__b"},
        {"a\xFC?b", "a__b"},
        {"a\x9F\nb", "a__b"},
        {"a\x81\x1F\x81\x40", "a__\x81\x40"},  // 0x81 0x40 is the ideographic space
        {"a\x81\x7F", "a_\x7F"},  // DEL is no trail byte, but a file name may hold it
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedExportName(c.comment, "C:\\p\\ALBUM\\20240131235959.ALB"), c.name) << c.comment;
}

TEST(ProposedExportName, WithoutACommentIsTheAlbumsStamp) {
    EXPECT_EQ(ProposedExportName("", "C:\\p\\ALBUM\\20240131235959.ALB"), "20240131235959");
    EXPECT_EQ(ProposedExportName(nullptr, "C:\\表\\ALBUM\\20240131235959.ALB"), "20240131235959");
    EXPECT_EQ(ProposedExportName("", "C:\\p.q\\noextension"), "noextension");
    EXPECT_EQ(ProposedExportName("", nullptr), "");
}

}  // namespace
