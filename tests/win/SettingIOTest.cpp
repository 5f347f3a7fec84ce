/*
 * Runs CSettingIO on a real settings file beside the test executable and checks both the values
 * read back and the text in the file. The fixture deletes that file before and after each test, so
 * a test begins with defaults and writes what it needs. Failing writes are provoked by blocking
 * the path, then checked once it is free again. The last test works outside the fixture: it copies
 * a probe program into other folders and takes the setting it read from its exit code.
 */
#include "services/SettingIO.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <cstring>
#include <functional>
#include <string>

#include "framework/Handles.h"
#include "tests/win/TestFiles.h"

namespace {

// The path depends only on the executable, so tests run at the same time from one folder would
// disturb each other's file.
class SettingIOTest : public testing::Test {
protected:
    void SetUp() override { DeleteFileA(store.Path()); }
    void TearDown() override { DeleteFileA(store.Path()); }
    std::string FileText() const { return ReadTextFile(store.Path()); }

    CSettingIO store;
    fw::FileHandle holder_;  // another program's hold on the settings file
};

// The executable's own path with its file name replaced, worked out by the shell's path helper.
std::string BesideTheExecutable(const char* name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // GetModuleFileNameA returns the buffer's size when the path was cut, so that counts as a
    // failure along with 0.
    if (length == 0 || length >= sizeof path) return "";
    *PathFindFileNameA(path) = '\0';
    return std::string(path) + name;
}

TEST_F(SettingIOTest, LivesBesideTheExecutable) {
    const std::string expected = BesideTheExecutable("PinWall.ini");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::string(store.Path()), expected);
}

TEST_F(SettingIOTest, ReadsDefaultsWithoutCreatingTheFileAndTheFirstWriteCreatesIt) {
    // Both reads come before any write: a missing file must yield the caller's defaults and must
    // still be missing afterwards.
    EXPECT_EQ(store.ReadInt("DefaultData", "SplashMode", 1), 1);
    EXPECT_EQ(store.ReadString("DefaultData", "SpiFold", "none"), "none");
    EXPECT_FALSE(FileExists(store.Path()));

    ASSERT_TRUE(store.WriteInt("DefaultData", "SplashMode", 0));
    ASSERT_TRUE(FileExists(store.Path()));
    const std::string text = FileText();
    EXPECT_NE(text.find("[DefaultData]"), std::string::npos) << text;
    EXPECT_NE(text.find("SplashMode=0"), std::string::npos) << text;
    EXPECT_EQ(store.ReadInt("DefaultData", "SplashMode", 1), 0);
}

TEST_F(SettingIOTest, IntegersKeepTheirSignAndNonNumbersReadAsZero) {
    store.WriteInt("DefaultData", "Minus", -1);
    EXPECT_EQ(store.ReadInt("DefaultData", "Minus", 0), -1);
    store.WriteInt("DefaultData", "Colour", 0x00FFEEDD);
    EXPECT_EQ(store.ReadInt("DefaultData", "Colour", 0), 0x00FFEEDD);
    store.WriteString("DefaultData", "Word", "abc");
    // The default 5 is for a key that is absent. This one exists, and text without leading digits
    // converts to 0.
    EXPECT_EQ(store.ReadInt("DefaultData", "Word", 5), 0);
}

TEST_F(SettingIOTest, NamesCompareWithoutCaseAndWritesReplaceInPlace) {
    WriteTextFile(store.Path(), "[DefaultData]\r\nA=1\r\nB=2\r\n[SystemData]\r\nC=3\r\n");
    EXPECT_EQ(store.ReadInt("defaultdata", "a", 0), 1);
    // Section and key are spelled in another case than in the file, yet must hit the existing line
    // B=2 rather than add a second one.
    store.WriteInt("DEFAULTDATA", "b", 20);
    store.WriteInt("SystemData", "D", 4);
    store.WriteInt("WALL_CHANGER", "E", 5);
    EXPECT_EQ(store.ReadInt("DefaultData", "B", 0), 20);
    const std::string text = FileText();
    // Only the value is searched for, so the check holds whichever spelling of the key the file
    // keeps. Growing positions show that B stayed in its place, D joined the end of its section
    // and the new section came last.
    EXPECT_LT(text.find("A=1"), text.find("=20"));
    EXPECT_LT(text.find("=20"), text.find("[SystemData]"));
    EXPECT_LT(text.find("C=3"), text.find("D=4"));
    EXPECT_LT(text.find("D=4"), text.find("[WALL_CHANGER]"));
}

TEST_F(SettingIOTest, AnEmptyValueIsNotMissing) {
    store.WriteString("DefaultData", "SpiFold", "");
    EXPECT_EQ(store.ReadString("DefaultData", "SpiFold", "default"), "");
    EXPECT_EQ(store.ReadString("DefaultData", "Other"), "");
}

TEST_F(SettingIOTest, ShiftJisTextsRoundTrip) {
    // In Shift_JIS the second byte of 表 is 0x5C, the same as a backslash, so handling the path
    // byte by byte could split the character or take it for a separator.
    const char folder[] = "C:\\表示\\プラグイン";
    ASSERT_TRUE(store.WriteString("DefaultData", "SpiFold", std::string(folder)));
    char out[kPathBytes];
    EXPECT_EQ(store.ReadString("DefaultData", "SpiFold", "", out), folder);
    EXPECT_STREQ(out, folder);
}

TEST_F(SettingIOTest, LongValuesAreCutWithoutOverrun) {
    const std::string longText(3000, 'x');
    store.WriteString("DefaultData", "Long", longText);
    EXPECT_EQ(store.ReadString("DefaultData", "Long"), longText.substr(0, settings::kMaxValueLength));

    // A path edited into the file by hand, longer than the caller's buffer.
    const std::string longPath = "C:\\" + std::string(400, 'p');
    store.WriteString("DefaultData", "SpiFold", longPath);
    // Four bytes more than the store may fill; they act as a guard zone, and the '#' written over
    // the whole array shows whether it was touched.
    char out[kPathBytes + 4];
    std::memset(out, '#', sizeof out);
    store.ReadString("DefaultData", "SpiFold", "", out);
    // The text takes kPathBytes - 1 characters and its terminator the last allowed byte, so the
    // first guard byte, at index kPathBytes, must still be '#'.
    EXPECT_EQ(std::strlen(out), kPathBytes - 1);
    EXPECT_EQ(out[kPathBytes], '#');
}

TEST_F(SettingIOTest, WindowDataRoundTripsAndRejectsShortRecords) {
    WindowData data{};
    EXPECT_EQ(store.ReadWindowData(settings::kAlbumWindowData.name, data), 0);

    // Nine numbers, one short of a full record: it is refused as a whole, with the same 0 as for a
    // missing value.
    store.WriteString("SystemData", settings::kAlbumWindowData.name, "0:1:-1:-1:-1:-1:10:20:650");
    EXPECT_EQ(store.ReadWindowData(settings::kAlbumWindowData.name, data), 0);

    store.WriteString("SystemData", settings::kAlbumWindowData.name, "0:1:-1:-1:-1:-1:10:20:650:500");
    // The second number is showCmd and the last four are the normal rectangle: left 10, top 20,
    // right 650, bottom 500.
    ASSERT_EQ(store.ReadWindowData(settings::kAlbumWindowData.name, data), 1);
    EXPECT_EQ(data.showCmd, 1);
    EXPECT_EQ(data.normalLeft, 10);
    EXPECT_EQ(data.normalTop, 20);
    EXPECT_EQ(data.normalRight, 650);
    EXPECT_EQ(data.normalBottom, 500);

    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied. Together with the largest int it tests the full range of a field.
    const WindowData placed{2, 3, -32000, -32000, -1, -1, -100, 0, 2147483647, -2147483647 - 1};
    EXPECT_EQ(store.WriteWindowData(settings::kCalendarWindowData.name, placed), 1);
    EXPECT_NE(FileText().find("CalendWindowData=2:3:-32000:-32000:-1:-1:-100:0:2147483647:-2147483648"),
              std::string::npos);
    WindowData back{};
    ASSERT_EQ(store.ReadWindowData(settings::kCalendarWindowData.name, back), 1);
    EXPECT_EQ(std::memcmp(&back, &placed, sizeof back), 0);
}

// Every write of the store, with what it reported.
struct WriteResults {
    bool integer;
    bool text;
    bool textObject;
    int windowData;
};

// The members of a braced list are evaluated from left to right, so the writes happen in this
// order. The text is passed once as a literal and once as a std::string to cover both kinds of
// argument.
WriteResults WriteEveryKind(const CSettingIO& store) {
    const WindowData placed{0, 1, -1, -1, -1, -1, 10, 20, 650, 500};
    return {store.WriteInt("DefaultData", "SplashMode", 0), store.WriteString("DefaultData", "SpiFold", "C:\\spi"),
            store.WriteString("DefaultData", "SaveDefaultPath", std::string("C:\\保存")),
            store.WriteWindowData(settings::kAlbumWindowData.name, placed)};
}

// A settings file that cannot be written: every write says so and nothing is
// stored. (Under Wine run as root a read-only file is written all the same, so
// the cases are a file another program holds open and a folder in its place.)
TEST_F(SettingIOTest, WritesThatCannotReachTheFileReportFailure) {
    const std::string original = "[DefaultData]\r\nSplashMode=1\r\n";
    const struct {
        const char* what;
        std::function<void()> block;
        std::function<void()> unblock;
        int splashModeAfter;  // as read once the file is free again (7: no file)
    } cases[] = {
        {"held open without sharing",
         [&] {
             WriteTextFile(store.Path(), original);
             // Share mode 0 refuses every other open, for reading too, until the handle is closed.
             // The file has to be written before this.
             holder_.Reset(CreateFileA(store.Path(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
             // A failed ASSERT leaves only this lambda, not the test that calls it.
             ASSERT_TRUE(holder_);
         },
         [&] { holder_.Reset(); }, 1},
        {"a folder in its place", [&] { ASSERT_TRUE(CreateDirectoryA(store.Path(), nullptr)); },
         [&] { RemoveDirectoryA(store.Path()); }, 7},
    };
    for (const auto& c : cases) {
        // The path is freed before anything is checked, since the reads below need the file as
        // well.
        c.block();
        const WriteResults results = WriteEveryKind(store);
        c.unblock();
        EXPECT_FALSE(results.integer) << c.what;
        EXPECT_FALSE(results.text) << c.what;
        EXPECT_FALSE(results.textObject) << c.what;
        EXPECT_EQ(results.windowData, 0) << c.what;
        EXPECT_EQ(store.ReadString("DefaultData", "SpiFold", "(none)"), "(none)") << c.what;
        // The blocked write tried to store 0. The held file must still say 1, while after the
        // folder is gone there is no file and the default 7 comes back.
        EXPECT_EQ(store.ReadInt("DefaultData", "SplashMode", 7), c.splashModeAfter) << c.what;
        // The first case leaves its file behind, and a folder cannot be created under a name that
        // a file has.
        DeleteFileA(store.Path());
    }
    // The same writes to a file that can be written all succeed.
    const WriteResults written = WriteEveryKind(store);
    EXPECT_TRUE(written.integer && written.text && written.textObject);
    EXPECT_EQ(written.windowData, 1);
    EXPECT_EQ(store.ReadString("DefaultData", "SpiFold", "(none)"), "C:\\spi");
}

TEST_F(SettingIOTest, AStoreSeesAnotherStoresWritesAtOnce) {
    // Two stores at once on the same file: a value that one of them kept in memory would show as
    // an outdated read.
    CSettingIO other;
    other.WriteInt("WALL_CHANGER", "USEDPROC_FLAG", 1);
    EXPECT_EQ(store.ReadInt("WALL_CHANGER", "USEDPROC_FLAG", 0), 1);
}

// A moved executable reads the PinWall.ini of the folder it was moved to.
TEST(SettingIOLocation, FollowsTheExecutable) {
    const std::string probe = TestFolder() + "settings_probe.exe";
    // Different values keep one folder's result from passing for the other's. The second name ends
    // in 表, whose last Shift_JIS byte equals a backslash, directly before the real separator.
    const struct {
        const char* folder;
        int value;
    } places[] = {{"probe-one", 42}, {"プローブ表", 7}};
    for (const auto& place : places) {
        const std::string folder = MakeTestFolder(place.folder);
        ASSERT_TRUE(CopyFileA(probe.c_str(), (folder + "\\settings_probe.exe").c_str(), FALSE)) << place.folder;
        WriteTextFile(folder + "\\PinWall.ini", "[DefaultData]\r\nProbe=" + std::to_string(place.value) + "\r\n");
        // The probe hands back the value it read as its exit code. The quotes keep a path with
        // spaces together as one program name.
        EXPECT_EQ(RunProgram("\"" + folder + "\\settings_probe.exe\""), place.value) << place.folder;
        RemoveTree(folder);
        EXPECT_FALSE(FileExists(folder)) << place.folder;
    }
}

}  // namespace
