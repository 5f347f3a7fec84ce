// The folder and the archive catalogue through their real windows and list
// views, owned by a test receiver: thumbnails read back from the image list's
// own bitmap, the order and texts of the rows, "..", the open rules, archive
// members through our ZIP plug-in (sizes compared with Python's zipfile),
// activation, dropped files, large folders and the worker threads.
#include "catalogue/CatalogueSet.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/NumberText.h"
#include "catalogue/ArchiveCatalogueDlg.h"
#include "catalogue/FolderCatalogueDlg.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "image/core/BmpCodec.h"
#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"
#include "image/ImageLoader.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ListRows.h"
#include "tests/win/SolidPicture.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestFiles.h"

namespace {

// The directory is a macro that has to expand to a string literal, as adjacent literals are joined
// before the string is built. The closing slash lets a file name be appended directly.
const std::string kFixtures = PINWALL_FIXTURES "/catalogue/";
const std::string kPictures = PINWALL_TEST_PICTURES "/";

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A message posted to the receiver: handled once a window takes its messages.
constexpr UINT kWhenPumped = WM_APP + 7;

// The owner of the catalogues: keeps every path it receives.
class Receiver : public CWnd {
public:
    // Grows by one entry for each WM_DIRECT_PICTURE handled. Tests that open several items clear
    // it between rounds, otherwise an earlier path would still be counted.
    std::vector<std::string> paths;
    // Runs before the path is read, as an owner may act first.
    std::function<void()> beforeReading;
    // Runs when a posted kWhenPumped is handled.
    std::function<void()> whenPumped;

protected:
    // The path arrives as a pointer in wParam and is copied into a string only after beforeReading
    // has run. The sender therefore has to keep its buffer alive for the whole send, even if the
    // callback rebuilds or closes the sending window. Both messages are answered with 0; the rest
    // go to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kWhenPumped && whenPumped) {
            whenPumped();
            return 0;
        }
        if (message != WM_DIRECT_PICTURE) return CWnd::WindowProc(message, wParam, lParam);
        if (beforeReading) beforeReading();
        paths.emplace_back(reinterpret_cast<const char*>(wParam));
        return 0;
    }
};

// Whether a file was read: a read moves its last access time past one set
// long before its last change (as the file system under Wine records it).
constexpr FILETIME kLongAgo = {0xC89DC000, 0x01C07385};  // 1 January 2001

// Opens the file for its attributes alone, so that marking it does not itself count as a read. The
// null arguments leave the creation and last write times as they are, and only the access time
// moves back. Returns false when the file cannot be opened or its time cannot be set.
bool MarkUnread(const std::string& path) {
    const fw::FileHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    return file && SetFileTime(file.Get(), nullptr, &kLongAgo, nullptr);
}

// Asks for the attributes by path without opening the contents, so the check can be repeated
// without changing its own answer. A time equal to kLongAgo counts as unread, and a file whose
// attributes cannot be had gives false too.
bool WasRead(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA status{};
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &status) &&
           CompareFileTime(&status.ftLastAccessTime, &kLongAgo) > 0;
}

// The probe for MarkUnread and WasRead: one small read which ought to move the access time. A
// failed open or read is not reported here, because the caller sees it as a file still unread.
void ReadFirstBytes(const std::string& path) {
    const fw::FileHandle file(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    char bytes[16];
    DWORD got = 0;
    if (file) ReadFile(file.Get(), bytes, sizeof bytes, &got, nullptr);
}

// Called by EnumThreadWindows for one window after another. TRUE goes on to the next and FALSE
// ends the search, so the first window holding the cancel button is stored through the pointer
// passed as the LPARAM.
BOOL CALLBACK TakeIfProgress(HWND window, LPARAM found) {
    if (!GetDlgItem(window, IDC_CANCEL_BUTTON)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The progress window of this thread with its "中断".
HWND ProgressWindow() {
    // Stays null when no window of the thread has the button, which callers have to test before
    // clicking.
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeIfProgress, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A picture whose every pixel differs from its neighbours: JPEG files of some size.
PackedDib Pattern(int32_t width, int32_t height) {
    PackedDib picture = PackedDib::Make24(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            // The casts wrap modulo 256, so the channels stay in range for large pictures. Pixel
            // (1, 0) gets 7, 0, 250; at x = 52 the third channel is 255 - 260 = -5, stored as 251.
            p[0] = static_cast<uint8_t>(x * 7 + y * 3);
            p[1] = static_cast<uint8_t>(x * y);
            p[2] = static_cast<uint8_t>(255 - x * 5);
        }
    return picture;
}

void WriteBmpFile(const std::string& path, const PackedDib& picture) {
    // ASSERT_TRUE returns from this helper alone. A failed write is recorded as a test failure,
    // but the calling test runs on without the file. The PNG and JPEG helpers below behave alike.
    ASSERT_TRUE(WriteBmp(path.c_str(), picture, picture.Length())) << path;
}
void WritePngFile(const std::string& path, const PackedDib& picture) {
    ASSERT_TRUE(WritePng(path.c_str(), picture.Header(), picture.Bits())) << path;
}
void WriteJpegFile(const std::string& path, const PackedDib& picture) {
    ASSERT_TRUE(WriteJpeg(picture, path.c_str(), 90)) << path;
}

uint32_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA status{};
    // A file that cannot be examined gives 0. The high half of the size is left out, which
    // suffices for the small files made here.
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &status) ? status.nFileSizeLow : 0;
}

// The expected size texts are built with FormatThousands itself, so the row tests check which
// number stands in a cell and not how digits are grouped.
std::string Thousands(unsigned long long value) {
    char text[32];
    FormatThousands(value, text, sizeof text);
    return text;
}

// One image of the list as its own bitmap holds it: 24-bit rows, top first.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    // The rows are packed without padding, so pixel (1, 2) of a 64 pixel wide image starts at (2 *
    // 64 + 1) * 3 = 387. The bytes lie blue, green, red and are turned round for RGB. Coordinates
    // are not checked and must lie inside the image.
    COLORREF At(int x, int y) const {
        const uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * 3];
        return RGB(p[2], p[1], p[0]);
    }
};

// An image list keeps many images in one shared bitmap, so the whole bitmap is fetched and the
// rectangle of the wanted image cut out. On failure the result has width 0 and no bytes, which is
// why tests assert the width before calling At. The bitmap stays the list's own and is not deleted
// here.
ImagePixels ReadImage(HIMAGELIST list, int index) {
    ImagePixels image;
    IMAGEINFO info{};
    if (!ImageList_GetImageInfo(list, index, &info)) return image;
    BITMAP bitmap{};
    GetObjectA(info.hbmImage, sizeof bitmap, &bitmap);
    BITMAPINFO format{};
    // The negative height asks GetDIBits for the rows from the top down. With a positive one the
    // rows would come bottom first and the rectangle from ImageList_GetImageInfo would select the
    // wrong part.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.bmWidth, -bitmap.bmHeight, 1, 24, BI_RGB};
    // Rows of a DIB are padded to a multiple of four bytes: 64 pixels take 192 bytes as they are,
    // 65 pixels take 195 and are rounded up to 196. Leaving this out would slant the picture and
    // make the buffer too small.
    const size_t stride = (static_cast<size_t>(bitmap.bmWidth) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> all(stride * static_cast<size_t>(bitmap.bmHeight));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, info.hbmImage, 0, static_cast<UINT>(bitmap.bmHeight), all.data(), &format,
                               DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != bitmap.bmHeight) return image;
    // The size is set only once all rows have arrived, so a width other than 0 means that the
    // bytes are there.
    image.width = info.rcImage.right - info.rcImage.left;
    image.height = info.rcImage.bottom - info.rcImage.top;
    for (int y = info.rcImage.top; y < info.rcImage.bottom; ++y) {
        // Skips the images to the left in the shared bitmap, then copies just this image's
        // columns, dropping both the neighbours and the row padding.
        const uint8_t* row = &all[static_cast<size_t>(y) * stride + static_cast<size_t>(info.rcImage.left) * 3];
        image.bytes.insert(image.bytes.end(), row, row + image.width * 3);
    }
    return image;
}

// Every image of the list after the first icons, in order.
std::vector<std::vector<uint8_t>> Thumbnails(HIMAGELIST list, int firstThumbnail) {
    // firstThumbnail is the number of fixed icons at the front of the list: 5 for a folder
    // catalogue, 2 for an archive. An image that cannot be read still adds an empty entry, so the
    // count and the positions hold.
    std::vector<std::vector<uint8_t>> images;
    for (int i = firstThumbnail; i < ImageList_GetImageCount(list); ++i) images.push_back(ReadImage(list, i).bytes);
    return images;
}

int ItemImage(HWND list, int item) {
    LVITEMA entry{};
    entry.mask = LVIF_IMAGE;
    entry.iItem = item;
    // The -99 for a failed query matches none of the image indices the tests expect, so a missing
    // item shows up as a plain mismatch.
    return ListView_GetItem(list, &entry) ? entry.iImage : -99;
}

std::vector<std::string> Headings(HWND list) {
    HWND header = ListView_GetHeader(list);
    std::vector<std::string> headings;
    for (int i = 0; i < Header_GetItemCount(header); ++i) {
        // Cleared anew for each column, so a heading that cannot be read comes out empty and not
        // as the text of the column before.
        char text[64] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        Header_GetItem(header, i, &item);
        headings.emplace_back(text);
    }
    return headings;
}

// Enter on the list, as the message loop hands it to the window.
void PressEnter(HWND list, int item) {
    // Index -1 addresses all items, so the old selection is dropped first and the given item
    // becomes the single selected and focused one that Enter acts on.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
    // Both messages go straight to Process instead of being posted, so the activation has been
    // handled when this function returns and tests may check its effects at once.
    MSG down{list, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    TheTestApp().Process(down);
    // A key release carries bits 30 and 31 (the key was down, and is now going up) along with the
    // repeat count of 1, hence 0xC0000001.
    MSG up{list, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001), 0, {}};
    TheTestApp().Process(up);
}

// Answers the next message box with OK; the progress windows and the
// catalogues brought to the front before it pass.
void ClickOkInNextBox(DialogDriver& driver) {
    // A script answers one window, so for a progress window or a catalogue it queues itself again
    // and waits for the next. It has to be queued before the call that shows the box, because a
    // modal box does not return until it is answered. The driver is held by reference and must
    // outlive the script.
    driver.Then([&driver](HWND dialog) {
        if (GetDlgItem(dialog, IDC_CANCEL_BUTTON) || GetDlgItem(dialog, IDC_FOLDER_CATALOGUE_LIST) ||
            GetDlgItem(dialog, IDC_ARCHIVE_CATALOGUE_LIST))
            ClickOkInNextBox(driver);
        else
            ClickButton(dialog, IDOK);
    });
}

// The texts of the warnings (captioned with the program's name) the driver saw.
std::vector<std::string> MessageTexts(const DialogDriver& driver) {
    std::vector<std::string> texts;
    // Progress windows and catalogues are in the driver's record as well; comparing captions
    // leaves them out, so a test can demand the exact list of messages.
    for (const DialogDriver::Seen& seen : driver.seen())
        if (seen.caption == text::kAppCaption) texts.push_back(seen.text);
    return texts;
}

// The zipfile sizes of the archive fixture, by member name.
struct ZipSizes {
    std::string name;
    uint32_t size;
    uint32_t compressed;
};
std::vector<ZipSizes> ReadZipSizes() {
    std::vector<ZipSizes> sizes;
    // Each line holds name, size and compressed size separated by blanks, so a member name may not
    // contain a blank. Reading stops at the first row that does not parse.
    std::istringstream lines(ReadTextFile(kFixtures + "pictures-sizes.txt"));
    ZipSizes row;
    while (lines >> row.name >> row.size >> row.compressed) sizes.push_back(row);
    return sizes;
}

// Each test gets fresh settings, its own folder, a receiver window and a catalogue set. The set is
// built last and released first, because it is handed the receiver and the loader by reference.
class CatalogueDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // Settings left by an earlier run would change the view mode or the window placement, so
        // each test starts without the file. TearDown removes it again.
        DeleteFileA(settings_.Path());
        folder_ = MakeTestFolder("Catalogue") + "\\";
        ASSERT_TRUE(receiver_.CreateEx(0, nullptr, "receiver", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr));
        // The archive tests depend on a plug-in being found here. Stopping in SetUp gives one
        // clear failure instead of many about missing members.
        ASSERT_GT(loader_.ScanPlugins(PINWALL_PLUGIN_DIR), 0);
        set_.emplace(receiver_, WM_DIRECT_PICTURE, loader_);
    }
    void TearDown() override {
        // The catalogues go before the receiver: destroying an owner window destroys the windows
        // it owns, which would take them away from under the set. GoogleTest runs TearDown even
        // after a failed SetUp, and resetting an empty optional does no harm.
        set_.reset();
        receiver_.DestroyWindow();
        // folder_ ends in a backslash so that names can be appended; RemoveTree gets the path
        // without it.
        RemoveTree(folder_.substr(0, folder_.size() - 1));
        DeleteFileA(settings_.Path());
    }

    void Set(const char* key, int value) const { settings_.WriteInt(settings::kDefaultData, key, value); }

    // Opens by the rules and returns the first folder window whatever happened, so it suits tests
    // in which the catalogue lands in that slot. A refused opening is recorded as a failure, but
    // the test continues. The reference still refers to the same window object after Close, so it
    // can be opened again.
    CFolderCatalogueDlg& OpenFolder(const std::string& path, CatalogueRules rules = {}) {
        EXPECT_TRUE(set_->OpenCatalogue(path.c_str(), CatalogueKind::Folder, rules)) << path;
        return set_->FolderWindow(0);
    }
    CArchiveCatalogueDlg& OpenArchive(const std::string& path, CatalogueRules rules = {}) {
        EXPECT_TRUE(set_->OpenCatalogue(path.c_str(), CatalogueKind::Archive, rules)) << path;
        return set_->ArchiveWindow(0);
    }
    std::string CopyArchive(const char* name = "pictures.zip") const {
        const std::string path = folder_ + name;
        // FALSE lets the copy replace an existing file of that name.
        EXPECT_TRUE(CopyFileA((kFixtures + "pictures.zip").c_str(), path.c_str(), FALSE));
        return path;
    }

    CSettingIO settings_;
    std::string folder_;
    Receiver receiver_;
    CImageLoader loader_;
    std::optional<CCatalogueSet> set_;
};

// The big picture fits a 64 pixel cell at 64 x 48, so (64 - 48) / 2 = 8 white rows lie above and
// below it and red fills rows 8 to 55. The small one is not enlarged: 40 x 30 starts at column 12
// and row 17 and ends at column 51 and row 46.
TEST_F(CatalogueDlgTest, ThumbnailsShrinkIntoWhiteCellsCentred) {
    WritePngFile(folder_ + "a-big.png", Solid(1600, 1200, kRed));
    WriteBmpFile(folder_ + "b-small.bmp", Solid(40, 30, kBlue));
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    ASSERT_TRUE(window.IsOpen());
    HWND list = window.ListView();
    ASSERT_EQ(ItemNames(list), (std::vector<std::string>{"..", "a-big.png", "b-small.bmp"}));
    EXPECT_EQ(ItemImage(list, 0), 0);
    // Images 0 to 4 are the fixed icons of a folder catalogue, so the first thumbnail has index 5.
    EXPECT_EQ(ItemImage(list, 1), 5);
    EXPECT_EQ(ItemImage(list, 2), 6);
    EXPECT_EQ(window.GetWindowText(), std::string(text::kCatalogueCaption) + folder_);

    const ImagePixels big = ReadImage(window.Images(), 5);
    ASSERT_EQ(big.width, 64);
    ASSERT_EQ(big.height, 64);
    for (int x : {0, 31, 63}) {
        EXPECT_EQ(big.At(x, 7), kWhite) << x;
        EXPECT_EQ(big.At(x, 8), kRed) << x;
        EXPECT_EQ(big.At(x, 55), kRed) << x;
        EXPECT_EQ(big.At(x, 56), kWhite) << x;
    }
    const ImagePixels small = ReadImage(window.Images(), 6);
    ASSERT_EQ(small.width, 64);
    const struct {
        int x, y;
        COLORREF colour;
    } points[] = {{12, 17, kBlue}, {51, 46, kBlue}, {11, 17, kWhite}, {12, 16, kWhite},
                  {52, 46, kWhite}, {51, 47, kWhite}, {0, 0, kWhite}, {63, 63, kWhite}};
    for (const auto& p : points) EXPECT_EQ(small.At(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(CatalogueDlgTest, ItemsRunParentFoldersFilesAndSkipDotNamesAndUndecodableFiles) {
    ASSERT_TRUE(CreateDirectoryA((folder_ + "A").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder_ + ".git").c_str(), nullptr));
    WriteJpegFile(folder_ + "b.jpg", Pattern(64, 48));
    WriteBmpFile(folder_ + ".config", Solid(8, 8, kRed));
    // A JPEG's first bytes and nothing a reader can decode, sorted before b.jpg.
    WriteTextFile(folder_ + "a-broken.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(300, 'x'));
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    HWND list = window.ListView();
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"..", "A", "b.jpg"}));
    EXPECT_EQ(ItemImage(list, 1), 1);
    EXPECT_EQ(ItemImage(list, 2), 5);
    // Five icons and the thumbnail of b.jpg. The broken file must not leave an image behind, or
    // the indices of later items would be off by one.
    EXPECT_EQ(ImageList_GetImageCount(window.Images()), 6);
    // The four entries are "..", A, a-broken.jpg and b.jpg. The names starting with a dot are not
    // even listed.
    EXPECT_EQ(window.Listing().count, 4u) << "the broken file is listed, not shown";
    LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_ICON);
}

TEST_F(CatalogueDlgTest, ReportRowsNameSizeKindAndPath) {
    Set(settings::kDirListReportMode.name, 1);
    ASSERT_TRUE(CreateDirectoryA((folder_ + "A").c_str(), nullptr));
    WriteJpegFile(folder_ + "b.jpg", Pattern(200, 150));
    CopyArchive("c.zip");
    WriteTextFile(folder_ + "notes.txt", "no picture");
    WriteTextFile(folder_ + ".config", "hidden");
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    HWND list = window.ListView();
    EXPECT_EQ(GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(Headings(list), (std::vector<std::string>{"　", "ファイル名", "サイズ", "種類", "パス"}));
    const uint32_t jpegSize = FileSize(folder_ + "b.jpg");
    // Makes sure that the size is large enough to need a thousands separator in its cell.
    ASSERT_GT(jpegSize, 1000u);
    using Row = std::vector<std::string>;
    EXPECT_EQ(ListRowTexts(list, 1, 4),
              (std::vector<Row>{{"..", "", "ファイルフォルダ", folder_ + ".."},
                                {"A", "", "ファイルフォルダ", folder_ + "A"},
                                {"b.jpg", Thousands(jpegSize), "画像ファイル", folder_ + "b.jpg"},
                                {"c.zip", Thousands(FileSize(folder_ + "c.zip")), "アーカイブ", folder_ + "c.zip"}}));
    // In report mode a row carries the icon of its kind and no thumbnail: 0 for the parent, 1 for
    // a folder, 4 for a picture, 2 for an archive. notes.txt and .config have no row at all.
    const int icons[] = {0, 1, 4, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemImage(list, i), icons[i]) << i;
    HDITEMA size{};
    size.mask = HDI_FORMAT;
    Header_GetItem(ListView_GetHeader(list), 2, &size);
    EXPECT_EQ(size.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    EXPECT_GT(ListView_GetColumnWidth(list, 4), ListView_GetColumnWidth(list, 3)) << "fitted to the paths";
}

TEST_F(CatalogueDlgTest, ParentItemRebuildsForTheParentFolderByDoubleClickAndEnter) {
    const std::string sub = folder_ + "sub";
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((sub + "\\deeper").c_str(), nullptr));
    // The second round opens sub again in the window that the first round left at the parent
    // folder, so both ways of activating start from the same listing.
    for (bool byEnter : {false, true}) {
        CFolderCatalogueDlg& window = OpenFolder(sub);
        ASSERT_EQ(window.GetWindowText(), std::string(text::kCatalogueCaption) + sub + "\\");
        HWND list = window.ListView();
        ASSERT_EQ(ItemNames(list), (std::vector<std::string>{"..", "deeper"}));
        if (byEnter)
            PressEnter(list, 0);
        else
            DoubleClickItem(list, 0);
        EXPECT_EQ(window.GetWindowText(), std::string(text::kCatalogueCaption) + folder_) << byEnter;
        EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"..", "sub"})) << byEnter;
        // Going up happens inside the window, so nothing is sent to the owner. Afterwards both
        // windows must take input again, as one left disabled could not be used.
        EXPECT_TRUE(receiver_.paths.empty());
        EXPECT_TRUE(IsWindowEnabled(window.m_hWnd));
        EXPECT_TRUE(IsWindowEnabled(receiver_.m_hWnd));
    }
}

TEST_F(CatalogueDlgTest, ActivatedItemsSendTheirPaths) {
    ASSERT_TRUE(CreateDirectoryA((folder_ + "A").c_str(), nullptr));
    WriteBmpFile(folder_ + "b.bmp", Solid(10, 10, kRed));
    // A picture is sent to the owner in both modes. A folder is sent only when the new window
    // setting is on; otherwise the same window lists it, and its path gains a closing backslash.
    const struct {
        bool newWindow;
        const char* item;
        std::string sent;  // empty: the window rebuilds instead
    } cases[] = {
        {false, "b.bmp", folder_ + "b.bmp"},
        {true, "b.bmp", folder_ + "b.bmp"},
        {true, "A", folder_ + "A"},
        {false, "A", ""},
    };
    for (const auto& c : cases) {
        Set(settings::kDirListNewWindow.name, c.newWindow ? 1 : 0);
        // The paths and the window are cleared in each round, so a case cannot pass on what the
        // previous one left behind.
        receiver_.paths.clear();
        CFolderCatalogueDlg& window = OpenFolder(folder_);
        HWND list = window.ListView();
        DoubleClickItem(list, ItemNamed(list, c.item));
        if (c.sent.empty()) {
            EXPECT_TRUE(receiver_.paths.empty()) << c.item;
            EXPECT_EQ(window.Path(), folder_ + "A\\");
        } else {
            EXPECT_EQ(receiver_.paths, std::vector<std::string>{c.sent}) << c.item << " " << c.newWindow;
        }
        window.Close();
    }
}

// The owner opens what it got by its rules, which may rebuild the very
// window that sent it: the path it reads afterwards is still the one sent.
TEST_F(CatalogueDlgTest, TheSentPathOutlivesARebuildOfItsWindow) {
    // As many entries as the first: its listing takes a block of the same size.
    const std::string other = MakeTestFolder("CatalogueOther") + "\\";
    WriteBmpFile(folder_ + "b.bmp", Solid(10, 10, kRed));
    WriteBmpFile(other + "c.bmp", Solid(10, 10, kBlue));
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    // Runs inside the double click, between the arrival of the pointer and the copying of the
    // path. OpenFolder reuses the first folder window, which is the sender, so its listing is
    // replaced at exactly that moment.
    receiver_.beforeReading = [&] { OpenFolder(other); };
    HWND list = window.ListView();
    DoubleClickItem(list, ItemNamed(list, "b.bmp"));
    EXPECT_EQ(receiver_.paths, std::vector<std::string>{folder_ + "b.bmp"});
    EXPECT_EQ(window.Path(), other);
    window.Close();
    RemoveTree(other.substr(0, other.size() - 1));
}

// An archive opened from a folder catalogue, one catalogue at a time: the
// sending window goes while it is still sending.
TEST_F(CatalogueDlgTest, TheOwnerMayCloseTheSendingWindow) {
    const std::string archive = CopyArchive();
    CatalogueRules oneAtATime;
    oneAtATime.separateMode = false;
    CFolderCatalogueDlg& window = OpenFolder(folder_, oneAtATime);
    // Without the separate mode, opening the archive closes the folder window whose message is
    // still being handled. Control then returns into that window's code, which has to cope with
    // its handle being gone.
    receiver_.beforeReading = [&] { OpenArchive(archive, oneAtATime); };
    HWND list = window.ListView();
    DoubleClickItem(list, ItemNamed(list, "pictures.zip"));
    EXPECT_EQ(receiver_.paths, std::vector<std::string>{archive});
    EXPECT_FALSE(window.m_hWnd);
    EXPECT_TRUE(set_->ArchiveWindow(0).IsOpen());
    EXPECT_EQ(ItemNames(set_->ArchiveWindow(0).ListView()), (std::vector<std::string>{"rose.png", "small.bmp"}));
}

TEST_F(CatalogueDlgTest, ADroppedFileGoesToTheReceiverFirstOnly) {
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    const std::string first = folder_ + "one.jpg";
    const std::string second = folder_ + "two.jpg";
    // A drop carries its names one after another, each ended by a null, with one more null after
    // the last. The string is built by adding characters because a plain literal would end at the
    // first null.
    std::string names = first + '\0' + second + '\0' + '\0';
    // GHND gives movable memory filled with zeros. The zeros also leave fWide at 0, which marks
    // the names as ANSI text, matching the bytes copied below.
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    ASSERT_TRUE(drop);
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    // The offset from the start of the block to the first name, which here follows the structure
    // directly.
    files->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(drop);
    window.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));  // the window frees it
    // Neither file was created, so the name is passed on as dropped, without the file having to
    // exist. The second name is ignored.
    EXPECT_EQ(receiver_.paths, std::vector<std::string>{first});
    EXPECT_TRUE(GetWindowLongPtrA(window.m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(CatalogueDlgTest, NewWindowModeStopsAtTenCatalogues) {
    const std::string empty = folder_ + "empty.zip";
    WriteTextFile(empty, "");
    CatalogueRules rules;
    rules.newWindow = true;
    // The limit counts both kinds together: six folders and four archives make ten. Empty archives
    // keep the openings short.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(set_->OpenCatalogue(folder_.c_str(), CatalogueKind::Folder, rules)) << i;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(set_->OpenCatalogue(empty.c_str(), CatalogueKind::Archive, rules)) << i;
    EXPECT_EQ(set_->OpenCount(), 10);
    EXPECT_TRUE(set_->FolderWindow(5).IsOpen());
    EXPECT_TRUE(set_->ArchiveWindow(3).IsOpen());
    DialogDriver driver;
    ClickOkInNextBox(driver);
    EXPECT_FALSE(set_->OpenCatalogue(folder_.c_str(), CatalogueKind::Folder, rules));
    EXPECT_EQ(MessageTexts(driver), std::vector<std::string>{text::kCatalogueLimit});
    EXPECT_FALSE(set_->FolderWindow(6).m_hWnd);
    EXPECT_EQ(set_->OpenCount(), 10);
    // Closing a window in the middle frees its slot, and the next opening must take number 2 again
    // and not go on to number 6.
    set_->FolderWindow(2).Close();
    EXPECT_TRUE(set_->OpenCatalogue(folder_.c_str(), CatalogueKind::Folder, rules));
    EXPECT_TRUE(set_->FolderWindow(2).IsOpen()) << "the first window not open";
    set_->CloseAll();
    EXPECT_EQ(set_->OpenCount(), 0);
}

TEST_F(CatalogueDlgTest, OneCatalogueAtATimeUnlessTheSeparateModeKeepsBoth) {
    const std::string empty = folder_ + "empty.zip";
    WriteTextFile(empty, "");
    // Without the separate mode each opening closes the other kind, so one window is left at the
    // end. With it the archive stays open and the second OpenFolder reuses the folder window, so
    // the count is 2 and not 3.
    for (bool separate : {false, true}) {
        CatalogueRules rules;
        rules.separateMode = separate;
        OpenFolder(folder_, rules);
        ASSERT_TRUE(set_->FolderWindow(0).IsOpen());
        OpenArchive(empty, rules);
        EXPECT_TRUE(set_->ArchiveWindow(0).IsOpen()) << separate;
        EXPECT_EQ(set_->FolderWindow(0).IsOpen(), separate);
        EXPECT_EQ(set_->FolderWindow(0).m_hWnd != nullptr, separate);
        OpenFolder(folder_, rules);
        EXPECT_EQ(set_->ArchiveWindow(0).IsOpen(), separate);
        EXPECT_EQ(set_->OpenCount(), separate ? 2 : 1);
        set_->CloseAll();
    }
}

TEST_F(CatalogueDlgTest, ArchiveReportRowsShowZipfileSizesAndRates) {
    Set(settings::kDirListReportMode.name, 1);
    CArchiveCatalogueDlg& window = OpenArchive(CopyArchive());
    ASSERT_TRUE(window.IsOpen());
    HWND list = window.ListView();
    EXPECT_EQ(Headings(list),
              (std::vector<std::string>{"　", "ファイル名", "元サイズ", "圧縮サイズ", "レート", "タイプ"}));
    std::vector<std::vector<std::string>> expected;
    for (const ZipSizes& member : ReadZipSizes()) {
        if (member.name == "readme.txt" || member.name == "empty.bmp") continue;  // no pictures
        char rate[8];
        std::snprintf(rate, sizeof rate, "%d%%",
                      static_cast<int>(uint64_t{member.compressed} * 100 / (member.size ? member.size : 1)));
        expected.push_back({member.name, Thousands(member.size), Thousands(member.compressed), rate});
    }
    // Guards against a sizes file that was not read: two empty tables would otherwise compare as
    // equal.
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(ListRowTexts(list, 1, 4), expected);
    // Every member as the plug-in listed it, the empty one too (no picture: no row).
    const std::vector<ZipSizes> zipfile = ReadZipSizes();
    const ArchiveList& members = window.Members();
    ASSERT_EQ(members.count, zipfile.size());
    // Compared by position, so the plug-in has to list the members in the order of the sizes file.
    for (size_t i = 0; i < members.count; ++i) {
        EXPECT_EQ(members.entries[i].fileName, zipfile[i].name);
        EXPECT_EQ(members.entries[i].fileSize, zipfile[i].size) << zipfile[i].name;
        EXPECT_EQ(members.entries[i].compressedSize, zipfile[i].compressed) << zipfile[i].name;
    }
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        EXPECT_EQ(ItemImage(list, row), 1);
        // Column 5 stands outside the four compared above; it is only required to hold some text.
        EXPECT_FALSE(CListCtrl(list).GetItemText(row, 5).empty()) << "the method text";
    }
}

TEST_F(CatalogueDlgTest, ArchiveThumbnailsAreTheSameFromMemoryAndThroughTheWorkFile) {
    const std::string archive = CopyArchive();
    std::vector<std::vector<uint8_t>> first;
    // Reads the members from memory first, then through the work file. The first round's images
    // become the reference for the second, compared byte for byte.
    for (int memoryMode : {1, 0}) {
        Set(settings::kArchiveOpenMode.name, memoryMode);
        CArchiveCatalogueDlg& window = OpenArchive(archive);
        HWND list = window.ListView();
        ASSERT_EQ(ItemNames(list), (std::vector<std::string>{"rose.png", "small.bmp"})) << memoryMode;
        EXPECT_EQ(ItemImage(list, 0), 2);
        EXPECT_EQ(ItemImage(list, 1), 3);
        EXPECT_FALSE(FileExists(window.WorkPath())) << "deleted after each thumbnail";
        const ImagePixels small = ReadImage(window.Images(), 3);
        // An archive has two fixed icons, so image 3 is small.bmp. Its picture begins at column 12
        // of the cell, and column 11 is still white margin.
        EXPECT_EQ(small.At(11, 17), kWhite);
        EXPECT_NE(small.At(12, 17), kWhite);
        const auto thumbnails = Thumbnails(window.Images(), 2);
        if (first.empty())
            first = thumbnails;
        else
            EXPECT_TRUE(thumbnails == first);
        window.Close();
    }
}

TEST_F(CatalogueDlgTest, ActivatedMemberIsWrittenToTheWallFileAndSent) {
    CArchiveCatalogueDlg& window = OpenArchive(CopyArchive());
    HWND list = window.ListView();
    for (const ZipSizes& member : ReadZipSizes()) {
        const int item = ItemNamed(list, member.name);
        // The text file and the empty picture are members without a row, so there is nothing to
        // activate.
        if (item < 0) continue;
        receiver_.paths.clear();
        DoubleClickItem(list, item);
        // The sent path is the same for each member because the one wall file is written anew each
        // time. The size check would show remains of a longer member before it.
        ASSERT_EQ(receiver_.paths, std::vector<std::string>{window.WallPath()});
        EXPECT_EQ(window.WallPath(), TestFolder() + "ALBUM\\ArchiveWall");
        const std::string bytes = ReadTextFile(window.WallPath());
        EXPECT_EQ(bytes.size(), member.size) << member.name;
        // PNG files start with the byte 0x89 and "P", BMP files with "BM". The escape ends before
        // the P, as that is not a hexadecimal digit.
        EXPECT_EQ(bytes.substr(0, 2), member.name == "rose.png" ? "\x89P" : "BM");
    }
}

TEST_F(CatalogueDlgTest, MissingArchiveIsReportedAndEmptyOneListsNothing) {
    const std::string empty = folder_ + "empty.zip";
    WriteTextFile(empty, "");
    CArchiveCatalogueDlg& window = OpenArchive(empty);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(ListView_GetItemCount(window.ListView()), 0);
    DialogDriver driver;
    ClickOkInNextBox(driver);
    // OpenArchive also expects OpenCatalogue to return true, so a missing archive is not told by
    // the return value but by the message box and by IsOpen turning false.
    OpenArchive(folder_ + "missing.zip");
    EXPECT_EQ(MessageTexts(driver), std::vector<std::string>{text::kCatalogueArchiveMissing});
    EXPECT_EQ(driver.pendingScripts(), 0u);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(window.m_hWnd) << "the window stays, without a listing";
}

TEST_F(CatalogueDlgTest, LargeFoldersAndNamesFillingThePath) {
    constexpr int kFiles = 1000;
    char name[32];
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(name, sizeof name, "%04d.txt", i);
        // The handle closes at the end of each round, so a thousand files are never open together.
        // CREATE_NEW fails if the name is already there.
        const fw::FileHandle file(CreateFileA((folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << name;
    }
    // MAX_PATH counts the closing null, so the longest path has 259 characters. With a folder of
    // 40 characters the name gets 260 - 1 - 40 - 4 = 215 letters and then ".bmp": 40 + 219 = 259.
    const std::string longName = std::string(MAX_PATH - 1 - folder_.size() - 4, 'p') + ".bmp";
    const std::string longPath = folder_ + longName;
    ASSERT_EQ(longPath.size(), 259u);
    WriteBmpFile(longPath, Solid(40, 30, kBlue));
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    // The text files count in the listing although they get no item; the two more are ".." and the
    // long name.
    EXPECT_EQ(window.Listing().count, static_cast<size_t>(kFiles) + 2);
    HWND list = window.ListView();
    ASSERT_EQ(ItemNames(list), (std::vector<std::string>{"..", longName}));
    EXPECT_EQ(ItemImage(list, 1), 5);
    DoubleClickItem(list, 1);
    EXPECT_EQ(receiver_.paths, std::vector<std::string>{longPath});
}

TEST_F(CatalogueDlgTest, WorkerThreadsGiveTheSameImageListAsNone) {
    const char* suite[] = {"basn0g08.png", "basn2c08.png", "basn3p04.png", "basn6a08.png", "basn4a16.png"};
    for (const char* file : suite)
        ASSERT_TRUE(CopyFileA((kPictures + "libpng/contrib/pngsuite/" + file).c_str(), (folder_ + file).c_str(),
                              FALSE));
    ASSERT_TRUE(CopyFileA((kPictures + "libjpeg-turbo/testimages/testorig.jpg").c_str(), (folder_ + "k.jpg").c_str(),
                          FALSE));
    WriteJpegFile(folder_ + "l.jpg", Pattern(300, 120));
    WriteJpegFile(folder_ + "m.jpg", Pattern(90, 200));
    WriteBmpFile(folder_ + "n.bmp", Pattern(70, 70));
    // An extreme shape: scaled to 64 columns, its height would be 0.64 of a row.
    WriteBmpFile(folder_ + "o.bmp", Solid(1000, 10, kRed));
    WritePngFile(folder_ + "p.png", Pattern(129, 65));
    WriteTextFile(folder_ + "q.jpg", std::string("\xFF\xD8\xFF\xDB", 4) + std::string(100, '\x7F'));
    CopyArchive("r.zip");
    std::vector<std::vector<uint8_t>> none;
    std::vector<std::string> namesWithout;
    // The run without workers comes first and is the reference. Workers may finish in any order,
    // so the second run shows that the images still land at the index of their own item.
    for (int threads : {0, 4}) {
        CFolderCatalogueDlg& window = set_->FolderWindow(0);
        // Set before OpenFolder, as the thumbnails are made while the folder opens.
        window.thumbnailThreads = threads;
        OpenFolder(folder_);
        const auto thumbnails = Thumbnails(window.Images(), 5);
        // Five PNG suite files and k to p make eleven. q.jpg starts like a JPEG but cannot be
        // decoded, and r.zip uses the fixed archive icon, so neither adds an image.
        EXPECT_EQ(thumbnails.size(), 11u) << threads;
        const std::vector<std::string> names = ItemNames(window.ListView());
        EXPECT_EQ(ItemImage(window.ListView(), ItemNamed(window.ListView(), "r.zip")), 2);
        EXPECT_EQ(ItemNamed(window.ListView(), "q.jpg"), -1);
        if (threads == 0) {
            none = thumbnails;
            namesWithout = names;
        } else {
            EXPECT_EQ(names, namesWithout);
            ASSERT_EQ(thumbnails.size(), none.size());
            for (size_t i = 0; i < none.size(); ++i) EXPECT_TRUE(thumbnails[i] == none[i]) << i;
        }
        window.Close();
    }
}

TEST_F(CatalogueDlgTest, InterruptingKeepsTheItemsMadeSoFar) {
    // Inside this test the count hides the path constant of the same name.
    constexpr int kPictures = 40;
    char name[32];
    for (int i = 0; i < kPictures; ++i) {
        std::snprintf(name, sizeof name, "%02d.bmp", i);
        WriteBmpFile(folder_ + name, Solid(200, 150, kRed));
    }
    DialogDriver driver;
    // "中断" as soon as the progress window is up; the catalogue brought to the front passes.
    std::function<void(HWND)> interrupt = [&](HWND dialog) {
        if (GetDlgItem(dialog, IDC_CANCEL_BUTTON))
            ClickButton(dialog, IDC_CANCEL_BUTTON);
        else
            driver.Then(interrupt);
    };
    driver.Then(interrupt);
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    EXPECT_EQ(driver.pendingScripts(), 0u);
    EXPECT_TRUE(window.IsOpen());
    // The parent entry first, then pictures, for as long as the build ran.
    const int items = ListView_GetItemCount(window.ListView());
    // A finished build would hold 41 items: the parent and 40 pictures. Fewer show that the
    // interruption took effect.
    EXPECT_LT(items, kPictures + 1);
    // An item and its image have to be added together. With 3 items, for example, the list holds 5
    // icons and 2 thumbnails; max covers a build stopped before the parent entry.
    EXPECT_EQ(ImageList_GetImageCount(window.Images()), 5 + std::max(items - 1, 0)) << "an image for each picture item";
    EXPECT_TRUE(IsWindowEnabled(receiver_.m_hWnd));
}

// The window takes its messages ("中断", painting) before the files of a large
// or slow folder are read: their headers are read by the workers, which run
// only a few entries ahead of the window, or by the window one at a time.
TEST_F(CatalogueDlgTest, MessagesAreTakenBeforeTheFilesAreRead) {
    constexpr int kPictures = 60;
    std::vector<std::string> paths;
    char name[32];
    for (int i = 0; i < kPictures; ++i) {
        std::snprintf(name, sizeof name, "%02d.bmp", i);
        paths.push_back(folder_ + name);
        WriteBmpFile(paths.back(), Solid(8, 8, kRed));
    }
    ASSERT_TRUE(MarkUnread(paths[0]));
    ReadFirstBytes(paths[0]);
    // Where access times are not kept, WasRead would answer false for files that were read and the
    // limits below would hold without proving anything, so the test is skipped.
    if (!WasRead(paths[0])) GTEST_SKIP() << "this file system does not record reads";
    const struct {
        int threads;
        int mostRead;  // the entries the workers may run ahead
    } cases[] = {{0, 0}, {2, 4}};
    for (const auto& c : cases) {
        // Marked again for each case, because the probe above and the build of the previous case
        // may have read some of the files.
        for (const std::string& path : paths) ASSERT_TRUE(MarkUnread(path));
        // Stays -1 if the message is never handled. That value would satisfy the upper limit
        // below, so it is the check of interrupted that catches this case.
        int readWhenPumped = -1;
        bool interrupted = false;
        // Runs from within the build, when the message is taken. It counts the files read before
        // clicking the button, since the workers may go on reading meanwhile.
        receiver_.whenPumped = [&] {
            readWhenPumped = static_cast<int>(std::count_if(paths.begin(), paths.end(), WasRead));
            const HWND progress = ProgressWindow();
            interrupted = progress != nullptr;
            if (progress) ClickButton(progress, IDC_CANCEL_BUTTON);
        };
        // Posted before the build starts, so it is already waiting when the window first takes
        // messages.
        ASSERT_TRUE(PostMessageA(receiver_.m_hWnd, kWhenPumped, 0, 0));
        CFolderCatalogueDlg& window = set_->FolderWindow(0);
        window.thumbnailThreads = c.threads;
        OpenFolder(folder_);
        EXPECT_TRUE(interrupted) << c.threads;
        EXPECT_LE(readWhenPumped, c.mostRead) << c.threads << " workers";
        EXPECT_LT(ListView_GetItemCount(window.ListView()), kPictures + 1) << "interrupted";
        window.Close();
    }
}

TEST_F(CatalogueDlgTest, ClosingStoresThePlacementAndTheWindowKeepsItsMinimumSize) {
    CFolderCatalogueDlg& window = OpenFolder(folder_);
    // Asks for 20 x 10, far below the minimum, so the window has to correct the size itself.
    MoveWindow(window.m_hWnd, 30, 40, 20, 10, TRUE);
    const RECT shrunk = window.GetWindowRect();
    EXPECT_GE(shrunk.right - shrunk.left, 100);
    EXPECT_GE(shrunk.bottom - shrunk.top, 64);
    MoveWindow(window.m_hWnd, 30, 40, 420, 300, TRUE);
    const RECT client = window.GetClientRect();
    RECT listRect{};
    GetWindowRect(window.ListView(), &listRect);
    // The list has to fill the client area after each resize, with no border left over.
    EXPECT_EQ(listRect.right - listRect.left, client.right);
    EXPECT_EQ(listRect.bottom - listRect.top, client.bottom);
    // Sent, not posted, so the window is already gone at the next line.
    SendMessageA(window.m_hWnd, WM_COMMAND, IDC_CATALOGUE_CLOSE, 0);
    EXPECT_FALSE(window.m_hWnd);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(window.Path().empty());
    WindowData stored{};
    EXPECT_EQ(settings_.ReadWindowData(settings::kDirListWindowData.name, stored), 1);
    CFolderCatalogueDlg& again = OpenFolder(folder_);
    const RECT restored = again.GetWindowRect();
    // The position and width of the last MoveWindow come back, not those of the shrunken window,
    // which shows that the placement is stored on closing.
    EXPECT_EQ(restored.left, 30);
    EXPECT_EQ(restored.right - restored.left, 420);
}

}  // namespace
