// Start-up: the one-time removal of the older registry settings, the path
// handed to an open Wallpaper Direct, and the program itself started as a
// child process from a private program folder.
#include "shell/StartUp.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/Handles.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/RegistryText.h"
#include "shell/TrayIconHandler.h"
#include "tests/win/ChildProcess.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestFiles.h"

namespace {

// The paths are nested: kLegacyKey lies in kLegacyParent, that in kOwnKey, and that in kTestsKey.
// Deleting the tree at kOwnKey therefore clears every key the LegacySettings tests make.
constexpr char kTestsKey[] = "Software\\PinboardWallTests";
constexpr char kOwnKey[] = "Software\\PinboardWallTests\\StartUp";
constexpr char kLegacyParent[] = "Software\\PinboardWallTests\\StartUp\\Lumora";
constexpr char kLegacyKey[] = "Software\\PinboardWallTests\\StartUp\\Lumora\\PinboardWall";

bool KeyExists(const std::string& path) { return static_cast<bool>(OpenUserKey(path.c_str(), KEY_READ)); }

// RegCreateKeyExA also makes missing parent keys and opens a key that is already there, so a key
// may be made twice. A failed ASSERT leaves only this function, not the test that called it.
void MakeKey(const std::string& path, const char* value = nullptr) {
    fw::RegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                              nullptr),
              ERROR_SUCCESS)
        << path;
    // The size of 2 bytes counts the x and its terminating zero, which belongs to REG_SZ data.
    if (value)
        ASSERT_EQ(RegSetValueExA(key.Get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_SUCCESS);
}

// ---------------------------------------------------------------------------
// RemoveLegacySettings

class LegacySettings : public testing::Test {
protected:
    // Cleaning before the test as well as after it removes what an interrupted run may have left.
    void SetUp() override { Clean(); }
    void TearDown() override {
        Clean();
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestsKey);  // only when no other test keeps a key there
    }
    void Clean() {
        // Without the settings file no RegCheckedFlag is stored, so each test begins like a first
        // start.
        DeleteFileA(store_.Path());
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
    }
    // The older key as the earlier versions left it.
    static void MakeLegacyKey() {
        MakeKey(std::string(kLegacyKey) + "\\SystemData", "AlbumWindowData");
        MakeKey(std::string(kLegacyKey) + "\\DefaultData", "SpiFold");
    }
    // The default of -1 keeps a missing flag apart from a stored 0 or 1.
    int CheckedFlag() const { return store_.ReadInt("SystemData", "RegCheckedFlag", -1); }

    CSettingIO store_;
};

TEST_F(LegacySettings, TheOlderKeyGoesOnTheFirstStartAndItsParentStays) {
    MakeLegacyKey();
    RemoveLegacySettings(store_, kLegacyKey);
    EXPECT_FALSE(KeyExists(kLegacyKey));
    EXPECT_TRUE(KeyExists(kLegacyParent));
    EXPECT_EQ(CheckedFlag(), 1);
}

TEST_F(LegacySettings, OnceCheckedTheKeyIsLeftAlone) {
    store_.WriteInt("SystemData", "RegCheckedFlag", 1);
    MakeLegacyKey();
    RemoveLegacySettings(store_, kLegacyKey);
    // Both subkeys are looked at, since a removal that got only halfway could still leave
    // kLegacyKey itself in place.
    EXPECT_TRUE(KeyExists(std::string(kLegacyKey) + "\\SystemData"));
    EXPECT_TRUE(KeyExists(std::string(kLegacyKey) + "\\DefaultData"));
}

TEST_F(LegacySettings, TheFlagIsSetEvenWithNothingToRemove) {
    RemoveLegacySettings(store_, kLegacyKey);
    EXPECT_EQ(CheckedFlag(), 1);
    // Looking for the older key must not create it or its parent.
    EXPECT_FALSE(KeyExists(kLegacyParent));
}

// The extra subkey keeps kLegacyKey in place, yet its two usual subkeys go and the flag is set all
// the same. The second half puts those subkeys back and runs the removal again: they stay, so it
// is the flag, not the success of the first attempt, that decides whether another is made.
TEST_F(LegacySettings, AKeyThatCannotGoIsTriedOnlyOnce) {
    MakeLegacyKey();
    MakeKey(std::string(kLegacyKey) + "\\Other");  // a key with a subkey of its own is not deleted
    RemoveLegacySettings(store_, kLegacyKey);
    EXPECT_EQ(CheckedFlag(), 1);
    EXPECT_FALSE(KeyExists(std::string(kLegacyKey) + "\\SystemData"));
    EXPECT_FALSE(KeyExists(std::string(kLegacyKey) + "\\DefaultData"));
    EXPECT_TRUE(KeyExists(kLegacyKey));

    MakeLegacyKey();
    RemoveLegacySettings(store_, kLegacyKey);
    EXPECT_TRUE(KeyExists(std::string(kLegacyKey) + "\\SystemData"));
}

// ---------------------------------------------------------------------------
// HandPathToOpenDirect: test windows of this process stand for open Wallpaper Direct windows.

constexpr char kReceiverClass[] = "PinWallTestDirectReceiver";

// What each receiver got in WM_COPYDATA.
struct Received {
    ULONG_PTR dataWord;
    std::string bytes;  // all cbData bytes, the terminator included
};
// Indexing the map gives a window without deliveries an empty list, so received() can be asked
// before anything has arrived. ReceiverProc is a plain callback with no object at hand and reaches
// the lists through this function.
std::map<HWND, std::vector<Received>>& Deliveries() {
    static std::map<HWND, std::vector<Received>> deliveries;
    return deliveries;
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The sender's data may be read only while WM_COPYDATA is being handled, so the bytes are
        // copied. The length comes from cbData and not from the first zero, which keeps the
        // terminator in the string: C:\a.jpg sent with its zero gives 9 bytes, not 8.
        Deliveries()[window].push_back({data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData)});
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A hidden top-level window with a title, receiving copy data.
class Receiver {
public:
    explicit Receiver(const char* title) {
        // The static's initializer registers the class once, for the first Receiver; later ones
        // share it, as registering the same name again would fail.
        static const ATOM registered = [] {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = ReceiverProc;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = kReceiverClass;
            return RegisterClassA(&windowClass);
        }();
        EXPECT_NE(registered, 0);
        // Without a parent and without WS_VISIBLE the window is top-level, and so can be found by
        // its title, but does not appear on the screen.
        window_ = CreateWindowExA(0, kReceiverClass, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window_, nullptr);
    }
    ~Receiver() {
        DestroyWindow(window_);
        // Windows may give a destroyed window's handle value to a new one. The list goes too, or a
        // later Receiver could start with deliveries that were not its own.
        Deliveries().erase(window_);
    }
    // A copy would destroy the same window a second time.
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    HWND window() const { return window_; }
    const std::vector<Received>& received() const { return Deliveries()[window_]; }
    // Changes only the window's place in the Z order; the flags leave its position, size and
    // activation alone.
    void ComeFirst() const { SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

private:
    HWND window_ = nullptr;
};

// Which of the two windows comes first among the top-level windows, walked from the top.
HWND FirstOf(HWND a, HWND b) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == a || w == b) return w;
    return nullptr;
}

// Two titles begin with the wanted text and the third has it only further on. The first two come
// to the top in turn and each then gets the path, so a longer title counts as a match and the Z
// order decides between matches.
TEST(HandPathToOpenDirect, OnlyTheFirstDirectWindowGetsThePathWithItsZero) {
    // In code page 932 the second byte of both 表 and ソ is 0x5C, the code of the backslash, so
    // handling the path byte by byte could take half a character for a separator.
    const std::string path = "C:\\写真\\表示ソ.jpg";
    // The length of size() + 1 takes in the zero that ends c_str().
    const std::string expected(path.c_str(), path.size() + 1);
    Receiver exact("壁紙ダイレクト");
    Receiver longer("壁紙ダイレクトX");
    Receiver other("Xの壁紙ダイレクト");
    for (const Receiver* top : {&exact, &longer}) {
        top->ComeFirst();
        // Makes sure the order really changed; otherwise the checks below would expect the path at
        // the wrong window.
        ASSERT_EQ(FirstOf(exact.window(), longer.window()), top->window());
        // Drops the previous round's delivery, so that the counts below hold for this round alone.
        Deliveries().clear();
        EXPECT_TRUE(HandPathToOpenDirect(path.c_str()));
        const Receiver& second = top == &exact ? longer : exact;
        ASSERT_EQ(top->received().size(), 1u);
        EXPECT_EQ(top->received()[0].dataWord, 0u);
        EXPECT_EQ(top->received()[0].bytes, expected);
        EXPECT_TRUE(second.received().empty());
        EXPECT_TRUE(other.received().empty());
    }
}

TEST(HandPathToOpenDirect, WithoutADirectWindowNothingIsSent) {
    Receiver other("Xの壁紙ダイレクト");
    // This title lacks the last character of the wanted text: the beginning of the name is not
    // enough.
    Receiver shorter("壁紙ダイレク");
    EXPECT_FALSE(HandPathToOpenDirect("C:\\a.jpg"));
    EXPECT_TRUE(other.received().empty());
    EXPECT_TRUE(shorter.received().empty());
}

// The window lives in a thread of its own, because a message sent to a window of the calling
// thread runs its procedure directly and could not time out. The call waits for the ready event,
// since without a window the result would be false for another reason.
TEST(HandPathToOpenDirect, AWindowThatDoesNotAnswerHoldsTheStartOnlyUntilTheTimeOut) {
    const fw::KernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const fw::KernelHandle release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    std::thread busy([&] {
        Receiver window("壁紙ダイレクト");
        SetEvent(ready.Get());
        // Busy with a long step: it takes its messages only after three seconds.
        if (WaitForSingleObject(release.Get(), 3000) == WAIT_TIMEOUT) {
            // Should the call outlast its time-out, the window answers here after three seconds,
            // so that the test can fail instead of hanging.
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            // Keeps the window alive until the call is over. It is then destroyed by the thread
            // that made it, as DestroyWindow requires.
            WaitForSingleObject(release.Get(), INFINITE);
        }
    });
    WaitForSingleObject(ready.Get(), INFINITE);
    EXPECT_FALSE(HandPathToOpenDirect("C:\\a.jpg", 200));
    // Has to come before join, which would otherwise wait forever for a thread that is itself
    // waiting for this event.
    SetEvent(release.Get());
    busy.join();
}

// ---------------------------------------------------------------------------
// The program started as a child process, each test from a program folder of its own.

std::vector<std::string> ChildTexts(HWND window) {
    std::vector<std::string> texts;
    // Walks the direct children only, in Z order; in a message box these include its text and its
    // buttons.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        texts.push_back(WindowText(child));
    return texts;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    // The brackets keep the texts apart and make an empty one visible: a and an empty text give
    // [a][].
    for (const std::string& t : texts) joined += "[" + t + "]";
    return joined;
}

// A named mutex this test holds, as a running instance would.
class HeldMutex {
public:
    // A named mutex exists while any process has a handle to it, so a child process finds it for
    // as long as this object lives.
    explicit HeldMutex(const char* name) : mutex_(CreateMutexA(nullptr, TRUE, name)) {}
    bool held() const { return static_cast<bool>(mutex_); }

private:
    fw::KernelHandle mutex_;
};

// The handle is a temporary, closed at the end of the expression; one kept open would itself keep
// the mutex in existence.
bool MutexExists(const char* name) { return static_cast<bool>(fw::KernelHandle(OpenMutexA(SYNCHRONIZE, FALSE, name))); }

class ProgramStart : public testing::Test {
protected:
    // The program is copied into a fresh folder and its settings file written beside it, so what
    // one test stores there does not reach the next.
    void SetUp() override {
        folder_ = MakeTestFolder("startup-program");
        program_ = folder_ + "\\PinWall.exe";
        ASSERT_TRUE(CopyFileA(PINWALL_PROGRAM, program_.c_str(), FALSE)) << PINWALL_PROGRAM;
        // The older registry settings were handled already: this user's key stays as it is.
        WriteTextFile(IniPath(), "[SystemData]\r\nRegCheckedFlag=1\r\n");
    }
    void TearDown() override { RemoveTree(folder_); }

    std::string IniPath() const { return folder_ + "\\PinWall.ini"; }
    // The program's path is quoted here, but the arguments are added as they are, so a caller has
    // to quote a path itself. Empty arguments add nothing, not even a space.
    std::string CommandLine(const std::string& arguments) const {
        return "\"" + program_ + "\"" + (arguments.empty() ? "" : " " + arguments);
    }

    std::string folder_;
    std::string program_;
};

TEST_F(ProgramStart, TwoQuotedPathsShowTheMultipleFilesMessageAndEnd) {
    const std::string picture = folder_ + "\\a.jpg";
    WriteTextFile(picture, "not looked at");
    HeldMutex resident(kResidentMutex);  // a start that went on would end at once
    ChildProcess child(CommandLine("\"" + picture + "\" \"" + picture + "\""));
    ASSERT_TRUE(child.Started());
    std::vector<std::string> texts;
    bool topMost = false;
    // WaitForEnd may call this many times. Once filled, texts also marks the box as answered, so
    // OK is posted only once; posting, unlike sending, does not wait for the child.
    const auto answer = [&] {
        const HWND box = child.TopWindow("#32770", text::kAppCaption);
        if (!box || !IsWindowVisible(box) || !texts.empty()) return;  // visible once its texts are in
        texts = ChildTexts(box);
        topMost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(child.WaitForEnd(answer), std::optional<DWORD>(0));
    EXPECT_NE(std::find(texts.begin(), texts.end(), text::kMultipleFiles), texts.end())
        << "the message box was " << (texts.empty() ? "not shown" : "shown with other texts: " + Joined(texts));
    EXPECT_TRUE(topMost);
}

TEST_F(ProgramStart, ASecondResidentStartEndsAtOnce) {
    HeldMutex resident(kResidentMutex);
    ASSERT_TRUE(resident.held());
    // A path that names nothing leads to the resident start too, not to Wallpaper Direct.
    HeldMutex direct(kDirectMutex);
    Receiver open("壁紙ダイレクト");
    // No argument, a path without a file, and 300 characters, which is more than MAX_PATH (260).
    // With both mutexes held and a matching window open, a start that took one of these for a
    // picture would show up as a delivery below.
    for (const std::string& arguments : {std::string(), "\"" + folder_ + "\\missing.jpg\"", std::string(300, 'x')}) {
        ChildProcess child(CommandLine(arguments));
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.WaitForEnd(), std::optional<DWORD>(0)) << arguments;
    }
    EXPECT_TRUE(open.received().empty());
}

TEST_F(ProgramStart, TheFirstResidentStartStaysUntilItsWindowCloses) {
    // With another instance running the child would end at once, and the test would fail for a
    // reason outside it.
    ASSERT_FALSE(MutexExists(kResidentMutex)) << "another resident instance runs";
    ChildProcess child(CommandLine(""));
    ASSERT_TRUE(child.Started());
    HWND resident = nullptr;
    const auto closeWhenUp = [&] {
        // The window is closed the first time it is seen; later calls have nothing left to do. The
        // mutex is checked before the close is posted, while the child still holds it.
        if (resident) return;
        resident = child.TopWindow(nullptr, kTrayWindowTitle);
        if (!resident) return;
        EXPECT_TRUE(MutexExists(kResidentMutex));
        PostMessageA(resident, WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(child.WaitForEnd(closeWhenUp), std::optional<DWORD>(0));
    EXPECT_NE(resident, nullptr) << "no resident window";
}

TEST_F(ProgramStart, APictureStartHandsItsPathToTheOpenDirectWindow) {
    // The name has a space, which the quotes must keep within one argument, and 表, whose second
    // byte in code page 932 is that of a backslash.
    const std::string picture = folder_ + "\\写真 表.jpg";
    WriteTextFile(picture, "not looked at");
    // The mutex and the receiver together play a Wallpaper Direct that is already open.
    HeldMutex direct(kDirectMutex);
    Receiver open("壁紙ダイレクト");
    ChildProcess child(CommandLine("\"" + picture + "\""));
    ASSERT_TRUE(child.Started());
    // The path is sent from another process to a window of this thread, which can take it only
    // while it handles messages; the delivery therefore has to happen during this wait.
    EXPECT_EQ(child.WaitForEnd(), std::optional<DWORD>(0));
    ASSERT_EQ(open.received().size(), 1u);
    EXPECT_EQ(open.received()[0].bytes, std::string(picture.c_str(), picture.size() + 1));
}

// The notification area of Wine's desktop shows only while it holds an icon.
bool TrayAreaShown() {
    // Shell_TrayWnd is the window class of the taskbar.
    const HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    return tray && IsWindowVisible(tray);
}

// The first visible pop-up of the process that has this window class, apart from other.
HWND VisiblePopupOf(DWORD process, const char* className, HWND other = nullptr) {
    // Passing the last window found as the starting point continues the search behind it, so
    // windows of other processes and hidden ones are stepped over.
    for (HWND w = FindWindowExA(nullptr, nullptr, className, nullptr); w; w = FindWindowExA(nullptr, w, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process && w != other && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// The real program from start to end: the start-up picture until a key press,
// the icon in the notification area, the menu on a right click, and its exit
// item taking the icon away with the process.
TEST_F(ProgramStart, TheResidentProgramShowsItsIconAndMenuAndEndsFromTheMenu) {
    ASSERT_FALSE(MutexExists(kResidentMutex)) << "another resident instance runs";
    const bool trayShownBefore = TrayAreaShown();
    ChildProcess child(CommandLine(""));
    ASSERT_TRUE(child.Started());
    HWND resident = nullptr, splash = nullptr, menu = nullptr;
    SIZE splashSize{};
    bool splashClosed = false, trayShown = false;
    // Runs again and again while the child lives and takes the next step only when the one before
    // has shown its effect: tray window found, picture found and sent a key, picture gone and
    // right click posted, menu found and sent its letter. Handles and flags outside the lambda
    // remember how far it got, and the checks after the wait tell which step was missing.
    const auto drive = [&] {
        if (!resident) resident = child.TopWindow(nullptr, kTrayWindowTitle);
        if (!resident) return;
        if (!splash) {
            splash = VisiblePopupOf(child.id(), "PinboardWallWindow");
            if (!splash) return;
            RECT place{};
            GetWindowRect(splash, &place);
            splashSize = {place.right - place.left, place.bottom - place.top};
            PostMessageA(splash, WM_KEYDOWN, VK_SPACE, 0);
            return;
        }
        if (!splashClosed) {
            splashClosed = !IsWindow(splash);
            if (splashClosed) PostMessageA(resident, WM_TRAY_CALLBACK, 200, WM_RBUTTONUP);
            return;
        }
        // Once true it stays true, as the icon is gone again by the time the child has ended.
        trayShown = trayShown || TrayAreaShown();
        if (!menu) {
            // #32768 is the system's window class for menus.
            menu = VisiblePopupOf(child.id(), "#32768");
            if (menu) PostMessageA(menu, WM_KEYDOWN, 'X', 0);  // 終了(&X)
        }
    };
    EXPECT_EQ(child.WaitForEnd(drive), std::optional<DWORD>(0));
    ASSERT_NE(resident, nullptr) << "no resident window";
    ASSERT_NE(splash, nullptr) << "no start-up picture";
    EXPECT_EQ(splashSize.cx, 360);
    EXPECT_EQ(splashSize.cy, 200);
    EXPECT_TRUE(splashClosed) << "a key press closes the start-up picture";
    EXPECT_NE(menu, nullptr) << "no menu on the right click";
    EXPECT_TRUE(trayShown) << "the icon is in the notification area";
    // If the area was already visible before the start, something else may keep it so, and its
    // state says nothing about this icon.
    if (!trayShownBefore) EXPECT_FALSE(TrayAreaShown()) << "the icon went with the program";
}

TEST_F(ProgramStart, SplashModeZeroShowsNoStartUpPicture) {
    ASSERT_FALSE(MutexExists(kResidentMutex)) << "another resident instance runs";
    // Replaces the file from SetUp, so RegCheckedFlag has to be written again to keep the child
    // from the user's older registry key.
    WriteTextFile(IniPath(), "[SystemData]\r\nRegCheckedFlag=1\r\n[DefaultData]\r\nSplashMode=0\r\n");
    ChildProcess child(CommandLine(""));
    ASSERT_TRUE(child.Started());
    HWND resident = nullptr;
    bool splashSeen = false;
    DWORD upSince = 0;
    const auto watch = [&] {
        if (!resident) {
            resident = child.TopWindow(nullptr, kTrayWindowTitle);
            // The half second counts from the first sight of the tray window. Unsigned subtraction
            // stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 gives 512.
            upSince = GetTickCount();
            return;
        }
        // Looked for on every call and remembered, so that a picture shown only briefly counts
        // too.
        splashSeen = splashSeen || VisiblePopupOf(child.id(), "PinboardWallWindow") != nullptr;
        // The picture would show at once with the tray window; half a second tells.
        if (GetTickCount() - upSince > 500) PostMessageA(resident, WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(child.WaitForEnd(watch), std::optional<DWORD>(0));
    EXPECT_NE(resident, nullptr);
    EXPECT_FALSE(splashSeen);
}

TEST_F(ProgramStart, ALegacyCheckIsRecordedEvenWithNothingToRemove) {
    // The child would remove the real key of whoever runs the tests, so the test gives way.
    if (KeyExists(kLegacySettingsKey)) GTEST_SKIP() << "this user's older settings key exists: not touched";
    // SetUp stored the flag as 1 already; with that file left in place the check at the end would
    // prove nothing.
    DeleteFileA(IniPath().c_str());
    // The held mutex makes the child end at once, so the flag must be recorded even by a start
    // that gives way to a resident instance.
    HeldMutex resident(kResidentMutex);
    ChildProcess child(CommandLine(""));
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.WaitForEnd(), std::optional<DWORD>(0));
    char flag[8] = {};
    GetPrivateProfileStringA("SystemData", "RegCheckedFlag", "", flag, sizeof flag, IniPath().c_str());
    EXPECT_STREQ(flag, "1");
}

}  // namespace
