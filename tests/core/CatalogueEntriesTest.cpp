/*
 * Checks how a catalogue folder's path is built, how the folder is listed and how a compression
 * percentage is worked out, with no disk involved. The listing tests fill a FakeSearch with names,
 * pass it to ListCatalogueFolder and read back the count, the sorted entries and the zero records
 * behind them. The search path must first be set to the folder plus "*.*", since the fake visits
 * nothing for another path.
 */
#include "catalogue/core/CatalogueEntries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A file search that answers one listing for one search path.
class FakeSearch : public FolderSearch {
public:
    std::string searchPath;
    std::vector<std::string> names;  // a trailing '\' marks a folder
    int searches = 0;

    // The text in shown lasts for one visit, so a visitor has to copy a name it wants to keep.
    // Returning false from the visit ends the search. The length of the name serves as the file
    // size, so "B.png" is reported with 5 bytes.
    void Search(const char* path, const std::function<bool(const FoundEntry&)>& visit) override {
        ++searches;
        if (searchPath != path) return;
        for (const std::string& name : names) {
            const bool folder = !name.empty() && name.back() == '\\';
            const std::string shown = folder ? name.substr(0, name.size() - 1) : name;
            if (!visit({shown.c_str(), folder, static_cast<uint32_t>(shown.size())})) return;
        }
    }
};

std::string FolderOf(const char* path) {
    char out[kPathBytes];
    return CatalogueFolder(path, out, sizeof out) ? std::string(out) : std::string("<failed>");
}

TEST(CatalogueFolder, CutsTheParentStepAndEndsInASeparator) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\pics\\sub\\..", "C:\\pics\\"},
        {"C:\\pics\\sub/..", "C:\\pics\\"},
        {"C:\\pics", "C:\\pics\\"},
        {"C:\\pics\\", "C:\\pics\\"},
        {"C:\\pics/", "C:\\pics/"},
        // 0x95 0x5C is one double-byte character whose second byte looks like '\'.
        {"C:\\\x95\x5C", "C:\\\x95\x5C\\"},
        {"C:\\\x95\x5C\\sub\\..", "C:\\\x95\x5C\\"},
        // Nothing above the drive's root: the entry stays a path of its own.
        {"C:\\..", "C:\\..\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

TEST(CatalogueFolder, FailsWhenTheSeparatorDoesNotFit) {
    const std::string longest(kPathBytes - 2, 'a');  // the separator and the terminator fill it
    char out[kPathBytes];
    ASSERT_TRUE(CatalogueFolder(longest.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), longest + "\\");
    // One character more needs kPathBytes + 1 bytes. The buffer still holds the earlier result, so
    // the empty string afterwards shows that a failure clears it.
    const std::string tooLong(kPathBytes - 1, 'a');
    EXPECT_FALSE(CatalogueFolder(tooLong.c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(CatalogueListing, ParentThenFoldersThenFilesEachInByteOrderWithoutDotNames) {
    FakeSearch search;
    search.searchPath = "C:\\pics\\*.*";
    // Dot names drop out, but ".." stays as the parent. Capitals precede small letters in byte
    // order ('Z' is 0x5A, 'a' is 0x61), so "Z.bmp" comes before "b.jpg".
    search.names = {".\\", "b.jpg", "A\\", "..\\", ".config", "B.png", "a\\", ".hidden\\", "Z.bmp"};
    CatalogueListing listing;
    ASSERT_TRUE(ListCatalogueFolder(search, "C:\\pics\\", listing));
    std::vector<std::string> names;
    for (size_t i = 0; i < listing.count; ++i) names.push_back(listing.entries[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"..", "A", "a", "B.png", "Z.bmp", "b.jpg"}));
    EXPECT_EQ(listing.entries[0].kind, kEntryParent);
    EXPECT_EQ(listing.entries[1].kind, kEntryFolder);
    EXPECT_EQ(listing.entries[3].kind, kEntryFile);
    EXPECT_EQ(listing.entries[3].size, 5u);
    EXPECT_STREQ(listing.entries[5].path, "C:\\pics\\b.jpg");
    for (size_t i = 0; i < CatalogueListing::kTrailingZeroRecords; ++i)
        EXPECT_EQ(listing.entries[listing.count + i].kind, 0) << i;
}

TEST(CatalogueListing, HoldsAHundredThousandEntries) {
    constexpr int kEntries = 100000;
    FakeSearch search;
    search.searchPath = "C:\\many\\*.*";
    char name[16];
    // Names go in from highest to lowest, so the ascending result cannot come from keeping the
    // search order.
    for (int i = kEntries - 1; i >= 0; --i) {
        std::snprintf(name, sizeof name, "%06d.jpg", i);
        search.names.push_back(name);
    }
    CatalogueListing listing;
    ASSERT_TRUE(ListCatalogueFolder(search, "C:\\many\\", listing));
    ASSERT_EQ(listing.count, static_cast<size_t>(kEntries));
    EXPECT_STREQ(listing.entries[0].name, "000000.jpg");
    EXPECT_STREQ(listing.entries[kEntries - 1].name, "099999.jpg");
    EXPECT_EQ(listing.entries[kEntries].kind, 0);
}

TEST(CatalogueListing, NamesFillingThePathAreKeptAndLongerOnesLeftOut) {
    const std::string folder = "C:\\f\\";
    // The folder takes 5 bytes and the name 254; the terminator fills the last one. A name one
    // byte longer is skipped without failing the listing.
    const std::string fits(kPathBytes - 1 - folder.size(), 'n');  // 259 bytes in all
    FakeSearch search;
    search.searchPath = folder + "*.*";
    search.names = {fits, fits + "x"};
    CatalogueListing listing;
    ASSERT_TRUE(ListCatalogueFolder(search, folder.c_str(), listing));
    ASSERT_EQ(listing.count, 1u);
    EXPECT_EQ(std::string(listing.entries[0].path), folder + fits);
    EXPECT_EQ(std::string(listing.entries[0].name), fits);
}

TEST(CatalogueListing, AnEmptyFolderGivesOnlyZeroRecords) {
    FakeSearch search;
    search.searchPath = "C:\\empty\\*.*";
    CatalogueListing listing;
    ASSERT_TRUE(ListCatalogueFolder(search, "C:\\empty\\", listing));
    EXPECT_EQ(listing.count, 0u);
    ASSERT_TRUE(listing.entries);
    EXPECT_EQ(listing.entries[0].kind, 0);
}

TEST(CompressionRate, CountsAZeroSizeAsOneAndStopsAtAHundred) {
    // A zero original counts as 1, so 2/0 gives 200, cut to 100. Fractions are dropped: 0x7FFFFFFF
    // of 0xFFFFFFFF is just under 50 and gives 49. The product with 100 needs more than 32 bits
    // for such sizes.
    const struct {
        uint32_t compressed;
        uint32_t original;
        int rate;
    } cases[] = {
        {50, 100, 50}, {1, 3, 33}, {0, 0, 0}, {2, 0, 100}, {150, 100, 100}, {0xFFFFFFFFu, 0xFFFFFFFFu, 100},
        {0xFFFFFFFFu, 0xFFFFFFFEu, 100}, {0x7FFFFFFFu, 0xFFFFFFFFu, 49},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompressionRate(c.compressed, c.original), c.rate) << c.compressed << "/" << c.original;
}

}  // namespace
