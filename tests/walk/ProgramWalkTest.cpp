// The whole program walked as one user session: PinWall.exe started to the
// tray in a fresh program folder, each mode opened from the tray menu, used
// once and closed, then the exit and what the session left on disk.
//
// The program folder is a download folder as a hostile page may leave it:
// libraries named as system ones lie beside the program, and Wine is told to
// prefer such copies to its own, which is Windows' order for libraries that
// are not known DLLs. None of them may ever run.
//
// GoogleTest runs the tests of this file in the order they are written, and
// the walk depends on it: the album list applies the album made before, the
// last test exits and reads the files of the whole session. Each test can
// also run alone (--gtest_filter): the suite starts the program on its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "album/core/AlbumBody.h"
#include "base/PackedDib.h"
#include "direct/WallpaperDirectDlg.h"
#include "framework/Handles.h"
#include "image/core/BmpCodec.h"
#include "services/SettingIO.h"
#include "tests/walk/WalkSteps.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr char kWalkFolder[] = "walk";
constexpr char kPhotoFolder[] = "photos";

// Every library the program loads in the walk that is not a known DLL, and the
// common controls, which its manifest binds. Two are left out, as Wine's own
// libraries take them in by name past the process's search restriction
// (Windows' do not): version.dll, which Wine's user32 imports before any
// program runs (that the program itself does not import it is ProgramImage's
// test), and msimg32.dll, which Wine's uxtheme loads on its first drawing.
constexpr const char* kPlantedLibraries[] = {"comctl32.dll", "compstui.dll", "msacm32.dll", "msvfw32.dll",
                                             "uxtheme.dll",  "winmm.dll",    "winspool.drv"};
constexpr char kPlantedMarkerEnding[] = ".ran";  // tests/walk/planted/PlantedLibrary.cpp

// Wine told, for PinWall.exe alone, to prefer a library's copy in the program's
// folder to its own, as long as this lives. Wine names a library by its file
// name, without the ending when that is ".dll".
class PreferringPlantedCopies {
public:
    PreferringPlantedCopies() {
        RegCreateKeyExA(HKEY_CURRENT_USER, kOverrides, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr);
        for (const char* library : kPlantedLibraries)
            RegSetValueExA(key_, WineName(library).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder),
                           sizeof kOrder);
    }
    ~PreferringPlantedCopies() {
        for (const char* library : kPlantedLibraries) RegDeleteValueA(key_, WineName(library).c_str());
        RegCloseKey(key_);
    }
    PreferringPlantedCopies(const PreferringPlantedCopies&) = delete;
    PreferringPlantedCopies& operator=(const PreferringPlantedCopies&) = delete;

private:
    static constexpr char kOverrides[] = "Software\\Wine\\AppDefaults\\PinWall.exe\\DllOverrides";
    static constexpr char kOrder[] = "native,builtin";

    static std::string WineName(std::string library) {
        const size_t ending = library.size() - 4;
        if (lstrcmpiA(library.c_str() + ending, ".dll") == 0) library.resize(ending);
        return library;
    }

    HKEY key_ = nullptr;
};

std::string JpegPictures() { return std::string(PINWALL_TEST_PICTURES) + "\\libjpeg-turbo\\testimages\\"; }

// Real pictures nobody here made: two JPEG test images of libjpeg-turbo, a
// camera photo with its Exif orientation, and a PNG of the PNG suite.
struct Source {
    std::string path;
    const char* name;
};
std::vector<Source> PictureSources() {
    return {{JpegPictures() + "testorig.jpg", "写真1.jpg"},
            {JpegPictures() + "testimgint.jpg", "写真2.jpg"},
            {std::string(PINWALL_FIXTURES) + "\\jpeg\\camera.jpg", "写真3.jpg"},
            {std::string(PINWALL_TEST_PICTURES) + "\\libpng\\contrib\\pngsuite\\basn2c08.png", "絵.png"}};
}

std::string Upper(std::string text) {
    CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// Every file under folder (ending in '\'), as paths relative to it; folders end in '\'.
void ListTree(const std::string& folder, const std::string& prefix, std::vector<std::string>& found) {
    WIN32_FIND_DATAA entry{};
    const fw::FindHandle search(FindFirstFileA((folder + prefix + "*").c_str(), &entry));
    if (!search) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            found.push_back(prefix + name + "\\");
            ListTree(folder, prefix + name + "\\", found);
        } else {
            found.push_back(prefix + name);
        }
    } while (FindNextFileA(search.Get(), &entry));
}

// A value of the program's settings file.
std::string Setting(const std::string& folder, const char* section, const char* key) {
    char value[MAX_PATH] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof value, (folder + "\\PinWall.ini").c_str());
    return value;
}

class ProgramWalk : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = MakeTestFolder(kWalkFolder);
        const std::string photos = folder_ + "\\" + kPhotoFolder;
        CreateDirectoryA(photos.c_str(), nullptr);
        for (const Source& source : PictureSources()) {
            const std::string copy = photos + "\\" + source.name;
            if (!CopyFileA(source.path.c_str(), copy.c_str(), FALSE)) continue;
            if (Upper(copy).rfind(".PNG") == copy.size() - 4)
                pictures_.png = copy;
            else
                pictures_.photos.push_back(copy);
        }
        // The older registry settings count as handled: this user's keys stay as they are.
        WriteTextFile(folder_ + "\\PinWall.ini", "[SystemData]\r\nRegCheckedFlag=1\r\n");
        // A wallpaper setting left by an earlier run names a file that is gone
        // with its folder: cleared, as a step may run alone after such a run.
        const std::string installed = walk::InstalledWallpaper();
        if (!installed.empty() && !FileExists(installed))
            SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(""), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
        for (const char* library : kPlantedLibraries)
            CopyFileA(PINWALL_PLANTED_LIBRARY, (folder_ + "\\" + library).c_str(), FALSE);
        preferPlanted_ = std::make_unique<PreferringPlantedCopies>();
        program_ = std::make_unique<walk::WalkedProgram>(folder_);
    }
    // Ends the program when the exit test did not: no PinWall.exe stays behind.
    static void TearDownTestSuite() {
        program_.reset();
        preferPlanted_.reset();
        pictures_ = walk::WalkPictures();
    }

    void SetUp() override {
        ASSERT_EQ(pictures_.photos.size(), 3u) << "the photos were not copied";
        ASSERT_FALSE(pictures_.png.empty()) << "the PNG was not copied";
        ASSERT_TRUE(program_->Started()) << "PinWall.exe did not come up to the tray";
        const std::vector<HWND> left = program_->VisibleWindows();
        // Closed after the failure, so that the steps after this one have a chance.
        for (HWND window : left) PostMessageA(window, WM_CLOSE, 0, 0);
        for (HWND window : left) program_->WaitUntilGone(window, 5000);
        ASSERT_TRUE(left.empty()) << left.size() << " window(s) of an earlier step are still open";
    }
    void TearDown() override {
        if (!program_->Started()) return;
        EXPECT_TRUE(program_->VisibleWindows().empty()) << "the step left a window open";
    }

    static std::string folder_;
    static walk::WalkPictures pictures_;
    static std::unique_ptr<PreferringPlantedCopies> preferPlanted_;
    static std::unique_ptr<walk::WalkedProgram> program_;
};

std::string ProgramWalk::folder_;
walk::WalkPictures ProgramWalk::pictures_;
std::unique_ptr<PreferringPlantedCopies> ProgramWalk::preferPlanted_;
std::unique_ptr<walk::WalkedProgram> ProgramWalk::program_;

TEST_F(ProgramWalk, AnAlbumIsMadeFromThreePhotos) { walk::CreateAlbumFromThreePhotos(*program_, pictures_); }

TEST_F(ProgramWalk, TheAlbumListAppliesTheAlbum) { walk::ApplyAlbumFromList(*program_); }

TEST_F(ProgramWalk, WallpaperDirectShowsThePng) { walk::ShowPngByWallpaperDirect(*program_, pictures_); }

TEST_F(ProgramWalk, TheCalendarIsBaked) { walk::BakeCalendar(*program_); }

TEST_F(ProgramWalk, TheChangerChangesTheWallpaper) { walk::ChangeWallpaperByChanger(*program_, pictures_); }

TEST_F(ProgramWalk, TheIconColoursAreTested) { walk::TestIconColours(*program_); }

TEST_F(ProgramWalk, TheSettingsSheetIsConfirmed) { walk::ConfirmSettingsSheet(*program_); }

// After every mode, dialog and chooser of the walk.
TEST_F(ProgramWalk, NoLibraryPlantedBesideTheProgramRan) {
    for (const char* library : kPlantedLibraries)
        EXPECT_FALSE(FileExists(folder_ + "\\" + library + kPlantedMarkerEnding))
            << library << " beside the program was loaded and ran in it";
}

TEST_F(ProgramWalk, ExitLeavesTheSessionsFilesAndNothingElse) {
    DWORD exitCode = 99;
    ASSERT_TRUE(program_->ExitFromTray(&exitCode)) << "the program did not end from its tray menu";
    EXPECT_EQ(exitCode, 0u);

    const std::string wallpaper = walk::WallpaperFile(*program_);
    EXPECT_EQ(Upper(walk::InstalledWallpaper()), Upper(wallpaper));
    PackedDib installed;
    EXPECT_GT(ReadBmp(wallpaper.c_str(), 0, nullptr, 0, installed), 0) << wallpaper << " is not a BMP";

    const std::vector<std::string> albums = walk::AlbumFiles(*program_);
    ASSERT_EQ(albums.size(), 1u) << "the walk makes one album";
    AlbumFileBytes bytes;
    DecodedAlbum album;
    ASSERT_TRUE(ReadAlbumFile(albums[0].c_str(), bytes)) << albums[0];
    EXPECT_EQ(DecodeAlbum(bytes.data.get(), bytes.length, album), AlbumCheck::Ok) << albums[0];

    // What the walk set: the plug-in folder seeded at the start, the places of
    // the windows it opened, the layout Wallpaper Direct used last (tiled).
    EXPECT_EQ(Upper(Setting(folder_, settings::kDefaultData, settings::kSpiFold.name)), Upper(folder_ + "\\plugins"));
    for (const char* placement : {settings::kInputWindowData.name, settings::kAlbumWindowData.name, settings::kDirectWindowData.name})
        EXPECT_FALSE(Setting(folder_, settings::kSystemData, placement).empty()) << placement;
    EXPECT_EQ(Setting(folder_, settings::kDefaultData, settings::kDirectLayout.name), "1");

    // Nothing but the files the help page names, and what the walk put there.
    const std::vector<std::string> documented = {
        "PINWALL.INI", Upper(wallpaper.substr(folder_.size() + 1)), "HOLIDAY.TXT", "CANGERLIST.INI", "ALBUM\\",
        "ALBUM\\DIRECTWALL.BMP", "ALBUM\\ARCHIVEWORK", "ALBUM\\ARCHIVEWALL", "PINWALL.EXE", "PINWALL.CHM",
        "PLUGINS\\", Upper(std::string(kPhotoFolder) + "\\")};
    const std::string root = folder_ + "\\";
    std::vector<std::string> files;
    ListTree(root, "", files);
    for (const std::string& file : files) {
        const std::string name = Upper(file);
        const bool album = std::find(albums.begin(), albums.end(), root + file) != albums.end();
        const bool planted = std::any_of(std::begin(kPlantedLibraries), std::end(kPlantedLibraries),
                                         [&](const char* library) { return name == Upper(library); });
        const bool ours = planted || name.rfind(documented.back(), 0) == 0 ||
                          (name.rfind("PLUGINS\\", 0) == 0 && name.compare(name.size() - 4, 4, ".SPI") == 0);
        const bool known = album || ours || std::find(documented.begin(), documented.end(), name) != documented.end();
        EXPECT_TRUE(known) << file << " is not one of the program's documented files";
    }
}

}  // namespace
