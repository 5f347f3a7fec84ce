/*
 * Tests CSplashWindow over an owner window that counts the key and left-button presses reaching
 * it. The fixture installs CloseOnInput as the test application's pre-filter, and Post queues a
 * message for the owner and drains the queue through Process, so the filter can take a press
 * before the owner's WindowProc sees it. Shown() then tells whether a picture is still up, and the
 * owner's counter whether the press got through. The filter belongs to the shared test
 * application, so it is set and cleared around each test.
 */
#include "shell/SplashWindow.h"

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "resources/resource.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestFiles.h"

namespace {

// The owner of the picture, which also notes the presses that reach it.
class PressTarget : public CWnd {
public:
    PressTarget() {
        const RECT place{0, 0, 200, 100};
        CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, place, nullptr);
    }
    ~PressTarget() override { DestroyWindow(); }
    int presses = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counts only these two messages, then passes them on, so the window behaves as a plain
        // CWnd.
        if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN) ++presses;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The application's pre-filter closes the picture, as the program's does.
class SplashWindow : public testing::Test {
protected:
    void SetUp() override {
        TheTestApp().preFilter = [](MSG* msg) { return CSplashWindow::CloseOnInput(*msg); };
    }
    void TearDown() override { TheTestApp().preFilter = nullptr; }

    // Posts a message to the owner and lets the application's loop take it.
    void Post(UINT message, WPARAM wParam = 0) {
        // Posted, not sent: a sent message would go straight to the window procedure and pass by
        // the pre-filter.
        owner.PostMessage(message, wParam, 0);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) TheTestApp().Process(msg);
    }

    PressTarget owner;
};

TEST_F(SplashWindow, ShowsBitmap150CentredWithoutBorderAboveItsOwner) {
    CSplashWindow splash;
    ASSERT_TRUE(splash.Show(&owner));
    EXPECT_EQ(CSplashWindow::Shown(), &splash);
    BITMAP picture{};
    const fw::Bitmap bitmap(LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDB_SPLASH)));
    ASSERT_TRUE(GetObjectA(bitmap.Get(), sizeof picture, &picture));
    const RECT place = splash.GetWindowRect();
    EXPECT_EQ(place.right - place.left, picture.bmWidth);
    EXPECT_EQ(place.bottom - place.top, picture.bmHeight);
    // For a picture 360 wide on a screen 1024 wide the left edge is (1024 - 360) / 2 = 332.
    EXPECT_EQ(place.left, (GetSystemMetrics(SM_CXSCREEN) - picture.bmWidth) / 2);
    EXPECT_EQ(place.top, (GetSystemMetrics(SM_CYSCREEN) - picture.bmHeight) / 2);
    const LONG style = GetWindowLongA(splash.m_hWnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(splash.IsWindowVisible());
    EXPECT_EQ(GetWindow(splash.m_hWnd, GW_OWNER), owner.m_hWnd);

    // The picture is what the window shows: a pixel of its middle.
    UpdateWindow(splash.m_hWnd);
    const fw::MemoryDc source(CreateCompatibleDC(nullptr));
    const fw::SelectedObject selected(source.Get(), bitmap.Get());
    const fw::WindowDc shown(splash.m_hWnd);
    for (POINT at : {POINT{picture.bmWidth / 2, picture.bmHeight / 2}, POINT{10, 10}})
        EXPECT_EQ(GetPixel(shown.Get(), at.x, at.y), GetPixel(source.Get(), at.x, at.y)) << at.x << "," << at.y;

    CSplashWindow second;
    EXPECT_FALSE(second.Show(&owner)) << "one picture at a time";
    EXPECT_EQ(second.m_hWnd, nullptr);
}

TEST_F(SplashWindow, ItsTimerClosesIt) {
    CSplashWindow splash;
    ASSERT_TRUE(splash.Show(&owner));
    // KillTimer succeeds only for a timer that exists. Having stopped it, the test sends WM_TIMER
    // itself and need not wait for the real one.
    EXPECT_TRUE(KillTimer(splash.m_hWnd, 1)) << "timer 1 runs";
    splash.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(splash.m_hWnd, nullptr);
    EXPECT_EQ(CSplashWindow::Shown(), nullptr);
    CSplashWindow next;
    EXPECT_TRUE(next.Show(&owner)) << "a closed picture makes room for another";
}

// Every key and button press closes the picture and is consumed; other input is not.
TEST_F(SplashWindow, TheFirstPressClosesItAndIsConsumed) {
    const struct {
        UINT message;
        bool closes;
    } cases[] = {
        {WM_KEYDOWN, true},        {WM_SYSKEYDOWN, true},     {WM_LBUTTONDOWN, true},    {WM_RBUTTONDOWN, true},
        {WM_MBUTTONDOWN, true},    {WM_NCLBUTTONDOWN, true},  {WM_NCRBUTTONDOWN, true},  {WM_NCMBUTTONDOWN, true},
        {WM_KEYUP, false},         {WM_MOUSEMOVE, false},     {WM_LBUTTONUP, false},     {WM_CHAR, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message);
        CSplashWindow splash;
        ASSERT_TRUE(splash.Show(&owner));
        Post(c.message, c.message == WM_KEYDOWN ? VK_SPACE : 0);
        // Four cases leave the picture open; it has to go with splash at the end of the round, or
        // the next Show would be refused.
        EXPECT_EQ(CSplashWindow::Shown() == nullptr, c.closes);
    }
    owner.presses = 0;
    Post(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(owner.presses, 1) << "without a picture the press goes on";
    {
        CSplashWindow splash;
        ASSERT_TRUE(splash.Show(&owner));
        Post(WM_LBUTTONDOWN);
        // Still 1 from the key press before: a left press that got past the filter would have made
        // it 2.
        EXPECT_EQ(owner.presses, 1) << "the closing press is consumed";
    }
}

}  // namespace
