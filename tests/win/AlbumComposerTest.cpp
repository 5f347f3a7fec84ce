// Album composition with real photo panels on the desktop: the main bar's
// steps and texts, the stacking order, clipping at the screen's edge, the
// three backgrounds (the over-the-wallpaper one against the installed
// wallpaper), the Active Desktop refusal, the comment dialog, resampling with
// and without "GRAPH_HOKAN_FLG", and what the write and install failures leave.
// The album file and the installed wallpaper file are checked pixel by pixel
// against a picture of the panels' places painted here.
#include "album/AlbumComposer.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "album/core/AlbumHeader.h"
#include "framework/Handles.h"
#include "image/core/BmpCodec.h"
#include "image/core/PngCodec.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/DualProgressDlg.h"
#include "services/SettingIO.h"
#include "services/ShellProbes.h"
#include "services/WallpaperValues.h"
#include "shell/BasicPage.h"
#include "tests/core/FileBytes.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

// Three different channel values, so that swapped colour channels show as a difference.
constexpr COLORREF kOwnBackground = RGB(12, 34, 56);
constexpr COLORREF kFrameColour = RGB(250, 0, 250);

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// A 24-bit DIB stores blue, green, red in that order. The point is not checked here:
// ExpectedPicture tests it with Inside() first, and Photo() stays within its own loops.
void PutPixel(PackedDib& dib, int x, int y, COLORREF colour) {
    uint8_t* p = dib.Pixel24(x, y);
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
}

COLORREF PixelOf(const PackedDib& dib, int x, int y) {
    // The cast only gets at Pixel24 from a const picture; nothing is written through the pointer.
    const uint8_t* p = const_cast<PackedDib&>(dib).Pixel24(x, y);
    return RGB(p[2], p[1], p[0]);
}

// A picture whose every pixel differs from its neighbours, so that a picture
// drawn a pixel off, turned or from another photo shows.
PackedDib Photo(int width, int height, int seed) {
    // A step right adds 5 to red and 1 to blue, a step down 3 to green and 1 to blue, all modulo
    // 256. With seed 1 the pixel (0, 0) is (70, 30, 90) and (1, 0) is (75, 30, 91); another seed
    // shifts all three channels.
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            PutPixel(dib, x, y, RGB((x * 5 + seed * 70) & 255, (y * 3 + seed * 30) & 255, (x + y + seed * 90) & 255));
    return dib;
}

// The picture composition should give, painted pixel by pixel.
class ExpectedPicture {
public:
    // dib_ is made from width_ and height_, so these two must stay declared before it: members are
    // initialised in the order of their declaration.
    explicit ExpectedPicture(COLORREF background)
        : width_(ScreenWidth()), height_(ScreenHeight()), dib_(PackedDib::Make24(width_, height_)) {
        Fill(0, 0, width_, height_, background);
    }
    // Later calls paint over earlier ones, so a test paints from the back to the front. Parts
    // outside the screen are skipped pixel by pixel, which lets a rectangle start at a negative
    // point.
    void Fill(int left, int top, int width, int height, COLORREF colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (Inside(x, y)) PutPixel(dib_, x, y, colour);
    }
    // The source pixel keeps its own coordinates when the target is clipped: put at left -30,
    // column 30 of the picture lands in screen column 0.
    void Put(const PackedDib& picture, int left, int top) {
        for (int y = 0; y < picture.Header().height; ++y)
            for (int x = 0; x < picture.Header().width; ++x)
                if (Inside(left + x, top + y)) PutPixel(dib_, left + x, top + y, PixelOf(picture, x, y));
    }
    const PackedDib& Dib() const { return dib_; }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int width_, height_;
    PackedDib dib_;
};

// The bytes of all rows together, not of one: a 40x30 picture has 120 bytes a row and 3600 in all.
// The copies below rely on both sides being 24-bit pictures of the same size.
size_t RowBytes(const PackedDib& dib) {
    return RowStride(dib.Header().width, 24) * static_cast<size_t>(dib.Header().height);
}

// The first pixel where two pictures of the screen's size differ, or "same".
std::string FirstDifference(const PackedDib& got, const PackedDib& want) {
    if (!got) return "no picture";
    // The sizes must agree before the loops, which run over the wanted picture's size and read
    // both pictures at each point.
    if (got.Header().width != want.Header().width || got.Header().height != want.Header().height)
        return "size " + std::to_string(got.Header().width) + "x" + std::to_string(got.Header().height);
    for (int y = 0; y < want.Header().height; ++y)
        for (int x = 0; x < want.Header().width; ++x)
            if (PixelOf(got, x, y) != PixelOf(want, x, y)) {
                char text[80];
                // A COLORREF holds blue in its high byte, so the text reads blue, green, red:
                // kOwnBackground, RGB(12, 34, 56), prints as 38220c.
                std::snprintf(text, sizeof text, "(%d, %d): %06lx instead of %06lx", x, y,
                              static_cast<unsigned long>(PixelOf(got, x, y)),
                              static_cast<unsigned long>(PixelOf(want, x, y)));
                return text;
            }
    return "same";
}

PackedDib AlbumPicture(const std::string& path) {
    PackedDib picture;
    // The PNG starts behind the album header, so reading begins at that offset. The result is not
    // looked at here: callers test the picture itself, and FirstDifference reports an empty one as
    // "no picture".
    ReadPng(path.c_str(), kAlbumHeaderSize, nullptr, 0, picture);
    return picture;
}

// The pixel rows of a BMP file as one 24-bit picture.
PackedDib BmpPicture(const std::string& path) {
    PackedDib picture;
    const std::vector<uint8_t> bytes = FileBytes(path);
    constexpr size_t kFileHeader = 14;
    // A file too short for both headers, or a missing one read as no bytes, gives an empty picture
    // instead of a read past the end.
    if (bytes.size() < kFileHeader + kDibHeaderSize) return picture;
    DibHeader header;
    // Copied out rather than read in place, as the header lies 14 bytes into the buffer, where its
    // fields need not be aligned.
    std::memcpy(&header, bytes.data() + kFileHeader, sizeof header);
    picture = PackedDib::Make24(header.width, header.height);
    // The size needed is known only from the header just read. A file cut off within its rows
    // counts as no picture; the rows are expected right behind the header, as in a 24-bit file
    // without a colour table.
    if (bytes.size() < kFileHeader + kDibHeaderSize + RowBytes(picture)) return PackedDib();
    std::memcpy(picture.Bits(), bytes.data() + kFileHeader + kDibHeaderSize, RowBytes(picture));
    return picture;
}

// The message boxes among the dialogs seen (the progress window is one too).
std::vector<DialogDriver::Seen> MessageBoxesSeen(const DialogDriver& driver) {
    std::vector<DialogDriver::Seen> boxes;
    for (const DialogDriver::Seen& seen : driver.seen())
        if (seen.hasIcon) boxes.push_back(seen);
    return boxes;
}

// Dispatches what is queued for this thread and returns once the queue is empty, without waiting
// for more. TearDown uses it so that messages left by one test are not handled during the next.
void PumpMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

BOOL CALLBACK NoteProgressWindow(HWND window, LPARAM found) {
    // One bar alone would not tell this window from another, so both controls must be there. The
    // flag is only ever set, never cleared, so the caller has to start it at false.
    if (GetDlgItem(window, IDC_DUAL_UPPER_BAR) && GetDlgItem(window, IDC_DUAL_LOWER_BAR))
        *reinterpret_cast<bool*>(found) = true;
    // TRUE goes on to the next window; stopping early would gain nothing.
    return TRUE;
}

// Whether this thread shows a progress window with two bars.
bool ProgressWindowOpen() {
    bool open = false;
    // EnumThreadWindows also reports hidden windows, so a progress window that was merely hidden
    // instead of destroyed still counts as open.
    EnumThreadWindows(GetCurrentThreadId(), NoteProgressWindow, reinterpret_cast<LPARAM>(&open));
    return open;
}

// The shell's desktop with an Active Desktop window in its view, for its lifetime.
class FakeActiveDesktop {
public:
    FakeActiveDesktop() {
        manager_ = Make(kProgramManagerClass, kProgramManagerTitle, nullptr);
        // The inner call runs first, giving the chain manager, view, Active Desktop, each the
        // parent of the next. None of them has WS_VISIBLE, so the desktop under test looks the
        // same.
        Make(kActiveDesktopClass, "", Make(kDesktopViewClass, "", manager_));
    }
    // Destroying the manager destroys its child windows too, which is why only its handle is kept.
    ~FakeActiveDesktop() { DestroyWindow(manager_); }
    FakeActiveDesktop(const FakeActiveDesktop&) = delete;
    FakeActiveDesktop& operator=(const FakeActiveDesktop&) = delete;

private:
    static HWND Make(const char* className, const char* title, HWND parent) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = className;
        RegisterClassA(&wc);  // already registered by an earlier case is fine
        // A child window needs a parent, so the window without one becomes a popup at the top
        // level.
        return CreateWindowExA(0, className, title, parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    HWND manager_;
};

// The layout editor's part: a window of the screen's format.
class Editor : public CWnd {
public:
    // One pixel large and not shown, so it covers nothing; the tests need its handle as the parent
    // given to the panels and the composer.
    Editor() { CreateEx(0, nullptr, "editor", WS_POPUP, RECT{0, 0, 1, 1}, nullptr); }
};

// A composer whose comment is given (or asked with the real dialog) and
// which notes the progress window at each move of its main bar.
class TestComposer : public CAlbumComposer {
public:
    using CAlbumComposer::CAlbumComposer;

    // When true, the base class asks with its dialog, and answer and comment below are not used.
    bool realDialog = false;
    bool answer = true;
    std::string comment = "test album";
    bool asked = false;

    // What the controls themselves held just after a move: the upper bar's position and upper
    // limit, the lower bar's position and the text shown.
    struct Step {
        int position, high, photoPosition;
        std::string text;
    };
    std::vector<Step> steps;

    std::vector<int> Positions() const {
        std::vector<int> positions;
        for (const Step& step : steps) positions.push_back(step.position);
        return positions;
    }
    // The first step at this position, or nullptr if the bar never stopped there. The pointer
    // leads into steps, so it holds only until another step is added.
    const Step* At(int position) const {
        for (const Step& step : steps)
            if (step.position == position) return &step;
        return nullptr;
    }

protected:
    bool AskComment(std::string& text) override {
        // Noted before the two ways part, so a test can tell a refusal before the comment from a
        // cancelled one even though both end as Stopped.
        asked = true;
        if (realDialog) return CAlbumComposer::AskComment(text);
        text = comment;
        return answer;
    }
    void MoveBar(const CDualProgressDlg& progress, int position) override {
        // The base class moves the bar first; the values are then read back from the controls, so
        // a position or text that did not reach the window is noticed.
        CAlbumComposer::MoveBar(progress, position);
        const HWND bar = progress.UpperBar();
        // PBM_GETRANGE returns the upper limit when its first parameter is FALSE and the lower one
        // when it is TRUE.
        steps.push_back({static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)),
                         static_cast<int>(SendMessageA(bar, PBM_GETRANGE, FALSE, 0)),
                         static_cast<int>(SendMessageA(progress.LowerBar(), PBM_GETPOS, 0, 0)),
                         WindowText(progress.Text())});
    }
};

// The three backgrounds, compared with what the desktop holds.
struct BackgroundCase {
    const char* name;
    int mode;
    bool withWallpaper;  // a wallpaper installed centred (else one whose file is missing)
};

class AlbumComposition : public testing::Test {
protected:
    void SetUp() override {
        // The trailing backslash lets file names be appended directly; TearDown takes it off again
        // for RemoveTree.
        folder_ = MakeTestFolder("AlbumComposer") + "\\";
        for (auto& slot : slots_) slot = std::make_unique<CPhotoPanel>(editor_.m_hWnd, editor_.m_hWnd);
        // The setting is in a file outside the test folder, so it is removed before and after each
        // test; otherwise one test's value would decide how the next one draws.
        SetInterpolation(nullptr);
    }
    void TearDown() override {
        // The panels go first, while the editor window they were made with still exists.
        for (auto& slot : slots_) slot.reset();
        // A test may leave the wallpaper file read-only, and Windows does not delete such a file.
        SetFileAttributesA(Paths().wallpaperFile, FILE_ATTRIBUTE_NORMAL);
        RemoveTree(folder_.substr(0, folder_.size() - 1));
        SetInterpolation(nullptr);
        PumpMessages();
    }

    AlbumStore Store() const { return AlbumStore(folder_.c_str()); }
    StorePaths Paths() const { return Store().BuildStorePaths(); }
    // "GRAPH_HOKAN_FLG" set to the text, or removed for null.
    static void SetInterpolation(const char* value) {
        const CSettingIO stored;
        WritePrivateProfileStringA(settings::kDefaultData, settings::kPhotoInterpolation.name, value, stored.Path());
    }

    // A photo pinned in the slot with its window's corner at the point.
    CPhotoPanel& Pin(int slot, const PackedDib& picture, POINT at, int rank, int frame = 0) {
        CPhotoPanel& panel = *slots_[slot];
        panel.path = "photo.bmp";
        PhotoPanelDefaults defaults;
        defaults.frameWidth = frame;
        defaults.frameColour = kFrameColour;
        // CreatePanel takes its picture by move, so it gets a copy; the caller still needs the
        // original to paint the expected picture.
        PackedDib copy = PackedDib::Make24(picture.Header().width, picture.Header().height);
        std::memcpy(copy.Bits(), picture.Bits(), RowBytes(picture));
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this method has to
        // return the panel.
        EXPECT_EQ(panel.CreatePanel(slot, std::move(copy), 1, defaults), CPhotoPanel::kCreated);
        // The size is the picture's without the frame, while the point is the outer corner: with a
        // frame of 2 at (200, 150), the photo itself begins at (202, 152).
        panel.ShowAt({at.x, at.y}, {picture.Header().width, picture.Header().height});
        panel.rank = rank;
        return panel;
    }

    // A centred wallpaper of the picture, written beside the albums.
    void InstallWallpaperOf(const PackedDib& picture) {
        const std::string path = folder_ + "installed.bmp";
        ASSERT_TRUE(WriteBmp(path.c_str(), picture, picture.Length()));
        InstallWallpaperFile(path);
    }
    // The file need not exist: the background test names a missing one on purpose. The fields left
    // at zero give the centred placing that test expects.
    static void InstallWallpaperFile(const std::string& path) {
        WallpaperInfo info{};
        std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
        ASSERT_TRUE(InstallWallpaper(info));
    }

    // A kept panel is still in use, ready and has a live window; checking only one of these would
    // miss a panel that was half taken down.
    void ExpectPanelsKept(std::initializer_list<int> pinned) {
        for (int slot : pinned) {
            EXPECT_TRUE(slots_[slot]->InUse()) << slot;
            EXPECT_TRUE(slots_[slot]->IsReady()) << slot;
            EXPECT_TRUE(IsWindow(slots_[slot]->m_hWnd)) << slot;
        }
    }

    // Declared first, so it is constructed before and destroyed after all the other members.
    SavedWallpaper savedWallpaper_;
    // Declared before slots_, so the editor window also outlives the panels when TearDown has not
    // removed them.
    Editor editor_;
    std::string folder_;
    PhotoSlots slots_;
};

}  // namespace

TEST_F(AlbumComposition, TwoPhotosMoveTheBarTenStepsEachAndTheLastStepReachesTheTop) {
    Pin(0, Photo(40, 30, 1), {100, 100}, 2);
    Pin(1, Photo(50, 20, 2), {300, 200}, 1);
    const DialogDriver driver;  // after the panels: they are dialogs too
    TestComposer composer(editor_.m_hWnd, Store());
    ASSERT_EQ(composer.Compose(slots_, {AlbumBackground::kOwnColour, kOwnBackground}),
              CAlbumComposer::Result::Composed);

    // Position 8 belongs to the background over the wallpaper, so the own colour goes from 7 to 9.
    // The two photos take the bar from 10 over 20 to 30, and nine single steps end at 39.
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 20, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    EXPECT_EQ(composer.Positions(), expected);
    // Checked at each step, the first at 0 included: the limit has to be right before the bar
    // first moves, or the share shown would jump.
    for (const TestComposer::Step& step : composer.steps) EXPECT_EQ(step.high, 39) << step.position;
    const struct {
        int position;
        const char* text;
    } texts[] = {{0, text::kComposePreparing}, {1, text::kComposePreparing}, {6, text::kComposeBackground},
                 {9, text::kComposePhotos},    {20, text::kComposePhotos},   {30, text::kComposePhotos},
                 {31, text::kComposePixels},   {34, text::kComposeAlbum},    {36, text::kComposeAlbum},
                 {37, text::kComposeCompressing}, {38, text::kComposeCompressing}, {39, text::kComposeDone}};
    for (const auto& c : texts) {
        const TestComposer::Step* step = composer.At(c.position);
        ASSERT_NE(step, nullptr) << c.position;
        EXPECT_EQ(step->text, c.text) << c.position;
    }
    // Compose must have closed its progress window by the time it returns.
    EXPECT_FALSE(ProgressWindowOpen());
    EXPECT_TRUE(MessageBoxesSeen(driver).empty());
}

TEST_F(AlbumComposition, TheAlbumAndTheWallpaperShowThePanelsInTheirOrderClippedAtTheScreensEdge) {
    const int w = ScreenWidth(), h = ScreenHeight();
    const PackedDib back = Photo(120, 90, 1), front = Photo(80, 60, 2), right = Photo(64, 48, 3),
                    left = Photo(70, 40, 4);
    // Slot order would draw the back photo last: the ranks decide. Rank 21 is
    // a photo just sent to the back before the ranks were numbered again.
    Pin(3, back, {200, 150}, CPhotoPanel::kSentBack, 2);
    // The slots, 0 to 3, and the ranks disagree on purpose. Rank 1 is the front, and drawing goes
    // from the highest rank down to it.
    Pin(0, front, {260, 190}, 1);
    // Only the upper left 20x10 pixels of this 64x48 photo are on the screen.
    Pin(1, right, {w - 20, h - 10}, 2);
    // The first 30 of its 70 columns lie left of the screen, so columns 30 to 69 show.
    Pin(2, left, {-30, 300}, 3);
    TestComposer composer(editor_.m_hWnd, Store());
    composer.realDialog = true;
    DialogDriver driver;
    driver.Then([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_ALBUM_COMMENT, "海の写真");
        ClickButton(dialog, IDOK);
    });
    ASSERT_EQ(composer.Compose(slots_, {AlbumBackground::kOwnColour, kOwnBackground}),
              CAlbumComposer::Result::Composed);

    ExpectedPicture expected(kOwnBackground);
    // The frame adds 2 on each side, so 120x90 becomes 124x94, and the photo is put 2 further in.
    expected.Fill(200, 150, 124, 94, kFrameColour);
    expected.Put(back, 202, 152);
    expected.Put(left, -30, 300);
    expected.Put(right, w - 20, h - 10);
    // Painted last, as it has rank 1. It covers the back photo from (260, 190) to (321, 241),
    // 62x52 pixels, so a wrong order changes the picture there.
    expected.Put(front, 260, 190);
    ASSERT_FALSE(composer.AlbumPath().empty());
    EXPECT_EQ(FirstDifference(AlbumPicture(composer.AlbumPath()), expected.Dib()), "same");

    const std::vector<uint8_t> file = FileBytes(composer.AlbumPath());
    // Must hold before the copy below, which reads a full header from the file's bytes.
    ASSERT_GE(file.size(), kAlbumHeaderSize);
    uint8_t bytes[kAlbumHeaderSize];
    std::memcpy(bytes, file.data(), sizeof bytes);
    const AlbumHeader header = ParseAlbumHeader(bytes);
    EXPECT_STREQ(header.comment, "海の写真");
    EXPECT_EQ(header.width, w);
    EXPECT_EQ(header.height, h);
    const fw::WindowDc screen(nullptr);
    // The depth recorded is the screen's, whatever the depth of the stored picture.
    EXPECT_EQ(header.colourDepth, GetDeviceCaps(screen.Get(), BITSPIXEL));
    // Exactly one file, named after the creation time in its own header, so the name and the
    // header must come from the same reading of the clock.
    EXPECT_EQ(FilesIn(Paths().albumFolder), std::vector<std::string>{std::string(header.created) + ".ALB"});

    const StorePaths paths = Paths();
    EXPECT_EQ(DesktopRegistryText(kWallpaperValue), paths.wallpaperFile);
    EXPECT_EQ(DesktopRegistryText(kTileValue), "0");
    // The wallpaper file must hold the same pixels as the album, although the two are written in
    // different formats.
    EXPECT_EQ(FirstDifference(BmpPicture(paths.wallpaperFile), expected.Dib()), "same");
    for (int slot : {0, 1, 2, 3}) EXPECT_TRUE(slots_[slot]->InUse());  // the editor removes them on closing
}

TEST_F(AlbumComposition, TheBackgroundIsTheOwnColourTheDesktopColourOrTheDesktopAsItShows) {
    const BackgroundCase cases[] = {
        {"own colour", AlbumBackground::kOwnColour, true},
        {"desktop colour", AlbumBackground::kDesktopColour, true},
        {"over the wallpaper", AlbumBackground::kOverWallpaper, true},
        {"over a wallpaper whose file is gone", AlbumBackground::kOverWallpaper, false},
    };
    // If both colours were equal, the first two modes could not be told apart and the test would
    // prove nothing.
    ASSERT_NE(GetSysColor(COLOR_BACKGROUND), kOwnBackground);
    const PackedDib wallpaper = Photo(64, 48, 5), photo = Photo(30, 20, 6);
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withWallpaper)
            InstallWallpaperOf(wallpaper);
        else
            InstallWallpaperFile(folder_ + "gone.bmp");
        // The corner of a centred 64x48 wallpaper. On a 1024x768 screen it is (480, 360); the
        // photo then starts at (530, 390), with 14 of its 30 columns and 18 of its 20 rows over
        // the wallpaper.
        const int x = (ScreenWidth() - 64) / 2, y = (ScreenHeight() - 48) / 2;
        Pin(0, photo, {x + 50, y + 30}, 1);  // half over the wallpaper
        TestComposer composer(editor_.m_hWnd, Store());
        ASSERT_EQ(composer.Compose(slots_, {c.mode, kOwnBackground}), CAlbumComposer::Result::Composed);

        // Both modes other than the own colour start from the desktop colour; where the
        // wallpaper's file is gone, nothing else is painted under the photo.
        ExpectedPicture expected(c.mode == AlbumBackground::kOwnColour ? kOwnBackground
                                                                       : GetSysColor(COLOR_BACKGROUND));
        if (c.mode == AlbumBackground::kOverWallpaper && c.withWallpaper) expected.Put(wallpaper, x, y);
        expected.Put(photo, x + 50, y + 30);
        EXPECT_EQ(FirstDifference(AlbumPicture(composer.AlbumPath()), expected.Dib()), "same");
        const TestComposer::Step* capture = composer.At(8);
        // Step 8 comes with the mode, not with the wallpaper, so it is expected even when the file
        // is gone.
        EXPECT_EQ(capture != nullptr, c.mode == AlbumBackground::kOverWallpaper);
        // The next round pins slot 0 again, and the album is deleted so that each case starts
        // without one.
        slots_[0]->RemovePanel();
        DeleteFileA(composer.AlbumPath().c_str());
    }
}

TEST_F(AlbumComposition, OverTheWallpaperWithTheActiveDesktopOnIsRefusedBeforeTheComment) {
    Pin(0, Photo(40, 30, 1), {100, 100}, 1);
    const FakeActiveDesktop shell;
    // Makes sure the program's own probe takes the fake windows for an Active Desktop; otherwise
    // the refusal below could not come.
    ASSERT_TRUE(IsActiveDesktop());
    const struct {
        int mode;
        bool refused;
    } cases[] = {{AlbumBackground::kOverWallpaper, true},
                 {AlbumBackground::kOwnColour, false},
                 {AlbumBackground::kDesktopColour, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        DialogDriver driver;
        // A click is queued only where a message box is expected; the other cases must show no
        // dialog at all.
        if (c.refused) driver.ThenClick(IDOK);
        TestComposer composer(editor_.m_hWnd, Store());
        // Ends the accepted cases at the comment, so every case returns Stopped and only asked
        // tells a refusal from a pass.
        composer.answer = false;
        EXPECT_EQ(composer.Compose(slots_, {c.mode, kOwnBackground}), CAlbumComposer::Result::Stopped);
        EXPECT_EQ(composer.asked, !c.refused);
        ASSERT_EQ(driver.seen().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(driver.seen()[0].text, text::kComposeActiveDesktop);
            EXPECT_EQ(driver.seen()[0].icon, DialogDriver::Icon::Warning);
            EXPECT_TRUE(driver.seen()[0].topMost);
        }
        // No step was noted, so the progress bar was not moved before the comment was answered.
        EXPECT_TRUE(composer.steps.empty());
    }
    ExpectPanelsKept({0});
}

TEST_F(AlbumComposition, AFailedWriteOrInstallKeepsThePanelsAndLeavesNoPartialFile) {
    const struct {
        const char* name;
        bool albumFolderIsAFile;  // else a read-only wallpaper file is in the way
        const char* message;
    } cases[] = {{"the album folder is a file", true, text::kComposeAlbumFileFailed},
                 {"a read-only wallpaper file", false, text::kComposeWallpaperFileFailed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string albums = folder_ + "ALBUM";
        RemoveTree(albums);
        const StorePaths paths = Paths();
        // The case before may have left the file read-only or in place; both are undone so that
        // each case meets only its own obstacle.
        SetFileAttributesA(paths.wallpaperFile, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(paths.wallpaperFile);
        if (c.albumFolderIsAFile) {
            // The name has to be free again here, as a file cannot be created where a folder of
            // that name stands.
            RemoveTree(albums);
            WriteTextFile(albums, "not a folder");
        } else {
            WriteTextFile(paths.wallpaperFile, "old wallpaper");
            SetFileAttributesA(paths.wallpaperFile, FILE_ATTRIBUTE_READONLY);
        }
        // Read before composing, to show afterwards that the desktop's setting did not change.
        const std::string installed = DesktopRegistryText(kWallpaperValue);
        Pin(0, Photo(40, 30, 1), {100, 100}, 2);
        Pin(5, Photo(30, 30, 2), {120, 110}, 1);
        DialogDriver driver;
        // The driver answers dialogs in the order they open. The progress window comes first and
        // needs no answer, but without this empty step it would use up the click meant for the
        // message box.
        driver.Then([](HWND) {});  // the progress window
        driver.ThenClick(IDOK);
        TestComposer composer(editor_.m_hWnd, Store());
        EXPECT_EQ(composer.Compose(slots_, {AlbumBackground::kOwnColour, kOwnBackground}),
                  CAlbumComposer::Result::Failed);
        const std::vector<DialogDriver::Seen> boxes = MessageBoxesSeen(driver);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].icon, DialogDriver::Icon::Warning);
        EXPECT_TRUE(boxes[0].topMost);
        EXPECT_FALSE(ProgressWindowOpen());
        ExpectPanelsKept({0, 5});
        EXPECT_EQ(DesktopRegistryText(kWallpaperValue), installed);

        // The album is written before the wallpaper, so a failure at the album leaves no path,
        // while one at the wallpaper comes when the album is already complete.
        if (c.albumFolderIsAFile) {
            EXPECT_TRUE(composer.AlbumPath().empty());
        } else {
            // The album stays and is whole; the wallpaper file is as it was.
            ASSERT_FALSE(composer.AlbumPath().empty());
            EXPECT_TRUE(AlbumPicture(composer.AlbumPath()));
            EXPECT_EQ(FilesIn(paths.albumFolder).size(), 1u);
            EXPECT_EQ(ReadTextFile(paths.wallpaperFile), "old wallpaper");
        }
        // No temporary file of the safe writer is left.
        for (const std::string& folder : {folder_, std::string(paths.albumFolder)})
            for (const std::string& name : FilesIn(folder)) EXPECT_NE(name.rfind("pwt", 0), 0u) << name;
        slots_[0]->RemovePanel();
        slots_[5]->RemovePanel();
        // The attribute goes first, so that the file can be deleted or replaced later.
        SetFileAttributesA(paths.wallpaperFile, FILE_ATTRIBUTE_NORMAL);
        // Removes the file that stood in the folder's place. In the other case ALBUM is a folder,
        // which DeleteFileA leaves alone.
        DeleteFileA(albums.c_str());
    }
}

TEST_F(AlbumComposition, CancellingTheCommentLeavesNoAlbumAndNoProgressWindow) {
    Pin(0, Photo(40, 30, 1), {100, 100}, 1);
    TestComposer composer(editor_.m_hWnd, Store());
    composer.realDialog = true;
    DialogDriver driver;
    driver.ThenClick(IDCANCEL);
    EXPECT_EQ(composer.Compose(slots_, {AlbumBackground::kOwnColour, kOwnBackground}),
              CAlbumComposer::Result::Stopped);
    // One dialog in all, the comment's own: neither a progress window nor a message box followed
    // the Cancel.
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].caption, "アルバムのコメント");
    EXPECT_TRUE(composer.steps.empty());
    EXPECT_FALSE(ProgressWindowOpen());
    EXPECT_TRUE(composer.AlbumPath().empty());
    // Cancelling must not leave even an empty album file behind.
    EXPECT_TRUE(FilesIn(Paths().albumFolder).empty());
    ExpectPanelsKept({0});
}

TEST_F(AlbumComposition, InterpolationResamplesAPhotoShownAtTwiceItsSizeOnlyWhenSet) {
    const struct {
        const char* value;  // "GRAPH_HOKAN_FLG"; null: missing
        bool resampled;
    } cases[] = {{"0", false}, {"1", true}, {nullptr, true}, {"2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        SetInterpolation(c.value);
        const PackedDib photo = Photo(40, 30, 1);
        CPhotoPanel& panel = Pin(0, photo, {100, 100}, 1);
        // The 40x30 photo is now shown at 80x60 while the panel still holds the picture as loaded,
        // so composing has something to resample.
        panel.SetPercent(200);
        TestComposer composer(editor_.m_hWnd, Store());
        ASSERT_EQ(composer.Compose(slots_, {AlbumBackground::kOwnColour, kOwnBackground}),
                  CAlbumComposer::Result::Composed);
        // Resampling replaces the picture the panel holds, so its size tells which way was taken:
        // 80x60 after resampling, 40x30 when the draw only stretched it.
        const SIZE held = panel.Picture().GetSize();
        EXPECT_EQ(held.cx, c.resampled ? 80 : 40);
        EXPECT_EQ(held.cy, c.resampled ? 60 : 30);
        const TestComposer::Step* drawn = composer.At(10);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->photoPosition, 0);  // the photo's bar is reset after each photo
        // The stretching draw doubles every pixel of the picture as loaded.
        const PackedDib album = AlbumPicture(composer.AlbumPath());
        ASSERT_TRUE(album);
        // Each source pixel fills a 2x2 block, of which the first and the last pixel are compared:
        // (13, 7) must appear at (126, 114) and (127, 115). Resampled pixels are mixed, so no
        // exact colours are expected of them.
        if (!c.resampled)
            for (const POINT p : {POINT{0, 0}, POINT{13, 7}, POINT{39, 29}})
                for (const POINT d : {POINT{0, 0}, POINT{1, 1}})
                    EXPECT_EQ(PixelOf(album, 100 + 2 * p.x + d.x, 100 + 2 * p.y + d.y), PixelOf(photo, p.x, p.y));
        // The photo covers 100 to 179 across and 100 to 159 down. The points just outside both
        // corners must be background and the last one inside must not, which catches a size that
        // is one pixel off.
        EXPECT_EQ(PixelOf(album, 99, 99), kOwnBackground);
        EXPECT_NE(PixelOf(album, 179, 159), kOwnBackground);
        EXPECT_EQ(PixelOf(album, 180, 160), kOwnBackground);
        panel.RemovePanel();
        DeleteFileA(composer.AlbumPath().c_str());
    }
}
