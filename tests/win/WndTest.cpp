#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/Dialog.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestDialogs.h"

namespace {

constexpr UINT kThrowMessage = WM_APP + 1;

class RecordingWindow : public CWnd {
public:
    std::vector<UINT_PTR> timers;
    std::vector<UINT> commands;
    int destroyed = 0;
    int afterLastMessage = 0;

    bool Create(DWORD style = WS_POPUP | WS_VISIBLE, RECT r = {120, 90, 420, 290}) {
        return CreateEx(0, nullptr, "記録", style, r, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kThrowMessage) throw std::runtime_error("handler failed");
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnTimer(UINT_PTR id) override {
        timers.push_back(id);
        KillTimer(id);
    }
    bool OnCommand(UINT id, UINT, HWND) override {
        commands.push_back(id);
        return true;
    }
    void OnDestroy() override { ++destroyed; }
    void PostNcDestroy() override { ++afterLastMessage; }
};

TEST(Wnd, CreatesItsOwnWindowAndRoutesMessagesToHandlers) {
    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
    EXPECT_EQ(window.GetWindowText(), "記録");

    window.SendMessage(WM_COMMAND, MAKEWPARAM(32771, 0), 0);
    ASSERT_EQ(window.SetTimer(3026, 10), 3026u);
    ASSERT_TRUE(PumpUntil([&] { return !window.timers.empty(); }));
    EXPECT_EQ(window.commands, std::vector<UINT>{32771});
    EXPECT_EQ(window.timers, std::vector<UINT_PTR>{3026});

    // Unhandled messages reach the default procedure.
    EXPECT_EQ(window.SendMessage(WM_GETTEXTLENGTH), static_cast<LRESULT>(std::string("記録").size()));

    HWND handle = window.m_hWnd;
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_EQ(window.afterLastMessage, 1);
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

TEST(Wnd, AnExceptionInAHandlerStopsAtTheWindowProcedure) {
    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.SendMessage(kThrowMessage), 0);
    EXPECT_TRUE(IsWindow(window.m_hWnd));
}

TEST(Wnd, DestroyingTheObjectDestroysItsWindowWithoutCallingIntoIt) {
    HWND handle = nullptr;
    {
        RecordingWindow window;
        ASSERT_TRUE(window.Create());
        handle = window.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(handle));
}

class UpperCaseEdit : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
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
    SendMessageA(control, WM_CHAR, 'c', 1);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_TEST_NAME), "AB1c");
    dialog.DestroyWindow();
}

TEST(Wnd, BringToFrontShowsNormallyWithoutMovingAndEndsNotTopMost) {
    RecordingWindow window;
    const RECT placed{200, 150, 500, 400};
    ASSERT_TRUE(window.Create(WS_OVERLAPPEDWINDOW, placed));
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

TEST(Application, TheLoopEndsWhenTheMainWindowIsDestroyed) {
    TestApp& app = TheTestApp();
    RecordingWindow window;
    ASSERT_TRUE(window.Create());
    app.m_pMainWnd = &window;
    window.PostMessage(WM_CLOSE);
    app.Run();
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(Application, ThePreFilterSeesTheMainLoopAndModalDialogs) {
    TestApp& app = TheTestApp();
    std::vector<UINT> filtered;
    app.preFilter = [&](MSG* msg) {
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
        PostMessageA(GetDlgItem(d, IDC_TEST_NAME), WM_KEYDOWN, 'B', 0);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    app.preFilter = nullptr;

    EXPECT_EQ(filtered, (std::vector<UINT>{'A', 'B'}));
}

}  // namespace
