/*
 * Checks how the changer's picture list is made: which folders feed it, how each folder's entries
 * are ordered, how the files are numbered and written, and how a stored entry is turned into a
 * full path. BuildList asks a lister for the entries of each source, orders them and hands the
 * files one by one to a sink. FakeFolders plays both ends from memory, and Sequence and LinearDraw
 * replace the random generator with repeatable draws.
 */
#include "changer/core/ChangerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <map>
#include <set>

namespace {

// The path is the folder and the name simply joined, so the folder must end with its separator.
FileEntry Entry(FileEntryKind kind, const std::string& folder, const char* name) {
    FileEntry entry{};
    entry.kind = kind;
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    std::snprintf(entry.path, sizeof entry.path, "%s%s", folder.c_str(), name);
    return entry;
}

std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
    std::vector<std::string> names;
    for (const FileEntry& entry : entries) names.push_back(entry.name);
    return names;
}

// A generator that gives the values of a list in turn, then repeats it.
RandomDraw Sequence(std::vector<int> values) {
    // The position is shared between copies of the returned function, so a copy carries on with
    // the next value instead of starting again. The list must not be empty, as its size is the
    // divisor.
    auto at = std::make_shared<size_t>(0);
    return [values, at] { return values[(*at)++ % values.size()]; };
}

// The C library's rand formula, seeded: values 0 to 32767 like the process's generator.
RandomDraw LinearDraw(unsigned seed) {
    auto state = std::make_shared<unsigned>(seed);
    return [state] {
        *state = *state * 1103515245u + 12345u;
        return static_cast<int>((*state / 65536u) % 32768u);
    };
}

TEST(ChangerListTest, KeysAreFourDigitsAndGrowPastThem) {
    EXPECT_EQ(ListKey(0), "LIST0000");
    EXPECT_EQ(ListKey(42), "LIST0042");
    EXPECT_EQ(ListKey(9999), "LIST9999");
    // BuildList can number files beyond 9999, because it finishes a folder it has started, so a
    // key has to be able to grow.
    EXPECT_EQ(ListKey(10000), "LIST10000");
}

TEST(ChangerListTest, SourcesByFolderEntry) {
    const std::vector<std::string> chosen = {"C:\\Pics", "", "D:\\Later"};
    struct Case {
        int folderEntry;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"A\\"}},
        {1, {"C:\\Pics"}},
        {2, {"A\\", "C:\\Pics"}},  // the first empty value ends the folders
        {7, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListSources(c.folderEntry, "A\\", chosen), c.expected) << c.folderEntry;
}

TEST(ChangerListTest, AtMostNinetyNineChosenFolders) {
    std::vector<std::string> chosen;
    for (int i = 0; i < 120; ++i) chosen.push_back("F" + std::to_string(i));
    // The program's own folder comes on top of the 99 chosen ones, which makes 100. Counting from
    // F0, the last one taken is F98.
    const auto sources = ListSources(2, "A\\", chosen);
    ASSERT_EQ(sources.size(), 100u);
    EXPECT_EQ(sources.back(), "F98");
}

TEST(ChangerListTest, AscendingIsUnsignedByteOrderAndDescendingItsReverse) {
    // 0x95 is negative in a signed char and would then sort first; compared as unsigned it comes
    // last. A name that is the beginning of another precedes it, as "a" does "a.jpg".
    const char* names[] = {"b.jpg", "a.jpg", "B.jpg", "\x95\\.jpg", "a.jpg.bak", "a"};
    std::vector<FileEntry> entries;
    for (const char* name : names) entries.push_back(Entry(kEntryFile, "F\\", name));
    OrderEntries(entries, 0, Sequence({0}));
    const std::vector<std::string> ascending = {"B.jpg", "a", "a.jpg", "a.jpg.bak", "b.jpg", "\x95\\.jpg"};
    EXPECT_EQ(Names(entries), ascending);
    OrderEntries(entries, 1, Sequence({0}));
    EXPECT_EQ(Names(entries), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST(ChangerListTest, ShuffleExchangesDrawnPairsTwiceTheCountTimes) {
    std::vector<FileEntry> entries = {Entry(kEntryFile, "", "0"), Entry(kEntryFile, "", "1"),
                                      Entry(kEntryFile, "", "2")};
    // Six rounds over three entries: (0,1) (2,2) (1,2) then three rounds of (0,0).
    OrderEntries(entries, 2, Sequence({3, 4, 5, 8, 7, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"1", "2", "0"}));
}

TEST(ChangerListTest, RandomIndexReachesEveryEntryOfALongList) {
    const int count = 100000;
    // Two draws make one number, first × 32768 + second. One draw ends at 32767, so it could not
    // reach the later entries of a list this long.
    EXPECT_EQ(RandomIndex(count, Sequence({32767, 32767})), (32767 * 32768 + 32767) % count);
    const RandomDraw draw = LinearDraw(7);
    int highest = 0;
    for (int i = 0; i < 2000; ++i) highest = std::max(highest, RandomIndex(count, draw));
    EXPECT_GT(highest, 90000);
    // Short lists keep a single draw per index.
    EXPECT_EQ(RandomIndex(5, Sequence({13})), 3);
    // A count of 32768 still takes one draw. Combining both would give 32767 × 32768 modulo 32768,
    // which is 0.
    EXPECT_EQ(RandomIndex(32768, Sequence({32767, 0})), 32767);
}

TEST(ChangerListTest, ShuffleOfALongListKeepsEachEntryOnceAndMovesTheLastOnes) {
    std::vector<FileEntry> entries;
    for (int i = 0; i < 40000; ++i) entries.push_back(Entry(kEntryFile, "", std::to_string(i).c_str()));
    OrderEntries(entries, 2, LinearDraw(11));
    std::set<std::string> seen;
    // 7232 of the 40000 entries lie at index 32768 or above. The 80000 rounds draw each position
    // about four times on average, so few of them should keep their place.
    int movedBeyondRange = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        seen.insert(entries[i].name);
        if (i >= 32768 && std::to_string(i) != entries[i].name) ++movedBeyondRange;
    }
    EXPECT_EQ(seen.size(), entries.size());
    EXPECT_GT(movedBeyondRange, 6000);
}

struct FakeFolders {
    std::map<std::string, std::vector<FileEntry>> folders;
    std::vector<std::string> written;
    int writable = -1;  // entries the disk takes before it is full; -1 without end

    // Both functions hold a pointer to this object, which must outlive them. A folder not in the
    // map lists as empty.
    FolderLister Lister() {
        return [this](const std::string& folder) {
            auto found = folders.find(folder);
            return found == folders.end() ? std::vector<FileEntry>{} : found->second;
        };
    }
    ListSink Sink() {
        return [this](int index, const FileEntry& file) {
            // Numbers must run from 0 without gaps, also across sources and skipped entries.
            EXPECT_EQ(index, static_cast<int>(written.size()));
            if (writable >= 0 && index >= writable) return false;
            written.push_back(file.path);
            return true;
        };
    }
};

TEST(ChangerListTest, BuildWritesFilesOnlySourceBySource) {
    FakeFolders disk;
    disk.folders["ALBUM\\"] = {Entry(kEntryParent, "ALBUM\\", ".."), Entry(kEntryFile, "ALBUM\\", "b.alb"),
                               Entry(kEntryFile, "ALBUM\\", "a.alb")};
    disk.folders["C:\\Pics\\"] = {Entry(kEntryFolder, "C:\\Pics\\", "sub"), Entry(kEntryFile, "C:\\Pics\\", "x.txt"),
                                  Entry(kEntryFile, "C:\\Pics\\", "p.jpg")};
    disk.folders["C:\\OnlySubfolders\\"] = {Entry(kEntryFolder, "C:\\OnlySubfolders\\", "one"),
                                            Entry(kEntryParent, "C:\\OnlySubfolders\\", "..")};
    // Sorting stays within a source, so the sources keep the order given. Folders without files
    // and missing ones add nothing and use up no number.
    const int count = BuildList({"ALBUM\\", "C:\\OnlySubfolders\\", "C:\\Missing\\", "C:\\Pics\\"}, 0,
                                disk.Lister(), Sequence({0}), disk.Sink());
    EXPECT_EQ(count, 4);
    EXPECT_EQ(disk.written, (std::vector<std::string>{"ALBUM\\a.alb", "ALBUM\\b.alb", "C:\\Pics\\p.jpg",
                                                      "C:\\Pics\\x.txt"}));
}

TEST(ChangerListTest, NoFolderIsStartedOnce9999FilesAreWritten) {
    FakeFolders disk;
    for (const char* folder : {"A\\", "B\\", "C\\"}) {
        auto& entries = disk.folders[folder];
        for (int i = 0; i < 5000; ++i) entries.push_back(Entry(kEntryFile, folder, std::to_string(i).c_str()));
    }
    disk.folders["A\\"].resize(4999);
    // 4999 + 5000 = 9999 before C: C is not started.
    EXPECT_EQ(BuildList({"A\\", "B\\", "C\\"}, 0, disk.Lister(), Sequence({0}), disk.Sink()), 9999);
    // The sink compares each index with the number of paths written, and a new build starts again
    // at 0.
    disk.written.clear();
    disk.folders["A\\"].resize(4998);
    // 9998 before C: C is read whole, past 9999.
    EXPECT_EQ(BuildList({"A\\", "B\\", "C\\"}, 0, disk.Lister(), Sequence({0}), disk.Sink()), 14998);
}

TEST(ChangerListTest, TheListEndsAtTheFirstEntryThatCouldNotBeWritten) {
    FakeFolders disk;
    disk.folders["A\\"] = {Entry(kEntryFile, "A\\", "1.jpg"), Entry(kEntryFile, "A\\", "2.jpg")};
    disk.folders["B\\"] = {Entry(kEntryFile, "B\\", "3.jpg")};
    // 1.jpg takes index 0 and 2.jpg is refused at index 1, so the returned count covers only what
    // was written.
    disk.writable = 1;
    EXPECT_EQ(BuildList({"A\\", "B\\"}, 0, disk.Lister(), Sequence({0}), disk.Sink()), 1);
    EXPECT_EQ(disk.written, std::vector<std::string>{"A\\1.jpg"}) << "nothing after the failed one";
}

TEST(ChangerListTest, RelativeEntriesAreTakenBesideTheProgram) {
    EXPECT_EQ(ResolveListEntry("ALBUM\\a.alb", "C:\\Prog\\"), "C:\\Prog\\ALBUM\\a.alb");
    EXPECT_EQ(ResolveListEntry("D:\\Pics\\a.jpg", "C:\\Prog\\"), "D:\\Pics\\a.jpg");
    EXPECT_EQ(ResolveListEntry("\\\\server\\share\\a.jpg", "C:\\Prog\\"), "\\\\server\\share\\a.jpg");
    // An empty entry stays empty instead of turning into the program's folder.
    EXPECT_EQ(ResolveListEntry("", "C:\\Prog\\"), "");
}

}  // namespace
