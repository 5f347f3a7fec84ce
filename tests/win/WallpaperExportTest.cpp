/*
 * Runs the export of an album's picture to BMP, PNG and JPEG from end to end and checks the
 * written files, the stored settings and the messages shown. The fixture clears the settings file
 * and writes an album into a test folder; Export then passes ExportAlbumPicture a FakeSaveDialog
 * chooser in place of the system's save dialog. Quality dialogs and message boxes are modal, so a
 * DialogDriver with its answers queued has to exist before an export that opens one. Several
 * results are read both by the project's own readers and by the system's decoder, so a mistake
 * shared by writer and reader still shows. Settings stored by one export are what the next one in
 * the same test starts from.
 */
#include "album/WallpaperExport.h"

#include <commctrl.h>
#include <dlgs.h>
#include <initguid.h>  // the system decoder's class and format ids, defined here
#include <wincodec.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "base/PathText.h"
#include "framework/Handles.h"
#include "image/core/BmpCodec.h"
#include "image/core/JpegCodec.h"
#include "image/core/PngCodec.h"
#include "image/ImageLoader.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/SolidPicture.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr char kStamp[] = "20241218120000";

// The mean difference of two 24-bit pictures of the same size, the second read upside down when flipped.
double MeanDifference(const PackedDib& a, PackedDib& b, bool flipped) {
    // The cast gives access to Pixel24; nothing is written through the reference. The size comes
    // from a alone, so callers check that b has the same size first, or the loops would read
    // outside b's pixels.
    PackedDib& first = const_cast<PackedDib&>(a);
    const int width = a.Header().width, height = a.Header().height;
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(first.Pixel24(x, y)[c] - b.Pixel24(x, flipped ? height - 1 - y : y)[c]);
    // Three channels for each pixel: at 64 by 48 the sum is divided by 9216, so a result of 2
    // means that channel values are 2 steps of 255 apart on average. An empty picture would divide
    // zero by zero.
    return sum / (3.0 * width * height);
}

// An album file of the current format: the 140-byte header, then the picture as a PNG.
void WriteAlbumFile(const std::string& path, const PackedDib& picture, const char* comment) {
    const DibHeader& h = picture.Header();
    // Starting from zeros ends the text fields: the 14 characters of the stamp fill bytes 40 to 53
    // with a zero after them, and a comment shorter than 70 bytes is ended the same way.
    uint8_t header[140] = {};
    // Fifteen characters and their closing NUL make up the 16 bytes.
    std::memcpy(header, "PinboardWall101", 16);
    std::memcpy(header + 20, "PNG", 3);
    PutLittle32(header + 28, static_cast<uint32_t>(h.width));
    PutLittle32(header + 32, static_cast<uint32_t>(h.height));
    PutLittle32(header + 36, 32);
    std::memcpy(header + 40, kStamp, sizeof kStamp - 1);
    std::strncpy(reinterpret_cast<char*>(header + 56), comment, 70);
    // The size the picture would have as an uncompressed BMP file, not the length of the PNG that
    // follows: 64 by 48 gives 54 + 192 * 48 = 9270.
    PutLittle32(header + 136, 54 + RowStride(h.width, 24) * static_cast<uint32_t>(h.height));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this helper, not from its caller. When that happens during
    // SetUp, gtest skips the test body.
    ASSERT_TRUE(file);
    EXPECT_EQ(std::fwrite(header, 1, sizeof header, file), sizeof header);
    // With no path given, the PNG goes into the open file right behind the header.
    EXPECT_TRUE(WritePng(nullptr, h, picture.Bits(), file));
    EXPECT_EQ(std::fclose(file), 0);
}

// The 24-bit pixels of two blocks are the same, row by row.
void ExpectSamePixels(const PackedDib& expected, const PackedDib& actual) {
    // These checks come before the comparison because it takes its size from expected and would
    // otherwise read past a smaller or empty block.
    ASSERT_TRUE(actual);
    ASSERT_EQ(actual.Header().width, expected.Header().width);
    ASSERT_EQ(actual.Header().height, expected.Header().height);
    ASSERT_EQ(actual.Header().bitCount, 24);
    const size_t stride = RowStride(expected.Header().width, 24);
    // Rows are padded to a multiple of four bytes, and the padding is left out of the comparison:
    // a row 5 pixels wide has 15 bytes of colour in a stride of 16.
    const size_t rowBytes = size_t(expected.Header().width) * 3;
    for (int32_t row = 0; row < expected.Header().height; ++row)
        ASSERT_EQ(std::memcmp(expected.Bits() + row * stride, actual.Bits() + row * stride, rowBytes), 0)
            << "stored row " << row;
}

// The picture file as the system's own decoder (Windows Imaging Component)
// reads it, in 24 bits; empty when it cannot.
PackedDib DecodeWithSystem(const std::string& path) {
    // Ties COM to the scope of the function. Being declared first, it is destroyed last, so
    // CoUninitialize runs after the interfaces have been released on whichever path the function
    // took.
    struct Com {
        Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
        ~Com() { CoUninitialize(); }
    } com;
    const auto release = [](IUnknown* object) {
        if (object) object->Release();
    };
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    PackedDib picture;
    wchar_t widePath[MAX_PATH] = {};
    UINT width = 0, height = 0;
    // Each step needs the result of the one before, and && stops at the first failure. Pointers
    // not reached stay null, which release accepts, so one clean-up serves every outcome. The
    // length -1 makes the conversion include the closing NUL; a path that does not fit in widePath
    // converts to 0 and ends the chain.
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH) &&
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   __uuidof(IWICImagingFactory), reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(widePath, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                     &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&width, &height))) {
        picture = PackedDib::Make24(static_cast<int32_t>(width), static_cast<int32_t>(height));
        const UINT stride = RowStride(static_cast<int32_t>(width), 24);
        std::vector<uint8_t> rows(size_t{stride} * height);
        // A picture whose pixels could not be copied is replaced by an empty one. That also keeps
        // the loop below from running, as it tests picture first.
        if (!picture || FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(rows.size()), rows.data())))
            picture = PackedDib();
        for (UINT y = 0; picture && y < height; ++y)  // the decoder gives the top row first
            std::memcpy(picture.Pixel24(0, static_cast<int32_t>(y)), &rows[size_t{y} * stride], size_t{width} * 3);
    }
    // Released in the reverse order of creation, and while COM is still initialised.
    release(converter);
    release(frame);
    release(decoder);
    release(factory);
    return picture;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    // Copied into unsigned bytes so that header fields can be compared and passed to GetLittle32
    // without sign trouble.
    const std::string text = ReadTextFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Files of a folder, for showing that no temporary file stayed behind.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    // A folder that cannot be searched gives an empty list, the same as a folder with no files.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // Leaving out directories also drops the "." and ".." entries, so the counts in the tests
        // are of files alone.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string CurrentDirectory() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

// Answers the export's save dialog as a user would, and records what it was asked.
struct FakeSaveDialog {
    std::string path;
    int filterIndex = 1;
    bool chooses = true;
    std::string wanderTo;  // the folder a real dialog leaves as the working directory
    std::vector<ExportSaveRequest> requests;

    // The chooser keeps a pointer to this object, so the object has to outlive the export. In
    // return, path, filterIndex and chooses are read at the moment of asking, and a test may
    // change them between two exports.
    ExportSaveChooser Chooser() {
        return [this](HWND, const ExportSaveRequest& request, ExportSaveAnswer& answer) {
            // Recorded before the answer is decided, so a cancelled dialog counts as asked too.
            requests.push_back(request);
            if (!wanderTo.empty()) SetCurrentDirectoryA(wanderTo.c_str());
            if (!chooses) return false;
            answer.path = path;
            answer.filterIndex = filterIndex;
            return true;
        };
    }
};

// Gives each test its own album of 64 by 48 pixels and settings with nothing stored. A test that
// needs another picture assigns it and writes the album again before exporting.
class WallpaperExport : public testing::Test {
protected:
    void SetUp() override {
        // Settings left by an earlier run would change the proposed folder, format and quality,
        // which several tests expect at their defaults.
        DeleteFileA(settings.Path());
        folder = MakeTestFolder("export");
        album = In("20241218120000.ALB");
        WriteAlbumFile(album, picture, "海の写真");
    }
    void TearDown() override {
        // Windows refuses to delete a read-only file, and one test leaves such files behind, so
        // the attribute is cleared before the folder is removed.
        for (const std::string& name : FilesIn(folder))
            SetFileAttributesA(In(name.c_str()).c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(folder);
        DeleteFileA(settings.Path());
    }
    std::string In(const char* name) const { return folder + "\\" + name; }
    std::string Setting(const char* key) const { return settings.ReadString(settings::kDefaultData, key, "<none>"); }

    void Export(FakeSaveDialog& dialog, const char* comment = "海の写真") {
        ExportAlbumPicture(nullptr, album.c_str(), comment, loader, dialog.Chooser());
    }

    CSettingIO settings;
    CImageLoader loader;
    std::string folder;
    std::string album;
    PackedDib picture = PatternPicture(64, 48);
};

TEST_F(WallpaperExport, BmpOfAScreenSizedAlbumIsItsPictureBehindAFileHeader) {
    picture = PatternPicture(1024, 768);
    WriteAlbumFile(album, picture, "壁紙");
    FakeSaveDialog dialog;
    dialog.path = In("name.JPG");  // the BMP filter gives its own extension
    dialog.filterIndex = 1;
    DialogDriver driver;
    Export(dialog);
    EXPECT_TRUE(driver.seen().empty());

    EXPECT_FALSE(FileExists(In("name.JPG")));
    const std::vector<uint8_t> bytes = FileBytes(In("name.bmp"));
    // 1024 pixels take 3072 bytes a row with no padding, so the file is 54 + 3072 * 768 = 2359350
    // bytes.
    ASSERT_EQ(bytes.size(), 2359350u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(GetLittle32(&bytes[2]), 2359350u);
    EXPECT_EQ(GetLittle32(&bytes[6]), 0u);
    // The pixels start right after the 14-byte file header and the 40-byte info header, with no
    // colour table between them.
    EXPECT_EQ(GetLittle32(&bytes[10]), 54u);
    EXPECT_EQ(GetLittle32(&bytes[14]), 40u);

    PackedDib ours;
    ASSERT_GT(ReadBmp(In("name.bmp").c_str(), 0, nullptr, 0, ours), 0);
    ExpectSamePixels(picture, ours);
    ExpectSamePixels(picture, DecodeWithSystem(In("name.bmp")));

    // So does the system's bitmap loader.
    HBITMAP system = static_cast<HBITMAP>(
        LoadImageA(nullptr, In("name.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_TRUE(system);
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION for a DIB section alone; for a device bitmap it would
    // return the smaller size of a BITMAP. LR_CREATEDIBSECTION above also keeps the file's 24 bits
    // instead of converting to the screen's format.
    ASSERT_EQ(GetObjectA(system, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmWidth, 1024);
    EXPECT_EQ(section.dsBm.bmHeight, 768);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
    // Both blocks hold their rows in the same stored order, and at this width there is no padding,
    // so the whole image can be compared at once.
    EXPECT_EQ(std::memcmp(section.dsBm.bmBits, picture.Bits(), picture.Header().imageSize), 0);
    DeleteObject(system);
}

TEST_F(WallpaperExport, AsksWithTheRememberedFolderAndFormatAndRestoresTheWorkingDirectory) {
    // The fake dialog moves the working directory into the test folder on both exports. It is
    // compared at the end, because the export has to undo what the dialog did.
    const std::string before = CurrentDirectory();
    FakeSaveDialog dialog;
    dialog.wanderTo = folder;
    dialog.path = In("海の写真");
    dialog.filterIndex = 2;
    Export(dialog);
    dialog.path = In("second");
    Export(dialog, "");

    ASSERT_EQ(dialog.requests.size(), 2u);
    const ExportSaveRequest& first = dialog.requests[0];
    EXPECT_STREQ(first.title, "壁紙イメージの別名保存");
    EXPECT_STREQ(first.filter, "BMP (*.BMP)|*.BMP|PNG (*.PNG)|*.PNG|JPEG (*.JPG)|*.JPG||");
    EXPECT_EQ(first.flags, DWORD{OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY});
    // Nothing is stored yet, so the first request shows the defaults: the first format and no
    // folder. The second request shows what the first export stored.
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_EQ(first.initialFolder, "");
    EXPECT_EQ(first.fileName, "海の写真");
    const ExportSaveRequest& second = dialog.requests[1];
    EXPECT_EQ(second.filterIndex, 2);
    EXPECT_EQ(second.initialFolder, folder + "\\");
    EXPECT_EQ(second.fileName, kStamp);  // no comment: the album's created stamp

    EXPECT_EQ(Setting(settings::kSaveDefaultPath.name), folder + "\\");
    EXPECT_EQ(Setting(settings::kSaveFilterIndex.name), "2");
    EXPECT_EQ(CurrentDirectory(), before);

    PackedDib written;
    ASSERT_GT(ReadPng(In("海の写真.png").c_str(), 0, nullptr, 0, written), 0);
    ExpectSamePixels(picture, written);
    ExpectSamePixels(picture, DecodeWithSystem(In("海の写真.png")));
    EXPECT_TRUE(FileExists(In("second.png")));
}

TEST_F(WallpaperExport, JpegQualityIsAskedFromTheLastOneAndCancelWritesNothing) {
    FakeSaveDialog dialog;
    dialog.path = In("photo");
    dialog.filterIndex = 3;
    struct Shown {
        LRESULT position = -1;
        std::string label;
    };
    // Reads the slider and its label while the dialog is still open; once the button is clicked
    // the controls are gone.
    const auto record = [](HWND window, Shown& shown) {
        shown.position = SendDlgItemMessageA(window, IDC_JPEG_QUALITY, TBM_GETPOS, 0, 0);
        shown.label = WindowText(GetDlgItem(window, IDC_JPEG_QUALITY_TEXT));
    };
    Shown first, second;
    {
        DialogDriver driver;
        driver.Then([&](HWND window) {
            // The opening position has to be read before the slider is moved, or the default of 80
            // would not be seen.
            record(window, first);
            SendDlgItemMessageA(window, IDC_JPEG_QUALITY, TBM_SETPOS, TRUE, 95);
            ClickButton(window, IDOK);
        });
        Export(dialog);
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].caption, "JPEG保存クォリティー");
    }
    EXPECT_EQ(first.position, 80);
    EXPECT_EQ(first.label, "Quality  :  80%");
    EXPECT_EQ(Setting(settings::kJpegQuality.name), "95");
    PackedDib decoded;
    ASSERT_GT(ReadJpeg(decoded, In("photo.jpg").c_str(), 0), 0);
    // MeanDifference trusts both pictures to have the same size, so a wrong size has to end the
    // test here.
    ASSERT_EQ(decoded.Header().width, 64);
    ASSERT_EQ(decoded.Header().height, 48);
    // JPEG is lossy, so the pixels are held to a small mean difference instead of being equal.
    EXPECT_LT(MeanDifference(picture, decoded, false), 2.0);
    EXPECT_GT(MeanDifference(picture, decoded, true), 40.0);  // the check tells row order apart
    PackedDib system = DecodeWithSystem(In("photo.jpg"));
    ASSERT_TRUE(system);
    ASSERT_EQ(system.Header().width, 64);
    ASSERT_EQ(system.Header().height, 48);
    EXPECT_LT(MeanDifference(picture, system, false), 2.0);

    dialog.path = In("cancelled");
    {
        DialogDriver driver;
        driver.Then([&](HWND window) {
            record(window, second);
            ClickButton(window, IDCANCEL);
        });
        Export(dialog);
    }
    // The second dialog opens at 95 because OK stored that value in the first; the label has to
    // follow the stored value as well.
    EXPECT_EQ(second.position, 95);
    EXPECT_EQ(second.label, "Quality  :  95%");
    EXPECT_FALSE(FileExists(In("cancelled.jpg")));
    EXPECT_EQ(Setting(settings::kJpegQuality.name), "95");
}

TEST_F(WallpaperExport, AHandEditedQualityOutsideItsRangeOpensAtTheNearestEnd) {
    const struct {
        int stored;
        LRESULT shown;
    } cases[] = {{250, 100}, {-7, 0}};
    FakeSaveDialog dialog;
    dialog.path = In("q");
    dialog.filterIndex = 3;
    for (const auto& c : cases) {
        // Written straight into the settings, past the slider's limits of 0 and 100, as a user's
        // editor could do. Cancelling below means that no export replaces the value.
        settings.WriteInt(settings::kDefaultData, settings::kJpegQuality.name, c.stored);
        DialogDriver driver;
        LRESULT shown = -1;
        driver.Then([&](HWND window) {
            shown = SendDlgItemMessageA(window, IDC_JPEG_QUALITY, TBM_GETPOS, 0, 0);
            ClickButton(window, IDCANCEL);
        });
        Export(dialog);
        EXPECT_EQ(shown, c.shown) << c.stored;
    }
}

TEST_F(WallpaperExport, AFailedWriteShowsItsMessageAndLeavesTheOldFileWhole) {
    // Another program holds the file open and shares it with no one, or the file is read-only.
    enum class Guard { HeldOpen, ReadOnly };
    const struct {
        int filterIndex;
        const char* name;
        Guard guard;
        const char* message;
    } cases[] = {
        {1, "old.bmp", Guard::HeldOpen, "BMPの保存に失敗しました。"},
        {2, "old.png", Guard::HeldOpen, "PNGの保存に失敗しました。"},
        {3, "old.jpg", Guard::HeldOpen, "JPEGの保存に失敗しました。"},
        {1, "kept.bmp", Guard::ReadOnly, "BMPの保存に失敗しました。"},
        {2, "kept.png", Guard::ReadOnly, "PNGの保存に失敗しました。"},
    };
    for (const auto& c : cases) {
        const std::string target = In(c.name);
        WriteTextFile(target, "the file the user had");
        fw::FileHandle held;
        // The two guards block a write in different ways: a share mode of 0 makes any other open
        // of the file fail while held lives, and the attribute refuses writing even though nobody
        // has the file open.
        if (c.guard == Guard::HeldOpen)
            held.Reset(CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        else
            ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        // Without a working guard the export would succeed and the case would prove nothing.
        ASSERT_TRUE(c.guard == Guard::ReadOnly || held) << c.name;
        FakeSaveDialog dialog;
        dialog.path = target;
        dialog.filterIndex = c.filterIndex;
        DialogDriver driver;
        // Steps are used up in order, so the quality dialog's OK has to be queued ahead of the one
        // for the failure message.
        if (c.filterIndex == 3) driver.ThenClick(IDOK);  // the quality dialog
        driver.ThenClick(IDOK);
        Export(dialog);
        ASSERT_FALSE(driver.seen().empty()) << c.name;
        // The message is the last window seen; for JPEG the quality dialog comes before it.
        const DialogDriver::Seen& shown = driver.seen().back();
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(shown.caption, "Pinboard Wall");
        EXPECT_EQ(shown.icon, DialogDriver::Icon::Warning);
        EXPECT_TRUE(shown.topMost);
        // The file was opened without sharing, so it has to be let go before it can be read back.
        held.Reset();
        EXPECT_EQ(ReadTextFile(target), "the file the user had") << c.name;
        // The settings of the dialog's answer are kept all the same.
        EXPECT_EQ(Setting(settings::kSaveFilterIndex.name), std::to_string(c.filterIndex));
    }
    EXPECT_EQ(FilesIn(folder).size(), 6u);  // the album and the five old files: no temporary file left
}

TEST_F(WallpaperExport, AFolderThatVanishedOrAPathTooLongForTheExtensionCreatesNothing) {
    // In adds one backslash, so the name takes kPathBytes - 2 - folder.size() characters. If
    // kPathBytes were 260 and the folder 40 characters long, 218 letters would give 40 + 1 + 218 =
    // 259. The folder has to be shorter than that limit, or the unsigned subtraction would wrap.
    const std::string longest = In(std::string(kPathBytes - 2 - folder.size(), 'n').c_str());
    ASSERT_EQ(longest.size(), kPathBytes - 1);  // the dialog's longest path; ".png" no longer fits
    const struct {
        std::string path;
        int filterIndex;
        const char* message;
    } cases[] = {
        {In("gone\\wall"), 1, "BMPの保存に失敗しました。"},
        {longest, 2, "PNGの保存に失敗しました。"},
    };
    for (const auto& c : cases) {
        FakeSaveDialog dialog;
        dialog.path = c.path;
        dialog.filterIndex = c.filterIndex;
        DialogDriver driver;
        driver.ThenClick(IDOK);
        Export(dialog);
        ASSERT_EQ(driver.seen().size(), 1u) << c.path;
        EXPECT_EQ(driver.seen()[0].text, c.message);
        // The one file is the album itself, so neither a picture nor a temporary file was created.
        EXPECT_EQ(FilesIn(folder).size(), 1u) << c.path;
    }
}

TEST_F(WallpaperExport, AnotherExistingFileThatTheExtensionRuleNamesIsAskedAbout) {
    const struct {
        int answer;
        bool replaced;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const auto& c : cases) {
        // Written anew for both answers, so the second case does not depend on what the first one
        // left.
        WriteTextFile(In("name.bmp"), "older picture");
        FakeSaveDialog dialog;
        dialog.path = In("name.JPG");  // the dialog asked about name.JPG, which does not exist
        DialogDriver driver;
        driver.ThenClick(c.answer);
        Export(dialog);
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].text, In("name.bmp") + " は既に存在します。\n上書きしますか？");
        EXPECT_TRUE(driver.seen()[0].hasYesNo);
        // After No the old text has to be intact; after Yes anything else shows that the file was
        // replaced.
        EXPECT_EQ(ReadTextFile(In("name.bmp")) != "older picture", c.replaced);
    }
    // Choosing name.bmp itself was asked by the save dialog already.
    FakeSaveDialog same;
    // The loop has left name.bmp in place. The path differs from it in letter case alone, which
    // names the same file on Windows, so a second question would be a repeat.
    same.path = In("NAME.BMP");
    DialogDriver driver;
    Export(same);
    EXPECT_TRUE(driver.seen().empty());
}

TEST_F(WallpaperExport, AnAlbumThatDoesNotLoadShowsTheLoadersMessage) {
    // The signature is right and the file is longer than the 140-byte header, with 15 + 200 = 215
    // bytes, but the width, height and picture data are all zero. The loader therefore has to
    // reject the content, not the signature.
    WriteTextFile(album, std::string("PinboardWall101") + std::string(200, '\0'));
    FakeSaveDialog dialog;
    dialog.path = In("broken");
    dialog.filterIndex = 2;
    DialogDriver driver;
    driver.ThenClick(IDOK);
    Export(dialog);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].caption, text::kLoadErrorCaption);
    EXPECT_FALSE(FileExists(In("broken.png")));
    // The dialog's answer is stored even though the export then fails.
    EXPECT_EQ(Setting(settings::kSaveFilterIndex.name), "2");
}

TEST_F(WallpaperExport, CancelOrNoAlbumDoesNothing) {
    FakeSaveDialog dialog;
    dialog.chooses = false;
    Export(dialog);
    EXPECT_EQ(dialog.requests.size(), 1u);
    // An empty or null album path has to return before the dialog is asked; the count of requests
    // staying at 1 shows it.
    ExportAlbumPicture(nullptr, "", "c", loader, dialog.Chooser());
    ExportAlbumPicture(nullptr, nullptr, "c", loader, dialog.Chooser());
    EXPECT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(FilesIn(folder).size(), 1u);
    // A cancelled dialog stores neither its folder nor its format.
    EXPECT_EQ(Setting(settings::kSaveDefaultPath.name), "<none>");
    EXPECT_EQ(Setting(settings::kSaveFilterIndex.name), "<none>");
}

TEST_F(WallpaperExport, TheSystemsSaveDialogProposesTheCommentAndSavesTheChoice) {
    settings.WriteString(settings::kDefaultData, settings::kSaveDefaultPath.name, folder + "\\");
    settings.WriteInt(settings::kDefaultData, settings::kSaveFilterIndex.name, 2);
    DialogDriver driver;
    std::string proposed;
    LRESULT filter = -1;
    // Starts at the value that fails the test, so a step that never ran cannot pass for a hidden
    // check box.
    bool readOnlyShown = true;
    driver.Then([&](HWND window) {
        proposed = WindowText(GetDlgItem(window, cmb13));
        filter = SendDlgItemMessageA(window, cmb1, CB_GETCURSEL, 0, 0);
        readOnlyShown = IsWindowVisible(GetDlgItem(window, chx1)) != FALSE;
        ClickButton(window, IDOK);
        // If the dialog refuses the OK it stays open, and the modal call would never return.
        // Cancelling turns that into a failed test instead of a hang.
        if (IsWindow(window) && IsWindowVisible(window)) ClickButton(window, IDCANCEL);
    });
    // With no chooser passed, the system's own save dialog opens.
    ExportAlbumPicture(nullptr, album.c_str(), "海の写真", loader);
    ASSERT_FALSE(driver.seen().empty());
    EXPECT_EQ(driver.seen()[0].caption, "壁紙イメージの別名保存");
    EXPECT_EQ(proposed, "海の写真");
    // The stored filter index counts from 1 and the combo box from 0, so a stored 2 shows as 1.
    EXPECT_EQ(filter, 1);
    EXPECT_FALSE(readOnlyShown);
    PackedDib written;
    ASSERT_GT(ReadPng(In("海の写真.png").c_str(), 0, nullptr, 0, written), 0);
    ExpectSamePixels(picture, written);
}

}  // namespace
