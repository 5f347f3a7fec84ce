// The settings sheet driven through its real pages: what each page shows from
// the settings file, what OK stores (and only for pages that were shown), the
// catalogue page's rules, the frame width's range, the start-with-Windows box
// in the Run key, and the version page's versions.
#include "shell/SettingsSheet.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <windows.h>

#include <functional>
#include <regex>
#include <string>

#include "resources/resource.h"
#include "resources/Texts.h"
#include "resources/Version.h"
#include "services/RegistryText.h"
#include "services/SettingIO.h"
#include "shell/core/LibraryVersions.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/SavedRegistryValue.h"
#include "tests/win/SettingsShow.h"
#include "tests/win/TestFiles.h"

namespace {

// Asks for a whole number from 0 to 30; compared character for character with what the message box
// shows.
constexpr char kRangeMessage[] = "0 から 30 までの整数を入力してください。";
// Pages count from 0, in the order of the tabs.
constexpr int kCataloguePage = 1;

// The helpers below look controls up on the page shown at that moment. A script must switch to a
// page before it uses that page's ids, because GetDlgItem finds nothing for a control of another
// page.
HWND Page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
HWND Control(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }
bool Checked(HWND sheet, int id) { return IsDlgButtonChecked(Page(sheet), id) == BST_CHECKED; }
bool Enabled(HWND sheet, int id) { return IsWindowEnabled(Control(sheet, id)) != FALSE; }
void Click(HWND sheet, int id) { ClickButton(Page(sheet), id); }
int TabCount(HWND sheet) { return TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)); }

// The tab control copies its label into the buffer given in item, at most 63 characters and a
// terminator. An index without a tab leaves the zeroed buffer, which reads as empty.
std::string TabText(HWND sheet, int index) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Gives "(none)" both when the key cannot be opened and when it lacks the value, so a test can
// tell a removed value from one that is still there.
std::string RunValue() {
    const fw::RegKey key = OpenUserKey(start_with_windows::kRunKey, KEY_QUERY_VALUE);
    if (!key) return "(none)";
    // The extra bytes leave room for the quotes around a path of full length.
    char text[MAX_PATH + 8] = "(none)";
    DWORD size = sizeof text;
    if (RegQueryValueExA(key.Get(), start_with_windows::kValueName, nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                         &size) != ERROR_SUCCESS)
        return "(none)";
    return text;
}

// Each case starts without the Run value; the user's own value (or its
// absence) is put back afterwards.
class SettingsSheet : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(store.Path());
        // Safe for the user's own entry only because savedRun has already read it: members are
        // built before SetUp runs.
        ASSERT_TRUE(start_with_windows::Set(false));
    }
    void TearDown() override { DeleteFileA(store.Path()); }

    // Runs the sheet with script on it, OK answering the next messages; the sheet's result.
    INT_PTR Run(SheetPages pages, const std::function<void(HWND)>& script, int messagesAnswered = 0) {
        // DoModal returns only when the sheet has closed, so everything that is to happen on it is
        // queued beforehand. The script must end by pressing OK or Cancel, or the call would not
        // come back.
        DialogDriver driver;
        driver.Then([&](HWND sheet) {
            ShowSettingsPageWhenAsked();
            script(sheet);
        });
        // These answers come after the script's step in the queue and serve message boxes that
        // open while the script is still running.
        for (int i = 0; i < messagesAnswered; ++i) driver.ThenClick(IDOK);
        CMyPropertySheet sheet(nullptr, pages);
        const INT_PTR result = sheet.DoModal();
        // Entry 0 is the sheet itself; messages follow in the order in which they appeared.
        seen = driver.seen();
        return result;
    }

    // No test stores -99, so as a default it means that the key was never written.
    int Stored(const char* key, int def = -99) const { return store.ReadInt("DefaultData", key, def); }

    // Reads the user's value when the fixture is built and puts it back when the fixture is
    // destroyed, which is after TearDown. No test may change the Run key before this member
    // exists.
    const SavedValue savedRun{start_with_windows::kRunKey, start_with_windows::kValueName};
    CSettingIO store;
    std::vector<DialogDriver::Seen> seen;
};

TEST_F(SettingsSheet, HasItsCaptionAndTabsInOrder) {
    std::vector<std::string> tabs;
    EXPECT_EQ(Run(SheetPages::All,
                  [&](HWND sheet) {
                      for (int i = 0; i < TabCount(sheet); ++i) tabs.push_back(TabText(sheet, i));
                      ClickButton(sheet, IDCANCEL);
                  }),
              IDCANCEL);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].caption, "Pinboard Wall 【環境設定】");
    EXPECT_EQ(tabs, (std::vector<std::string>{"基本設定", "カタログ設定", "Susie32 Plug-in設定", "ホットキー設定", "バージョン情報"}));
}

// Check boxes with their keys; every one defaults to checked.
struct CheckKey {
    int id;
    const char* key;
};
constexpr CheckKey kBasicChecks[] = {
    {IDC_BASIC_SPLASH, "SplashMode"},          {IDC_BASIC_ALBUM_HOKAN, "ALBUM_PREV_HOKAN"},
    {IDC_BASIC_DIRECT_HOKAN, "DIRECT_PREV_HOKAN"}, {IDC_BASIC_GRAPH_HOKAN, "GRAPH_HOKAN_FLG"},
    {IDC_BASIC_KABE_HOKAN, "KABE_HOKAN_FLG"},  {IDC_BASIC_IGNORE_XY, "BackXYMushi"},
    {IDC_BASIC_MOUSE_SIZE, "MOUSE_SIZE_MODE"}, {IDC_BASIC_MOUSE_RATIO, "MOUSE_SIZE_XY_MODE"},
};

TEST_F(SettingsSheet, BasicPageShowsDefaultsAndOKStoresItsKeysOnly) {
    // allChecked starts true and drops to false at the first box found unchecked; the other two
    // start false and have to be proved by the page.
    bool allChecked = true, clickDirect = false, runOff = false;
    std::string width;
    EXPECT_EQ(Run(SheetPages::All,
                  [&](HWND sheet) {
                      for (const CheckKey& c : kBasicChecks) allChecked = allChecked && Checked(sheet, c.id);
                      clickDirect = Checked(sheet, IDC_BASIC_CLICK_DIRECT);
                      runOff = !Checked(sheet, IDC_BASIC_RUN_AT_LOGON);
                      width = WindowText(Control(sheet, IDC_BASIC_FRAME_WIDTH));
                      Click(sheet, IDC_BASIC_MOUSE_RATIO);  // off
                      Click(sheet, IDC_BASIC_SPLASH);       // off
                      // Choosing another double-click action than the default one read above; it
                      // is stored as 3.
                      Click(sheet, IDC_BASIC_CLICK_CALENDAR);
                      SetWindowTextA(Control(sheet, IDC_BASIC_FRAME_WIDTH), "12");
                      ClickButton(sheet, IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(allChecked);
    EXPECT_TRUE(clickDirect);
    EXPECT_TRUE(runOff);
    EXPECT_EQ(width, "0");
    for (const CheckKey& c : kBasicChecks) {
        const bool turnedOff = c.id == IDC_BASIC_MOUSE_RATIO || c.id == IDC_BASIC_SPLASH;
        // The boxes left alone are stored as 1 although the file did not exist before: OK writes
        // every setting of a page that was shown, not just the changed ones.
        EXPECT_EQ(Stored(c.key), turnedOff ? 0 : 1) << c.key;
    }
    EXPECT_EQ(Stored("DoubleClickModeL"), 3);
    EXPECT_EQ(Stored("WakuSize"), 12);
    // The frame colour was not touched either, so this is the default, white.
    EXPECT_EQ(Stored("WakuColor"), 0xFFFFFF);
    // The catalogue page was never shown: none of its keys is written.
    for (const char* key : {"DirList_SamSize", "DirList_SamColor", "DirList_ReportMode", "ArchiveOpenMode",
                            "DirList_NewWindow", "DirList_SeparateMode"})
        EXPECT_EQ(Stored(key), -99) << key;
    // The start box stayed off, and OK must not create the Run value for it.
    EXPECT_EQ(RunValue(), "(none)");
}

TEST_F(SettingsSheet, BasicPageShowsStoredValuesAndCancelStoresNothing) {
    ASSERT_TRUE(store.WriteInt("DefaultData", "GRAPH_HOKAN_FLG", 0));
    ASSERT_TRUE(store.WriteInt("DefaultData", "WakuSize", 7));
    ASSERT_TRUE(store.WriteInt("DefaultData", "DoubleClickModeL", 0));
    // The whole text is kept, so an added key or a changed order would show as well as a changed
    // value.
    const std::string before = ReadTextFile(store.Path());
    // Both start as the opposite of what the stored zeros must show, so a script that never ran
    // cannot pass.
    bool graph = true, create = false;
    std::string width;
    EXPECT_EQ(Run(SheetPages::All,
                  [&](HWND sheet) {
                      graph = Checked(sheet, IDC_BASIC_GRAPH_HOKAN);
                      create = Checked(sheet, IDC_BASIC_CLICK_CREATE);
                      width = WindowText(Control(sheet, IDC_BASIC_FRAME_WIDTH));
                      // Gives Cancel a change to discard; without it the file would stay the same
                      // anyway.
                      Click(sheet, IDC_BASIC_GRAPH_HOKAN);
                      ClickButton(sheet, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_FALSE(graph);
    EXPECT_TRUE(create);
    EXPECT_EQ(width, "7");
    EXPECT_EQ(ReadTextFile(store.Path()), before);
}

TEST_F(SettingsSheet, FrameWidthOutsideItsRangeKeepsTheUserOnThePage) {
    int pageAfterLeaving = -1, pageAfterOK = -1;
    EXPECT_EQ(Run(
                  SheetPages::All,
                  [&](HWND sheet) {
                      // 31 is the first value above the range, and 30 further down is the last one
                      // allowed, so both sides of the limit are tried.
                      SetWindowTextA(Control(sheet, IDC_BASIC_FRAME_WIDTH), "31");
                      PropSheet_SetCurSel(sheet, nullptr, kCataloguePage);
                      // The page refuses to lose the focus while its width is invalid, so the
                      // index must still be 0 instead of kCataloguePage.
                      pageAfterLeaving = PropSheet_HwndToIndex(sheet, Page(sheet));
                      ClickButton(sheet, IDOK);
                      // Had OK closed the sheet in spite of the bad width, this would give -1
                      // rather than a page number.
                      pageAfterOK = IsWindowVisible(sheet) ? PropSheet_HwndToIndex(sheet, Page(sheet)) : -1;
                      SetWindowTextA(Control(sheet, IDC_BASIC_FRAME_WIDTH), "30");
                      ClickButton(sheet, IDOK);
                  },
                  3),
              IDOK);
    EXPECT_EQ(pageAfterLeaving, 0);
    EXPECT_EQ(pageAfterOK, 0);
    // The sheet and two messages make three entries. Run queued three answers, one more than is
    // needed, so an additional message would be answered and then fail this count instead of
    // blocking the test.
    ASSERT_EQ(seen.size(), 3u) << "the range message when leaving the page and when pressing OK";
    EXPECT_EQ(seen[1].text, kRangeMessage);
    EXPECT_EQ(seen[2].text, kRangeMessage);
    EXPECT_EQ(Stored("WakuSize"), 30);
}

TEST_F(SettingsSheet, ColourButtonTakesTheChosenFrameColour) {
    EXPECT_EQ(Run(SheetPages::All,
                  [&](HWND sheet) {
                      // Needs a driver of its own, set up before the click, because the colour
                      // chooser is modal and opens while the sheet's script is still running.
                      DialogDriver chooser;
                      chooser.Then([](HWND box) { PickInColourChooser(box, RGB(10, 20, 200)); });
                      Click(sheet, IDC_BASIC_FRAME_BUTTON);
                      ClickButton(sheet, IDOK);
                  }),
              IDOK);
    // All three parts differ, so swapped red and blue would be noticed: RGB(10, 20, 200) is
    // 0x00C8140A, with red in the lowest byte.
    EXPECT_EQ(static_cast<COLORREF>(Stored("WakuColor")), RGB(10, 20, 200));
}

TEST_F(SettingsSheet, StartWithWindowsWritesTheQuotedProgramPathAndRemovesIt) {
    char path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    // Notes the state of the box before clicking it, then stores the opposite with OK. Two runs
    // therefore go from off to on and back, and the second also proves that the page reads the Run
    // key.
    const auto runChecking = [&](bool* shownChecked) {
        return Run(SheetPages::All, [&](HWND sheet) {
            *shownChecked = Checked(sheet, IDC_BASIC_RUN_AT_LOGON);
            Click(sheet, IDC_BASIC_RUN_AT_LOGON);
            ClickButton(sheet, IDOK);
        });
    };
    bool shown = true;
    EXPECT_EQ(runChecking(&shown), IDOK);
    EXPECT_FALSE(shown);
    // The quotes make Windows take a path with spaces as one program name.
    EXPECT_EQ(RunValue(), std::string("\"") + path + "\"");
    EXPECT_TRUE(start_with_windows::IsOn());
    EXPECT_EQ(runChecking(&shown), IDOK);
    EXPECT_TRUE(shown);
    // The value itself must be gone, not merely emptied; RunValue gives "(none)" only when it
    // cannot be read.
    EXPECT_EQ(RunValue(), "(none)");
    EXPECT_FALSE(start_with_windows::IsOn());
}

TEST_F(SettingsSheet, CatalogueSizeIsRoundedToTheSliderAndStoredInOKOrder) {
    // 70 lies between two slider positions. It is shown at position 2, and OK stores that
    // position's size, 64, although nobody moved the slider.
    ASSERT_TRUE(store.WriteInt("DefaultData", "DirList_SamSize", 70));
    int position = -1;
    bool colour24 = false, memory = false, thumbnails = false, separate = false, newWindow = true;
    EXPECT_EQ(Run(SheetPages::All,
                  [&](HWND sheet) {
                      PropSheet_SetCurSel(sheet, nullptr, kCataloguePage);
                      ShowSettingsPageWhenAsked();
                      position = static_cast<int>(SendMessageA(Control(sheet, IDC_CATPAGE_SIZE), TBM_GETPOS, 0, 0));
                      colour24 = Checked(sheet, IDC_CATPAGE_COLOUR_24);
                      memory = Checked(sheet, IDC_CATPAGE_FROM_MEMORY);
                      thumbnails = Checked(sheet, IDC_CATPAGE_THUMBNAILS);
                      separate = Checked(sheet, IDC_CATPAGE_SEPARATE);
                      newWindow = Checked(sheet, IDC_CATPAGE_NEW_WINDOW);
                      // The only change made on this page; it turns the stored colour setting to
                      // 1, while the other values below are the defaults being written out.
                      Click(sheet, IDC_CATPAGE_COLOUR_8);
                      ClickButton(sheet, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(position, 2);
    EXPECT_TRUE(colour24 && memory && thumbnails && separate);
    EXPECT_FALSE(newWindow);
    EXPECT_EQ(Stored("DirList_SamSize"), 64);
    EXPECT_EQ(Stored("DirList_SamColor"), 1);
    EXPECT_EQ(Stored("DirList_ReportMode"), 0);
    EXPECT_EQ(Stored("ArchiveOpenMode"), 1);
    EXPECT_EQ(Stored("DirList_NewWindow"), 0);
    EXPECT_EQ(Stored("DirList_SeparateMode"), 1);
    const std::string file = ReadTextFile(store.Path());
    // New keys are added at the end of their section, so their places in the file show the order
    // of the writes. DirList_SamSize is not compared: it was in the file before the sheet opened.
    EXPECT_LT(file.find("DirList_SeparateMode"), file.find("DirList_ReportMode"));
    EXPECT_LT(file.find("DirList_NewWindow"), file.find("DirList_SamColor"));
}

TEST_F(SettingsSheet, CatalogueWindowRulesGreyEachOther) {
    struct Seen {
        bool newWindowEnabled, newWindowChecked, separateEnabled;
    };
    std::vector<Seen> steps;
    const auto record = [&](HWND sheet) {
        steps.push_back({Enabled(sheet, IDC_CATPAGE_NEW_WINDOW), Checked(sheet, IDC_CATPAGE_NEW_WINDOW),
                         Enabled(sheet, IDC_CATPAGE_SEPARATE)});
    };
    // Starts from new window on and separate off, the reverse of the defaults, so that the greying
    // is seen as soon as the page opens.
    ASSERT_TRUE(store.WriteInt("DefaultData", "DirList_SeparateMode", 0));
    ASSERT_TRUE(store.WriteInt("DefaultData", "DirList_NewWindow", 1));
    Run(SheetPages::All, [&](HWND sheet) {
        PropSheet_SetCurSel(sheet, nullptr, kCataloguePage);
        record(sheet);                            // opened: new window checked greys separate
        Click(sheet, IDC_CATPAGE_NEW_WINDOW);     // off: separate usable again
        record(sheet);
        Click(sheet, IDC_CATPAGE_NEW_WINDOW);     // on again
        Click(sheet, IDC_CATPAGE_NEW_WINDOW);     // and off
        Click(sheet, IDC_CATPAGE_SEPARATE);       // on: new window greyed and unchecked
        record(sheet);
        ClickButton(sheet, IDCANCEL);
    });
    // One entry for each call of record: on opening, after new window went off, and after separate
    // went on.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].newWindowEnabled && steps[0].newWindowChecked);
    EXPECT_FALSE(steps[0].separateEnabled);
    EXPECT_TRUE(steps[1].separateEnabled);
    EXPECT_FALSE(steps[2].newWindowEnabled);
    EXPECT_FALSE(steps[2].newWindowChecked);
    EXPECT_TRUE(steps[2].separateEnabled);
}

// Covers both options being on at once, a state that the greying normally keeps the user from
// reaching.
TEST_F(SettingsSheet, SeparateWindowsUnchecksANewWindowPerFolder) {
    Run(SheetPages::All, [&](HWND sheet) {
        PropSheet_SetCurSel(sheet, nullptr, kCataloguePage);
        Click(sheet, IDC_CATPAGE_SEPARATE);    // off (default on)
        Click(sheet, IDC_CATPAGE_NEW_WINDOW);  // on
        Click(sheet, IDC_CATPAGE_NEW_WINDOW);  // off: separate usable again
        Click(sheet, IDC_CATPAGE_NEW_WINDOW);  // on
        // Separate is grey while new window is checked and would not take the click, so it is
        // enabled by force.
        EnableWindow(Control(sheet, IDC_CATPAGE_SEPARATE), TRUE);
        Click(sheet, IDC_CATPAGE_SEPARATE);    // on while new window is checked
        ClickButton(sheet, IDOK);
    });
    // The option clicked last wins: separate is stored as on and new window is switched off.
    EXPECT_EQ(Stored("DirList_SeparateMode"), 1);
    EXPECT_EQ(Stored("DirList_NewWindow"), 0);
}

TEST_F(SettingsSheet, ReportViewGreysTheThumbnailOptions) {
    // A sample of the kinds of controls involved: colour choices, the size slider, a label and a
    // tick mark's text.
    const int thumbnailControls[] = {IDC_CATPAGE_COLOUR_4, IDC_CATPAGE_COLOUR_24, IDC_CATPAGE_SIZE,
                                     IDC_CATPAGE_COLOUR_LABEL, IDC_CATPAGE_TICK_96};
    std::vector<bool> enabled;
    const auto record = [&](HWND sheet) {
        for (int id : thumbnailControls) enabled.push_back(Enabled(sheet, id));
    };
    // Opens the page in report view, so the first five results show what the stored value does,
    // before any click.
    ASSERT_TRUE(store.WriteInt("DefaultData", "DirList_ReportMode", 1));
    Run(SheetPages::All, [&](HWND sheet) {
        PropSheet_SetCurSel(sheet, nullptr, kCataloguePage);
        record(sheet);
        Click(sheet, IDC_CATPAGE_THUMBNAILS);
        record(sheet);
        Click(sheet, IDC_CATPAGE_REPORT);
        record(sheet);
        ClickButton(sheet, IDOK);
    });
    const std::vector<bool> off(5, false), on(5, true);
    // Five controls recorded three times. Entries 0 to 4 belong to the opened page, 5 to 9 to the
    // thumbnail view and 10 to 14 to the report view chosen again.
    ASSERT_EQ(enabled.size(), 15u);
    EXPECT_EQ(std::vector<bool>(enabled.begin(), enabled.begin() + 5), off);
    EXPECT_EQ(std::vector<bool>(enabled.begin() + 5, enabled.begin() + 10), on);
    EXPECT_EQ(std::vector<bool>(enabled.begin() + 10, enabled.end()), off);
    EXPECT_EQ(Stored("DirList_ReportMode"), 1);
}

TEST_F(SettingsSheet, VersionModeShowsTheVersionTabAloneWithTheVersions) {
    int tabs = 0;
    std::string tab, program, libraries;
    // Zeroed, so a page without a picture fails the size checks instead of comparing chance
    // values.
    BITMAP picture{};
    EXPECT_EQ(Run(SheetPages::VersionOnly,
                  [&](HWND sheet) {
                      tabs = TabCount(sheet);
                      // STM_GETIMAGE hands out the control's bitmap without giving it away, so it
                      // is only measured here and not deleted.
                      const auto shown = reinterpret_cast<HGDIOBJ>(
                          SendMessageA(Control(sheet, IDC_VERSION_PICTURE), STM_GETIMAGE, IMAGE_BITMAP, 0));
                      if (shown) GetObjectA(shown, sizeof picture, &picture);
                      tab = TabText(sheet, 0);
                      program = WindowText(Control(sheet, IDC_VERSION_PROGRAM));
                      libraries = WindowText(Control(sheet, IDC_VERSION_LIBRARIES));
                      ClickButton(sheet, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(tab, "バージョン情報");
    EXPECT_EQ(picture.bmWidth, 96) << "the page's picture";
    EXPECT_EQ(picture.bmHeight, 32);
    EXPECT_EQ(program, std::string("Pinboard Wall  Ver") + PINWALL_VERSION_TEXT);
    EXPECT_EQ(libraries, "libjpeg-turbo " + JpegLibraryVersion() + "\nlibpng " + PngLibraryVersion() + "\nzlib " +
                             ZlibVersion() + "\nlibwebp " + WebpLibraryVersion());
    // The libwebp line, which the build writes, names the release the WebP
    // plug-in links (in the pattern with its dots escaped) and a Debian revision of it.
    const int webp = WebPGetDecoderVersion();
    const std::string release = std::to_string(webp >> 16) + R"(\.)" + std::to_string(webp >> 8 & 0xff) + R"(\.)" +
                                std::to_string(webp & 0xff);
    // With release 1.2.3 this accepts "libwebp 1.2.3 (Debian 1.2.3-4)", also with an epoch such as
    // "1:" before the second number. The release must be the same in both places.
    const std::regex webpLine("libwebp " + release + R"( \(Debian ([0-9]+:)?)" + release + R"(-[0-9A-Za-z.+~]+\))");
    // Takes what follows the last line break. Without one, rfind gives npos, and npos + 1 wraps to
    // 0, so the whole text is used.
    const std::string lastLine = libraries.substr(libraries.rfind('\n') + 1);
    EXPECT_TRUE(std::regex_match(lastLine, webpLine)) << lastLine;
    // OK was pressed here, not Cancel, so a page that wrote its settings would have created the
    // file.
    EXPECT_FALSE(FileExists(store.Path())) << "the version page stores nothing";
}

}  // namespace
