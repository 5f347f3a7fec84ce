// Loading the plug-ins of the settings' folder under a progress window: the
// window's text and bar over the caller's steps and the folder's plug-in files.
#include "services/PluginLoadProgress.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "resources/resource.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

// The macro is joined with "/" at compile time, so a file name can be appended to it directly.
constexpr char kOwnPlugins[] = PINWALL_PLUGIN_DIR "/";

// EnumThreadWindows goes on while this returns TRUE and stops at FALSE, so the first visible
// window holding the progress bar control wins. The handle goes back through the LPARAM, which
// carries the address of the caller's variable.
BOOL CALLBACK TakeProgressWindow(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDC_PROGRESS_BAR)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The visible progress window of this thread, or none.
HWND ShownProgressWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeProgressWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// With FALSE as its first argument PBM_GETRANGE returns the high limit of the range, with TRUE the
// low one.
int BarHigh(HWND window) {
    return static_cast<int>(SendMessageA(GetDlgItem(window, IDC_PROGRESS_BAR), PBM_GETRANGE, FALSE, 0));
}

int BarPosition(HWND window) {
    return static_cast<int>(SendMessageA(GetDlgItem(window, IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0));
}

class PluginLoadProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(store.Path());
        folder = MakeTestFolder("plugin-load");
        for (const char* file : {"ifpwgif.spi", "ifpwpnm.spi", "axpwzip.spi"})
            ASSERT_TRUE(CopyFileA((std::string(kOwnPlugins) + file).c_str(), (folder + "\\" + file).c_str(), FALSE));
        // The fourth .spi file is counted in the bar's range but cannot load, which keeps the
        // number of files (4) apart from the number of plug-ins (3).
        WriteTextFile(folder + "\\broken.spi", "not a library");
    }
    void TearDown() override {
        DeleteFileA(store.Path());
        RemoveTree(folder);
    }

    CSettingIO store;
    std::string folder;
};

TEST_F(PluginLoadProgressTest, TheBarCountsTheCallersStepsThenEachPluginFile) {
    // The setting is written before the progress object is built, because Folder() and the bar's
    // range are checked before Load is called.
    ASSERT_TRUE(store.WriteString("DefaultData", "SpiFold", folder));
    CImageLoader loader;
    CPluginLoadProgress progress(store, "plug-ins coming", nullptr, 2);
    const HWND window = ShownProgressWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(WindowText(GetDlgItem(window, IDC_PROGRESS_TEXT)), "plug-ins coming");
    EXPECT_EQ(progress.Folder(), folder);
    EXPECT_EQ(BarHigh(window), 2 + 4);
    EXPECT_EQ(BarPosition(window), 0);
    progress.ShowStep(1);
    EXPECT_EQ(BarPosition(window), 1);

    EXPECT_EQ(progress.Load(loader), 3);
    EXPECT_EQ(loader.PluginSlotCount(), 3);
    // The scan's first position is always shown, later ones at most once a refresh.
    EXPECT_GE(BarPosition(window), 2);
    // The last of the four files has position 2 + 3 = 5. The full 6 is reached only by ShowEnd.
    EXPECT_LE(BarPosition(window), 2 + 3);
    progress.ShowEnd();
    EXPECT_EQ(BarPosition(window), 2 + 4);
    progress.Close();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(PluginLoadProgressTest, AFolderNotGivenInFullGivesNoStepAndNoPlugin) {
    // Neither an empty setting nor a relative one is a full path. With no step count passed, the
    // bar's range therefore stays at 0.
    for (const char* setting : {"", "plugins"}) {
        ASSERT_TRUE(store.WriteString("DefaultData", "SpiFold", setting));
        CImageLoader loader;
        CPluginLoadProgress progress(store, "", nullptr);
        const HWND window = ShownProgressWindow();
        ASSERT_TRUE(window) << setting;
        EXPECT_EQ(BarHigh(window), 0) << setting;
        EXPECT_EQ(progress.Load(loader), 0) << setting;
        // The window is closed before the next round, whose search takes the first visible
        // progress window of the thread.
        progress.Close();
    }
}

}  // namespace
