// Walk steps for album creation, the album list and Wallpaper Direct.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "album/core/AlbumBody.h"
#include "base/PackedDib.h"
#include "image/core/BmpCodec.h"
#include "image/core/PngCodec.h"
#include "resources/resource.h"
#include "tests/walk/WalkSteps.h"
#include "tests/win/WindowShot.h"

namespace walk {
namespace {

constexpr char kDialogClass[] = "#32770";
constexpr char kAlbumComment[] = "walk album";
// Composing captures the desktop and writes the album and the wallpaper.
constexpr DWORD kComposeTimeoutMs = 60000;
constexpr int kPlaceRounds = 10;
constexpr DWORD kPlaceRoundMs = 2000;

// The photo panels of album creation: tool windows without a caption beside the editor.
std::vector<HWND> PhotoPanels(const WalkedProgram& program, HWND editor) {
    std::vector<HWND> found;
    for (HWND window : program.VisibleWindows()) {
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        const bool tool = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
        if (window != editor && tool && std::strcmp(name, kDialogClass) == 0 && GetWindowTextLengthA(window) == 0)
            found.push_back(window);
    }
    return found;
}

// Erases the wallpaper from the tray menu, so that what a mode installs shows.
void EraseWallpaper(WalkedProgram& program) {
    ASSERT_TRUE(program.ChooseFromTray(ID_TRAY_ERASE_WALLPAPER));
    ASSERT_TRUE(WaitUntil([] { return InstalledWallpaper().empty(); })) << "the wallpaper was not erased";
}

bool Overlap(HWND a, HWND b) {
    RECT first{}, second{}, both{};
    GetWindowRect(a, &first);
    GetWindowRect(b, &second);
    return IntersectRect(&both, &first, &second) != FALSE;
}

bool ApartFromEachOther(const std::vector<HWND>& windows) {
    for (size_t i = 0; i < windows.size(); ++i)
        for (size_t j = i + 1; j < windows.size(); ++j)
            if (Overlap(windows[i], windows[j])) return false;
    return true;
}

// A point of the window where the user sees it, not covered by another
// window (the editor, the task bar): its middle if that shows.
POINT VisiblePointOf(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    for (int fy : {2, 1, 3})
        for (int fx : {2, 1, 3}) {
            const POINT at{place.left + width * fx / 4, place.top + height * fy / 4};
            if (WindowFromPoint(at) == window) return at;
        }
    return {place.left + width / 2, place.top + height / 2};
}

// A pixel of a 24-bit bottom-up picture, as the screen's colour value.
COLORREF PictureColourAt(const PackedDib& picture, POINT at) {
    const DibHeader& header = picture.Header();
    const uint8_t* row = picture.Bits() + static_cast<size_t>(header.height - 1 - at.y) * RowStride(header.width, 24);
    const uint8_t* pixel = row + at.x * 3;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

bool Near(COLORREF a, COLORREF b) {
    const auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

// What the user sees of each photo: a point of it and its colour there.
struct SeenPhotos {
    bool painted = false;
    std::vector<POINT> points;
    std::vector<COLORREF> colours;

    std::string Described(const PackedDib& desktop) const {
        std::string text;
        for (size_t i = 0; i < points.size(); ++i) {
            char line[80];
            std::snprintf(line, sizeof line, " (%ld,%ld) %06lx over %06lx;", points[i].x, points[i].y, colours[i],
                          PictureColourAt(desktop, points[i]));
            text += line;
        }
        return text;
    }
};

// Waits until the panels are painted in their places: what shows of each is
// the same for half a second and not the desktop as it was before them.
SeenPhotos WaitForPhotosShown(const std::vector<HWND>& panels, const PackedDib& desktop) {
    SeenPhotos seen;
    std::vector<COLORREF> before;
    DWORD steadySince = 0;
    seen.painted = WaitUntil([&] {
        seen.points.clear();
        seen.colours.clear();
        const PackedDib screen = ScreenPictureOf(GetDesktopWindow());
        if (!screen) return false;
        bool overDesktop = false;
        for (HWND panel : panels) {
            seen.points.push_back(VisiblePointOf(panel));
            seen.colours.push_back(PictureColourAt(screen, seen.points.back()));
            overDesktop = overDesktop || Near(seen.colours.back(), PictureColourAt(desktop, seen.points.back()));
        }
        if (seen.colours != before || overDesktop) steadySince = GetTickCount();
        before = seen.colours;
        return GetTickCount() - steadySince >= 500;
    });
    return seen;
}

// An album file read and checked; its picture empty when it fails the checks.
struct LoadedAlbum {
    AlbumHeader header{};
    PackedDib picture;
};
LoadedAlbum LoadAlbum(const std::string& path) {
    AlbumFileBytes bytes;
    DecodedAlbum album;
    if (!ReadAlbumFile(path.c_str(), bytes) || DecodeAlbum(bytes.data.get(), bytes.length, album) != AlbumCheck::Ok)
        return LoadedAlbum();
    return {album.header, std::move(album.picture)};
}

// The wallpaper file as a picture, empty when it is no BMP.
PackedDib WallpaperPicture(const WalkedProgram& program) {
    PackedDib picture;
    if (ReadBmp(WallpaperFile(program).c_str(), 0, nullptr, 0, picture) <= 0) return PackedDib();
    return picture;
}

// The installed wallpaper is the program's file.
void ExpectProgramWallpaperInstalled(const WalkedProgram& program) {
    EXPECT_EQ(lstrcmpiA(InstalledWallpaper().c_str(), WallpaperFile(program).c_str()), 0)
        << "installed: " << InstalledWallpaper();
}

// Both pictures of the same size and rows, whatever else their headers say.
testing::AssertionResult SamePixels(const PackedDib& a, const PackedDib& b) {
    if (!a || !b) return testing::AssertionFailure() << "a picture is missing";
    const DibHeader &first = a.Header(), &second = b.Header();
    if (first.width != second.width || first.height != second.height || first.bitCount != second.bitCount)
        return testing::AssertionFailure() << first.width << "x" << first.height << "x" << first.bitCount << " against "
                                           << second.width << "x" << second.height << "x" << second.bitCount;
    const size_t rows = static_cast<size_t>(RowStride(first.width, first.bitCount)) * std::abs(first.height);
    if (std::memcmp(a.Bits(), b.Bits(), rows) != 0) return testing::AssertionFailure() << "the pixels differ";
    return testing::AssertionSuccess();
}

// A value of the desktop's wallpaper settings.
std::string DesktopSetting(const char* name) {
    char value[16] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return std::string();
    return value;
}

// Opens a mode from the tray and waits for its dialog of this resource.
HWND OpenMode(WalkedProgram& program, UINT command, int dialogId) {
    const std::string caption = DialogCaption(program, dialogId);
    if (caption.empty()) {
        ADD_FAILURE() << "no caption for dialog " << dialogId << " in the program file";
        return nullptr;
    }
    if (!program.ChooseFromTray(command)) {
        ADD_FAILURE() << "the tray menu did not take command " << command;
        return nullptr;
    }
    const HWND window = program.WaitForWindow(kDialogClass, caption.c_str());
    if (!window) {
        ADD_FAILURE() << "\"" << caption << "\" did not open";
        return nullptr;
    }
    // Pictures dropped while it still prepares its plug-ins would be read by a half-made window.
    if (!program.WaitUntilSettled(window)) ADD_FAILURE() << "\"" << caption << "\" did not become ready";
    return window;
}

// Closes a mode's window with its close button and checks it went.
void CloseMode(const WalkedProgram& program, HWND window, int closeButton) {
    PressButton(window, closeButton);
    EXPECT_TRUE(program.WaitUntilGone(window)) << "the mode's window stayed open";
}

}  // namespace

void CreateAlbumFromThreePhotos(WalkedProgram& program, const WalkPictures& pictures) {
    // On the plain desktop colour: an older wallpaper could show the photos where they will lie.
    EraseWallpaper(program);
    const HWND editor = OpenMode(program, ID_TRAY_ALBUM_CREATE, IDD_LAYOUT_EDITOR);
    ASSERT_NE(editor, nullptr);
    const PackedDib desktop = ScreenPictureOf(GetDesktopWindow());
    ASSERT_TRUE(desktop) << "the screen cannot be read";
    ASSERT_TRUE(program.DropFiles(editor, pictures.photos));
    std::vector<HWND> panels;
    ASSERT_TRUE(WaitUntil([&] {
        panels = PhotoPanels(program, editor);
        return panels.size() == pictures.photos.size();
    })) << panels.size() << " photos pinned of " << pictures.photos.size() << " dropped";

    // Apart, so that each shows in the album, and away from the editor at the
    // top left: placed by the panels' menu commands.
    // A panel takes no command until it is ready, as a menu shows none before:
    // the commands, which place a panel where it is already, are sent again
    // until the photos lie apart.
    const UINT places[] = {ID_PHOTO_TOP_RIGHT, ID_PHOTO_CENTRE, ID_PHOTO_BOTTOM_RIGHT};
    const auto placedApart = [&] {
        for (int round = 0; round < kPlaceRounds; ++round) {
            for (size_t i = 0; i < panels.size(); ++i) PostMessageA(panels[i], WM_COMMAND, places[i], 0);
            if (WaitUntil([&] { return ApartFromEachOther(panels); }, kPlaceRoundMs)) return true;
        }
        return false;
    };
    ASSERT_TRUE(placedApart()) << "the photos were not moved apart";
    const SeenPhotos seen = WaitForPhotosShown(panels, desktop);
    ShootScreenWhenAsked("1-album-photos");
    ASSERT_TRUE(seen.painted) << "the three photos do not show:" << seen.Described(desktop);

    PostMessageA(editor, WM_COMMAND, ID_EDITOR_COMPOSE, 0);
    const std::string commentCaption = DialogCaption(program, IDD_ALBUM_COMMENT);
    const HWND comment = program.WaitForWindow(kDialogClass, commentCaption.c_str());
    ASSERT_NE(comment, nullptr) << "composing asked for no comment";
    ASSERT_TRUE(SetControlText(comment, IDC_ALBUM_COMMENT, kAlbumComment));
    PressButton(comment, IDOK);
    EXPECT_TRUE(program.WaitUntilGone(editor, kComposeTimeoutMs)) << "the editor stayed open after composing";
    for (HWND panel : panels) EXPECT_TRUE(program.WaitUntilGone(panel)) << "a photo stayed on the desktop";
    ShootScreenWhenAsked("1-album-wallpaper");

    const std::vector<std::string> albums = AlbumFiles(program);
    ASSERT_EQ(albums.size(), 1u) << "one album was to be written";
    const LoadedAlbum album = LoadAlbum(albums[0]);
    ASSERT_TRUE(album.picture) << albums[0] << " is no readable album";
    EXPECT_STREQ(album.header.comment, kAlbumComment);
    EXPECT_EQ(album.header.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(album.header.height, GetSystemMetrics(SM_CYSCREEN));
    for (size_t i = 0; i < seen.points.size(); ++i)
        EXPECT_TRUE(Near(PictureColourAt(album.picture, seen.points[i]), seen.colours[i]))
            << "photo " << i << " is not in the album; seen:" << seen.Described(desktop);
    ExpectProgramWallpaperInstalled(program);
    EXPECT_TRUE(SamePixels(WallpaperPicture(program), album.picture)) << "the wallpaper is not the album's picture";
}

void ApplyAlbumFromList(WalkedProgram& program) {
    EraseWallpaper(program);
    const std::vector<std::string> albums = AlbumFiles(program);
    ASSERT_FALSE(albums.empty()) << "no album to apply";
    // Gone, so that the file the list writes is its own.
    DeleteFileA(WallpaperFile(program).c_str());

    const HWND list = OpenMode(program, ID_TRAY_ALBUM_LIST, IDD_ALBUM_LIST);
    ASSERT_NE(list, nullptr);
    // The first row chosen with the keyboard, as the list shows none chosen at first.
    const HWND rows = GetDlgItem(list, IDC_ALBUM_LIST);
    PostMessageA(rows, WM_KEYDOWN, VK_HOME, 1);
    const HWND apply = GetDlgItem(list, IDC_ALBUM_APPLY);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; })) << "no album row was chosen";
    ShootScreenWhenAsked("2-album-list");
    PressButton(list, IDC_ALBUM_APPLY);
    ASSERT_TRUE(WaitUntil([&] { return !InstalledWallpaper().empty(); })) << "the album was not applied";
    ExpectProgramWallpaperInstalled(program);
    CloseMode(program, list, IDC_ALBUM_CLOSE);

    const LoadedAlbum album = LoadAlbum(albums[0]);
    ASSERT_TRUE(album.picture) << albums[0] << " is no readable album";
    EXPECT_TRUE(SamePixels(WallpaperPicture(program), album.picture)) << "the wallpaper is not the album's picture";
}

void ShowPngByWallpaperDirect(WalkedProgram& program, const WalkPictures& pictures) {
    const HWND direct = OpenMode(program, ID_TRAY_DIRECT, IDD_DIRECT);
    ASSERT_NE(direct, nullptr);
    ASSERT_TRUE(program.DropFiles(direct, {pictures.png}));
    // The picture is decoded into the work file, then shown: ready once "壁紙化" is enabled.
    const HWND apply = GetDlgItem(direct, IDC_DIRECT_APPLY);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; })) << "the dropped picture was not taken";
    ASSERT_TRUE(program.WaitUntilSettled(direct));
    const std::string work = program.Folder() + "\\ALBUM\\DirectWall.BMP";
    PackedDib decoded, png;
    ASSERT_GT(ReadBmp(work.c_str(), 0, nullptr, 0, decoded), 0) << "the picture was not decoded into " << work;
    ASSERT_GT(ReadPng(pictures.png.c_str(), 0, nullptr, 0, png), 0);
    EXPECT_TRUE(SamePixels(decoded, png)) << "the work file is not the PNG";

    PressButton(direct, IDC_DIRECT_TILE);
    ShootScreenWhenAsked("3-direct");
    // The album before was installed centred. The wallpaper file is not read
    // while the program may replace it: an open file would hold it.
    ASSERT_NE(DesktopSetting("TileWallpaper"), "1");
    PressButton(direct, IDC_DIRECT_APPLY);
    const bool tiled = WaitUntil([] { return DesktopSetting("TileWallpaper") == "1"; });
    ShootScreenWhenAsked("3-direct-applied");
    ASSERT_TRUE(tiled) << "the PNG was not installed tiled";
    ExpectProgramWallpaperInstalled(program);
    EXPECT_TRUE(SamePixels(WallpaperPicture(program), decoded)) << "the wallpaper is not the PNG";
    CloseMode(program, direct, IDC_DIRECT_CLOSE);
    ShootScreenWhenAsked("3-direct-wallpaper");
}

}  // namespace walk
