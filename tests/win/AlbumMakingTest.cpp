// An album made the way a user makes it: photos dropped on the layout editor,
// one dragged with the real mouse and one moved with the real arrow keys,
// composed from the toolbar; the album is listed by the store and the
// wallpaper shows every photo exactly where its panel lay. With
// PINWALL_EDITOR_PICTURE naming a PNG file, the desktop with pinned photos
// and the editor is written there for viewing.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "album/AlbumStore.h"
#include "album/BackgroundDlg.h"
#include "album/LayoutEditor.h"
#include "catalogue/CatalogueSet.h"
#include "image/core/BmpCodec.h"
#include "image/core/PngCodec.h"
#include "services/SettingIO.h"
#include "shell/BasicPage.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/DroppedFiles.h"
#include "tests/win/PictureDifference.h"
#include "tests/win/ReadmePictures.h"
#include "tests/win/RealInput.h"
#include "tests/win/SolidPicture.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

// Drives a live layout editor on the real desktop and reads back the wallpaper file it leaves
// behind. The fixture writes the settings first; the editor then takes photos into its slots in
// the order they are given, and composing stores an album and a wallpaper under the test's folder
// and closes the editor window. The panels' screen rectangles are read before composing, because
// they say where the photos must lie in the file read afterwards. Screen and wallpaper have the
// same size and origin, so one pair of coordinates serves for both.
constexpr char kComment[] = "三枚の写真";
constexpr COLORREF kBackground = RGB(10, 20, 30);

COLORREF PixelOf(PackedDib& picture, int x, int y) {
    const uint8_t* p = picture.Pixel24(x, y);
    // A 24-bit DIB keeps a pixel as blue, green, red, while RGB takes red first, so the indexes
    // run 2, 1, 0.
    return RGB(p[2], p[1], p[0]);
}

// Composition with the comment typed in and the files kept in the test's folder.
class CommentedComposer : public CAlbumComposer {
public:
    using CAlbumComposer::CAlbumComposer;

protected:
    // Answers in code, so composition goes on without a dialog waiting here for input; the first
    // test reads the same text back from the stored album.
    bool AskComment(std::string& comment) override {
        comment = kComment;
        return true;
    }
};

// An editor whose albums go to a store on programFolder, which is passed with its closing
// backslash, as folder_ has it. The catalogue maker is the program's own; the composer is what
// differs.
class ComposingEditor : public CLayoutEditor {
public:
    explicit ComposingEditor(const std::string& programFolder)
        : CLayoutEditor(MakeCatalogueSet), store_(programFolder.c_str()) {}

protected:
    // m_hWnd is read when composition starts, so the composer gets the window that Create made; an
    // editor not yet created would have none to give.
    std::unique_ptr<CAlbumComposer> MakeComposer() override {
        return std::make_unique<CommentedComposer>(m_hWnd, store_);
    }

private:
    AlbumStore store_;
};

// A photo as it lay on the screen: place is in screen coordinates, and rank counts from the front,
// 1 being foremost.
struct PlacedPhoto {
    RECT place;
    int rank;
    COLORREF colour;
};

// The colour the wallpaper must show at (x, y): the front-most photo there, else the background.
COLORREF ExpectedAt(const std::vector<PlacedPhoto>& photos, int x, int y) {
    const PlacedPhoto* front = nullptr;
    for (const PlacedPhoto& photo : photos) {
        const POINT at{x, y};
        // The lower rank wins: where ranks 1 and 3 both cover the point, the photo of rank 1 gives
        // the colour, whatever their order in the list. PtInRect leaves out the right and bottom
        // edges, so a photo from 100 to 220 covers x = 100 to 219, which is its 120 pixels.
        if (PtInRect(&photo.place, at) && (!front || photo.rank < front->rank)) front = &photo;
    }
    return front ? front->colour : kBackground;
}

POINT CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The condition turns true by time alone, so messages are handled while waiting and windows
    // can paint. The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 is 0x20, or 32 ms.
    PumpUntil([&] { return GetTickCount() - start >= milliseconds; });
}

class AlbumMaking : public ::testing::Test {
protected:
    // The settings must be in place before an editor is made. The background colour has to equal
    // kBackground, which ExpectedAt returns where no photo lies, and a frame of 0 makes a panel's
    // window rectangle the photo's own rectangle. The grid step of 1 goes with the first test's
    // moves, which are checked to the pixel.
    void SetUp() override {
        folder_ = MakeTestFolder("album-making") + "\\";
        const struct {
            const char* key;
            int value;
        } values[] = {{settings::kBackMode.name, AlbumBackground::kOwnColour},
                      {settings::kBackColour.name, static_cast<int>(kBackground)},
                      {settings::kGridStep.name, 1},
                      {settings::kFrameWidth.name, 0},
                      {settings::kPhotoInterpolation.name, 1}};
        for (const auto& entry : values) settings_.WriteInt(settings::kDefaultData, entry.key, entry.value);
        settings_.WriteString(settings::kDefaultData, settings::kSpiFold.name, "");
    }
    // folder_ carries a closing backslash for joining names; it is cut off here to name the folder
    // itself.
    void TearDown() override { RemoveTree(folder_.substr(0, folder_.size() - 1)); }

    // Writes a one-colour BMP into the test's folder and returns its full path. One flat colour
    // per photo lets a single wallpaper pixel tell which photo is in front.
    std::string Picture(const std::string& name, int width, int height, COLORREF colour) {
        const std::string path = folder_ + name;
        const PackedDib picture = Solid(width, height, colour);
        EXPECT_TRUE(WriteBmp(path.c_str(), picture, picture.Length())) << path;
        return path;
    }

    // Answers the next bulk edit (the loading's progress windows passed over) with "画面いっぱいに並べる" alone.
    void ArrangeInBulkEdit() {
        driver_.Then([this](HWND dialog) {
            // A dialog without the arrange box is some other window: it is left alone and the same
            // answer is set up again for the next one. Without this a progress window would use up
            // the answer and the bulk edit would stay open.
            if (!GetDlgItem(dialog, IDC_BULK_ARRANGE)) return ArrangeInBulkEdit();
            const std::pair<int, bool> boxes[] = {
                {IDC_BULK_CHANGE_SIZE, false}, {IDC_BULK_CHANGE_FRAME, false}, {IDC_BULK_ARRANGE, true}};
            for (const auto& [box, wanted] : boxes)
                if ((IsDlgButtonChecked(dialog, box) == BST_CHECKED) != wanted) ClickButton(dialog, box);
            ClickButton(dialog, IDOK);
        });
    }

    std::string folder_;
    CSettingIO settings_;
    SavedWallpaper savedWallpaper_;
    DialogDriver driver_;
};

}  // namespace

TEST_F(AlbumMaking, DroppedMovedAndComposedPhotosBecomeTheAlbumAndTheWallpaper) {
    const struct {
        const char* name;
        int width, height;
        COLORREF colour;
    } photos[] = {{"red.bmp", 120, 90, RGB(220, 30, 30)},
                  {"green.bmp", 100, 80, RGB(30, 200, 60)},
                  {"blue.bmp", 90, 60, RGB(40, 60, 230)}};
    std::vector<std::string> paths;
    // The order matters: slot i is later taken to hold photos[i], for its rectangle as well as for
    // its colour.
    for (const auto& photo : photos) paths.push_back(Picture(photo.name, photo.width, photo.height, photo.colour));

    ComposingEditor editor(folder_);
    ASSERT_TRUE(editor.Create());
    const HWND window = editor.m_hWnd;
    // Topmost keeps the editor above ordinary windows, as the compose button is later clicked with
    // the real mouse. The two zeros are ignored because of SWP_NOSIZE.
    SetWindowPos(window, HWND_TOPMOST, 700, 500, 0, 0, SWP_NOSIZE);
    DropFiles(window, paths);
    PhotoSlots& slots = editor.Slots();
    for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(slots[slot]->InUse()) << slot;

    // The red photo dragged by its top-left corner, which the others leave free, 400 right and 300 down.
    const RECT redBefore = slots[0]->GetWindowRect();
    // Five pixels inside the corner, so that the press lands on the panel. The drop point is the
    // same point shifted, so the panel's corner must shift by the same 400 and 300.
    const POINT grab{redBefore.left + 5, redBefore.top + 5};
    RealDrag(grab, {grab.x + 400, grab.y + 300});
    const RECT red = slots[0]->GetWindowRect();
    EXPECT_EQ(red.left, redBefore.left + 400);
    EXPECT_EQ(red.top, redBefore.top + 300);

    // The green one focused, then 5 right and 3 down with the arrow keys; it comes in front of the blue.
    const RECT greenBefore = slots[1]->GetWindowRect();
    // Real keys go to the focused window of the foreground thread, so the panel needs both calls
    // before the arrow keys are sent.
    SetForegroundWindow(slots[1]->m_hWnd);
    SetFocus(slots[1]->m_hWnd);
    RealKey(VK_RIGHT, 5);
    RealKey(VK_DOWN, 3);
    const RECT green = slots[1]->GetWindowRect();
    EXPECT_EQ(green.left, greenBefore.left + 5);
    EXPECT_EQ(green.top, greenBefore.top + 3);
    EXPECT_EQ(slots[1]->rank, 1);

    std::vector<PlacedPhoto> placed;
    // Read now, after the last move and before composing, since the editor window and its layout
    // do not outlast a finished album.
    for (int slot = 0; slot < 3; ++slot)
        placed.push_back({slots[slot]->GetWindowRect(), slots[slot]->rank, photos[slot].colour});
    const RECT blue = placed[2].place;
    RECT overlap{};
    // Without an overlap the closing check on the front photo would prove nothing about the
    // stacking order.
    ASSERT_TRUE(IntersectRect(&overlap, &green, &blue)) << "the green photo lies partly over the blue one";

    // The compose button clicked with the mouse.
    RECT button = editor.ToolBar().GetItemRect(0);
    // GetItemRect answers in the toolbar's client coordinates, the mouse works in screen
    // coordinates. A RECT is laid out as two POINTs, hence the count of 2.
    MapWindowPoints(editor.ToolBar().m_hWnd, nullptr, reinterpret_cast<POINT*>(&button), 2);
    // A drag that ends where it began is a press and a release on one spot, that is, a click.
    RealDrag(CentreOf(button), CentreOf(button));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "a finished album closes the editor";

    const AlbumStore store(folder_.c_str());
    // Room for four, so that a surplus album would show up in the count instead of being cut off.
    AlbumEntry entries[4] = {};
    ASSERT_EQ(store.EnumerateAlbums(entries, 4), 1);
    EXPECT_STREQ(entries[0].comment, kComment);

    PackedDib wallpaper;
    ASSERT_GT(ReadBmp(store.BuildStorePaths().wallpaperFile, 0, nullptr, 0, wallpaper), 0);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(wallpaper.Header().width, width);
    ASSERT_EQ(wallpaper.Header().height, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (PixelOf(wallpaper, x, y) != ExpectedAt(placed, x, y) && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y;
    EXPECT_EQ(wrong, 0);
    // The top-left corner of the overlap belongs to both photos, so its colour shows directly that
    // green, of rank 1, was drawn over blue.
    EXPECT_EQ(PixelOf(wallpaper, overlap.left, overlap.top), photos[1].colour) << "the front photo covers the other";
}

// Photos made by other programs, shrunk by "画面いっぱいに並べる", one then
// toned sepia and one mirrored: the screen shows each with the pixels the
// composed wallpaper gives it, interpolated or plainly stretched as
// "GRAPH_HOKAN_FLG" says. PINWALL_WINDOW_SHOTS keeps the screens.
TEST_F(AlbumMaking, TheScreenShowsEveryShrunkenPhotoAsTheWallpaperHasIt) {
    std::vector<std::string> paths;
    for (const char* name : {"Aqua.jpg", "Dune.jpg", "Storm.jpg", "TwoWings.jpg"}) {
        paths.push_back(std::string(PINWALL_PACKAGE_PHOTOS "/") + name);
        ASSERT_TRUE(FileExists(paths.back())) << paths.back() << ": Debian's mate-backgrounds";
    }
    const struct {
        int interpolation;
        const char* shot;
    } cases[] = {{1, "shrunken-photos-interpolated"}, {0, "shrunken-photos-stretched"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // Written before the editor of this round is made, so that the whole round, screen and
        // wallpaper, runs under one interpolation setting.
        settings_.WriteInt(settings::kDefaultData, settings::kPhotoInterpolation.name, c.interpolation);
        ComposingEditor editor(folder_);
        ASSERT_TRUE(editor.Create());
        const HWND window = editor.m_hWnd;
        DropFiles(window, paths);
        PhotoSlots& slots = editor.Slots();
        for (size_t slot = 0; slot < paths.size(); ++slot) ASSERT_TRUE(slots[slot]->InUse()) << slot;

        // The answer must be set up before the command: SendMessageA returns after the command has
        // been handled, so nothing after it could answer a dialog opened meanwhile.
        ArrangeInBulkEdit();
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(ID_EDITOR_BULK_EDIT, 0), 0);
        // Toning and mirroring come after the arranging, on slots 1 and 2; slots 0 and 3 stay
        // plain, so both kinds are compared in one round.
        ASSERT_TRUE(slots[1]->RunCommand(ID_PHOTO_SEPIA));
        ASSERT_TRUE(slots[2]->RunCommand(ID_PHOTO_MIRROR));
        std::vector<RECT> shown;
        for (size_t slot = 0; slot < paths.size(); ++slot) {
            const CPhotoPanel& panel = *slots[slot];
            // Guards the purpose of the test: at full size no shrinking would take place and the
            // two settings could not differ.
            EXPECT_LT(panel.Size().width, panel.BaseSize().width) << "shown smaller than its size: " << slot;
            RECT picture = panel.GetWindowRect();
            // Negative amounts shrink the rectangle by the frame on each side: a window 100 wide
            // with a frame of 3 leaves 94 for the picture.
            InflateRect(&picture, -panel.frameWidth, -panel.frameWidth);
            shown.push_back(picture);
        }
        // The editor window appears in the screen picture but not in the wallpaper, so its place
        // is handed to the comparison.
        const RECT editorPlace = editor.GetWindowRect();
        // Gives the panels half a second of message handling to paint before the screen is copied.
        PumpFor(500);
        PackedDib screen = ScreenPictureOf(GetDesktopWindow());
        ASSERT_TRUE(screen);
        EXPECT_TRUE(WriteShotWhenAsked(screen, c.shot));

        SendMessageA(window, WM_COMMAND, MAKEWPARAM(ID_EDITOR_COMPOSE, 0), 0);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "a finished album closes the editor";
        PackedDib wallpaper;
        // Both rounds use the same wallpaper path, so it must be read after this round's editor
        // has closed.
        ASSERT_GT(ReadBmp(AlbumStore(folder_.c_str()).BuildStorePaths().wallpaperFile, 0, nullptr, 0, wallpaper), 0);
        ASSERT_EQ(wallpaper.Header().width, screen.Header().width);
        ASSERT_EQ(wallpaper.Header().height, screen.Header().height);
        for (size_t slot = 0; slot < shown.size(); ++slot) {
            const RECT& r = shown[slot];
            const POINT at{r.left, r.top};
            const SIZE size{r.right - r.left, r.bottom - r.top};
            const double difference = MeanDifferencePercent(screen, at, wallpaper, at, size, editorPlace);
            std::printf("%s: photo %zu at %ld x %ld differs from the wallpaper by %.2f %% on average\n", c.shot, slot,
                        size.cx, size.cy, difference);
            EXPECT_LT(difference, 0.5) << "photo " << slot;
        }
    }
}

// The README's pictures of album creation: the desktop with four photos
// pinned, and the wallpaper composed from them.
class ReadmePicturesAlbum : public AlbumMaking {};

TEST_F(ReadmePicturesAlbum, TheEditorWithPinnedPhotosAndItsWallpaper) {
    const std::string folder = ReadmePicturesFolder();
    ASSERT_FALSE(folder.empty());
    // Replaces the frame width of 0 from SetUp, and must come before the editor is made.
    settings_.WriteInt(settings::kDefaultData, settings::kFrameWidth.name, 6);
    const std::string pictures = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";
    const struct {
        const char* file;
        int percent;
        POINT at;
    } photos[] = {{"nightshot_iso_100.bmp", 200, {50, 50}},
                  {"vgl_5674_0098.bmp", 250, {470, 90}},
                  {"vgl_6548_0026a.bmp", 200, {110, 390}},
                  {"testorig.jpg", 200, {520, 380}}};
    ComposingEditor editor(folder_);
    ASSERT_TRUE(editor.Create());
    const HWND window = editor.m_hWnd;
    SetWindowPos(editor.m_hWnd, HWND_TOPMOST, 830, 40, 0, 0, SWP_NOSIZE);
    for (size_t i = 0; i < std::size(photos); ++i) {
        ASSERT_TRUE(editor.AddPhoto((pictures + photos[i].file).c_str())) << photos[i].file;
        CPhotoPanel& panel = *editor.Slots()[i];
        // The size is set first; the move that follows keeps it through SWP_NOSIZE, and
        // SWP_NOZORDER keeps the stacking order in which the photos were added.
        panel.SetPercent(photos[i].percent);
        SetWindowPos(panel.m_hWnd, nullptr, photos[i].at.x, photos[i].at.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetForegroundWindow(editor.m_hWnd);
    PumpFor(500);
    // Taken before composing, as the editor is gone from the desktop afterwards.
    const PackedDib screen = ScreenPictureOf(GetDesktopWindow());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(WritePng((folder + "album-editor.png").c_str(), screen.Header(), screen.Bits()));

    SendMessageA(window, WM_COMMAND, MAKEWPARAM(ID_EDITOR_COMPOSE, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "a finished album closes the editor";
    PackedDib wallpaper;
    ASSERT_GT(ReadBmp(AlbumStore(folder_.c_str()).BuildStorePaths().wallpaperFile, 0, nullptr, 0, wallpaper), 0);
    EXPECT_TRUE(WritePng((folder + "album-wallpaper.png").c_str(), wallpaper.Header(), wallpaper.Bits()));
}
