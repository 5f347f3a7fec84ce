// The README's pictures of the settings sheet: every page as the user sees it
// on the Wine desktop, written as settings-<page>.png. The plug-in page lists our own plug-ins
// from a folder under the Wine drive's program files, so that no path of the
// machine running the tests shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/PackedDib.h"
#include "image/core/PngCodec.h"
#include "services/SettingIO.h"
#include "shell/SettingsSheet.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ReadmePictures.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

constexpr char kShownProgramFolder[] = "C:\\Program Files\\Pinboard Wall";
constexpr char kShownPluginFolder[] = "C:\\Program Files\\Pinboard Wall\\plugins";
constexpr const char* kPageNames[] = {"basic", "catalogue", "plugins", "hotkeys", "version"};

// Lets the page paint, then writes what the screen shows of the sheet.
void WriteSheetPicture(HWND sheet, const std::string& path) {
    LetTheFrameDraw();
    const PackedDib picture = ScreenPictureOf(sheet);
    ASSERT_TRUE(picture) << path;
    EXPECT_TRUE(WritePng(path.c_str(), picture.Header(), picture.Bits())) << path;
}

TEST(ReadmePicturesSettingsSheet, EveryPage) {
    const std::string out = ReadmePicturesFolder();
    ASSERT_FALSE(out.empty());
    CreateDirectoryA(kShownProgramFolder, nullptr);
    CreateDirectoryA(kShownPluginFolder, nullptr);
    for (const char* file : {"axpwzip.spi", "ifpwgif.spi", "ifpwpnm.spi", "ifpwwebp.spi"})
        ASSERT_TRUE(CopyFileA((std::string(PINWALL_PLUGIN_DIR "/") + file).c_str(),
                              (std::string(kShownPluginFolder) + "\\" + file).c_str(), FALSE));
    const CSettingIO store;
    DeleteFileA(store.Path());
    ASSERT_TRUE(store.WriteString("DefaultData", "SpiFold", kShownPluginFolder));

    DialogDriver driver;
    driver.Then([&](HWND sheet) {
        int page = 0;
        for (const char* name : kPageNames) {
            PropSheet_SetCurSel(sheet, nullptr, page++);
            WriteSheetPicture(sheet, out + "settings-" + name + ".png");
        }
        ClickButton(sheet, IDCANCEL);
    });
    CMyPropertySheet sheet(nullptr, SheetPages::All);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    DeleteFileA(store.Path());
    RemoveTree(kShownProgramFolder);
}

}  // namespace
