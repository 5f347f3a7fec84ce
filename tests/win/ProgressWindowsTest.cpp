/*
 * Opens the progress windows over a host window, over none and over one already destroyed, and
 * reads back through Win32 calls what a user would see: text, bar ranges and positions, placement
 * and visibility. The Expect helpers hold the checks that several tests share. The cancel tests
 * run a small operation that pumps messages and polls the flag between steps, since a click takes
 * effect only when messages are pumped. A host is declared before its progress window, so it is
 * destroyed after it.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>

#include "framework/Application.h"
#include "services/CancelProgressDlg.h"
#include "services/DualProgressDlg.h"
#include "services/ProgressDlg.h"
#include "tests/win/DialogDriver.h"

namespace {

// A plain window to centre the progress windows over.
class HostWindow {
public:
    // A popup's coordinates are screen coordinates, and CreateWindowExA takes a size, not a far
    // corner: {101, 57, 434, 268} becomes 333 by 211.
    explicit HostWindow(RECT r) {
        window_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }
    ~HostWindow() { DestroyWindow(window_); }
    // A copy would destroy the same handle a second time.
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

RECT RectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

void ExpectBarAtZeroOfHundred(HWND bar) {
    // PBM_GETRANGE fills both limits only when given a PBRANGE; its return value is just one of
    // them.
    PBRANGE range{};
    SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
}

void ExpectCentredOver(HWND dialog, HWND over) {
    const RECT w = RectOf(over);
    const RECT d = RectOf(dialog);
    // The division truncates, so the odd sizes used by the first test matter: a dialog 200 wide
    // over a host 333 wide at 101 starts at 101 + 66 = 167.
    EXPECT_EQ(d.left, w.left + ((w.right - w.left) - (d.right - d.left)) / 2);
    EXPECT_EQ(d.top, w.top + ((w.bottom - w.top) - (d.bottom - d.top)) / 2);
}

void ExpectShownTopMostWithoutCaption(HWND dialog) {
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // WS_CAPTION is two bits, one of them WS_BORDER, so a plain border would pass a simple bit
    // test; the whole mask has to match.
    EXPECT_FALSE((GetWindowLongA(dialog, GWL_STYLE) & WS_CAPTION) == WS_CAPTION);
}

TEST(ProgressWindows, SingleBarShowsItsTextCentredOverAWindow) {
    HostWindow host({101, 57, 101 + 333, 57 + 211});
    CProgressDlg progress("■ 壁紙作成中 ■", host.Get());
    ASSERT_TRUE(progress.IsOpen());
    ExpectShownTopMostWithoutCaption(progress.m_hWnd);
    EXPECT_EQ(WindowText(progress.Text()), "■ 壁紙作成中 ■");
    ExpectBarAtZeroOfHundred(progress.Bar());
    ExpectCentredOver(progress.m_hWnd, host.Get());
    EXPECT_EQ(GetWindow(progress.m_hWnd, GW_OWNER), host.Get());
}

TEST(ProgressWindows, WithoutAWindowStaysWhereTheResourcePutsIt) {
    CProgressDlg progress("", nullptr);
    const RECT r = RectOf(progress.m_hWnd);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(GetWindow(progress.m_hWnd, GW_OWNER), nullptr);
    EXPECT_EQ(WindowText(progress.Text()), "");
}

TEST(ProgressWindows, TwoBarsStartAtZeroAndTakeRangesAndPositions) {
    HostWindow host({0, 0, 640, 480});
    CDualProgressDlg progress(host.Get());
    ExpectShownTopMostWithoutCaption(progress.m_hWnd);
    ExpectBarAtZeroOfHundred(progress.UpperBar());
    ExpectBarAtZeroOfHundred(progress.LowerBar());
    ExpectCentredOver(progress.m_hWnd, host.Get());

    SetBarRange(progress.UpperBar(), 20);
    SetBarPosition(progress.UpperBar(), 7);
    // Without a PBRANGE, and with FALSE, the message returns the upper limit alone.
    EXPECT_EQ(SendMessageA(progress.UpperBar(), PBM_GETRANGE, FALSE, 0), 20);
    EXPECT_EQ(SendMessageA(progress.UpperBar(), PBM_GETPOS, 0, 0), 7);
    EXPECT_EQ(SendMessageA(progress.LowerBar(), PBM_GETPOS, 0, 0), 0);
}

// The handle of a window that no longer exists, as a stale owner would be.
HWND GoneWindow() {
    // The temporary host dies at the end of this statement, so the handle is stale from the next
    // line on.
    HWND gone = HostWindow({0, 0, 10, 10}).Get();
    EXPECT_FALSE(IsWindow(gone));
    return gone;
}

TEST(ProgressWindows, OverAWindowThatIsGoneNoneOpensAndTheCallerCanTell) {
    const HWND gone = GoneWindow();
    const struct {
        const char* kind;
        std::function<std::unique_ptr<CProgressWindow>(HWND)> open;
    } kinds[] = {
        {"one bar", [](HWND over) { return std::make_unique<CProgressDlg>("■ 壁紙作成中 ■", over); }},
        {"two bars", [](HWND over) { return std::make_unique<CDualProgressDlg>(over); }},
        {"cancel", [](HWND over) { return std::make_unique<CCancelProgressDlg>(nullptr, over); }},
    };
    for (const auto& kind : kinds) {
        // Failure shows as a closed object with a null handle, not as an exception. Opening the
        // same kind without an owner afterwards shows that the stale window was the cause.
        const std::unique_ptr<CProgressWindow> failed = kind.open(gone);
        EXPECT_FALSE(failed->IsOpen()) << kind.kind;
        EXPECT_EQ(failed->m_hWnd, nullptr) << kind.kind;

        const std::unique_ptr<CProgressWindow> opened = kind.open(nullptr);
        EXPECT_TRUE(opened->IsOpen()) << kind.kind;
        EXPECT_TRUE(opened->IsWindowVisible()) << kind.kind;
    }
}

TEST(ProgressWindows, DestroyingTheObjectClosesTheWindow) {
    HWND window = nullptr;
    {
        CDualProgressDlg progress(nullptr);
        // Copied out because the object is gone when the handle is checked.
        window = progress.m_hWnd;
        EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
}

// An operation of five steps that checks the cancel flag before each one.
int RunSteps(CCancelProgressDlg& progress) {
    int done = 0;
    // Pumping before the check lets a waiting click set the flag before the step is done. An
    // undisturbed run moves the bar through 20, 40, 60, 80 and 100 and returns 5.
    for (int step = 0; step < 5; ++step) {
        PumpWaitingMessages();
        if (progress.cancelFlag == 1) break;
        SetBarPosition(progress.UpperBar(), (step + 1) * 20);
        ++done;
    }
    return done;
}

TEST(ProgressWindows, CancelStopsTheOperationAtItsNextCheckAndLeavesTheWindowOpen) {
    int callerValue = 5;
    CCancelProgressDlg progress(&callerValue, nullptr);
    EXPECT_EQ(progress.callerData, &callerValue);
    EXPECT_EQ(progress.cancelFlag, 0);
    EXPECT_EQ(WindowText(progress.CancelButton()), "中断");
    for (HWND control : {progress.Headline(), progress.Preview(), progress.Details()})
        EXPECT_NE(control, nullptr);
    ExpectBarAtZeroOfHundred(progress.LowerBar());

    // The click waits in the queue like a user's before the first check.
    PostMessageA(progress.CancelButton(), BM_CLICK, 0, 0);
    EXPECT_EQ(RunSteps(progress), 0);
    EXPECT_EQ(progress.cancelFlag, 1);
    EXPECT_TRUE(IsWindowVisible(progress.m_hWnd));
    EXPECT_EQ(SendMessageA(progress.UpperBar(), PBM_GETPOS, 0, 0), 0);
}

TEST(ProgressWindows, EscapeAndEnterDoNotCloseThemNorCancel) {
    CCancelProgressDlg progress(nullptr, nullptr);
    // Escape and Enter reach a dialog as these two commands. They are sent, so both are handled
    // before the flag is read.
    SendMessageA(progress.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    SendMessageA(progress.m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(progress.m_hWnd));
    EXPECT_EQ(progress.cancelFlag, 0);
    EXPECT_EQ(RunSteps(progress), 5);
}

}  // namespace
