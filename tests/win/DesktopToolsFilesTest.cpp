// File probes and folder listings through the platform's file search
// (services/FileProbes), on real files in the test program's folder. The path and
// number texts are the portable core's, tested in tests/core.
#include "services/FileProbes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

namespace {

// A folder tree in the working directory, removed afterwards. Its Shift_JIS
// names carry trail bytes 0x5C (表, ソ) that must not split the paths:
//   表示\  a.txt (3 bytes)  ソフト.jpg (5)  下位表\  c.jpg (7)  d.txt (0)
class FileProbes : public testing::Test {
protected:
    void SetUp() override {
        char current[MAX_PATH];
        ASSERT_GT(GetCurrentDirectoryA(sizeof current, current), 0u);
        root_ = std::string(current) + "\\表示";
        sub_ = root_ + "\\下位表";
        ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(sub_.c_str(), nullptr));
        Write(root_ + "\\a.txt", 3);
        Write(root_ + "\\ソフト.jpg", 5);
        Write(sub_ + "\\c.jpg", 7);
        Write(sub_ + "\\d.txt", 0);
    }
    void TearDown() override {
        for (const std::string& file : written_) DeleteFileA(file.c_str());
        RemoveDirectoryA(sub_.c_str());
        RemoveDirectoryA(root_.c_str());
    }

    void Write(const std::string& path, int bytes) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        for (int i = 0; i < bytes; ++i) std::fputc('x', file);
        std::fclose(file);
        written_.insert(path);
    }

    std::string root_;
    std::string sub_;
    std::set<std::string> written_;
};

TEST_F(FileProbes, TellsFilesFoldersAndMissingPathsApart) {
    const struct {
        std::string path;
        PathType type;
        int64_t size;
    } cases[] = {
        {root_ + "\\ソフト.jpg", kPathFile, 5},
        {sub_ + "\\d.txt", kPathFile, 0},
        {sub_, kPathFolder, 0},
        {root_ + "\\missing.jpg", kPathMissing, -1},
        {root_ + "\\missing\\c.jpg", kPathMissing, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileType(c.path.c_str()), c.type) << c.path;
        EXPECT_EQ(FileSize(c.path.c_str()), c.size) << c.path;
    }
}

TEST_F(FileProbes, CountsWhatTheListingWouldHold) {
    const struct {
        const char* pattern;
        bool recurse;
        int start;
        int expected;
    } cases[] = {
        // "..", a.txt, ソフト.jpg, 下位表, then inside it "..", c.jpg, d.txt
        {"*.*", true, 0, 7},
        {"*.*", false, 0, 4},
        {"*.*", true, 10, 17},
        // The subfolder's name does not match, so it is neither listed nor entered.
        {"*.jpg", true, 0, 1},
        {"*.bmp", true, 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountFolder(root_.c_str(), c.pattern, c.recurse, c.start), c.expected)
            << c.pattern << ' ' << c.recurse;
    EXPECT_EQ(CountFolder((root_ + "\\missing").c_str(), "*.*", true, 5), 5);
}

TEST_F(FileProbes, ListsKindsSizesAndFullPaths) {
    const int count = CountFolder(root_.c_str(), "*.*", true, 0);
    ASSERT_EQ(count, 7);
    FileEntry entries[7];
    ASSERT_EQ(ListFolder(entries, count, (root_ + "\\").c_str(), "*.*", true, 0), count);

    // The platform decides the order within a folder; a subfolder's own
    // entries follow it at once.
    using Row = std::tuple<int32_t, uint32_t, std::string, std::string>;
    std::set<Row> listed;
    int subfolderAt = -1;
    for (int i = 0; i < count; ++i) {
        const FileEntry& e = entries[i];
        listed.insert({e.kind, e.kind == kEntryFile ? e.size : 0, e.path, e.name});
        if (e.kind == kEntryFolder) subfolderAt = i;
    }
    const std::set<Row> expected = {
        {kEntryParent, 0, root_ + "\\..", ".."},
        {kEntryFile, 3, root_ + "\\a.txt", "a.txt"},
        {kEntryFile, 5, root_ + "\\ソフト.jpg", "ソフト.jpg"},
        {kEntryFolder, 0, sub_, "下位表"},
        {kEntryParent, 0, sub_ + "\\..", ".."},
        {kEntryFile, 7, sub_ + "\\c.jpg", "c.jpg"},
        {kEntryFile, 0, sub_ + "\\d.txt", "d.txt"},
    };
    EXPECT_EQ(listed, expected);
    ASSERT_GE(subfolderAt, 0);
    ASSERT_LE(subfolderAt + 3, count - 1);
    for (int i = subfolderAt + 1; i <= subfolderAt + 3; ++i)
        EXPECT_EQ(std::string(entries[i].path).rfind(sub_ + "\\", 0), 0u) << entries[i].path;
}

TEST_F(FileProbes, ListingNeverPassesTheCountedSizeWhenTheFolderGrows) {
    const int first = 2;
    const int count = CountFolder(root_.c_str(), "*.*", true, first);
    Write(root_ + "\\added.txt", 1);
    Write(sub_ + "\\added.txt", 1);

    FileEntry entries[16];
    std::memset(entries, 0x5A, sizeof entries);
    const FileEntry untouched = entries[0];
    EXPECT_EQ(ListFolder(entries, count, root_.c_str(), "*.*", true, first), count);
    for (int i : {0, 1, count, count + 1})
        EXPECT_EQ(std::memcmp(&entries[i], &untouched, sizeof untouched), 0) << "entry " << i << " was written";
}

}  // namespace
