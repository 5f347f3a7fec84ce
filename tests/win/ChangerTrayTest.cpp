// The changer under the real tray window: its step timer changes the
// wallpaper on the desktop again and again, the rebuild command reports, and
// a daily time that passes while another mode runs is not made up.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "album/AlbumStore.h"
#include "changer/ChangerList.h"
#include "image/core/BmpCodec.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"
#include "shell/TrayWindow.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/SolidPicture.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestFiles.h"

namespace {

// The index is also the list position: SetUp writes kColours[0] to 0.bmp and so on, and ORDER 0
// keeps that order.
constexpr COLORREF kColours[] = {RGB(220, 30, 30), RGB(30, 200, 30), RGB(30, 30, 230)};

COLORREF ScreenCentre() {
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    ReleaseDC(nullptr, screen);
    return colour;
}

class ChangerTrayTest : public testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(settings.Path());
        DeleteFileA(ChangerListPath().c_str());
        folder = MakeTestFolder("changer-tray") + "\\";
        SetFileAttributesA(AlbumStore().BuildStorePaths().wallpaperFile, FILE_ATTRIBUTE_NORMAL);
        for (size_t i = 0; i < std::size(kColours); ++i) {
            const PackedDib picture = Solid(32, 32, kColours[i]);
            const std::string path = folder + std::to_string(i) + ".bmp";
            ASSERT_TRUE(WriteBmp(path.c_str(), picture, picture.Length()));
        }
        Set("FOLDER_ENTRY", 1);
        ASSERT_TRUE(settings.WriteString("WALL_CHANGER", "ADD_FOLDER_00", folder));
        Set("ORDER", 0);
        Set("VIEW_SETMODE", 1);  // tiled: every pixel of the desktop shows the picture
        // Kept because StartTray makes the tray the application's main window.
        savedMain = TheTestApp().m_pMainWnd;
    }
    void TearDown() override {
        // Put back before the tray is destroyed, so that the application does not point to a
        // deleted window.
        TheTestApp().m_pMainWnd = savedMain;
        tray.reset();
        RemoveTree(folder);
        DeleteFileA(settings.Path());
        DeleteFileA(ChangerListPath().c_str());
    }
    void Set(const char* key, int value) { ASSERT_TRUE(settings.WriteInt("WALL_CHANGER", key, value)); }
    CTrayWindow& StartTray() {
        // The clock reads the fixture's now at each call, so a test moves the tray's time by
        // assigning to it.
        tray = std::make_unique<CTrayWindow>([this] { return now; });
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(tray->Create());
        TheTestApp().m_pMainWnd = tray.get();
        return *tray;
    }

    CSettingIO settings;
    std::string folder;
    CWnd* savedMain = nullptr;
    LocalTime now{2027, 3, 10, 9, 0, 0};  // the tray's clock
    // Declared after now, which its clock reads, so it is also destroyed first.
    std::unique_ptr<CTrayWindow> tray;
    SavedWallpaper savedWallpaper;
};

TEST_F(ChangerTrayTest, ARunningChangerChangesTheDesktopOnItsInterval) {
    ASSERT_EQ(RebuildChangerList(), 3);
    Set("USEDPROC_FLAG", 1);
    Set("STARTCHANGE_FLAG", 1);
    Set("STEPTIME_FLAG", 1);
    // One second, the interval the loop below waits through.
    ASSERT_TRUE(settings.WriteString("WALL_CHANGER", "STEPTIME", "000001"));
    StartTray();
    // The first change at once, then one a second, round the list and back to the first.
    for (size_t step = 0; step < 4; ++step) {
        // Step 3 gives 3 % 3 = 0, the first colour again, so the fourth change proves the wrap.
        const COLORREF expected = kColours[step % std::size(kColours)];
        EXPECT_TRUE(PumpUntil([&] { return ScreenCentre() == expected; }))
            << "change " << step << ": " << std::hex << ScreenCentre();
    }
    EXPECT_EQ(settings.ReadInt("WALL_CHANGER", "NowPos", -99), 0);
    EXPECT_TRUE(tray->IsIdle());
}

TEST_F(ChangerTrayTest, TheChangeCommandsChangeAtOnce) {
    ASSERT_EQ(RebuildChangerList(), 3);
    // With stepping off, only the commands sent below can move the position.
    Set("STEPTIME_FLAG", 0);
    CTrayWindow& window = StartTray();
    // From -1 after the rebuild, next gives 0, previous wraps to 2, and previous again gives 1.
    struct Step {
        UINT command;
        int nowPos;
    } steps[] = {{ID_TRAY_CHANGER_NEXT, 0}, {ID_TRAY_CHANGER_PREVIOUS, 2}, {ID_TRAY_CHANGER_PREVIOUS, 1}};
    for (const Step& step : steps) {
        window.SendMessage(WM_COMMAND, step.command);
        EXPECT_EQ(settings.ReadInt("WALL_CHANGER", "NowPos", -99), step.nowPos);
        EXPECT_TRUE(PumpUntil([&] { return ScreenCentre() == kColours[step.nowPos]; })) << step.nowPos;
    }
    window.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_RANDOM);
    const int randomPos = settings.ReadInt("WALL_CHANGER", "NowPos", -99);
    // Position 1 is on show, and a random change picks another entry when there is one.
    EXPECT_TRUE(randomPos == 0 || randomPos == 2) << randomPos;
}

TEST_F(ChangerTrayTest, TheRebuildCommandReportsWhetherTheChangerCanRun) {
    CTrayWindow& window = StartTray();
    DialogDriver driver;
    // Queued before the command, since SendMessage does not return until the message box has been
    // closed.
    driver.ThenClick(IDOK);
    window.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_REBUILD);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text, std::string(text::kChangerListRebuilt) + text::kChangerReady);
    EXPECT_EQ(settings.ReadInt("WALL_CHANGER", "DataCount", -1), 3);
    EXPECT_EQ(settings.ReadInt("WALL_CHANGER", "NowPos", -99), -1);
    // The settings still name this folder, so the second rebuild runs but finds nothing, and the
    // old list file must go.
    RemoveTree(folder);
    driver.ThenClick(IDOK);
    window.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_REBUILD);
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, std::string(text::kChangerListRebuilt) + text::kChangerNoPictures);
    EXPECT_FALSE(FileExists(ChangerListPath()));
}

TEST_F(ChangerTrayTest, ADailyTimeThatPassesDuringAnotherModeIsNotMadeUp) {
    ASSERT_EQ(RebuildChangerList(), 3);
    Set("USEDPROC_FLAG", 1);
    // No change at the start, so NowPos stays -1 until a daily time causes one.
    Set("STARTCHANGE_FLAG", 0);
    Set("STEPTIME_FLAG", 0);
    Set("ENTRYTIME_FLAG", 1);
    ASSERT_TRUE(settings.WriteString("WALL_CHANGER", "ENTRYTIME_00", "120000"));
    now = {2027, 3, 10, 11, 59, 58};
    CTrayWindow& window = StartTray();
    // The clock's ticks come as the timer's would: the daily time passes while the album list is open.
    const auto tickAt = [&](const LocalTime& time) {
        now = time;
        window.SendMessage(WM_TIMER, IDT_CHANGER_CLOCK);
    };
    DialogDriver driver;
    // Runs while the album list is open, inside the SendMessage below: 12:00:00 passes there, and
    // only then is the list closed.
    driver.Then([&](HWND list) {
        tickAt({2027, 3, 10, 11, 59, 59});
        tickAt({2027, 3, 10, 12, 0, 0});
        ClickButton(list, IDCANCEL);
    });
    window.SendMessage(WM_COMMAND, ID_TRAY_ALBUM_LIST);
    // Shows that the script did run; without it the unchanged NowPos would prove nothing.
    EXPECT_EQ(driver.pendingScripts(), 0u);
    EXPECT_EQ(settings.ReadInt("WALL_CHANGER", "NowPos", -99), -1) << "refused while the list was open";
    // Handles whatever closing the list left in the queue, so a postponed change would show up
    // before the next check.
    PumpWaitingMessages();
    tickAt({2027, 3, 10, 12, 0, 1});
    EXPECT_EQ(settings.ReadInt("WALL_CHANGER", "NowPos", -99), -1) << "not made up afterwards";
    // The same time a day later, with no other mode open, shows that the missed time did not stop
    // the schedule.
    tickAt({2027, 3, 11, 12, 0, 0});
    EXPECT_EQ(settings.ReadInt("WALL_CHANGER", "NowPos", -99), 0) << "the next day's time changes";
}

}  // namespace
