// Wallpaper Direct on a test program folder, driven through its real
// controls: the fitted preview, dropped files, a second start's copy data, the
// catalogue's message, the five layouts installed (two of them composed), the
// stored settings, every failure message, the tray's command and the real
// program handing a second start's picture to the open window.
#include "catalogue/CatalogueSet.h"
#include "direct/WallpaperDirectDlg.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/FolderCatalogueDlg.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "image/ImageLoader.h"
#include "image/core/BmpCodec.h"
#include "image/core/PreviewFit.h"
#include "image/core/Resize.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/WallpaperValues.h"
#include "shell/StartUp.h"
#include "shell/TrayWindow.h"
#include "tests/core/FileBytes.h"
#include "tests/core/PpmPicture.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/DroppedFiles.h"
#include "tests/win/ListRows.h"
#include "tests/win/PictureDifference.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

// Pure primaries differ by 255 in two channels, far beyond the 2 that ColoursNear forgives, so a
// pixel of the wrong picture or band cannot pass for the right one.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A picture whose column x (or row y counted from the top) takes its colour
// from the band it lies in: colours[i] up to ends[i].
struct Bands {
    bool across;  // true: bands of columns, false: bands of rows
    // Exclusive ends in ascending order, counted from the picture's edge rather than as widths.
    // With {512, 1536, 2048}, column 511 is in band 0, 512 and 1535 are in band 1 and 1536 is in
    // band 2. Each end needs a colour at the same index.
    std::vector<int> ends;
    std::vector<COLORREF> colours;
};

PackedDib Banded(int32_t width, int32_t height, const Bands& bands) {
    PackedDib picture = PackedDib::Make24(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int along = bands.across ? x : y;
            size_t band = 0;
            while (band + 1 < bands.ends.size() && along >= bands.ends[band]) ++band;
            // The scan above stops at the last band without looking at its end, so a position past
            // the final end still takes the last colour and the index stays within ends. At least
            // one colour is needed even so.
            const COLORREF colour = bands.colours[band];
            uint8_t* p = picture.Pixel24(x, y);
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    return picture;
}

PackedDib Solid(int32_t width, int32_t height, COLORREF colour) {
    // With a single band the scan in Banded never moves on, so the end given here is not consulted
    // and the one colour fills every row and column.
    return Banded(width, height, {true, {width}, {colour}});
}

void WritePicture(const std::string& path, const PackedDib& picture) {
    // A fatal assertion leaves only this helper, not the test that called it. The test carries on
    // without the file and fails again where it uses the picture.
    ASSERT_TRUE(WriteBmp(path.c_str(), picture, picture.Length())) << path;
}

// The colour at (x, y), counted from the top, of a BMP file; CLR_INVALID when it cannot be read.
COLORREF BmpColour(const std::string& path, int x, int y) {
    PackedDib picture;
    // A negative result is a failed read. Other depths are turned away as well, because Pixel24 is
    // read below as three bytes per pixel.
    if (ReadBmp(path.c_str(), 0, nullptr, 0, picture) < 0 || picture.Header().bitCount != 24) return CLR_INVALID;
    if (x >= picture.Header().width || y >= picture.Header().height) return CLR_INVALID;
    const uint8_t* p = picture.Pixel24(x, y);
    // The bytes are stored blue, green, red, while RGB takes red first, hence the reversed
    // indices.
    return RGB(p[2], p[1], p[0]);
}

SIZE BmpSize(const std::string& path) {
    PackedDib picture;
    // An unreadable file gives 0 x 0, which no expected size in these tests equals, so the
    // comparison fails instead of reading the header of an empty block.
    if (ReadBmp(path.c_str(), 0, nullptr, 0, picture) < 0) return {0, 0};
    return {picture.Header().width, picture.Header().height};
}

// Equal within the resampling's rounding: each channel at most 2 apart.
bool ColoursNear(COLORREF a, COLORREF b) {
    // CLR_INVALID has all its bits set, so its three channels read as 255 and would pass for white
    // below. An unreadable colour therefore matches only another unreadable one.
    if (a == CLR_INVALID || b == CLR_INVALID) return a == b;
    return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 2;
}

COLORREF DesktopColour() { return GetSysColor(COLOR_BACKGROUND) & 0xFFFFFF; }

HWND PreviewOf(HWND dialog) { return GetDlgItem(dialog, IDC_DIRECT_PREVIEW); }

COLORREF PreviewPixel(HWND dialog, int x, int y) {
    HWND preview = PreviewOf(dialog);
    // Sends a pending WM_PAINT at once, so the pixel read next shows the state after the last
    // change and not what was on the screen before it.
    UpdateWindow(preview);
    const fw::WindowDc dc(preview);
    // GetPixel gives CLR_INVALID for a point it cannot read; the mask turns that into white, which
    // is neither the red nor the blue the tests look for.
    return GetPixel(dc.Get(), x, y) & 0xFFFFFF;
}

// The preview box sized so that its client rectangle shrunk by one pixel has
// its right at `right` and its bottom at `bottom`.
void SizePreviewBox(HWND dialog, int right, int bottom) {
    // For 180 and 150 the window becomes 181 x 151, and taking one pixel off each side leaves a
    // rectangle from (1, 1) to (180, 150). The sum holds as long as the box has no border, so that
    // its client area is as large as its window.
    SetWindowPos(PreviewOf(dialog), nullptr, 0, 0, right + 1, bottom + 1, SWP_NOMOVE | SWP_NOZORDER);
}

bool ApplyEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDC_DIRECT_APPLY)) != FALSE; }

// A second start's copy data: data word, byte count and bytes as given.
LRESULT SendCopyData(HWND window, ULONG_PTR word, const void* bytes, DWORD count) {
    // The structure's pointer is not const, hence the cast. SendMessageA returns only after the
    // window has handled the message, so the structure and the bytes need to live no longer than
    // this call.
    COPYDATASTRUCT data{word, count, const_cast<void*>(bytes)};
    return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

LRESULT SendCopyText(HWND window, const std::string& text) {
    // The count includes the terminating zero. MalformedCopyDataIsRefusedAndChangesNothing sends a
    // path without it and expects a refusal.
    return SendCopyData(window, 0, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

class WallpaperDirectTest : public testing::Test {
protected:
    void SetUp() override {
        // Without the settings file each test starts from the defaults, whatever layout or preview
        // mode an earlier test stored.
        DeleteFileA(settings_.Path());
        // The trailing backslash lets the tests append bare file names; TearDown cuts it off again
        // before removing the folder.
        folder_ = MakeTestFolder("Direct") + "\\";
        paths_ = store_.BuildStorePaths();
        // The two standard pictures differ in size and in colour: 2000 x 1000 has to be shrunk for
        // the preview box and 100 x 50 fits it as it is, so either a width or a single pixel tells
        // which one was loaded.
        WritePicture(folder_ + "wide.bmp", Solid(2000, 1000, kRed));
        WritePicture(folder_ + "small.bmp", Solid(100, 50, kBlue));
    }
    void TearDown() override {
        RemoveTree(folder_.substr(0, folder_.size() - 1));
        DeleteFileA(settings_.Path());
        // Tests leave a normal file, a read-only file or a folder here, the last two when they
        // stop before their own clean-up. The attribute has to go first because DeleteFileA
        // refuses a read-only file. Of the two removals, the one that does not suit what is there
        // simply fails.
        SetFileAttributesA(paths_.wallpaperFile, FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryA(paths_.wallpaperFile);
        DeleteFileA(paths_.wallpaperFile);
    }

    // Opens the dialog, runs whileOpen on it and closes it with "閉じる(&X)"; the modal result.
    INT_PTR Run(CWallpaperDirectDlg& dialog, const std::function<void(HWND)>& whileOpen) {
        bool ran = false;
        // A fresh driver for each dialog starts with an empty list of seen windows. It stays in
        // the fixture after the dialog has closed, so tests can still look at its boxes after Run
        // returns.
        driver_.emplace();
        // The step is queued before DoModal, which does not return until the dialog ends; the
        // checks can only run from within its message loop. Capturing by reference is fine because
        // the step runs while this call is still active.
        driver_->Then([&](HWND window) {
            whileOpen(window);
            ran = true;
            // whileOpen may have ended the dialog itself, and then there is no button left to
            // click.
            if (IsWindow(window)) ClickButton(window, IDC_DIRECT_CLOSE);
        });
        const INT_PTR result = dialog.DoModal();
        // The checks of most tests sit inside whileOpen. Without this line a dialog that never
        // opened would skip them all and the test would pass.
        EXPECT_TRUE(ran);
        return result;
    }
    INT_PTR Run(const char* picture, const std::function<void(HWND)>& whileOpen) {
        // The dialog lives only for this call. Tests that ask it for its path, preview size or
        // catalogues make their own and use the other overload.
        CWallpaperDirectDlg dialog(MakeCatalogueSet, picture, nullptr, nullptr, store_);
        return Run(dialog, whileOpen);
    }

    // Answers the next message box with OK, after atBox (when given) has run
    // while the box is up; progress windows and the dialog on the way are passed by.
    void AnswerNextBox(std::function<void()> atBox = nullptr) {
        // One step handles one window, so a step spent on a progress window (no caption) or on the
        // dialog itself queues another in its place. atBox is captured by value because the step
        // runs after this function has returned. Call this before the action that raises the box,
        // since that action does not come back until the box is answered, and only once Run has
        // made the driver.
        driver_->Then([this, atBox](HWND box) {
            const std::string caption = WindowText(box);
            if (caption.empty() || caption == kDirectTitlePrefix) {
                AnswerNextBox(atBox);
                return;
            }
            if (atBox) atBox();
            ClickButton(box, IDOK);
        });
    }
    // The message boxes seen (the dialogs with a box's icon control), as caption and text.
    std::vector<std::pair<std::string, std::string>> Boxes(const DialogDriver& driver) const {
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const DialogDriver::Seen& seen : driver.seen())
            if (seen.hasIcon) boxes.push_back({seen.caption, seen.text});
        return boxes;
    }

    // -99 stands for a missing key. The stored layouts run from 0 to 4, so a layout that was never
    // written cannot be mistaken for one.
    int Stored(const char* key) const { return settings_.ReadInt(settings::kDefaultData, key, -99); }

    CSettingIO settings_;
    StoreLocation store_;
    StorePaths paths_{};
    std::string folder_;
    std::optional<DialogDriver> driver_;
};

using Box = std::pair<std::string, std::string>;

TEST_F(WallpaperDirectTest, PreviewIsFittedIntoTheBoxOrDrawnAtItsOwnSize) {
    const COLORREF background = DesktopColour();
    for (int interpolate : {1, 0}) {
        SCOPED_TRACE(interpolate);
        // Stored before the dialog is made, so the value is in place whenever the dialog reads it.
        // With 1 the dialog keeps a shrunk copy for the preview, with 0 the whole picture, and
        // PreviewSize tells the two apart below.
        ASSERT_TRUE(settings_.WriteInt(settings::kDefaultData, settings::kDirectPreviewInterpolation.name, interpolate));
        CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
        Run(dialog, [&](HWND window) {
            SizePreviewBox(window, 180, 150);
            EXPECT_EQ(PreviewPixel(window, 90, 75), background) << "no picture yet";
            EXPECT_FALSE(ApplyEnabled(window));

            // 2000 x 1000: width-limited, 179 x 89 at (1, 31).
            DropFiles(window, {folder_ + "wide.bmp"});
            EXPECT_EQ(dialog.PicturePath(), paths_.directFile);
            EXPECT_TRUE(ApplyEnabled(window));
            // At 179 x 89 from (1, 31) the picture covers columns 1 to 179 and rows 31 to 119. The
            // corner points lie one pixel inside that, so they hold in both modes; the outermost
            // pixels are checked only for the uninterpolated one.
            for (POINT p : {POINT{2, 32}, POINT{178, 32}, POINT{2, 118}, POINT{178, 118}, POINT{90, 75}})
                EXPECT_EQ(PreviewPixel(window, p.x, p.y), kRed) << p.x << "," << p.y;
            // Row 30 is just above the picture and row 121 is two below its last row, 119; the
            // other two points are corners of the box, far from the picture.
            for (POINT p : {POINT{90, 30}, POINT{90, 121}, POINT{1, 1}, POINT{179, 149}})
                EXPECT_EQ(PreviewPixel(window, p.x, p.y), background) << p.x << "," << p.y;
            if (interpolate == 0) {
                // The whole picture, stretched at every paint; its corners reach the box's.
                for (POINT p : {POINT{1, 31}, POINT{179, 119}})
                    EXPECT_EQ(PreviewPixel(window, p.x, p.y), kRed) << p.x << "," << p.y;
                EXPECT_EQ(dialog.PreviewSize().cx, 2000);
                EXPECT_EQ(dialog.PreviewSize().cy, 1000);
            } else {
                // The width limits the fit: 179 * 1000 / 2000 is 89.5, cut to 89.
                EXPECT_EQ(dialog.PreviewSize().cx, 179);
                EXPECT_EQ(dialog.PreviewSize().cy, 89);
            }
            // Discards what is on the screen, background included. PreviewPixel then forces the
            // paint, so the red must come from what the dialog kept and not from the first
            // drawing.
            InvalidateRect(PreviewOf(window), nullptr, TRUE);
            EXPECT_EQ(PreviewPixel(window, 90, 75), kRed) << "painted again";

            // 100 x 50 fits: drawn 1:1 at (41, 51).
            DropFiles(window, {folder_ + "small.bmp"});
            // From (41, 51) the picture covers columns 41 to 140 and rows 51 to 100. These points
            // are two opposite corners and the middle; the next group lies exactly one pixel
            // beyond each of the four edges.
            for (POINT p : {POINT{41, 51}, POINT{140, 100}, POINT{90, 75}})
                EXPECT_EQ(PreviewPixel(window, p.x, p.y), kBlue) << p.x << "," << p.y;
            for (POINT p : {POINT{40, 75}, POINT{141, 75}, POINT{90, 50}, POINT{90, 101}})
                EXPECT_EQ(PreviewPixel(window, p.x, p.y), background) << p.x << "," << p.y;
            EXPECT_EQ(dialog.PreviewSize().cx, 100);
            EXPECT_EQ(dialog.PreviewSize().cy, 50);
        });
    }
}

// A photo made by another program: the screen shows in the preview box the
// photo as our resize fits it, with no colour of the screen's own stretch.
TEST_F(WallpaperDirectTest, PreviewShowsThePhotoAsOurResizeFitsIt) {
    const std::string photo = PINWALL_PACKAGE_PHOTOS "/Aqua.jpg";
    PackedDib loaded;
    ASSERT_GT(CImageLoader::LoadNative(photo.c_str(), loaded, 0), 0) << photo << ": Debian's mate-backgrounds";
    // The same 180 and 150 are given to SizePreviewBox below. The two must agree, or the test's
    // own resize and the dialog's would have different sizes and places.
    const PreviewPlacement place = FitPreview(180, 150, loaded.Header().width, loaded.Header().height);
    PackedDib fitted;
    ASSERT_TRUE(ResizedCopy(loaded, place.width, place.height, fitted, nullptr));
    ASSERT_TRUE(settings_.WriteInt(settings::kDefaultData, settings::kDirectPreviewInterpolation.name, 1));
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        SizePreviewBox(window, 180, 150);
        DropFiles(window, {photo});
        const HWND preview = PreviewOf(window);
        // The screen itself is captured, so a window still lying over the box would end up in the
        // picture. The box is then painted once more before the capture.
        LetTheFrameDraw();  // the loading's progress window goes
        RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PackedDib shown = ScreenPictureOf(preview);
        ASSERT_TRUE(shown);
        RECT outer{};
        GetWindowRect(preview, &outer);
        POINT client{0, 0};
        ClientToScreen(preview, &client);
        // The placement counts from the client area, while the captured picture starts at the
        // window's outer corner. The distance between the two origins is added to the left and
        // top; it is zero for a box without a border.
        const POINT at{client.x - outer.left + place.left, client.y - outer.top + place.top};
        const double difference =
            MeanDifferencePercent(shown, at, fitted, POINT{0, 0}, SIZE{place.width, place.height});
        std::printf("the preview of %d x %d differs from our resize by %.2f %% on average\n", place.width,
                    place.height, difference);
        EXPECT_LT(difference, 0.5);
    });
}

// A dropped picture's preview shows our own shrink of it to the placement's
// size, pixel for pixel, from the first paint on.
TEST_F(WallpaperDirectTest, PreviewShowsTheOwnShrinkOfThePicture) {
    // Blue rises with the column and green with the row, from 0 at one edge to 255 at the other
    // (639 * 255 / 639), so a shifted, mirrored or wrongly scaled preview shows. Red changes from
    // one pixel to the next, so a shrink that drops columns gives other values than one that
    // averages them.
    PackedDib picture = PackedDib::Make24(640, 400);
    for (int32_t y = 0; y < 400; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / 639);
            p[1] = static_cast<uint8_t>(y * 255 / 399);
            p[2] = static_cast<uint8_t>((x ^ y) & 0x7F);
        }
    WritePicture(folder_ + "pattern.bmp", picture);
    const PreviewPlacement place = FitPreview(180, 150, 640, 400);
    // The picture must be too large for the box; one that fits is drawn as it is and would say
    // nothing about the shrink.
    ASSERT_FALSE(place.fits);
    PackedDib expected;
    ASSERT_TRUE(AreaAverage(picture, place.width, place.height, expected, nullptr));
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        SizePreviewBox(window, 180, 150);
        DropFiles(window, {folder_ + "pattern.bmp"});
        EXPECT_EQ(dialog.PreviewSize().cx, place.width);
        EXPECT_EQ(dialog.PreviewSize().cy, place.height);
        // Mismatches are counted and reported once rather than for each sampled point. Every fifth
        // column and row is enough for the pattern, and each sample opens a device context of its
        // own.
        int differing = 0;
        for (int y = 0; y < place.height; y += 5)
            for (int x = 0; x < place.width; x += 5) {
                const uint8_t* p = expected.Pixel24(x, y);
                differing += !ColoursNear(PreviewPixel(window, place.left + x, place.top + y), RGB(p[2], p[1], p[0]));
            }
        EXPECT_EQ(differing, 0);
    });
}

TEST_F(WallpaperDirectTest, OnlyTheFirstOfSeveralDroppedFilesIsLoaded) {
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        // The third file does not exist, and a missing path brings up a message box. The empty
        // list of boxes below therefore shows that the dialog stopped after the first name.
        DropFiles(window, {folder_ + "small.bmp", folder_ + "wide.bmp", folder_ + "missing.bmp"});
        EXPECT_EQ(dialog.PicturePath(), paths_.directFile);
        EXPECT_EQ(BmpSize(paths_.directFile).cx, 100) << "the work file holds the first picture";
        EXPECT_EQ(BmpColour(paths_.directFile, 0, 0), kBlue);
        EXPECT_TRUE(Boxes(*driver_).empty()) << "the missing third file was not looked at";
    });
    EXPECT_FALSE(FileExists(paths_.directFile)) << "the work file goes with the window";
}

TEST_F(WallpaperDirectTest, CopyDataTextIsTakenWithoutQuotesAndBlanks) {
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        // Blanks, quotes, a space after the closing quote and a line end surround the path, and
        // all of them must go before the file can be found.
        EXPECT_EQ(SendCopyText(window, "  \"" + folder_ + "small.bmp\" \r\n"), TRUE);
        EXPECT_EQ(dialog.PicturePath(), paths_.directFile);
        EXPECT_EQ(BmpColour(paths_.directFile, 0, 0), kBlue);
        EXPECT_TRUE(ApplyEnabled(window));
        // Well-formed data whose text shrinks to nothing is still answered with TRUE. That sets it
        // apart from the malformed data of the next test, which gets FALSE.
        EXPECT_EQ(SendCopyText(window, " \"\" "), TRUE) << "nothing left: nothing changes";
        EXPECT_EQ(dialog.PicturePath(), paths_.directFile);
        EXPECT_TRUE(ApplyEnabled(window));
    });
}

TEST_F(WallpaperDirectTest, MalformedCopyDataIsRefusedAndChangesNothing) {
    const std::string path = folder_ + "wide.bmp";
    // 300 characters exceed MAX_PATH, which is 260. This text does end in a zero and has the right
    // count, so its length is the only reason to refuse it.
    const std::string longPath(300, 'a');
    const struct {
        const char* what;
        ULONG_PTR word;
        const void* bytes;
        DWORD count;
    } cases[] = {
        {"another data word", 7, path.c_str(), static_cast<DWORD>(path.size() + 1)},
        {"no bytes", 0, path.c_str(), 0},
        {"no terminating zero", 0, path.c_str(), static_cast<DWORD>(path.size())},
        {"longer than a path", 0, longPath.c_str(), static_cast<DWORD>(longPath.size() + 1)},
        {"no data", 0, nullptr, 10},
    };
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        // The blue picture is there to be lost. The first three cases carry the real path of the
        // red one, so data taken by mistake would turn the work file red.
        DropFiles(window, {folder_ + "small.bmp"});
        for (const auto& c : cases) {
            EXPECT_EQ(SendCopyData(window, c.word, c.bytes, c.count), FALSE) << c.what;
            EXPECT_EQ(BmpColour(paths_.directFile, 0, 0), kBlue) << c.what;
        }
        EXPECT_TRUE(ApplyEnabled(window));
    });
    EXPECT_TRUE(Boxes(*driver_).empty());
}

// A picture opened in one of the dialog's catalogues is loaded; the same
// message from anywhere else (another program's, say) is not read at all.
TEST_F(WallpaperDirectTest, CatalogueMessageLoadsThePictureItPointsTo) {
    CreateDirectoryA((folder_ + "photos").c_str(), nullptr);
    WritePicture(folder_ + "photos\\one.bmp", Solid(40, 30, kGreen));
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        const std::string path = folder_ + "small.bmp";
        // The path is valid and would load if the message were obeyed, so the empty PicturePath
        // below can only come from the message being ignored.
        SendMessageA(window, WM_DIRECT_PICTURE, reinterpret_cast<WPARAM>(path.c_str()), 0);
        EXPECT_EQ(dialog.PicturePath(), "") << "not sent by a catalogue";
        EXPECT_FALSE(ApplyEnabled(window));

        DropFiles(window, {folder_ + "photos"});
        // The dialog was given MakeCatalogueSet to build its catalogues, and the cast relies on
        // that factory making a CCatalogueSet. Index 0 is the folder window opened by the drop
        // just before.
        const HWND list = static_cast<CCatalogueSet&>(dialog.Catalogues()).FolderWindow(0).ListView();
        DoubleClickItem(list, ItemNamed(list, "one.bmp"));
        EXPECT_EQ(dialog.PicturePath(), paths_.directFile);
        EXPECT_EQ(BmpColour(paths_.directFile, 0, 0), kGreen);
        EXPECT_TRUE(ApplyEnabled(window));
    });
}

TEST_F(WallpaperDirectTest, LayoutsInstallWithTheirTileFlagAndStyleAndTheLastAppliedOneIsStored) {
    const SavedWallpaper saved;
    // The button, the number kept in the settings, and the two desktop values. Windows stretches
    // for style 2 and repeats the picture for tile 1; with both at 0 it is centred.
    const struct {
        int button;
        int layout;
        const char* tile;
        const char* style;
    } layouts[] = {
        {IDC_DIRECT_CENTRE, 0, "0", "0"},
        {IDC_DIRECT_TILE, 1, "1", "0"},
        {IDC_DIRECT_STRETCH, 2, "0", "2"},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout);
        Run((folder_ + "small.bmp").c_str(), [&](HWND window) {
            ClickButton(window, l.button);
            ClickButton(window, IDC_DIRECT_APPLY);
            EXPECT_EQ(DesktopRegistryText(kTileValue), l.tile);
            EXPECT_EQ(DesktopRegistryText(kStyleValue), l.style);
            EXPECT_EQ(DesktopRegistryText(kWallpaperValue), paths_.wallpaperFile);
            // These three layouts leave the drawing to Windows, so the installed file is a
            // byte-for-byte copy of the work file. The composed layouts build a new picture of the
            // screen's size instead.
            EXPECT_EQ(FileBytes(paths_.wallpaperFile), FileBytes(paths_.directFile));
        });
        // Read after the dialog has closed, so it does not matter whether the layout is written on
        // applying or on closing.
        EXPECT_EQ(Stored(settings::kDirectLayout.name), l.layout);
    }

    // Tile applied, then fit chosen but never applied: tile is what is stored and shown next time.
    Run((folder_ + "small.bmp").c_str(), [&](HWND window) {
        ClickButton(window, IDC_DIRECT_TILE);
        ClickButton(window, IDC_DIRECT_APPLY);
        ClickButton(window, IDC_DIRECT_STRETCH);
    });
    EXPECT_EQ(Stored(settings::kDirectLayout.name), 1);
    // Opened without a picture: the stored layout is still selected, but there is nothing to
    // apply.
    Run(nullptr, [&](HWND window) {
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_DIRECT_TILE), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_DIRECT_CENTRE), BST_UNCHECKED);
        EXPECT_FALSE(ApplyEnabled(window));
    });
}

// The composed layouts on the screen's size: where each colour of the
// installed picture is expected (the picture's bands keep clear of the points).
struct ComposedCase {
    const char* what;
    int width, height;
    Bands bands;
    int button;
    std::vector<std::pair<POINT, COLORREF>> expected;  // kDesktop: the desktop colour
};
// RGB leaves the top byte zero, so this marker cannot equal a real colour. It is replaced by
// DesktopColour() when the pixels are compared, because the system colour is known only at run
// time.
constexpr COLORREF kDesktop = 0xFF000000;

TEST_F(WallpaperDirectTest, ComposedLayoutsFitOrCoverTheScreenKeepingTheProportions) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(sw, 1024) << "the test's points are for the 1024 x 768 Wine desktop";
    ASSERT_EQ(sh, 768);
    const SavedWallpaper saved;
    // Wide 2048 x 768: green, red, blue columns a quarter, a half and a quarter wide.
    const Bands wide{true, {512, 1536, 2048}, {kGreen, kRed, kBlue}};
    // Tall 768 x 1536: green 480 rows, red 576, blue 480.
    const Bands tall{false, {480, 1056, 1536}, {kGreen, kRed, kBlue}};
    // Fitting the wide picture halves it: green covers columns 0 to 255, red 256 to 767, blue 768
    // to 1023, on rows 192 to 575. Fitting the tall one halves it too, onto columns 320 to 703. To
    // cover, the tall picture grows by 1024 / 768, so 768 * 768 / 1024 = 576 of its rows show,
    // starting at (1536 - 576) / 2 = 480. That is exactly the red band, so taking rows from
    // elsewhere brings in green or blue.
    const ComposedCase cases[] = {
        // Fitted 1024 x 384 at row 192: bands above and below.
        {"wide fitted", 2048, 768, wide, IDC_DIRECT_KEEP_FIT,
         {{{10, 100}, kDesktop}, {{10, 190}, kDesktop}, {{10, 194}, kGreen}, {{500, 384}, kRed},
          {{1013, 573}, kBlue}, {{500, 578}, kDesktop}, {{1013, 700}, kDesktop}}},
        // Covering: the middle 1024 columns, all red, at their own size.
        {"wide covering", 2048, 768, wide, IDC_DIRECT_KEEP_FILL,
         {{{0, 0}, kRed}, {{1023, 0}, kRed}, {{0, 767}, kRed}, {{1023, 767}, kRed}, {{512, 384}, kRed}}},
        // Fitted 384 x 768 at column 320: bands left and right.
        {"tall fitted", 768, 1536, tall, IDC_DIRECT_KEEP_FIT,
         {{{100, 384}, kDesktop}, {{318, 10}, kDesktop}, {{322, 10}, kGreen}, {{512, 384}, kRed},
          {{701, 760}, kBlue}, {{706, 760}, kDesktop}, {{1000, 384}, kDesktop}}},
        // Covering: rows 480 to 1055, all red, stretched to the screen.
        {"tall covering", 768, 1536, tall, IDC_DIRECT_KEEP_FILL,
         {{{0, 0}, kRed}, {{1023, 0}, kRed}, {{0, 767}, kRed}, {{1023, 767}, kRed}, {{512, 384}, kRed}}},
    };
    for (const ComposedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string picture = folder_ + "composed.bmp";
        WritePicture(picture, Banded(c.width, c.height, c.bands));
        Run(picture.c_str(), [&](HWND window) {
            ClickButton(window, c.button);
            ClickButton(window, IDC_DIRECT_APPLY);
        });
        // The composed picture already has the screen's size and its own borders, so it is
        // installed centred and Windows has nothing left to scale or repeat.
        EXPECT_EQ(DesktopRegistryText(kTileValue), "0");
        EXPECT_EQ(DesktopRegistryText(kStyleValue), "0");
        EXPECT_EQ(DesktopRegistryText(kWallpaperValue), paths_.wallpaperFile);
        const SIZE size = BmpSize(paths_.wallpaperFile);
        EXPECT_EQ(size.cx, sw);
        EXPECT_EQ(size.cy, sh);
        for (const auto& [at, colour] : c.expected)
            EXPECT_PRED2(ColoursNear, BmpColour(paths_.wallpaperFile, at.x, at.y),
                         colour == kDesktop ? DesktopColour() : colour)
                << at.x << "," << at.y;
        // The two composed layouts continue the numbering of the three plain ones, 0 to 2.
        EXPECT_EQ(Stored(settings::kDirectLayout.name), c.button == IDC_DIRECT_KEEP_FIT ? 3 : 4);
    }
}

TEST_F(WallpaperDirectTest, WallpaperFileThatCannotBeWrittenIsReportedAndTheOldWallpaperStays) {
    const SavedWallpaper saved;
    const std::string oldBytes = "the wallpaper before";
    // How the wallpaper file is kept from being replaced.
    const struct {
        const char* what;
        std::function<void()> block;
    } cases[] = {
        {"read-only file",
         [&] {
             WriteTextFile(paths_.wallpaperFile, oldBytes);
             SetFileAttributesA(paths_.wallpaperFile, FILE_ATTRIBUTE_READONLY);
         }},
        {"a folder in its place", [&] { CreateDirectoryA(paths_.wallpaperFile, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Known values to compare with afterwards. Installing either layout tried below would
        // write style 0 and the wallpaper file's own path, and tiling would also write tile 1, so
        // an early write to the registry shows.
        SetDesktopRegistryText(kTileValue, "0");
        SetDesktopRegistryText(kStyleValue, "2");
        SetDesktopRegistryText(kWallpaperValue, "C:\\before.bmp");
        c.block();
        // Tiling installs a copy of the work file and fitting a newly composed picture. Both ways
        // of writing the file have to fail with the same message and leave the registry alone.
        for (int button : {IDC_DIRECT_TILE, IDC_DIRECT_KEEP_FIT}) {
            Run((folder_ + "small.bmp").c_str(), [&](HWND window) {
                ClickButton(window, button);
                // Queued before the click, because the click on Apply does not return until the
                // failure message has been answered.
                AnswerNextBox();
                ClickButton(window, IDC_DIRECT_APPLY);
            });
            EXPECT_EQ(Boxes(*driver_), (std::vector<Box>{{text::kAppCaption, text::kDirectWallpaperFailed}}));
            EXPECT_EQ(DesktopRegistryText(kTileValue), "0");
            EXPECT_EQ(DesktopRegistryText(kStyleValue), "2");
            EXPECT_EQ(DesktopRegistryText(kWallpaperValue), "C:\\before.bmp");
        }
        // The obstacle is removed here so that the next case can put its own in the same place.
        // The read-only one is first checked for its old content, then freed of the attribute,
        // without which it could not be deleted.
        if (GetFileAttributesA(paths_.wallpaperFile) & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveDirectoryA(paths_.wallpaperFile);
        } else {
            EXPECT_EQ(ReadTextFile(paths_.wallpaperFile), oldBytes);
            SetFileAttributesA(paths_.wallpaperFile, FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(paths_.wallpaperFile);
        }
    }
}

TEST_F(WallpaperDirectTest, RemoveButtonErasesTheWallpaper) {
    const SavedWallpaper saved;
    Run((folder_ + "small.bmp").c_str(), [&](HWND window) {
        ClickButton(window, IDC_DIRECT_TILE);
        ClickButton(window, IDC_DIRECT_APPLY);
        // Tile must be 1 before the erasing, or the 0 expected afterwards would prove nothing. A
        // failure here leaves only the lambda, and Run still closes the dialog.
        ASSERT_EQ(DesktopRegistryText(kTileValue), "1");
        ClickButton(window, IDC_DIRECT_ERASE);
        EXPECT_EQ(DesktopRegistryText(kTileValue), "0");
        EXPECT_EQ(DesktopRegistryText(kStyleValue), "0");
        EXPECT_EQ(DesktopRegistryText(kWallpaperValue), "");
    });
}

TEST_F(WallpaperDirectTest, MissingPathKeepsThePreviousPictureWithTheButtonDisabled) {
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        SizePreviewBox(window, 180, 150);
        DropFiles(window, {folder_ + "small.bmp"});
        AnswerNextBox();
        DropFiles(window, {folder_ + "missing.bmp"});
        EXPECT_EQ(Boxes(*driver_), (std::vector<Box>{{text::kAppCaption, text::kDirectPathNotFound}}));
        // The small picture covers the middle of the box, so blue here means the old picture is
        // still drawn even though it can no longer be applied.
        EXPECT_EQ(PreviewPixel(window, 90, 75), kBlue);
        EXPECT_FALSE(ApplyEnabled(window));
        ClickButton(window, IDOK);  // Enter does nothing either
    });
}

// Travels through the enumeration's LPARAM: the owner goes in, the matching windows come out.
struct LoadingWindowSearch {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectLoadingWindow(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<LoadingWindowSearch*>(search);
    // Visibility, owner and text must all match, so neither a hidden progress window nor a message
    // box owned by the dialog is counted.
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s.owner &&
        WindowText(GetDlgItem(window, IDC_PROGRESS_TEXT)) == text::kDirectLoading)
        s.found.push_back(window);
    // TRUE keeps the enumeration going after a match, so a second loading window would be found as
    // well and break the expected count of one.
    return TRUE;
}

// The shown windows of this thread that the dialog owns with the loading text.
std::vector<HWND> ShownLoadingWindows(HWND dialog) {
    LoadingWindowSearch search{dialog, {}};
    // The enumeration finishes before this call returns, so passing the address of a local is
    // fine. Windows of other threads are not visited.
    EnumThreadWindows(GetCurrentThreadId(), CollectLoadingWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

POINT CentreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// While a drop loads (here: while the message that its file is missing is up)
// one loading window shows, top-most and centred over the dialog where it is
// now; once the drop is handled none shows. Every drop alike.
TEST_F(WallpaperDirectTest, EveryDropShowsTheLoadingWindowOverTheDialogUntilItIsHandled) {
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        for (int drop = 0; drop < 3; ++drop) {
            SCOPED_TRACE(drop);
            // The dialog goes to (40, 30), (100, 70) and (160, 110) in turn. A loading window left
            // where the previous drop had put it would be 60 pixels off across and 40 down.
            SetWindowPos(window, nullptr, 40 + 60 * drop, 30 + 40 * drop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            std::vector<HWND> atBox;
            // The windows are collected while the box is up, the one moment at which the load is
            // sure to be still in progress. The box is answered within DropFiles, so atBox is
            // filled when that returns.
            AnswerNextBox([&] { atBox = ShownLoadingWindows(window); });
            DropFiles(window, {folder_ + "missing.bmp"});
            ASSERT_EQ(atBox.size(), 1u);
            EXPECT_NE(GetWindowLongA(atBox[0], GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
            const POINT loading = CentreOf(atBox[0]), owner = CentreOf(window);
            // Centres are halves cut to whole pixels, here and wherever the window is placed, so
            // an odd and an even width can put them one pixel apart.
            EXPECT_LE(std::abs(loading.x - owner.x), 1);
            EXPECT_LE(std::abs(loading.y - owner.y), 1);
            EXPECT_TRUE(ShownLoadingWindows(window).empty());
            DropFiles(window, {folder_ + "small.bmp"});
            EXPECT_TRUE(ShownLoadingWindows(window).empty());
            EXPECT_EQ(dialog.PicturePath(), paths_.directFile);
        }
    });
}

TEST_F(WallpaperDirectTest, DroppedFolderOrArchiveOpensACatalogueAndThePreviewStays) {
    // The archive plug-in of the program's own build reads the ZIP made by Python's zipfile.
    ASSERT_TRUE(settings_.WriteString(settings::kDefaultData, settings::kSpiFold.name, PINWALL_PLUGIN_DIR));
    CreateDirectoryA((folder_ + "photos").c_str(), nullptr);
    WritePicture(folder_ + "photos\\one.bmp", Solid(40, 30, kGreen));
    const std::string archive = std::string(PINWALL_FIXTURES) + "/zip/python.zip";
    const struct {
        const char* what;
        std::string path;
    } cases[] = {{"folder", folder_ + "photos"}, {"archive", archive}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
        Run(dialog, [&](HWND window) {
            SizePreviewBox(window, 180, 150);
            // Gives the preview something to keep: the folder or archive must leave this picture
            // on show, yet take away the possibility of applying it.
            DropFiles(window, {folder_ + "small.bmp"});
            DropFiles(window, {c.path});
            EXPECT_EQ(dialog.Catalogues().OpenCount(), 1);
            EXPECT_EQ(PreviewPixel(window, 90, 75), kBlue) << "the previous picture";
            EXPECT_FALSE(ApplyEnabled(window));
        });
        EXPECT_EQ(dialog.Catalogues().OpenCount(), 0) << "closed with the dialog";
        // Reports each unexpected box with its text, so that a failure of the plug-in or the
        // archive can be read from the test's output.
        for (const Box& box : Boxes(*driver_)) ADD_FAILURE() << box.first << ": " << box.second;
    }
}

TEST_F(WallpaperDirectTest, PictureThatDoesNotLoadShowsItsCodesMessageAndClearsThePath) {
    WriteTextFile(folder_ + "notes.bmp", "no picture in here");
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        SizePreviewBox(window, 180, 150);
        DropFiles(window, {folder_ + "small.bmp"});
        AnswerNextBox();
        DropFiles(window, {folder_ + "notes.bmp"});
        const std::vector<Box> boxes = Boxes(*driver_);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, text::kLoadErrorCaption);
        EXPECT_EQ(boxes[0].second, "対応するSusie32 Plug-inがありません。");
        // Unlike a missing path, which leaves the old picture on show, a file that exists but
        // fails to load clears the path, and the box falls back to the plain background.
        EXPECT_EQ(dialog.PicturePath(), "");
        EXPECT_FALSE(ApplyEnabled(window));
        EXPECT_EQ(PreviewPixel(window, 90, 75), DesktopColour()) << "no picture path: only the desktop colour";
    });
}

TEST_F(WallpaperDirectTest, PictureGivenAtOpeningThatFailsEndsTheDialogAsCancelled) {
    const struct {
        const char* what;
        std::string path;
        Box box;
    } cases[] = {
        {"missing", folder_ + "missing.bmp", {text::kAppCaption, text::kDirectPathNotFound}},
        {"not a picture", folder_ + "notes.bmp", {text::kLoadErrorCaption, "対応するSusie32 Plug-inがありません。"}},
    };
    WriteTextFile(folder_ + "notes.bmp", "no picture in here");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CWallpaperDirectDlg dialog(MakeCatalogueSet, c.path.c_str(), nullptr, nullptr, store_);
        // Run is not used here: it waits for the dialog to be driven and closed by its button,
        // while this one ends by itself once the message is answered. The driver is therefore set
        // up by hand.
        driver_.emplace();
        AnswerNextBox();
        // 1 is the result of closing with the button, as
        // ClosingHandsTheMainWindowRoleBackAndEndsWithOne checks, so a failed opening must give
        // something else.
        EXPECT_NE(dialog.DoModal(), 1);
        EXPECT_EQ(Boxes(*driver_), std::vector<Box>{c.box});
    }
}

TEST_F(WallpaperDirectTest, WorkFileThatCannotBeWrittenIsReported) {
    // A folder where the work file goes.
    ASSERT_TRUE(CreateDirectoryA(paths_.directFile, nullptr));
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        AnswerNextBox();
        DropFiles(window, {folder_ + "small.bmp"});
        EXPECT_EQ(Boxes(*driver_), (std::vector<Box>{{text::kAppCaption, text::kDirectFileFailed}}));
        EXPECT_EQ(dialog.PicturePath(), "");
        EXPECT_FALSE(ApplyEnabled(window));
    });
    EXPECT_TRUE(GetFileAttributesA(paths_.directFile) & FILE_ATTRIBUTE_DIRECTORY) << "left as it was";
    // TearDown clears only the wallpaper file's place and the test folder, so this folder has to
    // be removed here or it would block the work file of later tests.
    RemoveDirectoryA(paths_.directFile);
}

TEST_F(WallpaperDirectTest, RealPhotoBecomesTheWorkFileAsLibjpegDecodesIt) {
    // libjpeg-turbo's test photo and its own decode of it (testorig.ppm).
    const std::string pictures = std::string(PINWALL_TEST_PICTURES) + "/libjpeg-turbo/testimages/";
    const RgbPicture reference = ReadPpm(pictures + "testorig.ppm");
    ASSERT_EQ(reference.width, 227);
    CWallpaperDirectDlg dialog(MakeCatalogueSet, (pictures + "testorig.jpg").c_str(), nullptr, nullptr, store_);
    Run(dialog, [&](HWND window) {
        EXPECT_TRUE(ApplyEnabled(window));
        PackedDib work;
        ASSERT_GT(ReadBmp(paths_.directFile, 0, nullptr, 0, work), 0);
        ASSERT_EQ(work.Header().width, reference.width);
        ASSERT_EQ(work.Header().height, reference.height);
        // Sums the differences of all channels; the work file holds blue, green, red and the
        // reference red, green, blue, hence 2 - c. Their mean must stay below one step of 255,
        // which leaves room for rounding but not for a shifted picture or swapped channels.
        double difference = 0;
        for (int y = 0; y < reference.height; ++y)
            for (int x = 0; x < reference.width; ++x)
                for (int c = 0; c < 3; ++c) difference += std::abs(work.Pixel24(x, y)[2 - c] - reference.At(x, y)[c]);
        EXPECT_LT(difference / (reference.width * reference.height * 3.0), 1.0);
    });
}

TEST_F(WallpaperDirectTest, ClosingHandsTheMainWindowRoleBackAndEndsWithOne) {
    CWnd tray;
    ASSERT_TRUE(tray.CreateEx(0, nullptr, "tray", WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
    CWnd* const mainBefore = TheTestApp().m_pMainWnd;
    CWallpaperDirectDlg dialog(MakeCatalogueSet, nullptr, &tray, nullptr, store_);
    std::string title;
    EXPECT_EQ(Run(dialog,
                  [&](HWND window) {
                      // Done once the dialog is open, in place of the mode that normally starts
                      // it, so that closing has a role to hand back to the tray.
                      TheTestApp().m_pMainWnd = &dialog;  // the mode made it the main window
                      title = WindowText(window);
                  }),
              1);
    EXPECT_EQ(TheTestApp().m_pMainWnd, &tray);
    // rfind with position 0 can match only at the very start, so this tests for a prefix and
    // allows more text after it.
    EXPECT_EQ(title.rfind(kDirectTitlePrefix, 0), 0u) << title;
    // tray is a local, so the application must stop pointing to it before the test ends.
    TheTestApp().m_pMainWnd = mainBefore;
}

TEST(WallpaperDirectMode, TrayCommandRunsWallpaperDirectAsTheMainWindow) {
    CSettingIO settings;
    DeleteFileA(settings.Path());
    // Puts the main window back even when an assertion leaves the block early. It is declared
    // after the tray and so destroyed before it, and the application never points to a tray that
    // is gone.
    struct MainWindowBack {
        CWnd* const before = TheTestApp().m_pMainWnd;
        ~MainWindowBack() { TheTestApp().m_pMainWnd = before; }
    };
    {
        CTrayWindow tray;
        const MainWindowBack mainBack;
        ASSERT_TRUE(tray.Create());
        TheTestApp().m_pMainWnd = &tray;
        DialogDriver driver;
        // The dialog exists only while the command below is being handled, so its state is noted
        // in these locals and checked afterwards.
        bool running = false;
        bool isMain = false;
        std::string title;
        driver.Then([&](HWND window) {
            running = tray.IsModeRunning(Mode::Direct);
            isMain = AfxGetMainWnd() && AfxGetMainWnd()->m_hWnd == window;
            title = WindowText(window);
            ClickButton(window, IDC_DIRECT_CLOSE);
        });
        // SendMessage returns only when the command has been handled, which includes the whole
        // life of the modal dialog. The checks below thus see the tray after the mode has ended.
        tray.SendMessage(WM_COMMAND, ID_TRAY_DIRECT);
        EXPECT_EQ(title, kDirectTitlePrefix);
        EXPECT_TRUE(running);
        EXPECT_TRUE(isMain);
        EXPECT_EQ(AfxGetMainWnd(), &tray);
        EXPECT_TRUE(tray.IsIdle());
    }
    DeleteFileA(settings.Path());
}

// ---------------------------------------------------------------------------
// The real program: a picture start opens Wallpaper Direct, a second picture
// start hands its path over and ends.

class Process {
public:
    // CreateProcessA takes the command line as a writable buffer, so the string is passed by value
    // and its own copy handed over. If the start fails, process_ stays empty and Started() is
    // false.
    explicit Process(std::string commandLine) {
        STARTUPINFOA startup{sizeof startup};
        PROCESS_INFORMATION started{};
        commandLine.push_back('\0');
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &started))
            return;
        // The thread handle is not needed; the wrapper closes it on leaving, and only the process
        // handle is kept.
        fw::KernelHandle thread(started.hThread);
        process_ = fw::KernelHandle(started.hProcess);
        id_ = started.dwProcessId;
    }
    ~Process() {
        // Ends a program that a failed test left running, so it neither outlives the test nor
        // keeps its files in use. One that has already ended is left alone.
        if (process_ && !Ended(0)) TerminateProcess(process_.Get(), 99);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    DWORD id() const { return id_; }
    // A wait of 0 only asks for the present state, which lets PumpUntil poll it while messages go
    // on being handled. It needs a process that was started.
    bool Ended(DWORD waitMs) const { return WaitForSingleObject(process_.Get(), waitMs) == WAIT_OBJECT_0; }

private:
    fw::KernelHandle process_;
    DWORD id_ = 0;
};

// The process's visible Wallpaper Direct window.
HWND DirectWindowOf(DWORD process) {
    // Each search continues behind the window found last. The class is that of standard dialogs
    // and the title must match in full; as other processes may show the same title, the owner is
    // compared too.
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", kDirectTitlePrefix); w;
         w = FindWindowExA(nullptr, w, "#32770", kDirectTitlePrefix)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

TEST(WallpaperDirectProgram, SecondPictureStartHandsItsPathToTheOpenWindow) {
    const std::string folder = MakeTestFolder("direct-program");
    const std::string program = folder + "\\PinWall.exe";
    // The program runs from a folder of its own, where the settings file is written next to it and
    // the work file is expected below it, so an installed copy's files are not involved.
    ASSERT_TRUE(CopyFileA(PINWALL_PROGRAM, program.c_str(), FALSE));
    WriteTextFile(folder + "\\PinWall.ini", "[SystemData]\r\nRegCheckedFlag=1\r\n[DefaultData]\r\nSpiFold=\r\n");
    WritePicture(folder + "\\first.bmp", Solid(64, 48, kRed));
    // The blank in the name shows that the path survives the command line and the handing over in
    // one piece; a path cut at the blank would name no file.
    WritePicture(folder + "\\second picture.bmp", Solid(32, 24, kBlue));
    const std::string workFile = folder + "\\ALBUM\\" + kDirectFileName;
    {
        Process first("\"" + program + "\" \"" + folder + "\\first.bmp\"");
        ASSERT_TRUE(first.Started());
        HWND window = nullptr;
        // The condition stores the window as well as testing for it, so it can be closed below. It
        // stays null if the wait runs out, hence the check before posting.
        EXPECT_TRUE(PumpUntil([&] { return (window = DirectWindowOf(first.id())) != nullptr; }));
        EXPECT_EQ(BmpColour(workFile, 0, 0), kRed);

        Process second("\"" + program + "\" \"" + folder + "\\second picture.bmp\"");
        ASSERT_TRUE(second.Started());
        EXPECT_TRUE(PumpUntil([&] { return second.Ended(0); })) << "the second start ends after handing over";
        EXPECT_EQ(BmpColour(workFile, 0, 0), kBlue);
        EXPECT_EQ(BmpSize(workFile).cx, 32);

        // Posted rather than sent, so the test does not wait inside another process while that one
        // closes; PumpUntil does the waiting.
        if (window) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(PumpUntil([&] { return first.Ended(0); })) << "the program ends with its window";
    }
    // Both Process objects are gone by now, so no program still running can hold the work file or
    // keep the copied program from being removed with the folder.
    EXPECT_FALSE(FileExists(workFile));
    RemoveTree(folder);
}

}  // namespace
