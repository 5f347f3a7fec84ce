/*
 * Checks the window base class and the application's message loop against real windows: creation,
 * routing of messages to handlers, subclassing, z-order, and what happens when a handler throws.
 * RecordingWindow counts and lists the calls that reach it, and the tests compare those records
 * after sending or posting messages. Sent messages are handled before the call returns, while
 * timers and posted messages need a pump or a modal loop to run. The Application tests change the
 * main window pointer and the pre-filter of the object TheTestApp returns, so these have to be
 * empty again when a test ends.
 */
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "resources/resource.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/RecordedExceptions.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestDialogs.h"

namespace {

constexpr UINT kThrowMessage = WM_APP + 1;         // a handler throws a standard exception
constexpr UINT kThrowUnknownMessage = WM_APP + 2;  // ... something else

class RecordingWindow : public CWnd {
public:
    std::vector<UINT_PTR> timers;
    std::vector<UINT> commands;
    int destroyed = 0;
    // Counts PostNcDestroy calls, which come after the window's last message, whereas destroyed
    // counts OnDestroy.
    int afterLastMessage = 0;
    bool failAfterLastMessage = false;

    bool Create(DWORD style = WS_POPUP | WS_VISIBLE, RECT r = {120, 90, 420, 290}) {
        // A null class name asks for the class that CWnd registers itself.
        return CreateEx(0, nullptr, "記録", style, r, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Thrown straight from the window procedure, so the exception has to be caught in the
        // framework's code before it reaches the system's code that called the procedure.
        if (message == kThrowMessage) throw std::runtime_error("handler failed");
        // An int has no what(), so it exercises the path for exceptions that do not derive from
        // std::exception.
        if (message == kThrowUnknownMessage) throw 42;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnTimer(UINT_PTR id) override {
        timers.push_back(id);
        // A timer repeats until it is killed. Stopping it at the first tick keeps the list at one
        // entry however long the pump runs.
        KillTimer(id);
    }
    bool OnCommand(UINT id, UINT, HWND) override {
        commands.push_back(id);
        return true;
    }
    void OnDestroy() override { ++destroyed; }
    void PostNcDestroy() override {
        // Counted before the throw, so a test can tell that the call was made even when it fails.
        ++afterLastMessage;
        if (failAfterLastMessage) throw std::runtime_error("cleanup failed");
    }
};

TEST(Wnd, CreatesItsOwnWindowAndRoutesMessagesToHandlers) {
    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
    EXPECT_EQ(window.GetWindowText(), "記録");

    // The low word carries the command id and the high word a notification code of 0, as a menu
    // sends it.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(32771, 0), 0);
    ASSERT_EQ(window.SetTimer(3026, 10), 3026u);
    ASSERT_TRUE(PumpUntil([&] { return !window.timers.empty(); }));
    EXPECT_EQ(window.commands, std::vector<UINT>{32771});
    EXPECT_EQ(window.timers, std::vector<UINT_PTR>{3026});

    // Unhandled messages reach the default procedure.
    EXPECT_EQ(window.SendMessage(WM_GETTEXTLENGTH), static_cast<LRESULT>(std::string("記録").size()));

    // Kept aside because m_hWnd is null after the destruction, and the handle is still needed to
    // look for a leftover map entry.
    HWND handle = window.m_hWnd;
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_EQ(window.afterLastMessage, 1);
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

TEST(Wnd, AnExceptionInAHandlerIsReportedAndTheWindowGoesOn) {
    RecordedExceptions caught;
    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    // A handler that threw gives the sender 0 in place of a result.
    EXPECT_EQ(window.SendMessage(kThrowMessage), 0);
    EXPECT_EQ(window.SendMessage(kThrowUnknownMessage), 0);
    EXPECT_TRUE(IsWindow(window.m_hWnd));
    window.SendMessage(WM_COMMAND, MAKEWPARAM(32772, 0), 0);
    EXPECT_EQ(window.commands, std::vector<UINT>{32772});
    // The reports name the message in hexadecimal: WM_APP is 0x8000, so the two test messages are
    // 0x8001 and 0x8002.
    EXPECT_EQ(caught.reports, (std::vector<std::string>{
                                  "Pinboard Wall: exception in the window procedure, message 0x8001: handler failed",
                                  "Pinboard Wall: exception in the window procedure, message 0x8002: unknown exception",
                              }));
}

TEST(Wnd, AnExceptionAfterTheLastMessageIsReportedAndTheObjectIsFree) {
    RecordedExceptions caught;
    RecordingWindow window;
    window.failAfterLastMessage = true;
    ASSERT_TRUE(window.Create());
    HWND handle = window.m_hWnd;
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.afterLastMessage, 1);
    // The handle and the map entry have to be cleared even though the clean-up threw; otherwise
    // the object could not take another window.
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
    // 0x0082 is WM_NCDESTROY, the last message a window receives, which is when PostNcDestroy is
    // called.
    EXPECT_EQ(caught.reports, std::vector<std::string>{
                                  "Pinboard Wall: exception in the window procedure, message 0x0082: cleanup failed"});
    // The failure flag is still set, but this window goes in the base class's destructor, where
    // the override that throws is no longer called.
    ASSERT_TRUE(window.Create());  // the object takes a new window
    EXPECT_TRUE(IsWindow(window.m_hWnd));
}

// A window the object made, of its own class or a registered one, goes with it;
// no message of the destruction reaches the object.
TEST(Wnd, DestroyingTheObjectDestroysTheWindowItMade) {
    // The cast gives the list a single element type; a bare nullptr beside a string literal would
    // not compile.
    for (const char* className : {static_cast<const char*>(nullptr), "Button"}) {
        const char* name = className ? className : "own class";
        HWND handle = nullptr;
        int destroyedSeen = -1;
        {
            RecordingWindow window;
            ASSERT_TRUE(window.CreateEx(0, className, "記録", WS_POPUP, RECT{120, 90, 420, 290}, nullptr)) << name;
            // The object is gone after the block, so the handle is copied out to ask the system
            // whether the window still exists.
            handle = window.m_hWnd;
            EXPECT_EQ(CWnd::FromHandlePermanent(handle), &window) << name;
            destroyedSeen = window.destroyed;
        }
        EXPECT_EQ(destroyedSeen, 0) << name;
        EXPECT_FALSE(IsWindow(handle)) << name;
    }
}

// Changes typed letters on their way to the control it is attached to and leaves everything else
// alone. DefaultProc is what passes the changed character on to the control's own procedure.
class UpperCaseEdit : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The range test keeps digits and capitals as they are: 'b' becomes 98 - 97 + 65 = 66,
        // which is 'B', while '1' goes through unchanged.
        if (message == WM_CHAR && wParam >= 'a' && wParam <= 'z')
            return DefaultProc(message, wParam - 'a' + 'A', lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(Wnd, SubclassesADialogControlAndGivesItBack) {
    CDialog dialog(IDD_TEST_FIELDS);
    ASSERT_TRUE(dialog.Create());
    UpperCaseEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_TEST_NAME, dialog));
    EXPECT_FALSE(UpperCaseEdit().SubclassWindow(edit.m_hWnd));  // one object per window
    for (char c : std::string("ab1")) edit.SendMessage(WM_CHAR, c, 1);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TEST_NAME), "AB1");

    HWND control = edit.UnsubclassWindow();
    EXPECT_EQ(control, dialog.GetDlgItem(IDC_TEST_NAME));
    // Sent directly to the handle after the release. The small c that arrives shows that the
    // control's own procedure is back in place.
    SendMessageA(control, WM_CHAR, 'c', 1);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TEST_NAME), "AB1c");

    {
        // Goes out of scope while still attached, so the destructor has to detach by itself.
        UpperCaseEdit attachedForAWhile;
        ASSERT_TRUE(attachedForAWhile.SubclassWindow(control));
    }
    EXPECT_TRUE(IsWindow(control));  // an attached window is not the object's to destroy
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    dialog.DestroyWindow();
}

TEST(Wnd, BringToFrontShowsNormallyWithoutMovingAndEndsNotTopMost) {
    RecordingWindow window;
    const RECT placed{200, 150, 500, 400};
    ASSERT_TRUE(window.Create(WS_OVERLAPPEDWINDOW, placed));
    // A minimized window reports a different rectangle, so the comparison below also shows that
    // the normal place was restored.
    window.ShowWindow(SW_MINIMIZE);
    window.BringToFront();
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_FALSE(IsIconic(window.m_hWnd));
    const RECT now = window.GetWindowRect();
    EXPECT_EQ(now.left, placed.left);
    EXPECT_EQ(now.top, placed.top);
    EXPECT_EQ(now.right, placed.right);
    EXPECT_EQ(now.bottom, placed.bottom);
    EXPECT_FALSE(GetWindowLongA(window.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// Whether window lies above other in the z-order.
bool IsAbove(HWND window, HWND other) {
    // Walks down the z-order from window, so reaching other means that it lies below. The answer
    // is false when the two are the same window or not siblings.
    for (HWND next = GetWindow(window, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (next == other) return true;
    return false;
}

TEST(Wnd, RaiseWithoutActivatingLeavesTheFocusPlaceAndTopMostState) {
    RecordingWindow raised, active;
    const RECT placed{200, 150, 500, 400};
    ASSERT_TRUE(raised.Create(WS_POPUP | WS_VISIBLE, placed));
    ASSERT_TRUE(active.Create(WS_POPUP | WS_VISIBLE, {250, 200, 550, 450}));
    // The system may refuse to change the foreground window, so the active window of this thread
    // is set as well; GetActiveWindow below reports that one.
    SetForegroundWindow(active.m_hWnd);
    SetActiveWindow(active.m_hWnd);
    // The starting order is checked first, since a window already on top would make the raise pass
    // without doing anything.
    ASSERT_TRUE(IsAbove(active.m_hWnd, raised.m_hWnd));
    ASSERT_EQ(GetActiveWindow(), active.m_hWnd);

    raised.RaiseWithoutActivating();
    EXPECT_TRUE(IsAbove(raised.m_hWnd, active.m_hWnd));
    EXPECT_EQ(GetActiveWindow(), active.m_hWnd);
    EXPECT_FALSE(GetWindowLongA(raised.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const RECT now = raised.GetWindowRect();
    EXPECT_EQ(now.left, placed.left);
    EXPECT_EQ(now.top, placed.top);
    EXPECT_EQ(now.right, placed.right);
    EXPECT_EQ(now.bottom, placed.bottom);

    // A hidden window stays hidden.
    raised.ShowWindow(SW_HIDE);
    raised.RaiseWithoutActivating();
    EXPECT_FALSE(raised.IsWindowVisible());
}

TEST(Wnd, SetIconsGivesTheModulesIconAsBigAndSmallIcon) {
    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    // A window without an icon of its own answers 0, so the handle found afterwards must come from
    // SetIcons.
    ASSERT_EQ(window.SendMessage(WM_GETICON, ICON_BIG), 0);
    window.SetIcons(IDI_PINWALL);
    const LRESULT big = window.SendMessage(WM_GETICON, ICON_BIG);
    EXPECT_NE(big, 0);
    EXPECT_EQ(window.SendMessage(WM_GETICON, ICON_SMALL), big);
}

// Takes a quit request from the queue; its exit code, or -1 when none is waiting.
int TakeQuitRequest() {
    MSG msg;
    // The filter lets nothing but WM_QUIT through, so other waiting messages stay queued. Removing
    // the request matters, as one left behind would end the next loop at once.
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(msg.wParam) : -1;
}

// However the main window goes (its window destroyed, its object destroyed, a
// modeless dialog ended), the role is cleared and the loop is told to end; any
// other window going leaves both alone.
TEST(Application, OnlyTheMainWindowGoingEndsTheLoop) {
    TestApp& app = TheTestApp();
    // A request left from earlier would be taken for one caused by the first case.
    ASSERT_EQ(TakeQuitRequest(), -1);
    struct Way {
        const char* name;
        // Plain function pointers, so the lambdas capture nothing and get the application as an
        // argument. Each makes its window, takes the main role when asMain is set, and has lost
        // the window by the time it returns.
        void (*go)(CWinApp& app, bool asMain);
    };
    const Way ways[] = {
        {"window destroyed",
         [](CWinApp& app, bool asMain) {
             RecordingWindow window;
             ASSERT_TRUE(window.Create());
             if (asMain) app.m_pMainWnd = &window;
             EXPECT_TRUE(window.DestroyWindow());
         }},
        {"object destroyed",
         [](CWinApp& app, bool asMain) {
             RecordingWindow window;
             ASSERT_TRUE(window.Create());
             // Nothing is destroyed by name here: the window goes when the object leaves the
             // scope.
             if (asMain) app.m_pMainWnd = &window;
         }},
        {"modeless dialog ended",
         [](CWinApp& app, bool asMain) {
             CDialog dialog(IDD_TEST_FIELDS);
             ASSERT_TRUE(dialog.Create());
             if (asMain) app.m_pMainWnd = &dialog;
             dialog.EndDialog(IDOK);
             EXPECT_EQ(dialog.m_hWnd, nullptr);
         }},
    };
    RecordingWindow bystander;
    for (const Way& way : ways) {
        // The bystander never gets a window; it just holds the role, so a change made by the wrong
        // window going would show in the pointer.
        app.m_pMainWnd = &bystander;
        way.go(app, false);
        EXPECT_EQ(app.m_pMainWnd, &bystander) << way.name;
        EXPECT_EQ(TakeQuitRequest(), -1) << way.name;

        way.go(app, true);
        EXPECT_EQ(app.m_pMainWnd, nullptr) << way.name;
        // The exit code is 0, which differs from the -1 for no request at all.
        EXPECT_EQ(TakeQuitRequest(), 0) << way.name;
    }
    // After a failed check the pointer could still name bystander, which is about to be destroyed.
    app.m_pMainWnd = nullptr;
}

TEST(Application, TheLoopEndsWhenTheMainWindowIsDestroyed) {
    TestApp& app = TheTestApp();
    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    app.m_pMainWnd = &window;
    // Posted, not sent, so the window closes inside Run. If its going did not end the loop, Run
    // would not return.
    window.PostMessage(WM_CLOSE);
    app.Run();
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(Application, ThePreFilterSeesTheMainLoopAndModalDialogs) {
    TestApp& app = TheTestApp();
    std::vector<UINT> filtered;
    app.preFilter = [&](MSG* msg) {
        // Messages other than key presses have to go on, or the IDCANCEL below would never arrive
        // and DoModal would not end.
        if (msg->message != WM_KEYDOWN) return false;
        filtered.push_back(static_cast<UINT>(msg->wParam));
        return true;  // consumed: the window never sees it
    };

    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    window.PostMessage(WM_KEYDOWN, 'A');
    PumpWaitingMessages();

    DialogDriver driver;
    CDialog dialog(IDD_TEST_FIELDS);
    driver.Then([](HWND d) {
        // Both are posted to the same thread and keep their order, so the key passes the filter
        // before the dialog closes.
        PostMessageA(GetDlgItem(d, IDC_TEST_NAME), WM_KEYDOWN, 'B', 0);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    // The filter refers to the local list, so it must not outlive this test.
    app.preFilter = nullptr;

    EXPECT_EQ(filtered, (std::vector<UINT>{'A', 'B'}));
}

// The pre-filter runs inside the system's modal loop through a hook: what it
// throws stops there, is reported, and the dialog goes on.
TEST(Application, AnExceptionInThePreFilterOfAModalLoopIsReported) {
    TestApp& app = TheTestApp();
    RecordedExceptions caught;
    app.preFilter = [](MSG* msg) -> bool {
        if (msg->message == WM_KEYDOWN) throw std::runtime_error("filter failed");
        return false;
    };
    DialogDriver driver;
    CDialog dialog(IDD_TEST_FIELDS);
    driver.Then([](HWND d) {
        PostMessageA(GetDlgItem(d, IDC_TEST_NAME), WM_KEYDOWN, 'C', 0);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    // Returning IDCANCEL shows that the command posted after the key was still handled, so the
    // modal loop survived the throw.
    const INT_PTR result = dialog.DoModal();
    app.preFilter = nullptr;
    EXPECT_EQ(result, IDCANCEL);
    // 0x0100 is WM_KEYDOWN. The text names the hook, which sets this report apart from one made in
    // a window procedure.
    const std::string report = "Pinboard Wall: exception in the message filter hook, message 0x0100: filter failed";
    EXPECT_EQ(caught.reports, std::vector<std::string>{report});
}

}  // namespace
