/*
 * Drives the tray window through window messages and checks what it tells the shell, which modes
 * it starts and what it stores. RecordingTray replaces three virtual calls of CTrayWindow: shell
 * calls are logged, the menu is copied instead of shown, and a mode's window can come from the
 * test. The fixtures build on one another: TrayWindow owns the tray and the files, TrayModes adds
 * scripted mode windows and TrayChanger the changer's settings. Settings have to be stored before
 * MakeTray, because the tray reads them while it is created. The tray holds the test program's
 * main-window role for as long as it lives, and DropTray gives that role back before the tray is
 * destroyed.
 */
#include "shell/TrayWindow.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "album/LayoutEditor.h"
#include "framework/Application.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/ProgramFolder.h"
#include "services/SettingIO.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestDialogs.h"
#include "tests/win/TestFiles.h"

namespace {

// One Shell_NotifyIconA call as the tray window made it.
struct ShellCall {
    DWORD operation;
    int icon;
    std::string tip;
    // The record's cbSize, which tells the shell the layout it is being given.
    DWORD recordSize;
    UINT id;
    UINT flags;
    UINT callback;
    // The handle itself differs from run to run, so what is kept is whether there was one.
    bool hasIcon;
};

// One item of a menu as it is about to be shown.
struct MenuItem {
    UINT id;          // 0 for separators and sub-menus
    std::string text;
    bool separator;
    bool enabled;
    bool checked;
    std::vector<MenuItem> subMenu;
};

// Copies the menu by position and calls itself for each sub-menu, so the result can still be
// examined after the menu handle is gone. An empty menu gives an empty vector, and so does a
// failed count of -1, as the loop is then not entered.
std::vector<MenuItem> ReadMenu(HMENU menu) {
    std::vector<MenuItem> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        // Set up afresh for each item, because GetMenuItemInfoA overwrites cch with the length of
        // the text it found. Reusing the record would offer too small a buffer to the next item.
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        // An item that opens a sub-menu can carry an id of its own, so 0 is put in its place to
        // keep FindItem from taking it for a command.
        MenuItem item{info.hSubMenu ? 0 : info.wID, text, (info.fType & MFT_SEPARATOR) != 0,
                      (info.fState & MFS_GRAYED) == 0, (info.fState & MFS_CHECKED) != 0, {}};
        if (info.hSubMenu) item.subMenu = ReadMenu(info.hSubMenu);
        items.push_back(item);
    }
    return items;
}

// Searches depth first: an item is compared before its sub-menu is entered. The pointer leads into
// the vector passed in and is valid only while that vector lives unchanged. Tests dereference the
// result directly, so the id they ask for has to exist in the menu.
const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id) {
    for (const MenuItem& item : items) {
        if (item.id == id && !item.separator) return &item;
        if (const MenuItem* inner = FindItem(item.subMenu, id)) return inner;
    }
    return nullptr;
}

// A mode window of the test program: runs the test's check while it is open,
// ends with the result asked for and hands the main-window role back as it goes.
class TestModeDlg : public CDialog {
public:
    // handBack serves twice: as the dialog's parent and as the window that gets the main-window
    // role when the dialog goes.
    TestModeDlg(CWnd* handBack, INT_PTR result, std::function<void(TestModeDlg&)> whileOpen)
        : CDialog(IDD_TEST_FIELDS, handBack), handBack_(handBack), result_(result), whileOpen_(std::move(whileOpen)) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Posted, so that the check runs from the dialog's own message loop, after initialisation
        // has finished. Run here, it would see a dialog that is not fully open yet.
        PostMessage(WM_APP);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_APP) return CDialog::WindowProc(message, wParam, lParam);
        if (whileOpen_) whileOpen_(*this);
        // The value given here is what the tray receives as the outcome of the mode, for example 0
        // for an album creation that failed.
        EndDialog(result_);
        return 0;
    }
    void OnDestroy() override {
        CWinApp* app = AfxGetApp();
        // The role moves only if this dialog really holds it. Without the hand-over the
        // application would keep pointing at a window that is being destroyed.
        if (app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    }

private:
    CWnd* handBack_;
    INT_PTR result_;
    std::function<void(TestModeDlg&)> whileOpen_;
};

// The tray window with its shell calls recorded, its menu read instead of
// shown and its modes' windows made by the test.
class RecordingTray : public CTrayWindow {
public:
    // The clock reads now at each call, so a test moves time by assigning to that field. The
    // lambda holds this object's address, so the tray must not be copied or moved; MakeTray keeps
    // it on the heap.
    RecordingTray() : CTrayWindow([this] { return now; }) {}
    // The window has to go while this class still exists. From the base class's destructor a
    // virtual call no longer reaches the overrides here, and the removal of the icon would not be
    // recorded.
    ~RecordingTray() override { DestroyWindow(); }

    std::vector<ShellCall> calls;
    bool useShell = false;  // also make the real call
    // One answer for each real call, so it stays empty while useShell is false.
    std::vector<bool> shellAnswers;

    std::vector<Mode> modesAsked;
    std::vector<int> commandsAsked;  // the mode commands, kTimedChangeCommand for the timer's change
    LocalTime now{2027, 3, 10, 9, 0, 0};  // the tray's clock
    // Makes the window of a mode; unset: the program's own (none for most).
    std::function<std::unique_ptr<CDialog>(Mode, CWnd*)> modeWindow;

    std::vector<std::vector<MenuItem>> menusShown;
    std::vector<bool> busyWhileMenu;
    UINT menuChoice = 0;  // the command chosen from the menu; 0: none
    std::function<void()> whileMenu;

protected:
    // Records the call first and then either reports success without touching the shell or passes
    // the record on and keeps the shell's answer. The tip is copied into a string, as the record
    // belongs to the caller.
    bool NotifyShell(DWORD operation, int iconId, NOTIFYICONDATAA& record) override {
        calls.push_back({operation, iconId, record.szTip, record.cbSize, record.uID, record.uFlags,
                         record.uCallbackMessage, record.hIcon != nullptr});
        if (!useShell) return true;
        const bool done = CTrayWindow::NotifyShell(operation, iconId, record);
        shellAnswers.push_back(done);
        return done;
    }
    // The request is logged before a window is made, so a mode counts as asked for even when the
    // factory returns null.
    std::unique_ptr<CDialog> MakeModeWindow(const ModeCommand& entry, CWnd* handBack) override {
        modesAsked.push_back(entry.mode);
        commandsAsked.push_back(entry.command);
        return modeWindow ? modeWindow(entry.mode, handBack) : CTrayWindow::MakeModeWindow(entry, handBack);
    }
    void ShowMenu(HMENU menu, POINT) override {
        // The menu is read at once, while its handle is certainly valid, and the state that goes
        // with it is noted before whileMenu can change anything.
        menusShown.push_back(ReadMenu(menu));
        busyWhileMenu.push_back(IsBusy());
        if (whileMenu) whileMenu();
        // Posted rather than sent, so the command is handled after ShowMenu has returned and not
        // in the middle of it.
        if (menuChoice) PostMessage(WM_COMMAND, menuChoice);
    }
};

// Each case with its own settings file, no changer list, and the test
// program's main window put back afterwards.
class TrayWindow : public testing::Test {
protected:
    void SetUp() override {
        // Without the file every setting takes its default, so no case depends on what an earlier
        // one stored.
        DeleteFileA(store.Path());
        ProgramFilePath("CangerList.ini", listPath, sizeof listPath);
        DeleteFileA(listPath);
        // Has to be noted before a tray takes the role; DropTray restores exactly this pointer.
        savedMain = TheTestApp().m_pMainWnd;
    }
    void TearDown() override {
        // The tray goes before the files, so no living window works with a settings file that is
        // being deleted.
        DropTray();
        DeleteFileA(store.Path());
        DeleteFileA(listPath);
    }

    // A created tray window that holds the main-window role (in place of the previous one).
    RecordingTray& MakeTray() {
        // Makes the function usable in loops over cases: each call destroys the previous tray, and
        // a reference to that one must not be used afterwards.
        DropTray();
        tray_ = std::make_unique<RecordingTray>();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
        // has to return a reference.
        EXPECT_TRUE(tray_->Create());
        TheTestApp().m_pMainWnd = tray_.get();
        return *tray_;
    }
    // The main-window role goes back first: the tray's end must not end the test program's loop.
    void DropTray() {
        TheTestApp().m_pMainWnd = savedMain;
        tray_.reset();
    }

    // The shell relays a mouse message on the icon; the posted message is then handled.
    static void Relay(const RecordingTray& tray, UINT mouseMessage) {
        // 200 is the id under which the icon is registered, see the check of add.id in the first
        // test.
        tray.SendMessage(WM_TRAY_CALLBACK, 200, mouseMessage);
        // The tray posts the click to itself, so nothing has happened yet when SendMessage
        // returns. Pumping here lets callers look at the outcome straight away.
        PumpWaitingMessages();
    }

    CSettingIO store;
    char listPath[kPathBytes] = {};
    CWnd* savedMain = nullptr;

private:
    std::unique_ptr<RecordingTray> tray_;
};

TEST_F(TrayWindow, CreationAddsTheIconRecordAndSetsTheRestingIcon) {
    RecordingTray& tray = MakeTray();
    // Creation makes two calls in a fixed order: the icon is added first and then set to its
    // resting state. ASSERT stops the test here, as the indexes below need both entries.
    ASSERT_EQ(tray.calls.size(), 2u);
    const ShellCall& add = tray.calls[0];
    EXPECT_EQ(add.operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(add.icon, IDI_TRAY);
    EXPECT_EQ(add.tip, "Pinboard Wall");
    // 88 bytes is the short form of the record with 32-bit handles: six fields of 4 bytes and a
    // tip of 64 bytes, 24 + 64.
    EXPECT_EQ(add.recordSize, 88u);
    EXPECT_EQ(add.id, 200u);
    // 7 is NIF_MESSAGE (1), NIF_ICON (2) and NIF_TIP (4) together, so callback, icon and tip all
    // count in the record.
    EXPECT_EQ(add.flags, 7u);
    EXPECT_EQ(add.callback, 3024u);
    EXPECT_TRUE(add.hasIcon);
    EXPECT_EQ(tray.calls[1].operation, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(tray.calls[1].icon, IDI_TRAY);
    EXPECT_EQ(WindowText(tray.m_hWnd), "TrayIconHandler");
    // The tool window style keeps a window out of the taskbar and the Alt+Tab list.
    EXPECT_TRUE(GetWindowLongA(tray.m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(tray.IsWindowVisible());
}

TEST_F(TrayWindow, RunningChangerRestsOnIcon186) {
    // Stored before the tray exists, because the flag is picked up during creation.
    ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "USEDPROC_FLAG", 1));
    RecordingTray& tray = MakeTray();
    EXPECT_TRUE(tray.IsChangerRunning());
    EXPECT_EQ(tray.calls.back().icon, IDI_TRAY_CHANGER);
    EXPECT_EQ(tray.RestingIcon(), IDI_TRAY_CHANGER);
}

TEST_F(TrayWindow, TheShellTakesTheIcon) {
    // Made without MakeTray, so the main-window role stays with the test program and DestroyWindow
    // below does not end its loop.
    auto tray = std::make_unique<RecordingTray>();
    // Has to be set before Create, otherwise NIM_ADD would be answered here and the shell would
    // know no icon to modify or delete.
    tray->useShell = true;
    ASSERT_TRUE(tray->Create());
    ASSERT_FALSE(tray->shellAnswers.empty());
    EXPECT_TRUE(tray->shellAnswers[0]) << "NIM_ADD";
    EXPECT_TRUE(tray->shellAnswers[1]) << "NIM_MODIFY";
    tray->DestroyWindow();
    // The object outlives its window, which is why the calls made during the destruction can still
    // be read.
    EXPECT_EQ(tray->calls.back().operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_TRUE(tray->shellAnswers.back()) << "NIM_DELETE";
}

TEST_F(TrayWindow, TipsAreCutBeforeAHalfCharacter) {
    RecordingTray& tray = MakeTray();
    // 31 double-byte characters and one more: 64 bytes, one too many.
    std::string tip;
    for (int i = 0; i < 32; ++i) tip += "壁";
    tray.SetTrayIcon(NIM_MODIFY, IDI_TRAY, tip.c_str());
    // The record's tip holds 64 bytes with the closing zero, which leaves 63 for text. Byte 63
    // would be the first half of the 32nd character, so the cut falls after 31 characters: 31 * 2
    // = 62 bytes.
    EXPECT_EQ(tray.calls.back().tip, tip.substr(0, 62));
}

TEST_F(TrayWindow, BlinkAlternatesTheTwoIconsWithTheTipUntilAnIconIsSet) {
    RecordingTray& tray = MakeTray();
    // Drops the calls of the creation, so that the indexes below count from the first blink.
    tray.calls.clear();
    tray.StartBlink(IDI_TRAY, IDI_TRAY_BUSY, "blinking");
    EXPECT_TRUE(tray.calls.empty()) << "the icon changes at the first tick";
    // The ticks are sent directly, which makes their number exact: no messages are pumped in
    // between, so the real timer cannot add one.
    for (int tick = 0; tick < 3; ++tick) tray.SendMessage(WM_TIMER, IDT_TRAY_BLINK);
    ASSERT_EQ(tray.calls.size(), 3u);
    const int expected[] = {IDI_TRAY, IDI_TRAY_BUSY, IDI_TRAY};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tray.calls[i].icon, expected[i]) << i;
        EXPECT_EQ(tray.calls[i].tip, "blinking");
        EXPECT_EQ(tray.calls[i].operation, static_cast<DWORD>(NIM_MODIFY));
    }
    // Now the messages are pumped and a fourth call can come only from the timer itself. This
    // separates a running timer from a handler that merely reacts to WM_TIMER.
    ASSERT_TRUE(PumpUntil([&] { return tray.calls.size() > 3; })) << "the 500 ms timer runs";
    tray.SetTrayIcon(NIM_MODIFY, IDI_TRAY, "resting");
    const size_t afterSet = tray.calls.size();
    // KillTimer returns FALSE when the window has no timer of that id, so it serves as the
    // question whether the blink still runs.
    EXPECT_FALSE(KillTimer(tray.m_hWnd, IDT_TRAY_BLINK)) << "setting an icon stops the blink";
    EXPECT_EQ(tray.calls.size(), afterSet);
}

TEST_F(TrayWindow, ARestartedShellGetsTheIconAgain) {
    RecordingTray& tray = MakeTray();
    // Icon and tip both differ from the resting ones, so the check below tells a tray that repeats
    // what it last showed from one that starts again with its defaults.
    tray.SetTrayIcon(NIM_MODIFY, IDI_TRAY_CHANGER, "now");
    tray.calls.clear();
    // RegisterWindowMessageA gives the same number for the same string everywhere in the session.
    // The broadcast reaches top-level windows, hidden ones included, so the tray window has to be
    // one. It is posted, hence the PumpUntil.
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !tray.calls.empty(); }));
    EXPECT_EQ(tray.calls[0].operation, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(tray.calls[0].icon, IDI_TRAY_CHANGER);
    EXPECT_EQ(tray.calls[0].tip, "now");
}

// The relayed mouse messages: which of them reach the menu or the double-click action.
TEST_F(TrayWindow, OnlyTheHandledMouseMessagesArePostedBack) {
    struct Case {
        UINT mouseMessage;
        bool menu;
        bool doubleClick;
    };
    const Case cases[] = {
        {WM_RBUTTONUP, true, false},      {WM_LBUTTONDBLCLK, false, true}, {WM_LBUTTONDOWN, false, false},
        {WM_RBUTTONDBLCLK, false, false}, {WM_MOUSEMOVE, false, false},    {WM_LBUTTONUP, false, false},
        {WM_RBUTTONDOWN, false, false},
    };
    for (const Case& c : cases) {
        RecordingTray& tray = MakeTray();
        // A null window lets the double click be counted in modesAsked without any dialog opening.
        tray.modeWindow = [](Mode, CWnd*) { return nullptr; };
        // Sent without Relay on purpose: Relay pumps at once and would hide whether the message
        // was posted or handled directly.
        tray.SendMessage(WM_TRAY_CALLBACK, 200, c.mouseMessage);
        EXPECT_TRUE(tray.menusShown.empty() && tray.modesAsked.empty()) << "posted, not handled at once";
        PumpWaitingMessages();
        EXPECT_EQ(tray.menusShown.size(), c.menu ? 1u : 0u) << std::hex << c.mouseMessage;
        EXPECT_EQ(tray.modesAsked.size(), c.doubleClick ? 1u : 0u) << std::hex << c.mouseMessage;
    }
}

TEST_F(TrayWindow, MenuHoldsEveryItemInOrder) {
    RecordingTray& tray = MakeTray();
    Relay(tray, WM_RBUTTONUP);
    ASSERT_EQ(tray.menusShown.size(), 1u);
    const std::vector<MenuItem>& menu = tray.menusShown[0];
    // 0: a separator; -1: the changer sub-menu.
    const int order[] = {32782, 32781, 0,     32864, -1,    0,     32823, 32799, 32798, 0,
                         32863, 32862, 0,     32772, 32790, 0,     32789, 32771};
    // The sizes must agree before the loop, which uses the menu's positions as indexes into order.
    ASSERT_EQ(menu.size(), std::size(order));
    for (size_t i = 0; i < menu.size(); ++i) {
        if (order[i] == 0) EXPECT_TRUE(menu[i].separator) << i;
        else if (order[i] == -1) EXPECT_EQ(menu[i].text, "壁紙チェンジャー操作(&G)");
        else EXPECT_EQ(menu[i].id, static_cast<UINT>(order[i])) << i;
    }
    const int subOrder[] = {32866, 32867, 32868, 0, 32869, 0, 32865};
    ASSERT_EQ(menu[4].subMenu.size(), std::size(subOrder));
    for (size_t i = 0; i < std::size(subOrder); ++i) {
        if (subOrder[i] == 0) EXPECT_TRUE(menu[4].subMenu[i].separator) << i;
        else EXPECT_EQ(menu[4].subMenu[i].id, static_cast<UINT>(subOrder[i])) << i;
    }
    EXPECT_EQ(FindItem(menu, 32782)->text, "アルバムを作る(&N)");
    EXPECT_EQ(FindItem(menu, 32866)->text, "次の壁紙にチェンジ(&N)");
    EXPECT_EQ(FindItem(menu, 32862)->text, "アイコン透過設定(&B)");
    EXPECT_EQ(FindItem(menu, 32771)->text, "終了(&X)");
    // An open menu counts as busy but not as a mode, and the state has to be cleared again once
    // the menu has closed.
    EXPECT_TRUE(tray.busyWhileMenu[0]);
    EXPECT_FALSE(tray.IsBusy());
}

// The changer items by the list file and the changer's state, and the two checks.
TEST_F(TrayWindow, MenuEnablesAndChecksByTheState) {
    struct Case {
        bool listExists;
        bool changerRunning;
        bool transparency;
    };
    // The second row is the odd one: the list is missing but the changer runs. The on/off item
    // 32864 must then stay enabled, or the changer could not be switched off from the menu, while
    // the three change items are grey.
    const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.listExists << " changer " << c.changerRunning);
        // Removed for each case, as an earlier one may have written it.
        DeleteFileA(listPath);
        if (c.listExists) WriteTextFile(listPath, "[List]\r\n");
        ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "USEDPROC_FLAG", c.changerRunning));
        ASSERT_TRUE(store.WriteInt("DefaultData", "DISettingFlag", c.transparency));
        // Created after both settings and the list are in place. A tray kept from the previous
        // case would still have that case's state in memory.
        RecordingTray& tray = MakeTray();
        Relay(tray, WM_RBUTTONUP);
        ASSERT_EQ(tray.menusShown.size(), 1u);
        const std::vector<MenuItem>& menu = tray.menusShown[0];
        EXPECT_EQ(FindItem(menu, 32864)->enabled, c.listExists || c.changerRunning);
        for (UINT id : {32866u, 32867u, 32868u}) EXPECT_EQ(FindItem(menu, id)->enabled, c.listExists) << id;
        // These do not depend on the list: the changer settings (32865), for instance, stay
        // reachable without one.
        for (UINT id : {32869u, 32865u, 32782u, 32863u, 32771u}) EXPECT_TRUE(FindItem(menu, id)->enabled) << id;
        EXPECT_EQ(FindItem(menu, 32864)->checked, c.changerRunning);
        EXPECT_EQ(FindItem(menu, 32863)->checked, c.transparency);
        EXPECT_FALSE(FindItem(menu, 32782)->checked);
    }
}

// What the tray looked like while the mode's window was open.
struct SeenWhileOpen {
    // The starting values are the opposite of what a running mode should show, so a check that
    // never ran makes the test fail instead of passing unnoticed.
    bool idle = true;
    bool busy = false;
    bool modeFlag = false;
    bool isMainWindow = false;
    std::string tip;
};

class TrayModes : public TrayWindow {
protected:
    // Makes every mode's window a test window ending with result.
    void UseTestWindows(RecordingTray& tray, INT_PTR result, Mode watched) {
        tray.modeWindow = [this, &tray, result, watched](Mode, CWnd* handBack) {
            handedBack = handBack;
            return std::make_unique<TestModeDlg>(handBack, result, [this, &tray, watched](TestModeDlg& dialog) {
                seen.idle = tray.IsIdle();
                seen.busy = tray.IsBusy();
                seen.modeFlag = tray.IsModeRunning(watched);
                seen.isMainWindow = AfxGetMainWnd() == &dialog;
                // The tip of a mode is shown by the blink, which changes the icon at its first
                // tick. The tick is forced here so that the last shell call carries the mode's
                // tip.
                tray.SendMessage(WM_TIMER, IDT_TRAY_BLINK);
                seen.tip = tray.calls.back().tip;
                tipsSeen.push_back(seen.tip);
                // Looked up when the window is open and not when it is made, so a test may set
                // whileOpen after calling UseTestWindows.
                if (whileOpen) whileOpen(dialog);
            });
        };
    }

    SeenWhileOpen seen;
    std::vector<std::string> tipsSeen;  // of every mode window, in order
    CWnd* handedBack = nullptr;
    std::function<void(TestModeDlg&)> whileOpen;
};

TEST_F(TrayModes, CommonStepsAroundTheModeWindow) {
    struct Case {
        UINT command;
        Mode mode;
        INT_PTR result;
        const char* tip;
        const char* failure;  // null: no message
    };
    // What counts as failure depends on the mode: album creation fails with 0, the calendar with
    // 2, and for the album list, direct, version and settings modes 0 ends without a message.
    const Case cases[] = {
        {32782, Mode::AlbumCreation, 1, "PinboardWall【アルバム作成中】", nullptr},
        {32782, Mode::AlbumCreation, 0, "PinboardWall【アルバム作成中】", "アルバム作成画面の展開に失敗しました。"},
        {32823, Mode::Calendar, 2, "PinboardWall【カレンダー作成中】", "rudovudaの起動に失敗しました。"},
        {32823, Mode::Calendar, 1, "PinboardWall【カレンダー作成中】", nullptr},
        {32781, Mode::AlbumList, 0, "PinboardWall【アルバム閲覧中】", nullptr},
        {32799, Mode::Direct, 0, "PinboardWall【壁紙ダイレクト起動中】", nullptr},
        {32772, Mode::Version, 0, "PinboardWall【Version情報表示中】", nullptr},
        {32789, Mode::Settings, 0, "PinboardWall【環境設定中】", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " result " << c.result);
        RecordingTray& tray = MakeTray();
        UseTestWindows(tray, c.result, c.mode);
        // Back to the failing defaults, or the values of the previous case could satisfy this one.
        seen = {};
        DialogDriver driver;
        // The answer is prepared before the command, because the message box is modal and
        // SendMessage below would not return until it is closed.
        if (c.failure) driver.ThenClick(IDOK);
        tray.SendMessage(WM_COMMAND, c.command);
        ASSERT_EQ(tray.modesAsked.size(), 1u);
        EXPECT_EQ(tray.modesAsked[0], c.mode);
        EXPECT_FALSE(seen.idle);
        EXPECT_TRUE(seen.busy);
        EXPECT_TRUE(seen.modeFlag);
        EXPECT_TRUE(seen.isMainWindow);
        EXPECT_EQ(seen.tip, c.tip);
        // The mode's window is given the tray itself, so the role comes back to it and not to the
        // test program's main window.
        EXPECT_EQ(handedBack, &tray);
        EXPECT_EQ(AfxGetMainWnd(), &tray) << "the role is handed back";
        EXPECT_TRUE(tray.IsIdle());
        EXPECT_FALSE(tray.IsBusy());
        EXPECT_EQ(tray.calls.back().icon, IDI_TRAY);
        EXPECT_EQ(tray.calls.back().tip, "Pinboard Wall");
        std::vector<std::string> messages;
        // Dialogs without a text do not count as messages.
        for (const DialogDriver::Seen& box : driver.seen())
            if (!box.text.empty()) messages.push_back(box.text);
        if (c.failure) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.failure);
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(TrayModes, AModeWindowThatCannotOpenFailsAndKeepsTheProgramRunning) {
    RecordingTray& tray = MakeTray();
    tray.modeWindow = [](Mode, CWnd* handBack) -> std::unique_ptr<CDialog> {
        // No dialog template has this number, so the window cannot be created and the mode never
        // opens. For album creation this has to give the same message as a result of 0.
        const UINT noSuchDialog = 4242;
        return std::make_unique<CDialog>(noSuchDialog, handBack);
    };
    DialogDriver driver;
    driver.ThenClick(IDOK);
    tray.SendMessage(WM_COMMAND, 32782);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text, "アルバム作成画面の展開に失敗しました。");
    EXPECT_EQ(AfxGetMainWnd(), &tray);
    MSG quit;
    // Asks for WM_QUIT alone and takes it out of the queue if it is there, so that a failure here
    // would not also end the loop of a later test.
    EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the message loop would end";
    EXPECT_TRUE(tray.IsIdle());
}

TEST_F(TrayModes, ARequestWhileAModeRunsIsDropped) {
    RecordingTray& tray = MakeTray();
    UseTestWindows(tray, 1, Mode::AlbumList);
    // Starts as true, so the last check fails if whileOpen never runs.
    bool menuShown = true;
    whileOpen = [&](TestModeDlg&) {
        tray.SendMessage(WM_COMMAND, 32782);
        tray.SendMessage(WM_COMMAND, 32862);
        // Relay pumps messages, so the posted click is handled while the album list is still open.
        // Pumped later, it would find an idle tray and start a mode.
        Relay(tray, WM_LBUTTONDBLCLK);
        Relay(tray, WM_RBUTTONUP);
        menuShown = !tray.menusShown.empty();
    };
    tray.SendMessage(WM_COMMAND, 32781);
    ASSERT_EQ(tray.modesAsked.size(), 1u);
    EXPECT_EQ(tray.modesAsked[0], Mode::AlbumList);
    EXPECT_FALSE(menuShown) << "a right click while a mode runs shows no menu";
}

TEST_F(TrayModes, TheIconBringsTheModeWindowToTheFront) {
    RecordingTray& tray = MakeTray();
    UseTestWindows(tray, 1, Mode::Calendar);
    std::vector<bool> iconicAfter;
    whileOpen = [&](TestModeDlg& dialog) {
        // Both buttons have to do the same here: while a mode runs the right click restores its
        // window instead of opening the menu. The window is minimised again before each click so
        // that both are tested from the same state.
        for (UINT click : {WM_LBUTTONDOWN, WM_RBUTTONUP}) {
            dialog.ShowWindow(SW_MINIMIZE);
            Relay(tray, click);
            iconicAfter.push_back(IsIconic(dialog.m_hWnd) != FALSE);
        }
    };
    tray.SendMessage(WM_COMMAND, 32823);
    // Two entries also prove that both clicks were really tried.
    EXPECT_EQ(iconicAfter, (std::vector<bool>{false, false}));
    tray.BringModeToFront();  // idle: nothing to bring, and no fault
    EXPECT_EQ(AfxGetMainWnd(), &tray);
}

// Album creation runs the layout editor as the main window; leaving it without photos is a normal end.
TEST_F(TrayModes, AlbumCreationRunsTheLayoutEditor) {
    // modeWindow is left unset, so the program's own window is opened here.
    RecordingTray& tray = MakeTray();
    DialogDriver driver;
    bool editorWasMain = false;
    // Declared as std::function and not auto, because the lambda has to name itself: if another
    // dialog comes first, it queues itself again and waits for the editor.
    std::function<void(HWND)> closeEditor = [&](HWND dialog) {
        if (WindowText(dialog) != "アルバム作成") return driver.Then(closeEditor);
        editorWasMain = dynamic_cast<CLayoutEditor*>(AfxGetMainWnd()) != nullptr;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    driver.Then(closeEditor);
    tray.SendMessage(WM_COMMAND, 32782);
    EXPECT_EQ(tray.modesAsked.size(), 1u);
    EXPECT_TRUE(editorWasMain);
    // An empty text for every dialog means that cancelling the editor was not reported as a
    // failure.
    for (const DialogDriver::Seen& seen : driver.seen()) EXPECT_TRUE(seen.text.empty()) << seen.text;
    EXPECT_TRUE(tray.IsIdle());
    EXPECT_EQ(AfxGetMainWnd(), &tray);
    EXPECT_EQ(tray.calls.back().tip, "Pinboard Wall");
}

// The settings command shows every tab of the sheet, the version command its version tab alone.
TEST_F(TrayModes, SettingsAndVersionOpenTheSheet) {
    RecordingTray& tray = MakeTray();
    for (auto [command, tabs] : {std::pair<UINT, int>{32789u, 5}, {32772u, 1}}) {
        DialogDriver driver;
        // No sheet has -1 tabs, so a script that never ran shows up in the comparison below.
        int tabsShown = -1;
        driver.Then([&tabsShown](HWND sheet) {
            tabsShown = TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet));
            // The sheet is modal, so it has to be closed from the script; SendMessage below
            // returns only after that.
            ClickButton(sheet, IDCANCEL);
        });
        tray.SendMessage(WM_COMMAND, command);
        ASSERT_EQ(driver.seen().size(), 1u) << command;
        EXPECT_EQ(driver.seen()[0].caption, "Pinboard Wall 【環境設定】");
        EXPECT_EQ(tabsShown, tabs) << command;
        EXPECT_TRUE(tray.IsIdle());
        EXPECT_EQ(AfxGetMainWnd(), &tray);
    }
}

// "DoubleClickModeL": 0 to 3 pick a mode, anything else does nothing.
TEST_F(TrayModes, DoubleClickRunsTheStoredChoice) {
    struct Case {
        int stored;  // -1: not stored
        std::vector<Mode> expected;
    };
    // A stored 5 or -2 lies outside the range and starts nothing, while a missing value falls back
    // to direct mode. The difference matters: missing and unusable are treated in separate ways.
    const Case cases[] = {{5, {}},
                          {3, {Mode::Calendar}},
                          {0, {Mode::AlbumCreation}},
                          {1, {Mode::AlbumList}},
                          {-1, {Mode::Direct}},
                          {-2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Needed for the -1 case, which would otherwise read the value left by the case before it.
        DeleteFileA(store.Path());
        if (c.stored != -1) ASSERT_TRUE(store.WriteInt("DefaultData", "DoubleClickModeL", c.stored));
        RecordingTray& tray = MakeTray();
        // Result 1 is a normal end for the modes that can fail, so no message box opens and waits
        // for an answer.
        UseTestWindows(tray, 1, Mode::Calendar);
        Relay(tray, WM_LBUTTONDBLCLK);
        EXPECT_EQ(tray.modesAsked, c.expected);
    }
}

// The icon colour dialog: OK turns the colours on for this run only.
TEST_F(TrayModes, IconColourDialogOkTurnsTheColoursOn) {
    for (int button : {IDOK, IDCANCEL}) {
        RecordingTray& tray = MakeTray();
        DialogDriver driver;
        driver.ThenClick(button);
        tray.SendMessage(WM_COMMAND, 32862);
        ASSERT_EQ(tray.modesAsked, std::vector<Mode>{Mode::IconColours});
        // No script left over means that the dialog did open and the button was pressed.
        EXPECT_EQ(driver.pendingScripts(), 0u);
        EXPECT_EQ(tray.IsIconTransparencyOn(), button == IDOK);
        // Nothing has stored the flag since SetUp deleted the file, so the default of 0 has to
        // come back. A 1 would mean that the choice outlived this run.
        EXPECT_EQ(store.ReadInt("DefaultData", "DISettingFlag", 0), 0);
        // Checked for both buttons: the timer has to run again whether the dialog was confirmed or
        // cancelled.
        EXPECT_TRUE(KillTimer(tray.m_hWnd, IDT_ICON_COLOURS)) << "the colour timer runs again";
        EXPECT_EQ(AfxGetMainWnd(), &tray);
        EXPECT_TRUE(tray.IsIdle());
    }
}

TEST_F(TrayWindow, IconTransparencyCommandFlipsAndStoresTheFlag) {
    RecordingTray& tray = MakeTray();
    tray.SendMessage(WM_COMMAND, 32863);
    EXPECT_TRUE(tray.IsIconTransparencyOn());
    // The default given here and in the second read is the opposite of the expected value, so a
    // flag that was never written cannot pass.
    EXPECT_EQ(store.ReadInt("DefaultData", "DISettingFlag", 0), 1);
    tray.SendMessage(WM_COMMAND, 32863);
    EXPECT_FALSE(tray.IsIconTransparencyOn());
    EXPECT_EQ(store.ReadInt("DefaultData", "DISettingFlag", 1), 0);
}

// Another window asks for the combination: refused while the tray holds it.
bool CombinationIsTaken(UINT modifiers, UINT key) {
    const HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const bool taken = !RegisterHotKey(other, 99, modifiers, key);
    // Released at once after a success, or the helper would itself hold the combination against
    // the tray and against later checks.
    if (!taken) UnregisterHotKey(other, 99);
    DestroyWindow(other);
    return taken;
}

TEST_F(TrayWindow, StoredHotkeysAreHeldWhileTheWindowLivesAndRunTheirCommandWhenIdle) {
    // 577: Ctrl (2) and A (0x41), stored for "[デスクトップアイコン] 透過" (id 12, command 32863).
    ASSERT_TRUE(store.WriteInt("HOTKEY_SETUP", "KEYINFO_12", 577));
    RecordingTray& tray = MakeTray();
    EXPECT_TRUE(CombinationIsTaken(MOD_CONTROL, 'A'));
    // Sent as a message instead of pressing keys, so the result does not depend on the keyboard or
    // on which window is active.
    tray.SendMessage(WM_HOTKEY, 12, MAKELPARAM(MOD_CONTROL, 'A'));
    EXPECT_TRUE(tray.IsIconTransparencyOn());
    tray.SendMessage(WM_HOTKEY, 16, 0);  // no such action
    EXPECT_TRUE(tray.IsIconTransparencyOn());
    // Ends the tray's window, and with it the hold on the combination. The reference tray must not
    // be used after this line.
    DropTray();
    EXPECT_FALSE(CombinationIsTaken(MOD_CONTROL, 'A'));
}

TEST_F(TrayModes, AHotkeyWhileAModeRunsDoesNothingAndTheSettingsSheetLetsTheHotkeysGo) {
    ASSERT_TRUE(store.WriteInt("HOTKEY_SETUP", "KEYINFO_12", 577));
    RecordingTray& tray = MakeTray();
    UseTestWindows(tray, 1, Mode::Settings);
    // Starts as true, so the check below fails if whileOpen never runs.
    bool takenWhileOpen = true;
    whileOpen = [&](TestModeDlg&) {
        tray.SendMessage(WM_HOTKEY, 12, MAKELPARAM(MOD_CONTROL, 'A'));
        // With the tray still holding its combinations, the sheet could not try out or take over
        // one of them.
        takenWhileOpen = CombinationIsTaken(MOD_CONTROL, 'A');
        // The sheet stores another combination: Ctrl+B (0x242).
        store.WriteInt("HOTKEY_SETUP", "KEYINFO_12", 0x242);
    };
    tray.SendMessage(WM_COMMAND, 32789);
    EXPECT_FALSE(tray.IsIconTransparencyOn()) << "a hotkey while a mode runs starts nothing";
    EXPECT_FALSE(takenWhileOpen) << "the hotkeys are let go while the settings sheet is open";
    // Both checks are needed: the old combination must be free, and the one written while the
    // sheet was open must be held.
    EXPECT_FALSE(CombinationIsTaken(MOD_CONTROL, 'A'));
    EXPECT_TRUE(CombinationIsTaken(MOD_CONTROL, 'B')) << "the stored combinations are read again after the sheet";
}

TEST_F(TrayWindow, MissingHelpFileIsReported) {
    char helpPath[kPathBytes];
    ASSERT_TRUE(ProgramFilePath("PinWall.chm", helpPath));
    // A precondition: with the help file present the command would open it and there would be no
    // warning to check.
    ASSERT_FALSE(FileExists(helpPath));
    RecordingTray& tray = MakeTray();
    DialogDriver driver;
    driver.ThenClick(IDOK);
    tray.SendMessage(WM_COMMAND, 32790);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text, text::kHelpMissing);
    EXPECT_EQ(driver.seen()[0].icon, DialogDriver::Icon::Warning);
    EXPECT_FALSE(tray.IsBusy());
}

TEST_F(TrayWindow, ExitRemovesTheIconAndEndsTheLoop) {
    ASSERT_TRUE(store.WriteInt("DefaultData", "DISettingFlag", 1));
    RecordingTray& tray = MakeTray();
    ASSERT_TRUE(tray.IsIconTransparencyOn());
    tray.SendMessage(WM_COMMAND, 32771);
    // The command only posts the request, so the window still exists here. The loop below does the
    // actual closing.
    EXPECT_TRUE(IsWindow(tray.m_hWnd)) << "closed through a posted WM_CLOSE";
    MSG msg;
    bool quit = false;
    // Limits the wait to three seconds, so a tray that does not end the loop fails the test
    // instead of hanging it. With a null window SetTimer chooses the id itself, so the returned
    // value has to be kept.
    const UINT_PTR guard = SetTimer(nullptr, 0, 3000, nullptr);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.wParam == guard) break;
        DispatchMessageA(&msg);
    }
    // The loop can end through WM_QUIT or through the guard; the last message tells which.
    quit = msg.message == WM_QUIT;
    KillTimer(nullptr, guard);
    EXPECT_TRUE(quit);
    // The object is still owned by the fixture, and its handle is cleared when the window goes.
    EXPECT_EQ(tray.m_hWnd, nullptr);
    ASSERT_FALSE(tray.calls.empty());
    EXPECT_EQ(tray.calls.back().operation, static_cast<DWORD>(NIM_DELETE));
    EXPECT_FALSE(tray.IsIconTransparencyOn()) << "cleared in memory";
    // Exit switches the transparency off for this run, but the user's choice has to be there at
    // the next start.
    EXPECT_EQ(store.ReadInt("DefaultData", "DISettingFlag", 0), 1) << "the stored flag stays";
}

// A timer of the tray window is running (it is stopped by the check).
bool TimerRuns(const CWnd& window, UINT_PTR id) { return KillTimer(window.m_hWnd, id) != FALSE; }

// The changer: its timers, the timed change and the commands that switch it.
class TrayChanger : public TrayModes {
protected:
    void SetUp() override {
        TrayModes::SetUp();
        // No change at once when switched on, unless a case asks for it.
        ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "STARTCHANGE_FLAG", 0));
    }
    // Takes effect at the next MakeTray, since a living tray keeps its own state.
    void StoreRunning(bool running) { ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "USEDPROC_FLAG", running)); }
    void MakeList() { WriteTextFile(listPath, "[List]\r\n"); }
};

TEST_F(TrayChanger, TimersRunExactlyWhileTheChangerRuns) {
    struct Case {
        bool running;
        int stepFlag;        // "STEPTIME_FLAG"
        int entryFlag;       // "ENTRYTIME_FLAG", with one daily time stored
        bool stepTimer;
        bool clockTimer;
    };
    const Case cases[] = {
        {false, 1, 1, false, false},
        {true, 1, 0, true, false},
        {true, 0, 1, false, true},
        {true, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << " step " << c.stepFlag << " entry " << c.entryFlag);
        StoreRunning(c.running);
        ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "STEPTIME_FLAG", c.stepFlag));
        ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "ENTRYTIME_FLAG", c.entryFlag));
        // The time is written as hours, minutes and seconds, here 12:00:00. It is stored in every
        // case, so the flag alone decides about the clock timer.
        ASSERT_TRUE(store.WriteString("WALL_CHANGER", "ENTRYTIME_00", "120000"));
        RecordingTray& tray = MakeTray();
        EXPECT_EQ(TimerRuns(tray, IDT_CHANGER_STEP), c.stepTimer);
        EXPECT_EQ(TimerRuns(tray, IDT_CHANGER_CLOCK), c.clockTimer);
    }
}

TEST_F(TrayChanger, SwitchingOffStopsTheTimersAndARepeatedRequestChangesNothing) {
    StoreRunning(true);
    RecordingTray& tray = MakeTray();
    tray.SetChangerRunning(true);  // already applied: the timer is left alone
    tray.SetChangerRunning(false);
    // No step flag is stored in this test, so the step timer depends on its default being on, as
    // the last check confirms.
    EXPECT_FALSE(TimerRuns(tray, IDT_CHANGER_STEP));
    tray.SetChangerRunning(true);
    EXPECT_TRUE(TimerRuns(tray, IDT_CHANGER_STEP));
}

TEST_F(TrayChanger, TheStepTimerRunsTheTimedChangeAsAMode) {
    StoreRunning(true);
    RecordingTray& tray = MakeTray();
    UseTestWindows(tray, 1, Mode::ChangerWork);
    // Sent directly, so the test does not have to wait for the interval.
    tray.SendMessage(WM_TIMER, IDT_CHANGER_STEP);
    EXPECT_EQ(tray.commandsAsked, std::vector<int>{kTimedChangeCommand});
    EXPECT_EQ(seen.tip, "PinboardWall【壁紙チェンジャー処理中】");
    EXPECT_TRUE(seen.modeFlag);
    EXPECT_TRUE(tray.IsIdle());
    EXPECT_EQ(tray.calls.back().icon, IDI_TRAY_CHANGER);
    // Proves that the timer is there again after the change; a change that left it stopped would
    // be the last one.
    EXPECT_TRUE(TimerRuns(tray, IDT_CHANGER_STEP)) << "started again";
}

TEST_F(TrayChanger, TheTimedChangeWaitsWhileTheMenuIsOpenOrAModeRuns) {
    StoreRunning(true);
    RecordingTray& tray = MakeTray();
    UseTestWindows(tray, 1, Mode::AlbumList);
    whileOpen = [&](TestModeDlg&) { tray.SendMessage(WM_TIMER, IDT_CHANGER_STEP); };
    tray.SendMessage(WM_COMMAND, ID_TRAY_ALBUM_LIST);
    // Checked after the mode has ended: a tick that comes at the wrong moment is dropped and not
    // made up for later.
    EXPECT_EQ(tray.commandsAsked, std::vector<int>{ID_TRAY_ALBUM_LIST});
    // whileMenu runs inside ShowMenu, when the tray is busy although no mode is running, so this
    // covers the second reason to hold back.
    tray.whileMenu = [&] { tray.SendMessage(WM_TIMER, IDT_CHANGER_STEP); };
    Relay(tray, WM_RBUTTONUP);
    ASSERT_EQ(tray.menusShown.size(), 1u);
    EXPECT_EQ(tray.commandsAsked, std::vector<int>{ID_TRAY_ALBUM_LIST});
}

TEST_F(TrayChanger, TheClockRunsTheChangeOnceTheDailyTimeHasCome) {
    StoreRunning(true);
    ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "STEPTIME_FLAG", 0));
    ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "ENTRYTIME_FLAG", 1));
    ASSERT_TRUE(store.WriteString("WALL_CHANGER", "ENTRYTIME_00", "120000"));
    // The first due time follows from the clock at creation: at 9:00 the next 12:00:00 is today's.
    RecordingTray& tray = MakeTray();  // at 9:00
    UseTestWindows(tray, 1, Mode::ChangerWork);
    tray.now = {2027, 3, 10, 11, 59, 59};  // a second before
    tray.SendMessage(WM_TIMER, IDT_CHANGER_CLOCK);
    EXPECT_TRUE(tray.commandsAsked.empty());
    tray.now = {2027, 3, 10, 12, 0, 0};
    tray.SendMessage(WM_TIMER, IDT_CHANGER_CLOCK);
    EXPECT_EQ(tray.commandsAsked, std::vector<int>{kTimedChangeCommand});
    // The daily time has been used up at this point. If the tray merely compared the clock with
    // 12:00:00, the change would start again at each tick for the rest of the day.
    tray.now = {2027, 3, 10, 12, 0, 1};  // once: the next time is tomorrow's
    tray.SendMessage(WM_TIMER, IDT_CHANGER_CLOCK);
    EXPECT_EQ(tray.commandsAsked.size(), 1u);
    tray.now = {2027, 3, 11, 12, 0, 0};
    tray.SendMessage(WM_TIMER, IDT_CHANGER_CLOCK);
    EXPECT_EQ(tray.commandsAsked, (std::vector<int>{kTimedChangeCommand, kTimedChangeCommand}));
    EXPECT_TRUE(TimerRuns(tray, IDT_CHANGER_CLOCK)) << "started again";
}

TEST_F(TrayChanger, OnAndOffIsStoredAndShownAndChangesAtOnceWhenAsked) {
    for (int changeAtStart : {0, 1}) {
        SCOPED_TRACE(changeAtStart);
        ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "STARTCHANGE_FLAG", changeAtStart));
        StoreRunning(false);
        RecordingTray& tray = MakeTray();
        UseTestWindows(tray, 1, Mode::ChangerWork);
        tray.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_ON_OFF);
        EXPECT_TRUE(tray.IsChangerRunning());
        EXPECT_EQ(store.ReadInt("WALL_CHANGER", "USEDPROC_FLAG", 0), 1);
        EXPECT_EQ(tray.calls.back().icon, IDI_TRAY_CHANGER);
        // Switching on with the flag set runs the same command as the menu's item for the next
        // picture, not the timer's change.
        EXPECT_EQ(tray.commandsAsked, changeAtStart ? std::vector<int>{ID_TRAY_CHANGER_NEXT} : std::vector<int>{});
        // The same command switches in both directions, so the second call has to undo the state,
        // the stored flag, the icon and the timer.
        tray.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_ON_OFF);
        EXPECT_FALSE(tray.IsChangerRunning());
        EXPECT_EQ(store.ReadInt("WALL_CHANGER", "USEDPROC_FLAG", 1), 0);
        EXPECT_EQ(tray.calls.back().icon, IDI_TRAY);
        EXPECT_FALSE(TimerRuns(tray, IDT_CHANGER_STEP));
    }
}

TEST_F(TrayChanger, AnOnOrOffThatCannotBeStoredIsTold) {
    ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "STARTCHANGE_FLAG", 0));
    StoreRunning(false);
    RecordingTray& tray = MakeTray();
    DialogDriver driver;
    driver.ThenClick(IDOK);
    {
        // A share mode of 0 keeps others from opening the file while the handle lives, so the tray
        // cannot write its flag. The file exists at this point because StoreRunning has just
        // written to it.
        const fw::FileHandle holder(CreateFileA(store.Path(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        tray.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_ON_OFF);
    }
    // The switch still counts for this run although storing it failed. Memory and file now differ,
    // which is why the user gets the warning.
    EXPECT_TRUE(tray.IsChangerRunning()) << "on for this run";
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].text, text::kSettingsNotStored);
    EXPECT_EQ(driver.seen()[0].icon, DialogDriver::Icon::Warning);
    // Read after the block has closed the handle, as the file could not be opened before that.
    EXPECT_EQ(store.ReadInt("WALL_CHANGER", "USEDPROC_FLAG", 0), 0);
}

TEST_F(TrayChanger, ARunningChangerChangesAtStartWhenAsked) {
    for (int changeAtStart : {0, 1}) {
        ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "STARTCHANGE_FLAG", changeAtStart));
        StoreRunning(true);
        // The change is asked for during creation, before a test could set modeWindow, so the
        // window comes from the program's own factory.
        RecordingTray& tray = MakeTray();
        EXPECT_EQ(tray.commandsAsked, changeAtStart ? std::vector<int>{ID_TRAY_CHANGER_NEXT} : std::vector<int>{})
            << changeAtStart;
    }
}

TEST_F(TrayChanger, AChangeCommandKeepsTheTimersStillWhileItsDialogRuns) {
    StoreRunning(true);
    RecordingTray& tray = MakeTray();
    UseTestWindows(tray, 1, Mode::ChangerWork);
    std::vector<bool> stepTimerWhileOpen;
    // TimerRuns would stop a timer it finds, but here none is expected; the check after the loop
    // then shows that the tray itself started it again.
    whileOpen = [&](TestModeDlg&) { stepTimerWhileOpen.push_back(TimerRuns(tray, IDT_CHANGER_STEP)); };
    for (UINT command : {ID_TRAY_CHANGER_NEXT, ID_TRAY_CHANGER_PREVIOUS, ID_TRAY_CHANGER_RANDOM})
        tray.SendMessage(WM_COMMAND, command);
    EXPECT_EQ(tray.commandsAsked, (std::vector<int>{32866, 32867, 32868}));
    EXPECT_EQ(stepTimerWhileOpen, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(TimerRuns(tray, IDT_CHANGER_STEP)) << "restarted for the running changer";
}

// Rebuilding the list reports whether pictures were found; none switches a running changer off.
TEST_F(TrayChanger, RebuildingTheListReportsTheOutcome) {
    struct Case {
        bool listAfter;
        bool runningBefore;
        const char* outcome;
    };
    // In the last row the changer was running but no list came out of the rebuild, so it is
    // switched off: the stored flag becomes 0, the step timer stops and the plain icon returns.
    const Case cases[] = {
        {true, true, "壁紙チェンジャー機能がご利用になれます。"},
        {false, false, "画像ファイルが一つも発見できなかったので\n壁紙チェンジャー機能はご利用できません。"},
        {false, true, "画像ファイルが一つも発見できなかったので\n壁紙チェンジャー機能はご利用できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.listAfter << " running " << c.runningBefore);
        DeleteFileA(listPath);
        StoreRunning(c.runningBefore);
        RecordingTray& tray = MakeTray();
        UseTestWindows(tray, 1, Mode::ChangerWork);
        // Plays the part of the rebuild: the list file appears, or does not, while the mode's
        // window is open.
        whileOpen = [&](TestModeDlg&) {
            if (c.listAfter) MakeList();
        };
        DialogDriver driver;
        // Every case ends with a report, so there is always a box to close.
        driver.ThenClick(IDOK);
        tray.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_REBUILD);
        EXPECT_EQ(tray.commandsAsked, std::vector<int>{ID_TRAY_CHANGER_REBUILD});
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].text, std::string("【ファイルリスト再構築完了】\n\n") + c.outcome);
        EXPECT_EQ(driver.seen()[0].icon, DialogDriver::Icon::Information);
        const bool stillRunning = c.runningBefore && c.listAfter;
        EXPECT_EQ(tray.IsChangerRunning(), stillRunning);
        // StoreRunning has always written the flag, so the default of -1 would reveal a file that
        // has lost it. A changer that was off before has to stay off even with a list.
        EXPECT_EQ(store.ReadInt("WALL_CHANGER", "USEDPROC_FLAG", -1), c.runningBefore ? int{stillRunning} : 0);
        EXPECT_EQ(TimerRuns(tray, IDT_CHANGER_STEP), stillRunning);
        EXPECT_EQ(tray.calls.back().icon, stillRunning ? IDI_TRAY_CHANGER : IDI_TRAY);
    }
}

// The settings dialog's OK switches the changer on when the list exists, if "EXECCHANGER_FLAG" asks.
TEST_F(TrayChanger, ConfirmedSettingsSwitchTheChangerByTheList) {
    struct Case {
        INT_PTR result;
        int runAfterSettings;  // -1: not stored
        bool listExists;
        bool runningBefore;
        int changeAtStart;  // "STARTCHANGE_FLAG"
        bool runningAfter;
    };
    // A missing run flag counts as yes (rows one and two). Result 1 with a missing list switches a
    // running changer off (row three), a run flag of 0 keeps it off despite the list (row four),
    // and result 2 leaves the state alone, even that of a running changer without a list (row
    // six).
    const Case cases[] = {
        {1, -1, true, false, 1, true}, {1, -1, true, false, 0, true}, {1, 1, false, true, 1, false},
        {1, 0, true, false, 1, false}, {2, 1, true, false, 1, false}, {2, 1, false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << " flag " << c.runAfterSettings << " list "
                                        << c.listExists << " running " << c.runningBefore << " change at start "
                                        << c.changeAtStart);
        DeleteFileA(listPath);
        if (c.listExists) MakeList();
        StoreRunning(c.runningBefore);
        ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "STARTCHANGE_FLAG", c.changeAtStart));
        // The settings file is not deleted between the cases, so those without a stored flag have
        // to stand first. Placed later, they would find the value of an earlier case.
        if (c.runAfterSettings >= 0) ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "EXECCHANGER_FLAG", c.runAfterSettings));
        RecordingTray& tray = MakeTray();
        // With the start flag set, creation has already asked for a change in the cases where the
        // changer was running.
        tray.commandsAsked.clear();  // the start change of a running changer
        UseTestWindows(tray, c.result, Mode::ChangerWork);
        // The fixture collects tips across all the cases, and index 0 below has to be the settings
        // window of this one.
        tipsSeen.clear();
        tray.SendMessage(WM_COMMAND, ID_TRAY_CHANGER_SETTINGS);
        ASSERT_FALSE(tipsSeen.empty());
        EXPECT_EQ(tipsSeen[0], "PinboardWall【壁紙チェンジャー設定中】");
        EXPECT_EQ(tray.IsChangerRunning(), c.runningAfter);
        EXPECT_EQ(store.ReadInt("WALL_CHANGER", "USEDPROC_FLAG", -1), int{c.runningAfter});
        EXPECT_EQ(TimerRuns(tray, IDT_CHANGER_STEP), c.runningAfter);
        // In the first row this gives two commands, the settings (32865) and then the change
        // (32866). In the second row the start flag is 0, so the changer goes on without a change
        // and 32865 stands alone.
        const bool changed = c.runningAfter && c.result == 1 && c.changeAtStart == 1;
        const std::vector<int> expected = changed ? std::vector<int>{32865, 32866} : std::vector<int>{32865};
        EXPECT_EQ(tray.commandsAsked, expected);
        EXPECT_EQ(tray.calls.back().icon, c.runningAfter ? IDI_TRAY_CHANGER : IDI_TRAY) << "the icon of the new state";
        if (c.runAfterSettings >= 0) ASSERT_TRUE(store.WriteInt("WALL_CHANGER", "EXECCHANGER_FLAG", 1));
    }
}

}  // namespace
