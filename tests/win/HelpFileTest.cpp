// The tray's help command and the built help file PinWall.chm: the command
// hands the file beside the program to the shell, and the shell has a viewer for it.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <cctype>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/ProgramFolder.h"
#include "services/SettingIO.h"
#include "shell/TrayWindow.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

// The tray window without its icon in the notification area, with the files
// it asks the shell to open recorded and the shell's answer set by the test.
class HelpTray : public CTrayWindow {
public:
    ~HelpTray() override { DestroyWindow(); }

    std::vector<std::string> opened;
    bool shellOpens = true;

protected:
    bool NotifyShell(DWORD, int, NOTIFYICONDATAA&) override { return true; }
    bool OpenDocument(const char* path) override {
        opened.emplace_back(path);
        return shellOpens;
    }
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The built help file copied beside the test program for one case, removed afterwards.
class HelpFile : public testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(store.Path());
        ASSERT_TRUE(ProgramFilePath("PinWall.chm", helpPath));
        ASSERT_TRUE(FileExists(PINWALL_HELP_FILE)) << "the build makes " << PINWALL_HELP_FILE;
        ASSERT_TRUE(CopyFileA(PINWALL_HELP_FILE, helpPath, FALSE));
        ASSERT_TRUE(tray.Create());
    }
    void TearDown() override {
        tray.DestroyWindow();
        DeleteFileA(helpPath);
        DeleteFileA(store.Path());
    }

    CSettingIO store;
    char helpPath[kPathBytes] = {};
    HelpTray tray;
};

TEST_F(HelpFile, TheHelpCommandOpensTheFileBesideTheProgram) {
    DialogDriver driver;
    driver.ThenClick(IDOK);  // closes a message box, should one come
    tray.SendMessage(WM_COMMAND, ID_TRAY_HELP);
    ASSERT_EQ(tray.opened.size(), 1u);
    EXPECT_EQ(Lower(tray.opened[0]), Lower(helpPath));
    EXPECT_TRUE(driver.seen().empty()) << "no message when the shell opens the file";
    EXPECT_FALSE(tray.IsBusy());
}

TEST_F(HelpFile, AShellThatCannotOpenTheFileIsReported) {
    tray.shellOpens = false;
    DialogDriver driver;
    driver.ThenClick(IDOK);
    tray.SendMessage(WM_COMMAND, ID_TRAY_HELP);
    ASSERT_EQ(tray.opened.size(), 1u);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text, text::kHelpMissing);
    EXPECT_EQ(driver.seen()[0].icon, DialogDriver::Icon::Warning);
    EXPECT_FALSE(tray.IsBusy());
}

TEST_F(HelpFile, TheShellOpensTheBuiltFileWithTheHelpViewer) {
    char viewer[MAX_PATH] = {};
    const auto found = reinterpret_cast<INT_PTR>(FindExecutableA(helpPath, nullptr, viewer));
    ASSERT_GT(found, 32) << "no program for " << helpPath;
    EXPECT_NE(Lower(viewer).find("hh.exe"), std::string::npos) << viewer;
}

}  // namespace
