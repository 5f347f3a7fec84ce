/*
 * Runs the changer against real files, settings and the desktop: it builds picture lists, steps
 * through them, and checks the wallpaper file, the registry values and the pixels that result. The
 * fixture gives each test an empty picture folder and no settings or list file. Most tests write
 * pictures and settings, call RebuildChangerList, then ChangeWallpaper, and read back the stored
 * NowPos and the written bitmap. The sizing, colour and JPEG tests skip the list and hand one file
 * to MakeChangerWallpaper. List positions count from 0, and -1 means that nothing from the list
 * has been shown yet.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "album/AlbumStore.h"
#include "changer/ChangerList.h"
#include "changer/ChangerWork.h"
#include "changer/core/ChangerPicture.h"
#include "framework/Handles.h"
#include "image/core/BmpCodec.h"
#include "image/core/JpegCodec.h"
#include "image/ImageLoader.h"
#include "services/ProgramFolder.h"
#include "services/SettingIO.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 180, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);

// A working-form picture: colour on the left half, other on the right half.
PackedDib TwoColours(int width, int height, COLORREF left, COLORREF right) {
    PackedDib dib = PackedDib::Make24(width, height);
    const uint32_t stride = RowStride(width, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // An odd width gives its extra column to the right half, since width / 2 rounds down.
            const COLORREF colour = x < width / 2 ? left : right;
            // Rows are stride bytes apart, not 3 * width, because bitmap rows are padded to four
            // bytes. Within a pixel the order is blue, green, red.
            uint8_t* pixel = dib.Bits() + static_cast<size_t>(y) * stride + 3 * x;
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    return dib;
}

// A failed ASSERT leaves only this helper, not the test that called it; the path in the message
// tells which file is missing.
void WriteBmpFile(const std::string& path, const PackedDib& picture) {
    ASSERT_TRUE(WriteBmp(path.c_str(), picture, picture.Length())) << path;
}

// The installed wallpaper file as the changer wrote it.
PackedDib ReadWallpaperFile() {
    // A failed read is not reported here. Callers test the returned picture before using its
    // header, or go through PixelOf, which accepts an empty one.
    PackedDib picture;
    ReadBmp(AlbumStore().BuildStorePaths().wallpaperFile, 0, nullptr, 0, picture);
    return picture;
}

// CLR_INVALID outside the picture or without one.
// Each channel within two levels: the cubic enlargement rounds.
::testing::AssertionResult Near(COLORREF pixel, COLORREF expected) {
    // The channel values are widened to int before the subtraction, so a darker pixel gives a
    // negative difference instead of wrapping round.
    const int differences[] = {GetRValue(pixel) - GetRValue(expected), GetGValue(pixel) - GetGValue(expected),
                               GetBValue(pixel) - GetBValue(expected)};
    // CLR_INVALID has 255 in all three channels and would pass as near white, so it is refused by
    // name.
    for (int difference : differences)
        if (pixel == CLR_INVALID || std::abs(difference) > 2)
            return ::testing::AssertionFailure() << std::hex << pixel << " is not near " << expected;
    return ::testing::AssertionSuccess();
}

// Reads what is on the screen now, whatever window is there. The screen's device context is
// released on each call because PumpUntil may call this many times.
COLORREF ScreenPixel(int x, int y) {
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

COLORREF PixelOf(const PackedDib& dib, int x, int yFromTop) {
    if (!dib || x < 0 || yFromTop < 0 || x >= dib.Header().width || yFromTop >= dib.Header().height)
        return CLR_INVALID;
    // Rows are stored bottom up: in a picture 768 high, row 0 from the top is stored row 767.
    const int stored = dib.Header().height - 1 - yFromTop;
    const uint8_t* pixel = dib.Bits() + static_cast<size_t>(stored) * RowStride(dib.Header().width, 24) + 3 * x;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

// Each case with its own settings, list file, picture folder and wallpaper values.
class ChangerTest : public testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(settings.Path());
        listPath = ChangerListPath();
        DeleteFileA(listPath.c_str());
        folder = MakeTestFolder("changer-pictures") + "\\";
        // A wallpaper file another test left read-only would refuse every change.
        SetFileAttributesA(AlbumStore().BuildStorePaths().wallpaperFile, FILE_ATTRIBUTE_NORMAL);
        // Some tests move the working folder into the test folder, so the one to return to is kept
        // here.
        GetCurrentDirectoryA(sizeof workingFolder, workingFolder);
    }
    void TearDown() override {
        // Must come before RemoveTree: Windows does not remove a folder that is the process's
        // working folder.
        SetCurrentDirectoryA(workingFolder);
        RemoveTree(folder);
        DeleteFileA(settings.Path());
        DeleteFileA(listPath.c_str());
        // Album files lie beside the program and not in the test folder, so RemoveTree does not
        // reach them and they are deleted one by one.
        for (const std::string& file : albumFiles) DeleteFileA(file.c_str());
    }

    void Set(const char* key, int value) { ASSERT_TRUE(settings.WriteInt("WALL_CHANGER", key, value)); }
    void Set(const char* key, const std::string& text) {
        ASSERT_TRUE(settings.WriteString("WALL_CHANGER", key, text));
    }
    // The default of -99 keeps a missing key apart from -1, which is a real value of NowPos after
    // a rebuild.
    int Stored(const char* key, int def = -99) const { return settings.ReadInt("WALL_CHANGER", key, def); }
    // Reads the list file directly instead of through ReadListEntry, so the file's own form is
    // checked. The key is padded to four digits, index 3 giving LIST0003, so the index must be
    // between 0 and 9999. A missing key gives an empty string.
    std::string Entry(int index) const {
        char text[MAX_PATH] = {};
        GetPrivateProfileStringA("CHANGER_LIST", ("LIST" + std::string(4 - std::to_string(index).size(), '0') +
                                                  std::to_string(index)).c_str(),
                                 "", text, sizeof text, listPath.c_str());
        return text;
    }
    // A list of the given files in the test folder, in this order.
    void UseFolderInOrder(const std::vector<std::pair<std::string, COLORREF>>& pictures) {
        // The names must be passed in ascending byte order. With ORDER 0 the rebuild sorts them,
        // and only then does a picture's place in the argument equal its list position. The
        // rebuild also leaves NowPos at -1, so the next forward change shows position 0.
        for (const auto& [name, colour] : pictures) WriteBmpFile(folder + name, TwoColours(64, 48, colour, colour));
        Set("FOLDER_ENTRY", 1);
        Set("ADD_FOLDER_00", folder);
        Set("ORDER", 0);
        ASSERT_EQ(RebuildChangerList(), static_cast<int>(pictures.size()));
    }
    std::string AlbumFile(const char* name) {
        const std::string path = std::string(ProgramFolder()) + "ALBUM\\" + name;
        // Noted before the caller writes the file, so TearDown deletes it even when the test stops
        // halfway.
        albumFiles.push_back(path);
        return path;
    }

    CSettingIO settings;
    std::string listPath;
    std::string folder;
    std::vector<std::string> albumFiles;
    char workingFolder[MAX_PATH] = {};
    SavedWallpaper savedWallpaper;
};

TEST_F(ChangerTest, RebuildListsTheFilesOfAFolderInByteOrder) {
    WriteBmpFile(folder + "a.bmp", TwoColours(8, 8, kRed, kRed));
    // In byte order the capital B (0x42) comes before a (0x61); an order that ignores case would
    // put a.bmp first.
    WriteBmpFile(folder + "B.bmp", TwoColours(8, 8, kRed, kRed));
    WriteBmpFile(folder + "c.bmp", TwoColours(8, 8, kRed, kRed));
    WriteTextFile(folder + "note.txt", "not a picture");
    CreateDirectoryA((folder + "sub").c_str(), nullptr);
    // The list must hold neither the subfolder nor the picture in it, which is why four entries
    // are expected and not five or six.
    WriteBmpFile(folder + "sub\\inner.bmp", TwoColours(8, 8, kRed, kRed));
    Set("FOLDER_ENTRY", 1);
    Set("ADD_FOLDER_00", folder);
    Set("ORDER", 0);
    // Any value other than -1 will do; it makes the reset by the rebuild visible.
    Set("NowPos", 2);
    EXPECT_EQ(RebuildChangerList(), 4);
    EXPECT_EQ(Entry(0), folder + "B.bmp");
    EXPECT_EQ(Entry(1), folder + "a.bmp");
    EXPECT_EQ(Entry(2), folder + "c.bmp");
    EXPECT_EQ(Entry(3), folder + "note.txt");  // listed; the change skips it
    EXPECT_EQ(Entry(4), "");
    EXPECT_EQ(Stored("DataCount"), 4);
    EXPECT_EQ(Stored("NowPos"), -1);
    // The raw text is checked as well, because the profile functions would also find the section
    // if something stood before it.
    const std::string text = ReadTextFile(listPath);
    EXPECT_EQ(text.find("[CHANGER_LIST]"), 0u) << text;
    EXPECT_NE(text.find("LIST0003="), std::string::npos) << text;
}

TEST_F(ChangerTest, AlbumsComeFirstAndAreFoundBesideTheProgramFromAnyWorkingFolder) {
    AlbumStore().BuildStorePaths();  // makes the album folder
    WriteBmpFile(AlbumFile("changer-test-album.bmp"), TwoColours(8, 8, kRed, kRed));
    WriteBmpFile(folder + "p.bmp", TwoColours(8, 8, kRed, kRed));
    // With 2 the albums are listed ahead of the chosen folder; the other tests use 1, which lists
    // the folder alone.
    Set("FOLDER_ENTRY", 2);
    Set("ADD_FOLDER_00", folder);
    Set("ORDER", 0);
    // An album path taken relative to the working folder would now be looked for in the picture
    // folder and not be found.
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));  // started from a shortcut elsewhere
    const int count = RebuildChangerList();
    // The album folder may hold other files, so neither the exact count nor the album's position
    // is fixed. Only the last entry is known, and the loop searches all those before it.
    ASSERT_GE(count, 2);
    bool albumListed = false;
    for (int i = 0; i < count - 1; ++i)
        albumListed = albumListed || Entry(i) == std::string(ProgramFolder()) + "ALBUM\\changer-test-album.bmp";
    EXPECT_TRUE(albumListed);
    EXPECT_EQ(Entry(count - 1), folder + "p.bmp") << "the chosen folder after the albums";
}

TEST_F(ChangerTest, NoPicturesLeaveNoListFile) {
    // The folder is not empty, but its one picture is a level too deep to be listed, so this
    // counts as no pictures.
    CreateDirectoryA((folder + "only-a-subfolder").c_str(), nullptr);
    WriteBmpFile(folder + "only-a-subfolder\\x.bmp", TwoColours(8, 8, kRed, kRed));
    Set("FOLDER_ENTRY", 1);
    Set("ADD_FOLDER_00", folder);
    EXPECT_EQ(RebuildChangerList(), 0);
    EXPECT_FALSE(FileExists(listPath));
    EXPECT_EQ(Stored("DataCount"), 0);
}

TEST_F(ChangerTest, AListThatCannotBeWrittenOrRecordedSaysSo) {
    WriteBmpFile(folder + "a.bmp", TwoColours(8, 8, kRed, kRed));
    WriteBmpFile(folder + "b.bmp", TwoColours(8, 8, kRed, kRed));
    Set("FOLDER_ENTRY", 1);
    Set("ADD_FOLDER_00", folder);
    Set("ORDER", 0);
    Set("NowPos", 1);
    // A folder where the list file goes: no entry can be written, and none is counted.
    DeleteFileA(listPath.c_str());
    // A folder of the same name makes every write to the list file fail, without touching access
    // rights.
    ASSERT_TRUE(CreateDirectoryA(listPath.c_str(), nullptr));
    EXPECT_EQ(RebuildChangerList(), 0);
    // Frees the name again, so that in the second half the list can be written and only the
    // settings fail.
    RemoveDirectoryA(listPath.c_str());
    EXPECT_EQ(Stored("DataCount"), 0);
    EXPECT_EQ(Stored("NowPos"), -1);
    // The settings held open by another program: the list is written but cannot be recorded.
    const std::string settingsPath = CSettingIO().Path();
    {
        // Share mode 0 refuses every other open of the file while the handle lives. The enclosing
        // braces close it before the settings are read again below.
        const fw::FileHandle holder(
            CreateFileA(settingsPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        // -1 tells a list that could not be recorded from 0, a list without entries.
        EXPECT_EQ(RebuildChangerList(), -1);
    }
    EXPECT_EQ(Stored("DataCount"), 0) << "the count of before stays";
}

TEST_F(ChangerTest, RandomOrderListsEachFileOnce) {
    for (int i = 0; i < 12; ++i) WriteTextFile(folder + "f" + std::to_string(i) + ".txt", "x");
    Set("FOLDER_ENTRY", 1);
    Set("ADD_FOLDER_00", folder);  // no "ORDER": random
    ASSERT_EQ(RebuildChangerList(), 12);
    std::vector<std::string> entries;
    for (int i = 0; i < 12; ++i) entries.push_back(Entry(i));
    std::vector<std::string> sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    // std::unique returns the end only when no two neighbours are equal, and after sorting equal
    // entries would be neighbours.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // With 12 files there are 479001600 orders, so a shuffle that happens to be sorted is not a
    // practical cause of failure.
    EXPECT_NE(entries, sorted) << "12 files shuffled into byte order by chance";
}

TEST_F(ChangerTest, ReadListEntryTellsUsableEntries) {
    AlbumStore().BuildStorePaths();
    WriteBmpFile(AlbumFile("changer-relative.bmp"), TwoColours(8, 8, kRed, kRed));
    WriteBmpFile(folder + "p.bmp", TwoColours(8, 8, kRed, kRed));
    WriteTextFile(folder + "t.txt", "text");
    // Written by hand to hold what a rebuild of this folder would not give: a file that does not
    // exist and an album path relative to the program.
    WriteTextFile(listPath, "[CHANGER_LIST]\r\nLIST0000=" + folder + "p.bmp\r\nLIST0001=" + folder +
                                "t.txt\r\nLIST0002=" + folder + "gone.bmp\r\nLIST0003=ALBUM\\changer-relative.bmp\r\n");
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    CImageLoader loader;
    std::string text;
    EXPECT_EQ(ReadListEntry(0, listPath.c_str(), loader, text), EntryState::Usable);
    EXPECT_EQ(text, folder + "p.bmp");
    EXPECT_EQ(ReadListEntry(1, listPath.c_str(), loader, text), EntryState::Unusable);
    EXPECT_EQ(ReadListEntry(2, listPath.c_str(), loader, text), EntryState::Unusable);
    EXPECT_EQ(ReadListEntry(3, listPath.c_str(), loader, text), EntryState::Usable) << "beside the program";
    EXPECT_EQ(text, std::string(ProgramFolder()) + "ALBUM\\changer-relative.bmp");
    // Index 4 has no key at all, which is told apart from a key whose file is gone, as at index 2.
    // The text is emptied and does not keep the previous entry's path.
    EXPECT_EQ(ReadListEntry(4, listPath.c_str(), loader, text), EntryState::PastTheEnd);
    EXPECT_EQ(text, "");
}

TEST_F(ChangerTest, ChangesStepThroughTheListAndWrap) {
    UseFolderInOrder({{"0.bmp", kRed}, {"1.bmp", kGreen}, {"2.bmp", kBlue}});
    // Method 0 writes the picture at its own 64 x 48 size, so the pixel at (10, 10) read below
    // lies inside it.
    Set("VIEW_SETMODE", 0);
    // The list has three entries. Next from 2 wraps to 0, and Next from -1 also gives 0. Previous
    // from -1 must give the last entry, 2; plain wrapping, (-1 - 1 + 3) % 3, would give 1, so the
    // starting value needs its own treatment.
    struct Case {
        int nowPos;
        ChangeDirection direction;
        int shown;
        COLORREF colour;
    } cases[] = {
        {-1, ChangeDirection::Next, 0, kRed},
        {2, ChangeDirection::Next, 0, kRed},
        {-1, ChangeDirection::Previous, 2, kBlue},
        {1, ChangeDirection::Previous, 0, kRed},
        {0, ChangeDirection::Next, 1, kGreen},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, so it does not depend on where the case before it ended.
        Set("NowPos", c.nowPos);
        ChangeWallpaper(c.direction);
        EXPECT_EQ(Stored("NowPos"), c.shown) << c.nowPos;
        const PackedDib shown = ReadWallpaperFile();
        ASSERT_TRUE(shown);
        EXPECT_EQ(PixelOf(shown, 10, 10), c.colour) << c.nowPos;
    }
    EXPECT_EQ(DesktopRegistryText("TileWallpaper"), "0");
    EXPECT_EQ(DesktopRegistryText("WallpaperStyle"), "0");
}

TEST_F(ChangerTest, DeletedAndNonPictureEntriesAreSkipped) {
    UseFolderInOrder({{"0.bmp", kRed}, {"1.bmp", kGreen}, {"2.bmp", kBlue}});
    // Deleted after the rebuild, so the list still has three entries and position 1 names a
    // missing file.
    ASSERT_TRUE(DeleteFileA((folder + "1.bmp").c_str()));
    Set("NowPos", 0);
    ChangeWallpaper(ChangeDirection::Next);
    EXPECT_EQ(Stored("NowPos"), 2);
    EXPECT_EQ(PixelOf(ReadWallpaperFile(), 0, 0), kBlue);
    WriteTextFile(folder + "0.bmp", "no picture in here");
    ChangeWallpaper(ChangeDirection::Next);  // 0 is no picture, 1 is gone: round to 2 again, nothing new
    EXPECT_EQ(Stored("NowPos"), 2);
}

TEST_F(ChangerTest, RandomWithOneEntryShowsItAgain) {
    UseFolderInOrder({{"only.bmp", kGreen}});
    for (int nowPos : {-1, 0}) {
        Set("NowPos", nowPos);
        // Without this the second round could pass on the file left by the first; now green can
        // only come from a new change.
        DeleteFileA(AlbumStore().BuildStorePaths().wallpaperFile);
        ChangeWallpaper(ChangeDirection::Random);
        EXPECT_EQ(PixelOf(ReadWallpaperFile(), 0, 0), kGreen) << nowPos;
        EXPECT_EQ(Stored("NowPos"), 0);
    }
}

TEST_F(ChangerTest, AFailedChangeLeavesTheWallpaperAndNowPos) {
    UseFolderInOrder({{"0.bmp", kRed}, {"1.bmp", kGreen}});
    ChangeWallpaper(ChangeDirection::Next);
    ASSERT_EQ(Stored("NowPos"), 0);
    // Kept as raw bytes, so that even a rewrite with the same look but other contents would show.
    const std::string before = ReadTextFile(AlbumStore().BuildStorePaths().wallpaperFile);
    // Both entries stay pictures by their first bytes but cannot be read.
    for (const char* name : {"0.bmp", "1.bmp"}) WriteTextFile(folder + name, "BM cut short");
    // BM is the bitmap signature, so the entries are recognised as pictures and the failure comes
    // only on loading. NowPos must then go on naming the picture that is still on the desktop.
    ChangeWallpaper(ChangeDirection::Next);
    EXPECT_EQ(Stored("NowPos"), 0);
    EXPECT_EQ(ReadTextFile(AlbumStore().BuildStorePaths().wallpaperFile), before);
}

TEST_F(ChangerTest, AChangeLeavesWallpaperDirectsPictureAlone) {
    UseFolderInOrder({{"0.bmp", kRed}});
    const std::string direct = AlbumStore().BuildStorePaths().directFile;
    // The file may exist already, so its contents are put back at the end, or the file is deleted
    // if there was none.
    const bool existed = FileExists(direct);
    const std::string saved = existed ? ReadTextFile(direct) : "";
    WriteTextFile(direct, "Wallpaper Direct's picture");
    ChangeWallpaper(ChangeDirection::Next);
    EXPECT_EQ(Stored("NowPos"), 0);
    // An EXPECT and not an ASSERT, so that a failure still reaches the restoring lines below.
    EXPECT_EQ(ReadTextFile(direct), "Wallpaper Direct's picture");
    if (existed) WriteTextFile(direct, saved);
    else DeleteFileA(direct.c_str());
}

TEST_F(ChangerTest, RefusedChangesChangeNothing) {
    UseFolderInOrder({{"0.bmp", kRed}});
    Set("CPUCHECK_FLAG", 1);
    Set("CPUCHECK_MAX", 0);  // any load is at the limit
    ChangeWallpaper(ChangeDirection::Next);
    EXPECT_EQ(Stored("NowPos"), -1);
    // The load is at most 100, so a limit of 101 refuses nothing, and the same change now goes
    // through.
    Set("CPUCHECK_MAX", 101);
    ChangeWallpaper(ChangeDirection::Next);
    EXPECT_EQ(Stored("NowPos"), 0);
    for (int i = 0; i < 3; ++i) {
        const int load = MeasureCpuLoad();
        EXPECT_GE(load, 0);
        EXPECT_LE(load, 100);
    }
    // A count of 0 means there is nothing to show, although the list file is still there. NowPos
    // is set to 5 so that any write to it would be seen.
    Set("DataCount", 0);
    Set("NowPos", 5);
    ChangeWallpaper(ChangeDirection::Next);
    EXPECT_EQ(Stored("NowPos"), 5);
}

// The written wallpaper's size by method on the 1024 x 768 test desktop.
TEST_F(ChangerTest, MethodsSizeThePictureForTheScreen) {
    // The expected sizes below are worked out for this screen only, so on another one the test
    // stops here.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // Method 3 only shrinks: 1920 x 1200 is scaled by 1024 / 1920 to 1024 x 640, while 640 x 480
    // stays. Method 4 also enlarges: 640 x 480 times 1.6 is 1024 x 768. Method 5 fills the screen
    // and cuts the rest: 640 x 240 times 3.2 is 2048 x 768, cut to 1024 wide. Methods 0, 1 and 2
    // write the picture unscaled and leave centring, tiling or stretching to Windows through the
    // two registry values.
    struct Case {
        int method;
        int width, height;
        int writtenWidth, writtenHeight;
        const char* tile;
        const char* style;
    } cases[] = {
        {3, 1920, 1200, 1024, 640, "0", "0"}, {3, 640, 480, 640, 480, "0", "0"},
        {4, 640, 480, 1024, 768, "0", "0"},   {4, 1024, 768, 1024, 768, "0", "0"},
        {0, 1920, 1200, 1920, 1200, "0", "0"}, {1, 100, 50, 100, 50, "1", "0"},
        {2, 100, 50, 100, 50, "0", "2"},       {5, 640, 240, 1024, 768, "0", "0"},
    };
    const std::string path = folder + "picture.bmp";
    CImageLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " " << c.width << "x" << c.height);
        WriteBmpFile(path, TwoColours(c.width, c.height, kRed, kBlue));
        Set("VIEW_SETMODE", c.method);
        ASSERT_EQ(MakeChangerWallpaper(path.c_str(), loader), ShowOutcome::Shown);
        const PackedDib shown = ReadWallpaperFile();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown.Header().width, c.writtenWidth);
        EXPECT_EQ(shown.Header().height, c.writtenHeight);
        EXPECT_EQ(DesktopRegistryText("TileWallpaper"), c.tile);
        EXPECT_EQ(DesktopRegistryText("WallpaperStyle"), c.style);
    }
    // The file at path is still the one that loaded in the last case, so only the method number
    // can be the cause of NotMade.
    Set("VIEW_SETMODE", 6);
    EXPECT_EQ(MakeChangerWallpaper(path.c_str(), loader), ShowOutcome::NotMade);
}

TEST_F(ChangerTest, CoverCutsAWidePictureEvenlyAndShowsItCentred) {
    // 2048 x 384: the middle 1024 x 192 part is shown at twice its size; the
    // outer quarters (green) are cut, the red and blue halves meet in the middle.
    PackedDib picture = TwoColours(2048, 384, kRed, kBlue);
    // Filling 768 rows from 384 takes a scale of 2, so 1024 / 2 = 512 source columns are visible,
    // 768 to 1279. All the columns painted green lie outside that range, and green at an edge of
    // the result would mean an uneven or missing cut.
    const uint32_t stride = RowStride(2048, 24);
    for (int y = 0; y < 384; ++y)
        for (int x : {0, 1, 2, 3, 510, 511, 1536, 1537, 2047}) {
            uint8_t* pixel = picture.Bits() + static_cast<size_t>(y) * stride + 3 * x;
            pixel[0] = 0, pixel[1] = 255, pixel[2] = 0;
        }
    const std::string path = folder + "wide.bmp";
    WriteBmpFile(path, picture);
    Set("VIEW_SETMODE", 5);
    CImageLoader loader;
    ASSERT_EQ(MakeChangerWallpaper(path.c_str(), loader), ShowOutcome::Shown);
    const PackedDib shown = ReadWallpaperFile();
    ASSERT_EQ(shown.Header().width, 1024);
    ASSERT_EQ(shown.Header().height, 768);
    // Top, middle and bottom rows are checked. The halves meet at column 512; columns 500 and 524
    // keep clear of the blended pixels at the seam, and 0 and 1023 show that the picture reaches
    // both edges.
    for (int y : {0, 384, 767}) {
        EXPECT_TRUE(Near(PixelOf(shown, 0, y), kRed)) << y;
        EXPECT_TRUE(Near(PixelOf(shown, 500, y), kRed)) << y;
        EXPECT_TRUE(Near(PixelOf(shown, 524, y), kBlue)) << y;
        EXPECT_TRUE(Near(PixelOf(shown, 1023, y), kBlue)) << y;
    }
    // Installed: the desktop shows the picture across the screen.
    EXPECT_TRUE(PumpUntil([] { return Near(ScreenPixel(100, 384), kRed) && Near(ScreenPixel(900, 384), kBlue); }))
        << std::hex << ScreenPixel(100, 384) << " " << ScreenPixel(900, 384);
}

TEST_F(ChangerTest, BackgroundColourByBackMode) {
    // This colour belongs to the whole system and not to the test, so it is put back at the end.
    const COLORREF before = GetSysColor(COLOR_BACKGROUND);
    const std::string path = folder + "framed.bmp";
    // Border: left half red, right half blue: the average of 2w + 2(h - 2) pixels.
    WriteBmpFile(path, TwoColours(10, 4, RGB(100, 0, 0), RGB(0, 0, 50)));
    CImageLoader loader;
    Set("VIEW_SETMODE", 0);
    // Mode 2 takes the average of the border. For 10 x 4 that is 2 * 10 + 2 * 2 = 24 pixels, half
    // of them with red 100 and half with blue 50, which gives red 50 and blue 25.
    Set("BACK_MODE", 2);
    ASSERT_EQ(MakeChangerWallpaper(path.c_str(), loader), ShowOutcome::Shown);
    // 12 border pixels: 6 red (100, 0, 0), 6 blue (0, 0, 50): red 50, blue 25.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(50, 0, 25));
    Set("BACK_MODE", 1);
    Set("BACK_COLOR", static_cast<int>(RGB(1, 2, 3)));
    ASSERT_EQ(MakeChangerWallpaper(path.c_str(), loader), ShowOutcome::Shown);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(1, 2, 3));
    // Relies on the step before: the colour set by mode 1 must still be there after a change in
    // mode 0.
    Set("BACK_MODE", 0);
    ASSERT_EQ(MakeChangerWallpaper(path.c_str(), loader), ShowOutcome::Shown);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(1, 2, 3)) << "left as it is";
    const int element = COLOR_BACKGROUND;
    SetSysColors(1, &element, &before);
}

// A smooth picture with detail: the reduced decode must look the same as the full one.
PackedDib Gradient(int width, int height) {
    PackedDib dib = PackedDib::Make24(width, height);
    const uint32_t stride = RowStride(width, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = dib.Bits() + static_cast<size_t>(y) * stride + 3 * x;
            pixel[0] = static_cast<uint8_t>(x * 255 / width);
            pixel[1] = static_cast<uint8_t>(y * 255 / height);
            // Squares of 64 pixels alternate between 40 and 200 in red, giving sharp edges on top
            // of the smooth blue and green ramps.
            pixel[2] = static_cast<uint8_t>(((x / 64 + y / 64) % 2) * 160 + 40);
        }
    return dib;
}

TEST_F(ChangerTest, AReducedJpegDecodeGivesTheFullSizeResult) {
    const std::string path = folder + "photo.jpg";
    // 2400 x 1800 has the screen's 4:3 shape, so fitting gives exactly 1024 x 768 with nothing
    // left over.
    ASSERT_TRUE(WriteJpeg(Gradient(2400, 1800), path.c_str(), 92));
    CImageLoader loader;
    Set("VIEW_SETMODE", 4);
    ASSERT_EQ(MakeChangerWallpaper(path.c_str(), loader), ShowOutcome::Shown);
    const PackedDib reduced = ReadWallpaperFile();
    ASSERT_TRUE(reduced);
    // The full-size path: decoded whole, then fitted.
    PackedDib full;
    // Loaded without a reduction; the width check that follows makes sure the comparison really
    // starts from the full-size picture.
    ASSERT_GT(loader.Load(path.c_str(), full, 0), 0);
    ASSERT_EQ(full.Header().width, 2400);
    ASSERT_TRUE(ShapeForScreen(full, DisplayMethod::Fit, {2400, 1800}, {1024, 768}));
    ASSERT_EQ(reduced.Header().width, full.Header().width);
    ASSERT_EQ(reduced.Header().height, full.Header().height);
    long long total = 0;
    int largest = 0;
    // A row of 1024 pixels is 3072 bytes, already a multiple of four, so no padding bytes enter
    // the average.
    const size_t bytes = static_cast<size_t>(RowStride(1024, 24)) * 768;
    for (size_t i = 0; i < bytes; ++i) {
        const int difference = std::abs(reduced.Bits()[i] - full.Bits()[i]);
        total += difference;
        largest = std::max(largest, difference);
    }
    // Two limits are needed: the mean catches a slight shift of the whole picture, the largest
    // difference a local fault that the mean would hide.
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(bytes), 1.0);
    EXPECT_LT(largest, 40) << "at the sharp squares' edges only";
}

}  // namespace
