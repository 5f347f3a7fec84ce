/*
 * Checks how folder entries are counted and listed, without touching a disk: a fake search answers
 * from a table keyed by the full search path. Each test fills that table, calls CountEntries or
 * ListEntries and compares the total or the entries. Both functions go on from the number passed
 * last, so their result includes it.
 */
#include "base/FolderListing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A file search that answers from a table of search path -> listing.
class FakeSearch : public FolderSearch {
public:
    std::map<std::string, std::vector<FoundEntry>> listings;
    std::vector<std::string> searched;

    void Search(const char* searchPath, const std::function<bool(const FoundEntry&)>& visit) override {
        // Recorded before the lookup, so a search for an unknown path is seen too. Such a path
        // then behaves like a folder without entries.
        searched.push_back(searchPath);
        auto it = listings.find(searchPath);
        if (it == listings.end()) return;
        for (const auto& entry : it->second)
            if (!visit(entry)) return;
    }
};

FoundEntry File(const char* name, uint32_t size) { return {name, false, size}; }
FoundEntry Folder(const char* name) { return {name, true, 0}; }

FakeSearch PicturesWithOneSubfolder() {
    FakeSearch search;
    search.listings["C:\\pics\\*.*"] = {Folder("."), Folder(".."), File("a.jpg", 10), Folder("sub"),
                                        File("b.png", 20)};
    search.listings["C:\\pics\\sub\\*.*"] = {Folder("."), Folder(".."), File("c.bmp", kUnknownFileSize)};
    return search;
}

TEST(FolderListing, CountsParentFilesAndSubfolderEntries) {
    FakeSearch search = PicturesWithOneSubfolder();
    // Four entries in the parent, without ".", and two in the subfolder. The second call adds
    // those four to 10; its trailing backslash must not be doubled, or the path would miss the
    // table.
    EXPECT_EQ(CountEntries(search, "C:\\pics", "*.*", true, 0), 6);
    EXPECT_EQ(CountEntries(search, "C:\\pics\\", "*.*", false, 10), 14);
}

TEST(FolderListing, ListsInSearchOrderWithSubfolderEntriesFollowingAtOnce) {
    FakeSearch search = PicturesWithOneSubfolder();
    FileEntry entries[6];
    ASSERT_EQ(ListEntries(search, entries, 6, "C:\\pics", "*.*", true, 0), 6);
    const struct {
        int32_t kind;
        const char* path;
        const char* name;
    } expected[] = {
        {kEntryParent, "C:\\pics\\..", ".."},    {kEntryFile, "C:\\pics\\a.jpg", "a.jpg"},
        {kEntryFolder, "C:\\pics\\sub", "sub"},  {kEntryParent, "C:\\pics\\sub\\..", ".."},
        {kEntryFile, "C:\\pics\\sub\\c.bmp", "c.bmp"}, {kEntryFile, "C:\\pics\\b.png", "b.png"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
        EXPECT_STREQ(entries[i].path, expected[i].path) << i;
        EXPECT_STREQ(entries[i].name, expected[i].name) << i;
    }
    EXPECT_EQ(entries[1].size, 10u);
    EXPECT_EQ(entries[4].size, kUnknownFileSize);
}

TEST(FolderListing, SkipsSingleDotNamesAndTakesDoubleDotNamesAsParent) {
    FakeSearch search;
    // The leading dots decide, not the kind of entry: ".hidden" is left out although it is a file,
    // and "..." becomes a parent entry.
    search.listings["D:\\x\\*"] = {Folder("."), File(".hidden", 1), Folder("..."), File("y", 2)};
    FileEntry entries[4];
    ASSERT_EQ(ListEntries(search, entries, 4, "D:\\x", "*", false, 0), 2);
    EXPECT_EQ(entries[0].kind, kEntryParent);
    EXPECT_EQ(entries[1].kind, kEntryFile);
}

TEST(FolderListing, NeverWritesPastTheCapacity) {
    FakeSearch search = PicturesWithOneSubfolder();
    FileEntry entries[4];
    entries[3].kind = 99;
    // The caller counted 3 earlier; the folder has grown since.
    EXPECT_EQ(ListEntries(search, entries, 3, "C:\\pics", "*.*", true, 0), 3);
    EXPECT_EQ(entries[3].kind, 99);
    // A start equal to the capacity leaves no room. The next call starts at index 2, where ".."
    // replaces the folder "sub" from the first call.
    EXPECT_EQ(ListEntries(search, entries, 3, "C:\\pics", "*.*", true, 3), 3);
    EXPECT_EQ(ListEntries(search, entries, 4, "C:\\pics", "*.*", true, 2), 4);
    EXPECT_EQ(entries[2].kind, kEntryParent);
}

TEST(FolderListing, SearchesSubfoldersWithTheSamePattern) {
    FakeSearch search;
    // In Shift-JIS the characters 表 and ソ end in the byte 0x5C, the backslash, so under that
    // encoding a bytewise look for a trailing separator would be misled.
    search.listings["C:\\写真表\\*.JPG"] = {Folder("旅行ソ"), File("a.JPG", 1)};
    search.listings["C:\\写真表\\旅行ソ\\*.JPG"] = {File("b.JPG", 2)};
    EXPECT_EQ(CountEntries(search, "C:\\写真表", "*.JPG", true, 0), 3);
    ASSERT_EQ(search.searched.size(), 2u);
    EXPECT_EQ(search.searched[1], "C:\\写真表\\旅行ソ\\*.JPG");
}

TEST(FolderListing, LeavesOutEntriesWhosePathWouldNotFit) {
    FakeSearch search;
    // 250 + 1 + 20 = 271 characters are too many, while 250 + 1 + 2 = 253 fit. The dropped entry
    // leaves no gap: "ok" lands at index 0.
    const std::string folder(250, 'f');
    const std::string longName(20, 'n');
    search.listings[folder + "\\*"] = {File(longName.c_str(), 1), File("ok", 2)};
    FileEntry entries[2];
    ASSERT_EQ(ListEntries(search, entries, 2, folder.c_str(), "*", false, 0), 1);
    EXPECT_STREQ(entries[0].name, "ok");
}

}  // namespace
