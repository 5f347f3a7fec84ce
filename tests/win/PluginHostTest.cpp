// The Susie plug-in host: scanning and ordering the table, binding, pictures
// and archives through our own plug-ins, and plug-ins that misbehave.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "image/ImageLoader.h"
#include "plugins/core/PictureDecoders.h"
#include "tests/core/PixelColour.h"
#include "tests/win/TestFiles.h"

namespace {

// The build passes each directory as a string literal, so the adjacent "/" joins it at compile
// time. File names are then appended with no separator of their own.
const std::string kOwnPlugins = PINWALL_PLUGIN_DIR "/";
const std::string kTestPlugins = PINWALL_TEST_PLUGIN_DIR "/";
const std::string kFixtures = PINWALL_PLUGIN_FIXTURES "/";
const std::string kTestImages = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";

// Checks the sizes first, so that both pictures can be read over the same coordinates. Colours are
// compared rather than the blocks' bytes, so row padding does not count. A failed ASSERT leaves
// only this helper; the calling test runs on.
void ExpectSameColours(const PackedDib& a, const PackedDib& b) {
    ASSERT_EQ(a.Header().width, b.Header().width);
    ASSERT_EQ(a.Header().height, b.Header().height);
    for (int y = 0; y < a.Header().height; ++y)
        for (int x = 0; x < a.Header().width; ++x)
            ASSERT_EQ(ColourAt(a, x, y), ColourAt(b, x, y)) << x << "," << y;
}

// Gives each test its own loader and a plug-in folder to fill before scanning. The name a library
// is installed under is the test's choice, which is how the tests steer the sorting of the slots.
class PluginFolder : public testing::Test {
protected:
    void SetUp() override { folder_ = MakeTestFolder("Plugins"); }
    void TearDown() override { RemoveTree(folder_); }

    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
    // FALSE lets the copy replace a file of the same name. That works only while the loader does
    // not hold the old library, so a test frees its slots before installing over one. The folder
    // must already exist.
    void Install(const std::string& from, const std::string& as) const {
        ASSERT_TRUE(CopyFileA(from.c_str(), Path(as).c_str(), FALSE)) << from;
    }
    int Scan() { return loader_.ScanPlugins(folder_.c_str()); }
    std::string FileNameOf(int slot) const { return loader_.Slot(slot).fileName; }

    CImageLoader loader_;
    std::string folder_;
};

TEST_F(PluginFolder, NoFolderOrNoPluginsGivesAnEmptyTable) {
    EXPECT_EQ(loader_.ScanPlugins((folder_ + "\\missing").c_str()), 0);
    EXPECT_EQ(Scan(), 0);
    WriteTextFile(Path("notes.txt"), "no plug-in here");
    WriteTextFile(Path("broken.spi"), "MZ but not a library");
    EXPECT_EQ(Scan(), 0);
    // A slot that was never filled can still be read; its null module marks it as free.
    EXPECT_FALSE(loader_.Slot(0).module);
}

// A folder not given in full would have the system look for the libraries.
TEST_F(PluginFolder, OnlyAFolderGivenInFullIsScanned) {
    Install(kOwnPlugins + "ifpwgif.spi", "ifpwgif.spi");
    char current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof current, current), 0u);
    // With the current directory moved here, "." names a folder that does hold a good plug-in. A
    // result of 0 then means that the path was refused, not that nothing was found.
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    const int relative = loader_.ScanPlugins(".");
    const int empty = loader_.ScanPlugins("");
    const int relativeCount = CImageLoader::CountPluginFiles(".");
    // The current directory belongs to the whole process, and Windows will not remove a folder
    // that is some process's current one. It is put back before the checks, so that TearDown can
    // delete the folder.
    SetCurrentDirectoryA(current);
    EXPECT_EQ(relative, 0);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(relativeCount, 0);
    EXPECT_EQ(CImageLoader::CountPluginFiles(""), 0);
    // The counterpart to the refusals above: the same folder with the same file counts once its
    // path is given in full.
    EXPECT_EQ(Scan(), 1);
    EXPECT_EQ(CImageLoader::CountPluginFiles(folder_.c_str()), 1);
}

// Installs 250 copies of one good plug-in, 50 more than the table holds, so the scan must stop at
// the limit instead of writing past the last slot.
TEST_F(PluginFolder, AtMostTwoHundredSlotsAreFilled) {
    for (int i = 0; i < 250; ++i) {
        char name[16];
        // The zero-padded number makes byte order and numeric order agree, from p000.spi to
        // p249.spi.
        std::snprintf(name, sizeof name, "p%03d.spi", i);
        Install(kTestPlugins + "longname.spi", name);
    }
    EXPECT_EQ(Scan(), CImageLoader::kMaxPluginSlots);
    EXPECT_EQ(loader_.PluginSlotCount(), CImageLoader::kMaxPluginSlots);
    // The highest valid index is one below the limit, so this slot shows that the table was filled
    // to its end.
    EXPECT_TRUE(loader_.Slot(CImageLoader::kMaxPluginSlots - 1).module);
    // Sorted by file name: the 200 found, whichever they were, in order.
    for (int i = 1; i < CImageLoader::kMaxPluginSlots; ++i) EXPECT_LT(FileNameOf(i - 1), FileNameOf(i));
    loader_.FreePlugins(CImageLoader::kAllSlots);
    EXPECT_FALSE(loader_.Slot(0).module);
}

// Of the three files only b.spi qualifies, and it lands in slot 0: rejected files leave no gaps in
// the table. Slot 1 stays empty.
TEST_F(PluginFolder, PluginsLackingAnEntryPointOrALibraryAreSkipped) {
    Install(kTestPlugins + "nopreview.spi", "a.spi");
    Install(kTestPlugins + "longname.spi", "b.spi");
    WriteTextFile(Path("c.spi"), "not a library");
    ASSERT_EQ(Scan(), 1);
    EXPECT_EQ(FileNameOf(0), "b.spi");
    // The slot keeps the full path beside the bare file name, in the same form as the folder given
    // to the scan plus a backslash and the name.
    EXPECT_EQ(std::string(loader_.Slot(0).path), Path("b.spi"));
    EXPECT_FALSE(loader_.Slot(1).module);
}

// The kind of plug-in is the first sorting key and the file name the second. The archive plug-in
// a.spi therefore ends up behind the picture plug-in b.spi, although its name sorts lower.
TEST_F(PluginFolder, PicturePluginsComeFirstThenByteOrderOfTheFileName) {
    Install(kTestPlugins + "badarchive.spi", "a.spi");
    Install(kTestPlugins + "longname.spi", "b.spi");
    ASSERT_EQ(Scan(), 2);
    EXPECT_EQ(FileNameOf(0), "b.spi");
    EXPECT_EQ(FileNameOf(1), "a.spi");
    EXPECT_EQ(loader_.Slot(0).archive, 0);
    EXPECT_EQ(loader_.Slot(1).archive, 1);
    EXPECT_STREQ(loader_.Slot(1).extensions, "*.bda");

    // File names are one regardless of case: b.spi becomes the picture plug-in B.SPI.
    loader_.FreePlugins(CImageLoader::kAllSlots);  // a loaded library cannot be replaced
    // Copying over b.spi would keep the letter case of the existing directory entry. Deleting it
    // first makes the folder list the new file as B.SPI.
    ASSERT_TRUE(DeleteFileA(Path("b.spi").c_str()));
    // Replaces the archive plug-in by a picture one, so that both files are of one kind and only
    // the name decides their order.
    Install(kTestPlugins + "badpicture.spi", "a.spi");
    Install(kTestPlugins + "longname.spi", "B.SPI");
    ASSERT_EQ(Scan(), 2);
    // An order that ignored case would put a.spi first, so this tells byte order from the system's
    // usual way of sorting names.
    EXPECT_EQ(FileNameOf(0), "B.SPI");  // 'B' is below 'a'
    EXPECT_EQ(FileNameOf(1), "a.spi");
}

TEST_F(PluginFolder, NamesAreCutTo79Characters) {
    Install(kTestPlugins + "longname.spi", "long.spi");
    Install(kTestPlugins + "badpicture.spi", "unterminated.spi");  // fills its buffer without an end
    ASSERT_EQ(Scan(), 2);
    EXPECT_EQ(std::string(loader_.Slot(0).name),
              "Long Name Plug-in 0123456789 abcdefghijklmnopqrstuvwxyz 0123456789 ABCDEFGHIJKL");
    // The plug-in wrote no terminator, so the loader has to end the text itself; otherwise reading
    // the name would run on past the buffer.
    EXPECT_EQ(std::string(loader_.Slot(1).name), std::string(79, 'X'));
}

// Keeps every position the scan reports.
class RecordedProgress : public Progress {
public:
    // Records calls to show that a scan makes none: setting the range is left to whoever starts
    // the scan, with CountPluginFiles supplying the number.
    void Range(int high) override { ranges.push_back(high); }
    void Position(int position, int remainder) override {
        positions.push_back(position);
        remainders.push_back(remainder);
    }
    std::vector<int> ranges, positions, remainders;
};

// Before each library of the folder (folders named like one are none), the
// number of slots already filled.
TEST_F(PluginFolder, ScanShowsHowManyAreInBeforeEachLibrary) {
    Install(kTestPlugins + "longname.spi", "a.spi");
    Install(kTestPlugins + "longname.spi", "b.spi");
    Install(kTestPlugins + "longname.spi", "c.spi");
    ASSERT_TRUE(CreateDirectoryA(Path("folder.spi").c_str(), nullptr));
    RecordedProgress progress;
    EXPECT_EQ(loader_.ScanPlugins(folder_.c_str(), &progress), 3);
    // The position is reported before a library is tried, so three good plug-ins give 0, 1 and 2,
    // and the final count of 3 is never reported.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 2}));  // whatever order the folder lists them in
    EXPECT_EQ(progress.remainders, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(progress.ranges.empty());

    // Libraries that are no plug-ins leave the count where it was.
    loader_.FreePlugins(CImageLoader::kAllSlots);
    // The check below expects exactly two reports, so the folder must start out empty again. The
    // loaded copies were freed first, because a library in use cannot be deleted.
    folder_ = MakeTestFolder("Plugins");
    WriteTextFile(Path("a.spi"), "not a library");
    Install(kTestPlugins + "nopreview.spi", "b.spi");
    RecordedProgress none;
    EXPECT_EQ(loader_.ScanPlugins(folder_.c_str(), &none), 0);
    // Both files are tried and both fail, so each report still shows zero filled slots.
    EXPECT_EQ(none.positions, (std::vector<int>{0, 0}));
}

// The range of a scan's progress: every file the scan tries, plug-in or not,
// the extension in any case; no folder, nothing of a missing folder.
TEST_F(PluginFolder, CountsTheFilesTheScanTries) {
    Install(kTestPlugins + "longname.spi", "a.spi");
    Install(kTestPlugins + "longname.spi", "B.SPI");
    WriteTextFile(Path("c.Spi"), "not a library");
    WriteTextFile(Path("notes.txt"), "no plug-in here");
    ASSERT_TRUE(CreateDirectoryA(Path("folder.spi").c_str(), nullptr));
    // Counts a.spi, B.SPI and c.Spi. The text file has the wrong extension and folder.spi is a
    // directory.
    EXPECT_EQ(CImageLoader::CountPluginFiles(folder_.c_str()), 3);
    RecordedProgress progress;
    // The scan fills one slot fewer than the files counted, since c.Spi does not load, yet it
    // reports a position for all three. Count and scan have to apply the same file filter for the
    // progress range to fit.
    EXPECT_EQ(loader_.ScanPlugins(folder_.c_str(), &progress), 2);
    EXPECT_EQ(progress.positions.size(), 3u);
    EXPECT_EQ(CImageLoader::CountPluginFiles((folder_ + "\\missing").c_str()), 0);
}

// Binding gives the entry points of the slot's kind, and only those.
TEST_F(PluginFolder, BindGivesTheEntryPointsOfTheSlotsKind) {
    Install(kTestPlugins + "badarchive.spi", "archive.spi");
    Install(kTestPlugins + "longname.spi", "picture.spi");
    ASSERT_EQ(Scan(), 2);
    // The picture plug-in sits in slot 0 and the archive plug-in in slot 1, because pictures sort
    // first whatever the file names are.
    const std::optional<PluginEntryPoints> picture = loader_.Bind(0);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->getPluginInfo && picture->isSupported && picture->getPictureInfo && picture->getPicture &&
                picture->getPreview);
    // Entry points of the other kind must stay null, so that a caller can tell what the slot
    // offers and cannot call into the wrong interface.
    EXPECT_FALSE(picture->getArchiveInfo || picture->getFileInfo || picture->getFile);
    const std::optional<PluginEntryPoints> archive = loader_.Bind(1);
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->getPluginInfo && archive->isSupported && archive->getArchiveInfo && archive->getFileInfo &&
                archive->getFile);
    EXPECT_FALSE(archive->getPictureInfo || archive->getPicture || archive->getPreview);
    // Both libraries export this function, so differing addresses show that each binding came from
    // its own module.
    EXPECT_NE(picture->getPluginInfo, archive->getPluginInfo);
    // The values below the table, just after the filled slots and just past the table's end: each
    // must give an empty result and not read out of range.
    for (int slot : {-1, 2, CImageLoader::kMaxPluginSlots}) EXPECT_FALSE(loader_.Bind(slot)) << slot;
    // Frees a single slot, after which binding it fails just as for one never filled.
    loader_.FreePlugins(0);
    EXPECT_FALSE(loader_.Bind(0));
}

// Our own plug-ins: pictures the program does not read itself, and ZIP archives.
class OwnPlugins : public testing::Test {
protected:
    // The count is exact, so the build's plug-in folder must hold four loadable plug-ins and no
    // more. The folder path ends in a slash here, which the scan has to accept.
    void SetUp() override { ASSERT_EQ(loader_.ScanPlugins(kOwnPlugins.c_str()), 4); }

    // Finds a slot by its exact file name, case included, so that the tests need not know the
    // sorted order. Gives -1 when the plug-in is not loaded.
    int SlotOf(const char* fileName) const {
        for (int i = 0; i < loader_.PluginSlotCount(); ++i)
            if (std::strcmp(loader_.Slot(i).fileName, fileName) == 0) return i;
        return -1;
    }

    CImageLoader loader_;
};

TEST_F(OwnPlugins, PictureFormatsLoadThroughTheirPlugins) {
    const std::string ppm = kTestImages + "testorig.ppm";
    EXPECT_EQ(loader_.Classify(ppm.c_str()), SlotOf("ifpwpnm.spi"));
    PackedDib fromPlugin;
    // A positive result is the length of the loaded block; the codes for failures and archives are
    // not positive.
    ASSERT_GT(loader_.Load(ppm.c_str(), fromPlugin, 0), 0);
    ASSERT_EQ(fromPlugin.Header().bitCount, 24);
    // testorig.ppm is the raw form of testorig.jpg's pixels: compare with the PPM's own bytes.
    const std::string bytes = ReadTextFile(ppm);
    // The pixels are the last part of the file, so their start is found from the end without
    // parsing the header: 3 * 227 * 149 = 101469 bytes before the end.
    const size_t raster = bytes.size() - 3 * 227 * 149;
    EXPECT_EQ(fromPlugin.Header().width, 227);
    EXPECT_EQ(fromPlugin.Header().height, 149);
    // Samples a grid instead of every pixel. Steps of 37 reach rows 0, 37, 74, 111 and 148, so
    // both the top and the bottom row are checked and a flipped picture would show.
    for (int y = 0; y < 149; y += 37) {
        for (int x = 0; x < 227; x += 13) {
            // PPM rows run from the top without padding, three bytes to a pixel. For x = 13, y =
            // 37 the offset into the raster is 3 * (37 * 227 + 13) = 25236.
            const size_t at = raster + 3 * (static_cast<size_t>(y) * 227 + x);
            // The bytes go through uint8_t first because char may be signed; a value of 0x80 or
            // more would otherwise spread its sign into the higher bits.
            const uint32_t rgb = uint32_t{static_cast<uint8_t>(bytes[at])} << 16 |
                                 uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8 | static_cast<uint8_t>(bytes[at + 2]);
            ASSERT_EQ(ColourAt(fromPlugin, x, y), rgb) << x << "," << y;
        }
    }
    // The same picture from memory.
    PackedDib fromMemory;
    // The path is passed along with the bytes here, and the result must match the one read from
    // the file.
    ASSERT_GT(loader_.Load(ppm.c_str(), fromMemory, 0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ExpectSameColours(fromPlugin, fromMemory);

    // A GIF arrives as its plug-in decoded it, byte for byte.
    const std::string gif = kFixtures + "members/sub/titlebar.gif";
    EXPECT_EQ(loader_.Classify(gif.c_str()), SlotOf("ifpwgif.spi"));
    PackedDib fromGif, decoded;
    ASSERT_GT(loader_.Load(gif.c_str(), fromGif, 0), 0);
    const std::string gifBytes = ReadTextFile(gif);
    // Decoding the same bytes directly gives the expected block, so any change made on the way
    // through the plug-in and the loader would show.
    ASSERT_EQ(DecodeGif(reinterpret_cast<const uint8_t*>(gifBytes.data()), gifBytes.size(), decoded), kSpiSuccess);
    // The lengths must agree before the comparison below, which reads that many bytes from both
    // blocks.
    ASSERT_EQ(fromGif.Length(), decoded.Length());
    EXPECT_EQ(0, std::memcmp(fromGif.Data(), decoded.Data(), decoded.Length()));
}

TEST_F(OwnPlugins, ArchivesAreListedNotLoaded) {
    const std::string zip = kFixtures + "pictures.zip";
    PackedDib block;
    // An archive is reported by its own code and leaves the block empty; the caller is expected to
    // go on with ListArchive.
    EXPECT_EQ(loader_.Load(zip.c_str(), block, 0), kLoadArchive);
    EXPECT_FALSE(block);
    EXPECT_EQ(loader_.Classify(zip.c_str()), kClassifyArchive);

    // Three members and the entry of their folder, then two zero records.
    ArchiveList list;
    const int slot = loader_.ListArchive(zip.c_str(), list);
    ASSERT_EQ(slot, SlotOf("axpwzip.spi"));
    ASSERT_EQ(list.count, 4u);
    // These two records lie behind the four counted ones but are still part of the list's memory.
    // A zero first byte of method marks the end of the list.
    for (size_t i = 4; i < 6; ++i) EXPECT_EQ(list.entries[i].method[0], 0) << i;

    // Each entry byte for byte, whatever order the archive keeps them in.
    const struct {
        const char* path;
        const char* name;
        const char* file;  // beside the archive; null for the folder
    } members[] = {
        {"", "testorig.jpg", "members/testorig.jpg"},
        {"sub\\", "", nullptr},
        {"sub\\", "testorig.ppm", "members/sub/testorig.ppm"},
        {"sub\\", "titlebar.gif", "members/sub/titlebar.gif"},
    };
    // Looks up each expected member by path and name together, then checks the listed size and the
    // extracted bytes against the original file. The folder has an empty file name and is found by
    // its path alone.
    for (const auto& m : members) {
        const SusieFileInfo* entry = nullptr;
        for (size_t i = 0; i < list.count; ++i)
            if (std::strcmp(list.entries[i].path, m.path) == 0 && std::strcmp(list.entries[i].fileName, m.name) == 0)
                entry = &list.entries[i];
        ASSERT_TRUE(entry) << m.path << m.name;
        MemberBlock member;
        ASSERT_EQ(loader_.ExtractMember(slot, zip.c_str(), *entry, member), 0) << m.name;
        if (!m.file) {
            EXPECT_FALSE(member.bytes);  // a folder entry extracts nothing
            continue;
        }
        const std::string original = ReadTextFile(kFixtures + m.file);
        EXPECT_EQ(entry->fileSize, original.size()) << m.name;
        ASSERT_EQ(member.length, original.size()) << m.name;
        EXPECT_EQ(0, std::memcmp(member.bytes.get(), original.data(), member.length)) << m.name;
    }
}

TEST_F(OwnPlugins, ExtractionNeedsALoadedArchivePlugin) {
    const std::string zip = kFixtures + "pictures.zip";
    ArchiveList list;
    const int slot = loader_.ListArchive(zip.c_str(), list);
    ASSERT_GE(slot, 0);
    MemberBlock member;
    // The slot is bound again for every extraction. A picture plug-in has no archive entry points,
    // so it fails with the same code as an index outside the table.
    EXPECT_EQ(loader_.ExtractMember(SlotOf("ifpwpnm.spi"), zip.c_str(), list.entries[0], member), kLoadRebindFailed);
    EXPECT_EQ(loader_.ExtractMember(-1, zip.c_str(), list.entries[0], member), kLoadRebindFailed);
    EXPECT_EQ(loader_.ExtractMember(CImageLoader::kMaxPluginSlots, zip.c_str(), list.entries[0], member),
              kLoadRebindFailed);

    SusieFileInfo folderEntry = list.entries[0];
    // An empty file name is what makes an entry a folder. Extraction then succeeds with 0 and
    // hands back no bytes, even though the archive itself holds data.
    folderEntry.fileName[0] = '\0';
    EXPECT_EQ(loader_.ExtractMember(slot, zip.c_str(), folderEntry, member), 0);
    EXPECT_FALSE(member.bytes);

    loader_.FreePlugins(slot);
    // The list does not depend on the plug-in staying loaded: its entries can still be read after
    // the slot is freed, but extracting them needs the library.
    EXPECT_EQ(loader_.ExtractMember(slot, zip.c_str(), list.entries[0], member), kLoadRebindFailed);
    EXPECT_EQ(loader_.ListArchive(zip.c_str(), list), kLoadNoPlugin);
    // No plug-in for archives is left at this point, yet the missing file gets its own code, so
    // opening the file comes before the search for a plug-in.
    EXPECT_EQ(loader_.ListArchive((kFixtures + "missing.zip").c_str(), list), kLoadCannotOpen);
    loader_.FreePlugins(CImageLoader::kAllSlots);
    PackedDib block;
    EXPECT_EQ(loader_.Load((kTestImages + "testorig.ppm").c_str(), block, 0), kLoadNoPlugin);
}

// Plug-ins that deliver what they should not.
class MisbehavingPlugins : public PluginFolder {
protected:
    // The base class has to create the folder before anything can be installed in it. After the
    // scan badpicture.spi is in slot 0 and badarchive.spi in slot 1, and the tests below use those
    // numbers directly.
    void SetUp() override {
        PluginFolder::SetUp();
        Install(kTestPlugins + "badpicture.spi", "badpicture.spi");
        Install(kTestPlugins + "badarchive.spi", "badarchive.spi");
        ASSERT_EQ(Scan(), 2);
    }
    // Builds a file whose leading text selects the misbehaviour: "BADPIC" and 'a' give
    // BADPICa.bin, holding BADPICa and 64 zero bytes. The explicit count keeps those zeros, which
    // a C string would end at. The .bin extension keeps the file out of a scan.
    std::string Write(const std::string& magic, char which) const {
        const std::string path = Path(magic + which + ".bin");
        WriteTextFile(path, magic + which + std::string(64, '\0'));
        return path;
    }
};

TEST_F(MisbehavingPlugins, BrokenBitmapsAreRefusedOddOnesRepaired) {
    const struct {
        char which;
        // For 'e' the length is a 40-byte header, 256 colours of 4 bytes and one 4-byte row, so
        // the absent table is added to the block. For 'f' it is the header and two rows of 4
        // bytes.
        int64_t code;  // the block length when positive
    } cases[] = {
        {'a', kLoadPluginPictureFailed},  // success without handles
        {'b', kLoadPluginPictureFailed},  // failure with a picture
        {'c', kLoadPluginPictureFailed},  // rows missing
        {'d', kLoadPluginPictureFailed},  // header size past its block
        {'e', 40 + 1024 + 4},             // colour table missing: black
        {'f', 40 + 8},                    // top-down
        {'g', kLoadPluginPictureFailed},  // 5-6-5 bit fields
        {'h', kLoadPluginPictureFailed},  // empty pixel block
        {'i', 40 + 8},                    // oversized blocks
    };
    for (const auto& c : cases) {
        const std::string path = Write("BADPIC", c.which);
        const std::string bytes = ReadTextFile(path);
        // Runs each case both ways, since the path from a file and the one from memory must refuse
        // or repair the same pictures.
        for (bool inMemory : {false, true}) {
            PackedDib block;
            const int64_t result =
                loader_.Load(path.c_str(), block, 0, inMemory ? reinterpret_cast<const uint8_t*>(bytes.data()) : nullptr,
                             inMemory ? bytes.size() : 0);
            EXPECT_EQ(result, c.code) << c.which << (inMemory ? " in memory" : " from the file");
            // A refused picture must leave the block empty, so that a caller never sees a partly
            // built one.
            EXPECT_EQ(static_cast<bool>(block), c.code > 0) << c.which;
            if (block) EXPECT_TRUE(block.IsWellFormed()) << c.which;
        }
    }
    PackedDib topDown;
    ASSERT_GT(loader_.Load(Write("BADPIC", 'f').c_str(), topDown, 0), 0);
    // Red belongs to the upper row and blue to the lower. Had the top-down rows been kept in order
    // but read as bottom-up, the two colours would be swapped.
    EXPECT_EQ(ColourAt(topDown, 0, 0), 0xFF0000u);
    EXPECT_EQ(ColourAt(topDown, 0, 1), 0x0000FFu);
    PackedDib noTable;
    ASSERT_GT(loader_.Load(Write("BADPIC", 'e').c_str(), noTable, 0), 0);
    // Two neighbouring pixels are read, and both must come out black because the added colour
    // table is all zero.
    EXPECT_EQ(ColourAt(noTable, 0, 0), 0u);
    EXPECT_EQ(ColourAt(noTable, 1, 0), 0u);
}

TEST_F(MisbehavingPlugins, BrokenArchiveListsGiveTheirCodes) {
    // One list serves all the calls, so each call has to replace or clear what the previous one
    // left there.
    ArchiveList list;
    const int archiveSlot = 1;
    EXPECT_EQ(loader_.Classify(Write("BADARC", 'e').c_str()), kClassifyArchive);
    EXPECT_EQ(loader_.ListArchive(Write("BADARC", 'b').c_str(), list), kLoadListingFailed);
    EXPECT_EQ(loader_.ListArchive(Write("BADARC", 'c').c_str(), list), kLoadListingFailed);
    EXPECT_EQ(loader_.ListArchive(Write("BADARC", 'd').c_str(), list), kLoadEntryInfoFailed);
    // A failure while filling the entries must not leave a half-finished list behind.
    EXPECT_FALSE(list.entries);
    // The picture plug-in would take this file, but listing asks for an archive plug-in and none
    // accepts it.
    EXPECT_EQ(loader_.ListArchive(Write("BADPIC", 'f').c_str(), list), kLoadNoPlugin);

    // No end record and texts to the brim: the block's two records, texts ended.
    ASSERT_EQ(loader_.ListArchive(Write("BADARC", 'a').c_str(), list), archiveSlot);
    ASSERT_EQ(list.count, 2u);
    // 199 characters and a terminator fill a 200-byte field, so the last byte was given up to end
    // the text.
    EXPECT_EQ(std::strlen(list.entries[1].path), 199u);
    EXPECT_EQ(std::strlen(list.entries[1].fileName), 199u);
    // The plug-in supplied no end record, so the loader must have added this one behind the two it
    // counted.
    EXPECT_EQ(list.entries[2].method[0], 0);
}

TEST_F(MisbehavingPlugins, GetFileInfoFillsEachRecordAndExtractionsAreChecked) {
    const std::string archive = Write("BADARC", 'e');
    ArchiveList list;
    ASSERT_EQ(loader_.ListArchive(archive.c_str(), list), 1);
    ASSERT_EQ(list.count, 4u);
    // The plug-in puts the length of the name it was asked for into the CRC.
    EXPECT_EQ(list.entries[1].crc, std::strlen("sub\\two.bin"));
    // The name asked for is the entry's path and file name joined: "sub\two.bin" has 11
    // characters, and the folder entry, with no file name, has the 4 of "sub\".
    EXPECT_EQ(list.entries[2].crc, std::strlen("sub\\"));

    MemberBlock member;
    ASSERT_EQ(loader_.ExtractMember(1, archive.c_str(), list.entries[0], member), 0);
    // The string is built with the member's length because the bytes are raw data and need not end
    // in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(member.bytes.get()), member.length), "the first member");
    EXPECT_EQ(loader_.ExtractMember(1, archive.c_str(), list.entries[1], member), kLoadExtractFailed);
    // The same block held the first member a moment ago. A failed extraction has to clear it, or
    // the old bytes could pass for the new member's.
    EXPECT_FALSE(member.bytes);
    EXPECT_EQ(loader_.ExtractMember(1, archive.c_str(), list.entries[2], member), 0);  // a folder
    EXPECT_EQ(loader_.ExtractMember(1, archive.c_str(), list.entries[3], member), kLoadExtractFailed);
    // Slot 0 holds the picture plug-in, so even an entry that extracts well through slot 1 is
    // turned down here.
    EXPECT_EQ(loader_.ExtractMember(0, archive.c_str(), list.entries[0], member), kLoadRebindFailed);
}

}  // namespace
