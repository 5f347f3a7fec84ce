// The album list on a test program folder, driven through its real controls:
// rows and their texts, sorting by each column with the order stored, the
// selection by click and by key, the buttons, the fitted preview, the window's
// size rules and placement, and the tray's album list command.
#include "album/AlbumListDlg.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "album/core/AlbumHeader.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/WallpaperValues.h"
#include "shell/TrayWindow.h"
#include "tests/core/FileBytes.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ListRows.h"
#include "tests/win/SolidPicture.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestFiles.h"

namespace {

using Row = std::vector<std::string>;  // comment, size, created as shown

// Pure red and pure blue: swapping the red and blue bytes turns one into the other, so a colour
// check also catches a wrong channel order.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

HWND ListOf(HWND dialog) { return GetDlgItem(dialog, IDC_ALBUM_LIST); }

// Reads columns 1 to 3. Column 0 is left out because it holds the icon and an empty text.
std::vector<Row> Rows(HWND dialog) { return ListRowTexts(ListOf(dialog), 1, 3); }

// column is the list's own number, 1 to 3. A Row starts at the comment, so its index is one less:
// created is column 3 and row[2].
std::vector<std::string> Column(HWND dialog, int column) {
    std::vector<std::string> texts;
    for (const Row& row : Rows(dialog)) texts.push_back(row[static_cast<size_t>(column - 1)]);
    return texts;
}

// Finds a row by its created text, so that a test need not know the sort order. -1 if no row shows
// that text.
int RowCreated(HWND dialog, const std::string& shown) {
    const std::vector<std::string> created = Column(dialog, 3);
    for (size_t i = 0; i < created.size(); ++i)
        if (created[i] == shown) return static_cast<int>(i);
    return -1;
}

// The search starts after index -1, so row 0 is included. -1 comes back when no row is selected.
int SelectedRow(HWND dialog) { return ListView_GetNextItem(ListOf(dialog), -1, LVNI_SELECTED); }

// A point 60 pixels in from the row's left edge and halfway down it, in the list's client
// coordinates as the mouse messages need them. The rectangle starts zeroed, so the point is
// defined even for the empty list, where row 0 does not exist.
LPARAM RowPoint(HWND dialog, int row) {
    RECT rect{};
    ListView_GetItemRect(ListOf(dialog), row, &rect, LVIR_BOUNDS);
    return MAKELPARAM(rect.left + 60, (rect.top + rect.bottom) / 2);
}

// A click on a row as the mouse gives it: left, right or double.
enum class Click { Left, Right, Double };
void ClickRow(HWND dialog, int row, Click click = Click::Left) {
    HWND list = ListOf(dialog);
    const LPARAM at = RowPoint(dialog, row);
    if (click == Click::Right) {
        // The list waits for the button's release before it tells of the click.
        PostMessageA(list, WM_RBUTTONUP, 0, at);
        // The press is sent after the release was posted: the list finds the release in the queue
        // while it handles the press. The other order would leave it waiting. The pump then
        // delivers what is still queued.
        SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PumpWaitingMessages();
        return;
    }
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    if (click != Click::Double) return;
    // Windows sends a double click as press, release, double-click message, release. The first
    // pair above has therefore already selected the row when the double click acts on it.
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
}

// The release carries bits 30 and 31, as Windows sets them for a key that was down and is now
// going up.
void PressKey(HWND dialog, UINT key) {
    SendMessageA(ListOf(dialog), WM_KEYDOWN, key, 0);
    SendMessageA(ListOf(dialog), WM_KEYUP, key, 0xC0000000);
}

// Presses "コメント変更(&C)", types text into the comment dialog and ends it
// with button; the comment the dialog was preset to. driver: the one that opened the list.
std::string ChangeCommentTo(HWND dialog, DialogDriver& driver, const char* typed, int button = IDOK) {
    // Stays as it is if no comment dialog opens, which a test can then tell from a dialog preset
    // to an empty comment.
    std::string preset = "<not shown>";
    // Queued before the button is pressed, because the press runs the comment dialog to its end
    // before it returns. That is also why the lambda may hold preset and typed by reference.
    driver.Then([&](HWND box) {
        preset = WindowText(GetDlgItem(box, IDC_ALBUM_COMMENT));
        SetDlgItemTextA(box, IDC_ALBUM_COMMENT, typed);
        ClickButton(box, button);
    });
    ClickButton(dialog, IDC_ALBUM_COMMENT_CHANGE);
    return preset;
}

// A control that does not exist counts as disabled, since IsWindowEnabled gives FALSE for a null
// window.
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// The states of the four buttons that need a selected album, in the order apply, save, change
// comment, delete. Comparing the whole vector shows in a failure which button differs.
std::vector<bool> SelectionButtons(HWND dialog) {
    std::vector<bool> enabled;
    for (int id : {IDC_ALBUM_APPLY, IDC_ALBUM_SAVE, IDC_ALBUM_COMMENT_CHANGE, IDC_ALBUM_DELETE})
        enabled.push_back(Enabled(dialog, id));
    return enabled;
}
// Four entries, as many as SelectionButtons returns. The parentheses matter: in braces the values
// would be taken as the elements themselves.
const std::vector<bool> kAllEnabled(4, true);
const std::vector<bool> kNoneEnabled(4, false);

// A control's rectangle in its dialog's client coordinates.
RECT ControlRect(HWND dialog, int id) {
    // A RECT is laid out as two POINTs, so both corners are mapped in one call from the screen
    // (null) to the dialog. Client coordinates keep the result independent of where the dialog
    // stands.
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}


// The colour of the wallpaper file's first pixel (a 24-bit BMP).
COLORREF WallpaperColour(const std::string& path) {
    // The pixels of such a file start at byte 54, after a 14-byte file header and a 40-byte info
    // header, and are stored blue, green, red. One whole pixel thus needs 57 bytes; a shorter file
    // gives CLR_INVALID, which equals no RGB colour. The test pictures have a single colour, so it
    // does not matter which pixel is read.
    const std::vector<uint8_t> bytes = FileBytes(path);
    if (bytes.size() < 57) return CLR_INVALID;
    return RGB(bytes[56], bytes[55], bytes[54]);
}

// Gives each test its own program folder and an empty settings file. A test makes albums with
// Write or WriteThree, then opens the list through Run, which works on it from inside the modal
// loop. Files and stored settings can be checked during the run or after it.
class AlbumListDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // Sort order, preview mode and window placement are kept between runs of the list. Without
        // this, what one test stored would decide how the list opens in the next.
        DeleteFileA(settings_.Path());
        folder_ = MakeTestFolder("AlbumList") + "\\";
        paths_ = store_.BuildStorePaths();
        albums_ = paths_.albumFolder;
    }
    void TearDown() override {
        // folder_ ends in a backslash so that file names can be appended to it; it is cut off here
        // to name the folder itself.
        RemoveTree(folder_.substr(0, folder_.size() - 1));
        DeleteFileA(settings_.Path());
    }

    // An album made at stamp; its path.
    std::string Write(const char* stamp, int32_t width, int32_t height, int32_t depth, const char* comment,
                      COLORREF colour = kRed) const {
        // The stamp in the file name is the only time handed over, so the created column comes
        // from it: 20240131235959 is shown as 2024/01/31 23:59.59. depth is likewise passed apart
        // from the picture and returns in the size column, 16 as [16Bit].
        const PackedDib picture = Solid(width, height, colour);
        const std::string path = albums_ + stamp + ".ALB";
        char written[kPathBytes] = {};
        // EXPECT and not ASSERT, because an ASSERT cannot leave a function that returns a value.
        // The path written back is compared too, since the tests later look for the file under the
        // path returned here.
        EXPECT_EQ(store_.WriteAlbum(path.c_str(), comment, depth, picture.Header(), picture.Bits(), written),
                  AlbumWriteResult::Done);
        EXPECT_EQ(path, written);
        return path;
    }
    // Three albums: created in 2023, 2024 and 2025, written out of that order.
    void WriteThree() {
        // The numbers in the names follow the created dates, not the order of writing, so a list
        // in order of writing would fail. The first and second albums are both red and are told
        // apart by their picture size. The capital B matters as well: a comparison by case would
        // put Banana before apple.
        second_ = Write("20240131235959", 1024, 768, 16, "apple", kRed);
        third_ = Write("20250102030405", 640, 480, 24, "Banana", kBlue);
        first_ = Write("20230501120000", 800, 600, 32, "cherry", kRed);
    }

    // Opens the list, runs whileOpen on it and closes it with "閉じる(&X)"; the modal result.
    INT_PTR Run(const std::function<void(HWND)>& whileOpen, CAlbumListDlg* given = nullptr) {
        // A test that wants to ask the dialog object for its selected path passes its own as
        // given; otherwise a new one is made for this run.
        CAlbumListDlg own(nullptr, store_);
        CAlbumListDlg& dialog = given ? *given : own;
        bool ran = false;
        driver_.emplace();
        // Queued before DoModal, which returns only after the list has closed, so this lambda runs
        // inside the modal loop. A failed ASSERT in whileOpen leaves only whileOpen: the list is
        // still closed below and the test cannot hang on it.
        driver_->Then([&](HWND window) {
            whileOpen(window);
            ran = true;
            // whileOpen may have closed the list itself.
            if (IsWindow(window)) ClickButton(window, IDC_ALBUM_CLOSE);
        });
        const INT_PTR result = dialog.DoModal();
        // If the list never opened, none of the checks in whileOpen would have run and the test
        // would pass without testing anything.
        EXPECT_TRUE(ran);
        return result;
    }
    // The fallback of -99 is none of the values the tests expect, so a value that was never stored
    // does not pass for a stored 0, 1 or -1.
    int Stored(const char* key) const { return settings_.ReadInt(settings::kDefaultData, key, -99); }

    // One driver for a run of the list and every box it opens: a driver
    // takes any dialog it has not seen activated as a new one, the list too
    // when it becomes active again.
    std::optional<DialogDriver> driver_;
    CSettingIO settings_;
    std::string folder_;
    // Names the folder that SetUp makes; the two must stay the same, or the albums would lie
    // outside the folder that TearDown removes. The store is constructed before SetUp runs, and
    // its paths are asked for only once the folder exists.
    AlbumStore store_{(TestFolder() + "AlbumList\\").c_str()};
    StorePaths paths_{};
    std::string albums_;
    std::string first_, second_, third_;
};

// The rows that WriteThree's albums must give, numbered by created date like first_, second_ and
// third_.
const Row kFirstRow{"cherry", "800*600[32Bit]", "2023/05/01 12:00.00"};
const Row kSecondRow{"apple", "1024*768[16Bit]", "2024/01/31 23:59.59"};
const Row kThirdRow{"Banana", "640*480[24Bit]", "2025/01/02 03:04.05"};

}  // namespace

TEST_F(AlbumListDlgTest, ListsTheAlbumsOldestFirstWithEveryButtonWaitingForASelection) {
    WriteThree();
    EXPECT_EQ(Run([&](HWND dialog) {
        EXPECT_EQ(WindowText(dialog), "Pinboard Wall 【アルバムリスト】");
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ(Rows(dialog), (std::vector<Row>{kFirstRow, kSecondRow, kThirdRow}));
        HWND list = ListOf(dialog);
        const char* headings[] = {"", "コメント", "サイズ", "作成日"};
        for (int column = 0; column < 4; ++column) {
            char heading[32] = {};
            LVCOLUMNA info{};
            info.mask = LVCF_TEXT | LVCF_FMT;
            info.pszText = heading;
            info.cchTextMax = sizeof heading;
            ASSERT_TRUE(ListView_GetColumn(list, column, &info));
            EXPECT_STREQ(heading, headings[column]);
            EXPECT_EQ(info.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
        }
        for (int row = 0; row < 3; ++row) {
            LVITEMA item{};
            item.mask = LVIF_IMAGE | LVIF_TEXT;
            item.iItem = row;
            // Starts as "x", so that an empty text below proves the list wrote one and did not
            // just leave the buffer alone.
            char text[8] = "x";
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ASSERT_TRUE(ListView_GetItem(list, &item));
            EXPECT_EQ(item.iImage, 0);
            EXPECT_STREQ(text, "");
        }
        // Columns fit their texts and headings.
        EXPECT_GE(ListView_GetColumnWidth(list, 3), ListView_GetStringWidth(list, "2023/05/01 12:00.00"));
        EXPECT_GE(ListView_GetColumnWidth(list, 2), ListView_GetStringWidth(list, "1024*768[16Bit]"));
        EXPECT_GE(ListView_GetColumnWidth(list, 1), ListView_GetStringWidth(list, "コメント"));
        // One 16 x 16 icon serves the whole list: each row checked above uses image 0.
        const HIMAGELIST images = ListView_GetImageList(list, LVSIL_SMALL);
        ASSERT_TRUE(images);
        EXPECT_EQ(ImageList_GetImageCount(images), 1);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        EXPECT_EQ(cx, 16);
        EXPECT_EQ(cy, 16);
        const DWORD styles = ListView_GetExtendedListViewStyle(list);
        EXPECT_TRUE(styles & LVS_EX_FULLROWSELECT);
        EXPECT_TRUE(styles & LVS_EX_HEADERDRAGDROP);
        EXPECT_EQ(SelectionButtons(dialog), kNoneEnabled);
        EXPECT_TRUE(Enabled(dialog, IDC_ALBUM_ERASE) && Enabled(dialog, IDC_ALBUM_CLOSE));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_ALBUM_PREVIEW_ON), BST_CHECKED);
        EXPECT_EQ(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "front, but not top-most";
    }), 1);
    // SetUp removed the settings, so the 1 was stored by this run: the preview is on by default,
    // and that is written even though nobody touched the check box.
    EXPECT_EQ(Stored(settings::kPreviewMode.name), 1);
}

TEST_F(AlbumListDlgTest, EmptyFolderGivesAnEmptyListWithTheFourButtonsDisabled) {
    EXPECT_EQ(Run([&](HWND dialog) {
        EXPECT_TRUE(Rows(dialog).empty());
        EXPECT_EQ(SelectionButtons(dialog), kNoneEnabled);
        ClickButton(dialog, IDC_ALBUM_APPLY);  // disabled: nothing happens
        ClickRow(dialog, 0);
        EXPECT_EQ(SelectionButtons(dialog), kNoneEnabled);
    }), 1);
}

TEST_F(AlbumListDlgTest, HeadingClicksSortAsTextBothWaysAndStoreTheOrder) {
    WriteThree();
    // heading clicked; the rows then, as their created texts; the order stored
    const struct {
        // The clicks run one after another in the same list, so each entry starts from the order
        // the one before it left. The list opens by created, ascending. A click on the current
        // column turns the direction, 1 to -1 and back; a click on another column starts at 1
        // again, as the change from size at -1 to comment at 1 shows. Entries cannot be reordered
        // on their own.
        int column;
        std::vector<Row> rows;
        int storedDirection, storedColumn;
    } clicks[] = {
        {3, {kThirdRow, kSecondRow, kFirstRow}, -1, 3},
        {3, {kFirstRow, kSecondRow, kThirdRow}, 1, 3},
        // the size text as text: 1024*768 before 640*480 before 800*600
        {2, {kSecondRow, kThirdRow, kFirstRow}, 1, 2},
        {2, {kFirstRow, kThirdRow, kSecondRow}, -1, 2},
        // without regard to case: apple, Banana, cherry
        {1, {kSecondRow, kThirdRow, kFirstRow}, 1, 1},
        // the icon column only sizes the columns
        {0, {kSecondRow, kThirdRow, kFirstRow}, 1, 1},
        {1, {kFirstRow, kThirdRow, kSecondRow}, -1, 1},
    };
    Run([&](HWND dialog) {
        for (const auto& click : clicks) {
            SCOPED_TRACE(click.column);
            ClickHeading(ListOf(dialog), click.column);
            EXPECT_EQ(Rows(dialog), click.rows);
            // Read while the list is still open: the order is stored at the click, not at closing.
            EXPECT_EQ(Stored(settings::kAlbumSortDirection.name), click.storedDirection);
            EXPECT_EQ(Stored(settings::kAlbumSortColumn.name), click.storedColumn);
        }
    });
}

TEST_F(AlbumListDlgTest, NextStartSortsAsStoredAndItsFirstClickTurnsTheDirection) {
    WriteThree();
    // stored direction and column; the rows at start, then after a click on that column
    const struct {
        // Values out of range are covered too: column 9 is taken as created (3) and direction 0 as
        // ascending. Unlike the clicks of the test above, the first click here already finds its
        // column current, so it turns the stored direction.
        int direction, column;
        std::vector<Row> atStart, afterClick;
    } cases[] = {
        {-1, 2, {kFirstRow, kThirdRow, kSecondRow}, {kSecondRow, kThirdRow, kFirstRow}},
        {1, 1, {kSecondRow, kThirdRow, kFirstRow}, {kFirstRow, kThirdRow, kSecondRow}},
        {-1, 9, {kThirdRow, kSecondRow, kFirstRow}, {kFirstRow, kSecondRow, kThirdRow}},  // created
        {0, 3, {kFirstRow, kSecondRow, kThirdRow}, {kThirdRow, kSecondRow, kFirstRow}},   // ascending
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Written before the list opens, because the start order is taken from the settings. This
        // also replaces what the click of the previous case stored.
        ASSERT_TRUE(settings_.WriteInt(settings::kDefaultData, settings::kAlbumSortDirection.name, c.direction));
        ASSERT_TRUE(settings_.WriteInt(settings::kDefaultData, settings::kAlbumSortColumn.name, c.column));
        Run([&](HWND dialog) {
            EXPECT_EQ(Rows(dialog), c.atStart);
            // A stored column 9 sorts by created, so its heading to click is 3.
            ClickHeading(ListOf(dialog), c.column > 3 ? 3 : c.column);
            EXPECT_EQ(Rows(dialog), c.afterClick);
        });
    }
}

TEST_F(AlbumListDlgTest, EmptyCommentShowsNoCommentAndChangingACommentToEmptyStoresZeros) {
    Write("20240131235959", 64, 48, 32, "");
    const std::string sea = Write("20240201000000", 64, 48, 32, "海の写真");
    const std::vector<uint8_t> before = FileBytes(sea);
    Run([&](HWND dialog) {
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"<コメント無し>", "海の写真"}));
        ClickRow(dialog, 1);
        EXPECT_EQ(ChangeCommentTo(dialog, *driver_, ""), "海の写真");
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"<コメント無し>", "<コメント無し>"}));
        std::vector<uint8_t> after = FileBytes(sea);
        ASSERT_EQ(after.size(), before.size());
        // The comment fills 72 bytes of the album, 56 up to but not including 128. All must be
        // zero: clearing only the first byte would show an empty comment too, but leave the rest
        // of the old text in the file.
        EXPECT_EQ(std::vector<uint8_t>(after.begin() + 56, after.begin() + 128), std::vector<uint8_t>(72, 0));

        // A new comment is stored and shown, and preset the next time.
        EXPECT_EQ(ChangeCommentTo(dialog, *driver_, "夏の海"), "");
        EXPECT_EQ(Column(dialog, 1)[1], "夏の海");
        after = FileBytes(sea);
        // The string is read up to the first zero byte, so this also checks that the shorter text
        // is properly ended.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + 56)), "夏の海");

        // Cancel changes nothing.
        EXPECT_EQ(ChangeCommentTo(dialog, *driver_, "消えない", IDCANCEL), "夏の海");
        EXPECT_EQ(Column(dialog, 1)[1], "夏の海");
        // after was read again following the change to the new comment, so this compares with the
        // file just before the cancelled dialog.
        EXPECT_EQ(FileBytes(sea), after);
    });
}

TEST_F(AlbumListDlgTest, CommentThatCannotBeStoredIsReportedAndTheRowKeepsItsText) {
    const std::string path = Write("20240131235959", 64, 48, 32, "元のまま");
    const std::vector<uint8_t> before = FileBytes(path);
    std::vector<DialogDriver::Seen> seen;
    Run([&](HWND dialog) {
        ClickRow(dialog, 0);
        DialogDriver& boxes = *driver_;
        // The answers are used in the order they are queued: this one for the comment dialog, the
        // next for the warning that follows it. Both must be there before the button is pressed,
        // since a box without an answer would keep the test waiting.
        boxes.Then([](HWND box) {
            SetDlgItemTextA(box, IDC_ALBUM_COMMENT, "新しい");
            ClickButton(box, IDOK);
        });
        boxes.ThenClick(IDOK);
        {
            // Held open by another program, sharing nothing: the file cannot be written.
            const fw::FileHandle held(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
            // The handle closes at the end of this block. With a share mode of 0 even the
            // FileBytes call after the run would be refused while it is open.
            ClickButton(dialog, IDC_ALBUM_COMMENT_CHANGE);
        }
        seen = boxes.seen();
        EXPECT_EQ(Column(dialog, 1)[0], "元のまま");
    });
    EXPECT_EQ(FileBytes(path), before);
    ASSERT_EQ(seen.size(), 3u);  // the list, the comment dialog, the warning
    EXPECT_EQ(seen[2].text, "コメントの変更を保存できませんでした。");
    EXPECT_EQ(seen[2].caption, "Pinboard Wall");
    EXPECT_EQ(seen[2].icon, DialogDriver::Icon::Warning);
    EXPECT_TRUE(seen[2].topMost);
}

TEST_F(AlbumListDlgTest, SelectedAlbumBecomesTheWallpaperByButtonEnterAndDoubleClick) {
    // Declared before anything changes the desktop's wallpaper values, and kept until the test
    // ends.
    const SavedWallpaper saved;
    WriteThree();
    Run([&](HWND dialog) {
        ClickRow(dialog, RowCreated(dialog, kSecondRow[2]));  // red, 1024 x 768
        ClickButton(dialog, IDC_ALBUM_APPLY);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the list stays open";
        // The size shows which album was used: the first one is red as well, but 800 x 600.
        EXPECT_EQ(FileBytes(paths_.wallpaperFile).size(), AlbumBitmapSize(1024, 768));
        EXPECT_EQ(WallpaperColour(paths_.wallpaperFile), kRed);
        EXPECT_EQ(DesktopRegistryText(kWallpaperValue), paths_.wallpaperFile);
        EXPECT_EQ(DesktopRegistryText(kTileValue), "0");
        EXPECT_EQ(DesktopRegistryText(kStyleValue), "0");

        // Empties the registry value, so that the path found there after the double click was set
        // by it and is not left from the button.
        ClickButton(dialog, IDC_ALBUM_ERASE);
        EXPECT_EQ(DesktopRegistryText(kWallpaperValue), "");

        ClickRow(dialog, RowCreated(dialog, kThirdRow[2]), Click::Double);  // blue, 640 x 480
        EXPECT_EQ(FileBytes(paths_.wallpaperFile).size(), AlbumBitmapSize(640, 480));
        EXPECT_EQ(WallpaperColour(paths_.wallpaperFile), kBlue);
        EXPECT_EQ(DesktopRegistryText(kWallpaperValue), paths_.wallpaperFile);

        // Enter in the list, as the dialog's key handling gives it to the default button.
        ClickRow(dialog, RowCreated(dialog, kFirstRow[2]));  // red, 800 x 600
        // The last number is what Windows passes for Enter: scan code 0x1C in bits 16 to 23 and a
        // repeat count of 1.
        MSG enter{ListOf(dialog), WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {}};
        EXPECT_TRUE(IsDialogMessageA(dialog, &enter));
        // Waits for the file to reach the new size, since the button's command need not have run
        // when IsDialogMessageA returns. The same size is checked again below, so that a wait that
        // ran out shows both numbers.
        PumpUntil([&] { return FileBytes(paths_.wallpaperFile).size() == AlbumBitmapSize(800, 600); });
        EXPECT_EQ(FileBytes(paths_.wallpaperFile).size(), AlbumBitmapSize(800, 600));
        EXPECT_EQ(WallpaperColour(paths_.wallpaperFile), kRed);
        EXPECT_TRUE(IsWindowVisible(dialog));
    });
}

TEST_F(AlbumListDlgTest, AlbumThatFailsItsChecksIsReportedAndLeavesTheWallpaperFile) {
    const SavedWallpaper saved;
    const std::string path = Write("20240131235959", 64, 48, 32, "壊れる");
    std::vector<uint8_t> bytes = FileBytes(path);
    // The header stays whole so that the album is still listed and can be selected; only the
    // picture behind it is replaced by 300 bytes that are none.
    bytes.resize(kAlbumHeaderSize);  // the header, then no picture
    bytes.insert(bytes.end(), 300, 'x');
    WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
    // Known contents in place of a wallpaper, to show that a failed attempt leaves the earlier
    // file as it was.
    WriteTextFile(paths_.wallpaperFile, "old wallpaper");
    std::vector<DialogDriver::Seen> seen;
    Run([&](HWND dialog) {
        ClickRow(dialog, 0);
        DialogDriver& boxes = *driver_;
        boxes.ThenClick(IDOK);
        ClickButton(dialog, IDC_ALBUM_APPLY);
        seen = boxes.seen();
    });
    ASSERT_EQ(seen.size(), 2u);  // the list, the warning
    EXPECT_EQ(seen[1].text, "壁紙の作成に失敗しました。");
    EXPECT_EQ(seen[1].icon, DialogDriver::Icon::Warning);
    EXPECT_TRUE(seen[1].topMost);
    EXPECT_EQ(ReadTextFile(paths_.wallpaperFile), "old wallpaper");
}

TEST_F(AlbumListDlgTest, DeletionAsksThenRemovesTheFileAndTheRow) {
    WriteThree();
    std::vector<DialogDriver::Seen> seen;
    // Made here and not by Run, so that the lambda can ask it for the selected path after the
    // deletion.
    CAlbumListDlg list(nullptr, store_);
    Run([&](HWND dialog) {
        DialogDriver& boxes = *driver_;
        // Row 1 is the second album, as the list opens sorted by created date.
        ClickRow(dialog, 1);
        // The answer No comes first and must change nothing. The row is then still selected, so
        // the second press needs no new click.
        boxes.ThenClick(IDNO);
        ClickButton(dialog, IDC_ALBUM_DELETE);
        EXPECT_EQ(Rows(dialog).size(), 3u);
        EXPECT_TRUE(FileExists(second_));

        boxes.ThenClick(IDYES);
        ClickButton(dialog, IDC_ALBUM_DELETE);
        EXPECT_EQ(Rows(dialog), (std::vector<Row>{kFirstRow, kThirdRow}));
        EXPECT_FALSE(FileExists(second_));
        EXPECT_TRUE(FileExists(first_) && FileExists(third_));
        EXPECT_EQ(SelectionButtons(dialog), kNoneEnabled);
        EXPECT_EQ(list.SelectedPath(), "") << "the deleted album is no longer the one acted on";
        seen = boxes.seen();
    }, &list);
    ASSERT_EQ(seen.size(), 3u);  // the list, the question twice
    EXPECT_EQ(seen[1].text, "指定のアルバムを削除します。よろしいですか？\n（削除後の復旧はできません）");
    EXPECT_EQ(seen[1].caption, "Pinboard Wall");
    EXPECT_TRUE(seen[1].hasYesNo);
    EXPECT_EQ(seen[1].icon, DialogDriver::Icon::Question);
}

TEST_F(AlbumListDlgTest, FailedDeletionIsReportedAndItsRowStillGoes) {
    WriteThree();
    // Held open without sharing deletion: the file cannot be deleted.
    const fw::FileHandle held(
        CreateFileA(second_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The handle shares reading, so the list can still show the album. It closes when the test
    // body ends, before TearDown removes the folder.
    ASSERT_TRUE(held);
    std::vector<DialogDriver::Seen> seen;
    Run([&](HWND dialog) {
        DialogDriver& boxes = *driver_;
        ClickRow(dialog, 1);
        // Two boxes follow one press: the question, then the warning about the failure.
        boxes.ThenClick(IDYES);
        boxes.ThenClick(IDOK);
        ClickButton(dialog, IDC_ALBUM_DELETE);
        // The row goes although the file is still there, so the list here differs from the folder.
        EXPECT_EQ(Rows(dialog), (std::vector<Row>{kFirstRow, kThirdRow}));
        seen = boxes.seen();
    });
    EXPECT_TRUE(FileExists(second_));
    ASSERT_EQ(seen.size(), 3u);  // the list, the question, the warning
    EXPECT_EQ(seen[2].text, "アルバムの削除に失敗しました。");
    EXPECT_EQ(seen[2].icon, DialogDriver::Icon::Warning);
}

TEST_F(AlbumListDlgTest, DeletionWithoutASelectedRowReadsTheFolderAgain) {
    WriteThree();
    Run([&](HWND dialog) {
        ClickRow(dialog, 0);
        ListView_SetItemState(ListOf(dialog), -1, 0, LVIS_SELECTED);  // the album stays selected, no row
        // Written while the list is open, so it can appear only if the folder is read again. Its
        // date is the latest, which puts it last.
        Write("20260101000000", 32, 32, 32, "後から");
        DialogDriver& boxes = *driver_;
        boxes.ThenClick(IDYES);
        // The command is sent straight to the dialog, so it arrives whatever state the button is
        // in.
        SendMessageA(dialog, WM_COMMAND, IDC_ALBUM_DELETE, 0);
        EXPECT_FALSE(FileExists(first_));
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"apple", "Banana", "後から"}));
    });
}

TEST_F(AlbumListDlgTest, ClicksSelectAtOnceAndKeysAMomentLater) {
    WriteThree();
    // Declared outside the lambda, which compares the dialog's selected path with the row selected
    // in the control: the two can differ for a moment after a key.
    CAlbumListDlg dialog(nullptr, store_);
    Run(
        [&](HWND window) {
            ClickRow(window, 1);
            EXPECT_EQ(dialog.SelectedPath(), second_);
            EXPECT_EQ(SelectionButtons(window), kAllEnabled);
            ClickRow(window, 2, Click::Right);
            EXPECT_EQ(dialog.SelectedPath(), third_);

            PressKey(window, VK_UP);
            EXPECT_EQ(SelectedRow(window), 1);
            // PressKey sends its messages directly and nothing has been pumped since, so the timer
            // cannot have fired yet: the row has already moved while the path still names the
            // third album.
            EXPECT_EQ(dialog.SelectedPath(), third_) << "not before the timer";
            EXPECT_TRUE(PumpUntil([&] { return dialog.SelectedPath() == second_; }));

            // A click on no row leaves none selected and the buttons disabled.
            RECT client{};
            GetClientRect(ListOf(window), &client);
            // Five pixels above the list's lower edge, below the three rows.
            const LPARAM below = MAKELPARAM(10, client.bottom - 5);
            SendMessageA(ListOf(window), WM_LBUTTONDOWN, MK_LBUTTON, below);
            SendMessageA(ListOf(window), WM_LBUTTONUP, 0, below);
            EXPECT_EQ(SelectedRow(window), -1);
            EXPECT_EQ(dialog.SelectedPath(), "");
            EXPECT_EQ(SelectionButtons(window), kNoneEnabled);
        },
        &dialog);
}

// The key's row is compared with the album shown, not with the row a key chose last.
TEST_F(AlbumListDlgTest, KeyBackToTheRowOfAnEarlierKeyAfterAClickIsTaken) {
    WriteThree();
    CAlbumListDlg dialog(nullptr, store_);
    Run(
        [&](HWND window) {
            ClickRow(window, 0);
            PressKey(window, VK_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return dialog.SelectedPath() == second_; }));
            ClickRow(window, 2);
            EXPECT_EQ(dialog.SelectedPath(), third_);
            // The earlier key chose row 1, the click row 2, and this key goes back to row 1.
            // Compared with the last key's row it would look like no change, and the third album
            // would stay selected.
            PressKey(window, VK_UP);
            EXPECT_TRUE(PumpUntil([&] { return dialog.SelectedPath() == second_; }));
        },
        &dialog);
}

// A button pressed before a key's timer acts on the row the key selected.
TEST_F(AlbumListDlgTest, ButtonRightAfterAKeyActsOnTheRowTheKeySelected) {
    WriteThree();
    const std::vector<uint8_t> firstBefore = FileBytes(first_);
    CAlbumListDlg dialog(nullptr, store_);
    std::string preset;
    Run(
        [&](HWND window) {
            ClickRow(window, 0);
            PressKey(window, VK_DOWN);
            // Called with no pumping after the key, so the row's timer is still pending. The
            // preset "apple" shows that the second album was taken before the comment dialog
            // opened; "cherry" would mean the old one was used.
            preset = ChangeCommentTo(window, *driver_, "りんご");
            EXPECT_EQ(Column(window, 1), (std::vector<std::string>{"cherry", "りんご", "Banana"}));
        },
        &dialog);
    EXPECT_EQ(preset, "apple");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(FileBytes(second_).data() + 56)), "りんご");
    // The first album was the one selected before the key; its file must not have received the
    // comment.
    EXPECT_EQ(FileBytes(first_), firstBefore);
}

TEST_F(AlbumListDlgTest, PreviewFitsThePictureInsideTheFrame) {
    // One picture of nearly the frame's own proportions and one tall one, so that both a full area
    // and margins at the sides are tested.
    Write("20240131235959", 1024, 768, 32, "", kRed);
    Write("20240201000000", 300, 600, 32, "", kBlue);
    const COLORREF background = GetSysColor(COLOR_BACKGROUND) & 0xFFFFFF;
    // "ALBUM_PREV_HOKAN": the preview resampled once, or only stretched as drawn.
    for (int interpolate : {1, 0}) {
        SCOPED_TRACE(interpolate);
        ASSERT_TRUE(settings_.WriteInt(settings::kDefaultData, settings::kAlbumPreviewInterpolation.name, interpolate));
        // Set again for each pass, because the pass ends by switching the preview off, which is
        // stored.
        ASSERT_TRUE(settings_.WriteInt(settings::kDefaultData, settings::kPreviewMode.name, 1));
        Run([&](HWND dialog) {
            HWND preview = GetDlgItem(dialog, IDC_ALBUM_PREVIEW);
            // The preview area, inside its frame right 200 and bottom 150, and the list below it.
            SetWindowPos(ListOf(dialog), nullptr, 4, 170, 250, 120, SWP_NOZORDER);
            // Right 200 and bottom 150 are the last pixels of a 201 x 151 window. A frame of one
            // pixel leaves 1 to 199 across and 1 to 149 down, an area of 199 x 149.
            SetWindowPos(preview, nullptr, 60, 10, 201, 151, SWP_NOZORDER);
            auto pixel = [&](int x, int y) {
                // Makes the control paint what is still outstanding before the pixel is read;
                // otherwise the old picture could be read after a click.
                UpdateWindow(preview);
                const fw::WindowDc dc(preview);
                return GetPixel(dc.Get(), x, y);
            };
            EXPECT_EQ(pixel(100, 75), background) << "nothing selected";

            // At the full width of 199 the height is 199 * 768 / 1024 = 149, so the picture fills
            // the area and its four corners are red.
            ClickRow(dialog, 0);  // 1024 x 768: 199 x 149 at (1, 1)
            for (POINT p : {POINT{1, 1}, POINT{199, 1}, POINT{1, 149}, POINT{199, 149}, POINT{100, 75}})
                EXPECT_EQ(pixel(p.x, p.y), kRed) << p.x << "," << p.y;
            for (POINT p : {POINT{0, 0}, POINT{200, 75}, POINT{100, 150}, POINT{200, 150}})
                EXPECT_NE(pixel(p.x, p.y), kRed) << "the frame at " << p.x << "," << p.y;
            InvalidateRect(preview, nullptr, TRUE);
            EXPECT_EQ(pixel(199, 149), kRed) << "painted again";

            // At the full height of 149 the width is 149 * 300 / 600 = 74.5, cut to 74. The
            // picture covers columns 63 to 136, so 62 and 137 must be background. The points (1,
            // 1) and (199, 149) were red before and show that the earlier picture is gone.
            ClickRow(dialog, 1);  // 300 x 600: a = 75, drawn 74 x 149 at (63, 1)
            for (POINT p : {POINT{64, 1}, POINT{136, 149}, POINT{100, 75}})
                EXPECT_EQ(pixel(p.x, p.y), kBlue) << p.x << "," << p.y;
            // Wine draws the resampled 74 x 149 copy without its first column.
            if (interpolate == 0) EXPECT_EQ(pixel(63, 1), kBlue);
            for (POINT p : {POINT{62, 75}, POINT{137, 75}, POINT{1, 1}, POINT{199, 149}})
                EXPECT_EQ(pixel(p.x, p.y), background) << p.x << "," << p.y;

            ClickButton(dialog, IDC_ALBUM_PREVIEW_ON);  // off: only the background
            EXPECT_EQ(pixel(100, 75), background);
        });
    }
    // The last pass left the preview off. The next run must open with the box clear, and switching
    // it on there must be stored as 1 again.
    EXPECT_EQ(Stored(settings::kPreviewMode.name), 0);
    Run([&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_ALBUM_PREVIEW_ON), BST_UNCHECKED);
        ClickButton(dialog, IDC_ALBUM_PREVIEW_ON);
        ClickRow(dialog, 0);
        UpdateWindow(GetDlgItem(dialog, IDC_ALBUM_PREVIEW));
        const fw::WindowDc dc(GetDlgItem(dialog, IDC_ALBUM_PREVIEW));
        RECT inside{};
        GetClientRect(GetDlgItem(dialog, IDC_ALBUM_PREVIEW), &inside);
        EXPECT_EQ(GetPixel(dc.Get(), inside.right / 2, inside.bottom / 2), kRed);
    });
    EXPECT_EQ(Stored(settings::kPreviewMode.name), 1);
}

TEST_F(AlbumListDlgTest, WindowKeepsItsLeastSizeAndControlsFollowItsEdges) {
    Run([&](HWND dialog) {
        MINMAXINFO limits{};
        SendMessageA(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMinTrackSize.x, 350);
        EXPECT_EQ(limits.ptMinTrackSize.y, 324);
        RECT window{};
        GetWindowRect(dialog, &window);
        // Asks for 100 x 100 and must get the least size, so the limits are kept in practice and
        // not only reported.
        SetWindowPos(dialog, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
        RECT small{};
        GetWindowRect(dialog, &small);
        EXPECT_EQ(small.right - small.left, 350);
        EXPECT_EQ(small.bottom - small.top, 324);

        // Back to the size it opened with, so that the movements below are measured from there and
        // not from the least size.
        SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        // Two different amounts, so that a control following the wrong edge shows up.
        const int dx = 120, dy = 80;
        // control; how much its left, top, right and bottom move with the window
        const struct {
            int id;
            // An edge with 0 keeps its place. The list holds its top left corner and grows by 120
            // x 80. The preview, its check box and the apply button move right only, and the other
            // five keep to the bottom right corner, all with their size unchanged.
            int left, top, right, bottom;
        } follows[] = {
            {IDC_ALBUM_LIST, 0, 0, dx, dy},        {IDC_ALBUM_PREVIEW, dx, 0, dx, 0},
            {IDC_ALBUM_PREVIEW_ON, dx, 0, dx, 0},  {IDC_ALBUM_APPLY, dx, 0, dx, 0},
            {IDC_ALBUM_SAVE, dx, dy, dx, dy},      {IDC_ALBUM_ERASE, dx, dy, dx, dy},
            {IDC_ALBUM_COMMENT_CHANGE, dx, dy, dx, dy}, {IDC_ALBUM_DELETE, dx, dy, dx, dy},
            {IDC_ALBUM_CLOSE, dx, dy, dx, dy},
        };
        std::vector<RECT> before;
        for (const auto& f : follows) before.push_back(ControlRect(dialog, f.id));
        SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                     SWP_NOMOVE | SWP_NOZORDER);
        for (size_t i = 0; i < std::size(follows); ++i) {
            const RECT after = ControlRect(dialog, follows[i].id);
            EXPECT_EQ(after.left - before[i].left, follows[i].left) << follows[i].id;
            EXPECT_EQ(after.top - before[i].top, follows[i].top) << follows[i].id;
            EXPECT_EQ(after.right - before[i].right, follows[i].right) << follows[i].id;
            EXPECT_EQ(after.bottom - before[i].bottom, follows[i].bottom) << follows[i].id;
        }
    });
}

TEST_F(AlbumListDlgTest, PlacementIsStoredAtCloseAndRestoredWithTheControlsFollowing) {
    RECT opened{}, listOpened{};
    Run([&](HWND dialog) {
        GetWindowRect(dialog, &opened);
        listOpened = ControlRect(dialog, IDC_ALBUM_LIST);
        // Left 40 plus width 560 gives the stored right of 600, and top 30 plus height 420 the
        // bottom of 450.
        SetWindowPos(dialog, nullptr, 40, 30, 560, 420, SWP_NOZORDER);
    });
    WindowData stored{};
    ASSERT_EQ(settings_.ReadWindowData(settings::kAlbumWindowData.name, stored), 1);
    EXPECT_EQ(stored.showCmd, SW_SHOWNORMAL);
    EXPECT_EQ(stored.normalLeft, 40);
    EXPECT_EQ(stored.normalTop, 30);
    EXPECT_EQ(stored.normalRight, 600);
    EXPECT_EQ(stored.normalBottom, 450);

    Run([&](HWND dialog) {
        RECT window{};
        GetWindowRect(dialog, &window);
        EXPECT_EQ(window.left, 40);
        EXPECT_EQ(window.top, 30);
        EXPECT_EQ(window.right, 600);
        EXPECT_EQ(window.bottom, 450);
        const RECT list = ControlRect(dialog, IDC_ALBUM_LIST);
        // The list's right edge must have moved by as much as the window is wider than when it
        // first opened. Restoring the window alone, without moving the controls, would give 0
        // here.
        EXPECT_EQ(list.right - listOpened.right, 560 - (opened.right - opened.left)) << "the list follows";
        EXPECT_EQ(list.bottom - listOpened.bottom, 420 - (opened.bottom - opened.top));
    });

    // A placement stored minimised opens normally.
    stored.showCmd = SW_SHOWMINIMIZED;
    // Only showCmd differs from what the first run stored.
    ASSERT_EQ(settings_.WriteWindowData(settings::kAlbumWindowData.name, stored), 1);
    Run([&](HWND dialog) {
        EXPECT_FALSE(IsIconic(dialog));
        EXPECT_TRUE(IsWindowVisible(dialog));
    });
}

TEST_F(AlbumListDlgTest, SaveExportsTheSelectedAlbumUnderItsComment) {
    Write("20240131235959", 64, 48, 32, "海の写真", kBlue);
    CAlbumListDlg dialog(nullptr, store_);
    std::string proposed;
    // Stands in for asking the user for a file, so no save dialog has to be driven. Returning true
    // means a target was chosen; the name proposed is copied out for the check below.
    dialog.chooseExportTarget = [&](HWND, const ExportSaveRequest& request, ExportSaveAnswer& answer) {
        proposed = request.fileName;
        answer.path = folder_ + "saved.bmp";
        answer.filterIndex = 1;
        return true;
    };
    Run(
        [&](HWND window) {
            ClickRow(window, 0);
            ClickButton(window, IDC_ALBUM_SAVE);
        },
        &dialog);
    // The proposed name is the comment itself, without an extension.
    EXPECT_EQ(proposed, "海の写真");
    EXPECT_EQ(FileBytes(folder_ + "saved.bmp").size(), AlbumBitmapSize(64, 48));
    EXPECT_EQ(WallpaperColour(folder_ + "saved.bmp"), kBlue);
}

TEST_F(AlbumListDlgTest, HandsTheMainWindowRoleBackAndEndsWithOneOnEscape) {
    CWnd tray;
    ASSERT_TRUE(tray.CreateEx(0, nullptr, "tray", WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
    CWnd* const mainBefore = TheTestApp().m_pMainWnd;
    CAlbumListDlg dialog(&tray, store_);
    // This test closes the list by Escape's command and sets the main window from inside, so it
    // calls DoModal itself and does not use Run.
    DialogDriver driver;
    driver.Then([&](HWND window) {
        TheTestApp().m_pMainWnd = &dialog;  // the mode made it the main window
        ClickButton(window, IDCANCEL);
    });
    // The result is 1 even though the dialog was ended with IDCANCEL, the same as when the close
    // button ends it.
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(TheTestApp().m_pMainWnd, &tray);
    // Must come before tray is destroyed at the end of the test, since MFC ends the message loop
    // when the main window goes.
    TheTestApp().m_pMainWnd = mainBefore;
}

TEST(AlbumListMode, TrayCommandOpensTheAlbumListOfTheProgramFolder) {
    CSettingIO settings;
    DeleteFileA(settings.Path());
    const std::string albumFolder = TestFolder() + "ALBUM";
    // Remembered so that the folder is removed at the end only if this test caused it to be made.
    const bool folderExisted = GetFileAttributesA(albumFolder.c_str()) != INVALID_FILE_ATTRIBUTES;
    // The main-window role goes back before the tray goes: its end must not end the test program's loop.
    struct MainWindowBack {
        CWnd* const before = TheTestApp().m_pMainWnd;
        ~MainWindowBack() { TheTestApp().m_pMainWnd = before; }
    };
    {
        CTrayWindow tray;
        // Declared after tray and therefore destroyed before it, which gives the role back in
        // time. It must also come before the assignment below, as it notes the main window when
        // constructed.
        const MainWindowBack mainBack;
        ASSERT_TRUE(tray.Create());
        TheTestApp().m_pMainWnd = &tray;
        DialogDriver driver;
        bool running = false;
        bool isMain = false;
        driver.Then([&](HWND window) {
            // Both values are noted while the list is open; once it has closed, the tray is idle
            // and is the main window again.
            running = tray.IsModeRunning(Mode::AlbumList);
            isMain = AfxGetMainWnd() && AfxGetMainWnd()->m_hWnd == window;
            ClickButton(window, IDC_ALBUM_CLOSE);
        });
        // Returns only when the list has been closed, so the driver's answer is queued before it
        // and the results are checked after it.
        tray.SendMessage(WM_COMMAND, ID_TRAY_ALBUM_LIST);
        ASSERT_FALSE(driver.seen().empty());
        EXPECT_EQ(driver.seen()[0].caption, "Pinboard Wall 【アルバムリスト】");
        EXPECT_TRUE(running);
        EXPECT_TRUE(isMain);
        EXPECT_EQ(AfxGetMainWnd(), &tray);
        EXPECT_TRUE(tray.IsIdle());
    }
    // RemoveDirectoryA removes only an empty folder, so albums lying in it would be kept.
    if (!folderExisted) RemoveDirectoryA(albumFolder.c_str());
    DeleteFileA(settings.Path());
}
