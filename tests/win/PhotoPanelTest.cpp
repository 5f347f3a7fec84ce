// Photo panels of album creation on the real desktop: where a slot opens and
// what it paints, the keypad steps and their stops, the size, placement and
// fit commands, rotations and restore, the resize zones and drag limits,
// grid snapping and the Shift axis lock of a drag, Escape and Enter, the
// popup menu's checks, sending to the back, drawing onto a canvas, real
// mouse drags that move and resize a panel, the size and frame dialogs, and
// the settings a new panel takes.
#include "album/PhotoPanel.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <vector>

#include "album/PhotoSizeDlg.h"
#include "framework/Handles.h"
#include "resources/resource.h"
#include "services/SettingIO.h"
#include "tests/win/CommandRecorder.h"
#include "tests/win/RealInput.h"

namespace {

// Three colours tell the picture's corners apart: the two left corners look alike, while top right
// and bottom right each have their own. The tests read which way a picture is turned from these
// corners, and the frame colour matches none of them, so one pixel tells frame from picture.
constexpr COLORREF kLeftColour = RGB(200, 30, 40);
constexpr COLORREF kRightColour = RGB(20, 60, 220);
constexpr COLORREF kBottomRightColour = RGB(10, 200, 30);
constexpr COLORREF kFrameColour = RGB(255, 0, 255);

// A 24-bit bitmap holds blue, green, red in that byte order, while a COLORREF has red in its low
// byte, so the channels are written the other way round.
void SetPixel24(PackedDib& dib, int x, int y, COLORREF colour) {
    uint8_t* p = dib.Pixel24(x, y);
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
}

// Left half one colour, right half another, its bottom-right quarter a third.
PackedDib Photo(int width, int height) {
    // For 64 x 48, columns 0 to 31 take the left colour at every height; columns 32 to 63 take the
    // right colour in rows 0 to 23 and the bottom-right colour from row 24 down.
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel24(dib, x, y,
                       x < width / 2 ? kLeftColour : y >= height / 2 ? kBottomRightColour : kRightColour);
    return dib;
}

// What a window (or a canvas drawer) paints, on a memory picture of the given size.
class Canvas {
public:
    // The bitmap is made to match the screen DC and not the memory DC: a new memory DC holds a
    // one-pixel monochrome bitmap, and a bitmap compatible with that would lose the colours the
    // tests compare.
    Canvas(int width, int height) {
        const fw::WindowDc screen(nullptr);
        dc_ = fw::MemoryDc(CreateCompatibleDC(screen.Get()));
        bitmap_ = fw::Bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
        previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    // The destructor's body runs before the members are destroyed, so the bitmap is out of the DC
    // by the time bitmap_ and then dc_ go. GDI does not delete a bitmap that is still selected
    // into a DC.
    ~Canvas() { SelectObject(dc_.Get(), previous_); }
    HDC Dc() const { return dc_.Get(); }
    // Outside the bitmap GetPixel gives CLR_INVALID, which equals no colour used here, so a wrong
    // canvas size shows as a failed comparison.
    COLORREF At(int x, int y) const { return GetPixel(dc_.Get(), x, y); }

private:
    fw::MemoryDc dc_;
    fw::Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// The layout editor's part: notes the commands the panels send.
using Editor = CommandRecorder;

// A panel whose popup menu answers itself with a set command, noting the
// menu's checks and greying and the busy flag while it is open.
class MenuPanel : public CPhotoPanel {
public:
    using CPhotoPanel::CPhotoPanel;
    // The command handed back as the user's choice. It is set before the right click is sent; 0
    // stands for a menu closed without a choice.
    UINT answer = 0;
    bool busyWhileOpen = false;
    UINT moveState = 0, resizeState = 0, ratioState = 0;

protected:
    // Takes the place of the real popup, which would wait for the user. The states are copied
    // here, while the menu is open, and the tests look at them once the click has been handled.
    UINT ChooseFromMenu(HMENU menu, POINT) override {
        busyWhileOpen = IsBusy();
        moveState = GetMenuState(menu, ID_PHOTO_FREE_MOVE, MF_BYCOMMAND);
        resizeState = GetMenuState(menu, ID_PHOTO_FREE_RESIZE, MF_BYCOMMAND);
        ratioState = GetMenuState(menu, ID_PHOTO_KEEP_RATIO, MF_BYCOMMAND);
        return answer;
    }
};

// Fields not set here keep the initial values of PhotoPanelDefaults. Tests that send the
// free-move, free-resize or keep-ratio command count on those switches starting on, because the
// commands toggle them.
PhotoPanelDefaults Defaults(int frameWidth = 0) {
    PhotoPanelDefaults defaults;
    defaults.frameWidth = frameWidth;
    defaults.frameColour = kFrameColour;
    return defaults;
}

// The window's size takes in the frame on both sides, unlike Size(), which is the picture alone: a
// 64 x 48 picture with a frame of 3 gives 70 x 54.
SIZE WindowSizeOf(const CPhotoPanel& panel) {
    const RECT r = panel.GetWindowRect();
    return {r.right - r.left, r.bottom - r.top};
}

POINT WindowOriginOf(const CPhotoPanel& panel) {
    const RECT r = panel.GetWindowRect();
    return {r.left, r.top};
}

// Empties the thread's queue without waiting, so that posted messages take effect before a check.
// Messages sent with SendMessageA need no pumping.
void PumpMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The key goes straight to the window procedure and is handled before the call returns. It does
// not change the system's keyboard state, so a held Shift has to be told to the panel another way.
void Key(const CPhotoPanel& panel, UINT key) { SendMessageA(panel.m_hWnd, WM_KEYDOWN, key, 0); }

// A panel told whether Shift is down and where the cursor is, as the keyboard
// state and the cursor would say: under Wine the real cursor can be moved by
// the desktop's own events while the panel moves under it.
class ToldPanel : public CPhotoPanel {
public:
    using CPhotoPanel::CPhotoPanel;
    // Both fields are read through the overrides below whenever the panel asks, so a test sets
    // them before sending the mouse message they belong to.
    bool shift = false;
    POINT cursor{0, 0};

protected:
    bool ShiftHeld() const override { return shift; }
    POINT CursorPoint() const override { return cursor; }
};

// The panels are locals of the test bodies, so they are gone before TearDown pumps what is left in
// the queue, and editor_, their owner, outlives them.
class PhotoPanels : public ::testing::Test {
protected:
    void TearDown() override { PumpMessages(); }

    // ASSERT_EQ leaves just this helper when it fails; the test body goes on with a panel that was
    // not created. A grid of 1 lets a panel stand at any pixel.
    void Create(CPhotoPanel& panel, int width, int height, int slot = 0, int frame = 0, int grid = 1) {
        panel.path = "photo.jpg";
        ASSERT_EQ(panel.CreatePanel(slot, Photo(width, height), grid, Defaults(frame)), CPhotoPanel::kCreated);
    }

    static int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
    static int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

    Editor editor_;
};

}  // namespace

TEST_F(PhotoPanels, ANewPanelOpensAtItsSlotFramedAndReportsItsFocus) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 64, 48, 13, 3);
    // Slot 13 is expected three caption heights across and four down. The place is worked out from
    // the system's caption height, so the test holds whatever the desktop's metrics are.
    const int h = GetSystemMetrics(SM_CYCAPTION);
    const POINT at = WindowOriginOf(panel);
    EXPECT_EQ(at.x, h * 3);
    EXPECT_EQ(at.y, h * 3 + h);
    const SIZE window = WindowSizeOf(panel);
    // The frame is added on both sides: 64 + 2 * 3 = 70 and 48 + 2 * 3 = 54.
    EXPECT_EQ(window.cx, 70);
    EXPECT_EQ(window.cy, 54);
    EXPECT_TRUE(panel.IsReady());
    EXPECT_FALSE(panel.IsBusy());
    EXPECT_EQ(panel.Percent(), 100);
    ASSERT_FALSE(editor_.commands.empty());
    EXPECT_EQ(editor_.commands.back(), static_cast<UINT>(ID_PHOTO_FOCUSED));
    EXPECT_EQ(panel.rank, CPhotoPanel::kJustFocused);

    Canvas canvas(70, 54);
    // WM_PRINTCLIENT has the panel paint into the given DC at once, so the pixels do not depend on
    // what covers the window or on a pending repaint.
    SendMessageA(panel.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    // With a frame of 3 the picture takes columns 3 to 66 and rows 3 to 50. The points sit on both
    // sides of that border: (2, 30) is the frame's last column, (3, 3) the picture's first pixel
    // and (66, 50) its last.
    EXPECT_EQ(canvas.At(0, 0), kFrameColour);
    EXPECT_EQ(canvas.At(69, 53), kFrameColour);
    EXPECT_EQ(canvas.At(2, 30), kFrameColour);
    EXPECT_EQ(canvas.At(3, 3), kLeftColour);
    EXPECT_EQ(canvas.At(66, 3), kRightColour);
    EXPECT_EQ(canvas.At(66, 50), kBottomRightColour);
}

TEST_F(PhotoPanels, KeypadStepsPercentAndStopsAtItsLimits) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 640, 480);
    panel.SetPercent(25);
    EXPECT_EQ(WindowSizeOf(panel).cx, 160);
    Key(panel, VK_ADD);
    EXPECT_EQ(panel.Percent(), 26);
    // Sizes are cut down, not rounded: 26 percent of 640 is 166.4 and gives 166, and 26 percent of
    // 480 is 124.8 and gives 124.
    EXPECT_EQ(WindowSizeOf(panel).cx, 166);
    EXPECT_EQ(WindowSizeOf(panel).cy, 124);

    // Each limit is tried from the limit itself, where the key changes nothing, and from one step
    // inside, where it must still reach the limit.
    struct Case {
        int percent;
        UINT key;
        int expected;
    } cases[] = {{10, VK_SUBTRACT, 10}, {11, VK_SUBTRACT, 10}, {400, VK_ADD, 400}, {399, VK_ADD, 400}};
    for (const Case& c : cases) {
        panel.SetPercent(c.percent);
        Key(panel, c.key);
        EXPECT_EQ(panel.Percent(), c.expected) << c.percent;
    }

    // A fitted picture has no single percent, so there is nothing to step from: both keys must
    // leave the percent at none and the size as it is.
    panel.RunCommand(ID_PHOTO_FIT_SCREEN);
    const SIZE fitted = WindowSizeOf(panel);
    for (UINT key : {VK_ADD, VK_SUBTRACT}) {
        Key(panel, key);
        EXPECT_EQ(panel.Percent(), kNoPercent);
        EXPECT_EQ(WindowSizeOf(panel).cx, fitted.cx);
    }
}

TEST_F(PhotoPanels, FitToScreenFillsItLessTheFrameWhateverTheRatio) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 64, 48, 2, 5);
    panel.RunCommand(ID_PHOTO_FIT_SCREEN);
    // A frame of 5 on each side takes 10 off both directions, so that the window with its frame
    // covers the screen exactly. Each side is stretched on its own, which is why the size dialog
    // no longer keeps the ratio.
    EXPECT_EQ(panel.Size().width, ScreenWidth() - 10);
    EXPECT_EQ(panel.Size().height, ScreenHeight() - 10);
    const POINT at = WindowOriginOf(panel);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(WindowSizeOf(panel).cx, ScreenWidth());
    EXPECT_EQ(panel.Percent(), kNoPercent);
    EXPECT_FALSE(panel.SizeDialogKeepsRatio());
}

TEST_F(PhotoPanels, PlacementCommandsPutTheWindowOnTheScreen) {
    CPhotoPanel panel(editor_.m_hWnd);
    // The odd width makes centring round: on a screen 1024 wide, (1024 - 101) / 2 is 461.5 and the
    // window goes to 461. The literal check at the end pins this without repeating the formula.
    Create(panel, 101, 50);
    const int sw = ScreenWidth();
    const int sh = ScreenHeight();
    struct Case {
        UINT command;
        POINT expected;
    } cases[] = {
        {ID_PHOTO_CENTRE, {(sw - 101) / 2, (sh - 50) / 2}}, {ID_PHOTO_TOP_LEFT, {0, 0}},
        {ID_PHOTO_BOTTOM_LEFT, {0, sh - 50}},               {ID_PHOTO_TOP_RIGHT, {sw - 101, 0}},
        {ID_PHOTO_BOTTOM_RIGHT, {sw - 101, sh - 50}},
    };
    for (const Case& c : cases) {
        panel.RunCommand(c.command);
        const POINT at = WindowOriginOf(panel);
        EXPECT_EQ(at.x, c.expected.x) << c.command;
        EXPECT_EQ(at.y, c.expected.y) << c.command;
    }
    if (sw == 1024) {
        panel.RunCommand(ID_PHOTO_CENTRE);
        EXPECT_EQ(WindowOriginOf(panel).x, 461);
    }
}

TEST_F(PhotoPanels, QuarterTurnsExchangeTheSidesAndRestoreBringsTheLoadedPictureBack) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 400, 300);
    panel.SetPercent(50);
    panel.RunCommand(ID_PHOTO_ROTATE_RIGHT);
    // The turn exchanges the base sides and keeps the percent: 400 x 300 becomes 300 x 400, and at
    // 50 percent the window goes from 200 x 150 to 150 x 200.
    EXPECT_EQ(panel.BaseSize().width, 300);
    EXPECT_EQ(panel.BaseSize().height, 400);
    EXPECT_EQ(WindowSizeOf(panel).cx, 150);
    EXPECT_EQ(WindowSizeOf(panel).cy, 200);
    EXPECT_FALSE(panel.IsBusy());
    {
        // Turned right: the left half is now the top half, the original bottom-left at the top-left.
        Canvas canvas(150, 200);
        SendMessageA(panel.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        EXPECT_EQ(canvas.At(5, 5), kLeftColour);
        EXPECT_EQ(canvas.At(5, 195), kBottomRightColour);
        EXPECT_EQ(canvas.At(145, 195), kRightColour);
    }
    // The inversion is added on top of the turn so that restoring has to undo both, as well as the
    // 50 percent.
    panel.RunCommand(ID_PHOTO_INVERT);
    panel.RunCommand(ID_PHOTO_RESTORE);
    EXPECT_EQ(panel.BaseSize().width, 400);
    EXPECT_EQ(panel.Percent(), 100);
    EXPECT_EQ(WindowSizeOf(panel).cx, 400);
    Canvas canvas(400, 300);
    SendMessageA(panel.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    EXPECT_EQ(canvas.At(5, 5), kLeftColour);
    EXPECT_EQ(canvas.At(395, 295), kBottomRightColour);
}

TEST_F(PhotoPanels, FiltersChangeTheShownPictureOnly) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 40, 30);
    // The commands pile up on one picture, so their order matters. Inverting takes each channel
    // from 255: (200, 30, 40) becomes (55, 225, 215), and a second time gives the original back.
    // The flip leaves the top left as it was because the left half has one colour from top to
    // bottom.
    struct Case {
        UINT command;
        COLORREF topLeft;
    } cases[] = {
        {ID_PHOTO_INVERT, RGB(55, 225, 215)},
        {ID_PHOTO_INVERT, kLeftColour},
        {ID_PHOTO_MIRROR, kRightColour},
        {ID_PHOTO_MIRROR, kLeftColour},
        {ID_PHOTO_FLIP, kLeftColour},
        {ID_PHOTO_ROTATE_180, kRightColour},  // flipped and turned: mirrored
        {ID_PHOTO_ROTATE_180, kLeftColour},
    };
    for (const Case& c : cases) {
        panel.RunCommand(c.command);
        Canvas canvas(40, 30);
        SendMessageA(panel.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        EXPECT_EQ(canvas.At(0, 0), c.topLeft) << c.command;
    }
    // The picture is still flipped here, but its left half is one flat colour, so the point at (5,
    // 5) was kLeftColour before the toning.
    panel.RunCommand(ID_PHOTO_SEPIA);
    Canvas canvas(40, 30);
    SendMessageA(panel.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    const COLORREF toned = canvas.At(5, 5);
    EXPECT_NE(toned, kLeftColour);
    EXPECT_GT(GetRValue(toned), GetBValue(toned));  // sepia is warm
    EXPECT_FALSE(panel.IsBusy());
}

TEST_F(PhotoPanels, EdgesAreResizeZonesOnlyWithFreeResize) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 200, 100);
    // WM_NCHITTEST carries screen coordinates. With the window at (0, 0) and no frame they equal
    // the points within the picture, so the cases can be written directly.
    panel.RunCommand(ID_PHOTO_TOP_LEFT);
    // The corner zones reach further along the edges than the edges are deep: (10, 1) still counts
    // as the top-left corner, while (100, 1) in the middle is the top edge.
    struct Case {
        POINT point;
        LRESULT hit;
    } cases[] = {
        {{100, 50}, HTCLIENT}, {{198, 50}, HTRIGHT},     {{199, 99}, HTBOTTOMRIGHT}, {{100, 98}, HTBOTTOM},
        {{1, 50}, HTLEFT},     {{1, 95}, HTBOTTOMLEFT}, {{100, 1}, HTTOP},          {{10, 1}, HTTOPLEFT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(panel.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.hit)
            << c.point.x << ", " << c.point.y;
    // The command switches free resizing off. The same point that gave HTRIGHT must now be plain
    // client area, or Windows would start sizing from it.
    panel.RunCommand(ID_PHOTO_FREE_RESIZE);
    EXPECT_EQ(SendMessageA(panel.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(198, 50)), HTCLIENT);
}

TEST_F(PhotoPanels, DraggingAnEdgeStopsAtATenthOfThePictureAndKeepsTheRatio) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 640, 480, 0, 2);
    MINMAXINFO limits{};
    SendMessageA(panel.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The smallest size is a tenth of 640 x 480; the frame of 2 is not added to it.
    EXPECT_EQ(limits.ptMinTrackSize.x, 64);
    EXPECT_EQ(limits.ptMinTrackSize.y, 48);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 10000);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 10000);

    // A resize the panel did not make: too wide for the ratio, so the width follows.
    SetWindowPos(panel.m_hWnd, nullptr, 0, 0, 404, 154, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window's 404 x 154 less the frame leaves 400 x 150. At 4:3 a height of 150 allows a
    // width of 200, so the panel narrows itself and its window becomes 200 + 4 = 204 wide.
    EXPECT_EQ(panel.Size().width, 200);
    EXPECT_EQ(panel.Size().height, 150);
    EXPECT_EQ(WindowSizeOf(panel).cx, 204);
    EXPECT_EQ(panel.Percent(), 100);  // percent keeps its value

    // With the ratio switched off, the same resize must stand as given, 400 x 150.
    panel.RunCommand(ID_PHOTO_KEEP_RATIO);
    SetWindowPos(panel.m_hWnd, nullptr, 0, 0, 404, 154, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(panel.Size().width, 400);
    EXPECT_EQ(panel.Size().height, 150);
}

TEST_F(PhotoPanels, DragsSnapToTheGridAndShiftLocksAnAxis) {
    ToldPanel panel(editor_.m_hWnd);
    Create(panel, 64, 48, 0, 0, 8);
    SetWindowPos(panel.m_hWnd, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    panel.cursor = {113, 121};  // snaps to (112, 120): grab offset (12, 20)
    // The message carries (0, 0) as its position. The panel has to take the point from
    // CursorPoint, and the grab offset it works out here is used for every move until the button
    // is released.
    SendMessageA(panel.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(panel.IsDragging());
    panel.cursor = {213, 221};  // (201, 201) snaps to (200, 200)
    SendMessageA(panel.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
    POINT at = WindowOriginOf(panel);
    EXPECT_EQ(at.x, 200);
    EXPECT_EQ(at.y, 200);
    SendMessageA(panel.m_hWnd, WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(panel.IsDragging());

    // A step of 1 takes snapping out of the way, so the axis lock can be checked to the pixel.
    panel.gridStep = 1;
    SetWindowPos(panel.m_hWnd, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    panel.shift = true;
    panel.cursor = {120, 120};
    SendMessageA(panel.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // Distances run from the press at (120, 120), with the window at (100, 100), and not from the
    // step before. When the lock changes to vertical at 31 down, x goes back to 100 and y becomes
    // 100 + 31 = 131. The steps must stay in this order, because the second one relies on the
    // horizontal lock taken by the first.
    struct Step {
        POINT cursor;
        POINT window;
    } steps[] = {
        {{125, 123}, {105, 100}},  // 5 right, 3 down: horizontal only
        {{128, 150}, {108, 100}},  // 30 down is not beyond 30
        {{128, 151}, {100, 131}},  // now vertical only
    };
    for (const Step& s : steps) {
        panel.cursor = {s.cursor.x, s.cursor.y};
        SendMessageA(panel.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
        at = WindowOriginOf(panel);
        EXPECT_EQ(at.x, s.window.x) << s.cursor.x << ", " << s.cursor.y;
        EXPECT_EQ(at.y, s.window.y) << s.cursor.x << ", " << s.cursor.y;
    }
    SendMessageA(panel.m_hWnd, WM_LBUTTONUP, 0, 0);
}

TEST_F(PhotoPanels, ArrowKeysMoveByOnePixelWithoutSnapping) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 64, 48, 0, 0, 8);
    SetWindowPos(panel.m_hWnd, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Each key starts from where the last one left the panel, and the four together come back to
    // (100, 100). Snapping to the grid of 8 would show at once, since neither 99 nor 100 is a
    // multiple of 8.
    struct Case {
        UINT key;
        POINT expected;
    } cases[] = {{VK_LEFT, {99, 100}}, {VK_UP, {99, 99}}, {VK_RIGHT, {100, 99}}, {VK_DOWN, {100, 100}}};
    for (const Case& c : cases) {
        Key(panel, c.key);
        const POINT at = WindowOriginOf(panel);
        EXPECT_EQ(at.x, c.expected.x) << c.key;
        EXPECT_EQ(at.y, c.expected.y) << c.key;
    }
}

TEST_F(PhotoPanels, EscapeRemovesThePhotoAndEnterChangesNothing) {
    // Each way of removing gets a panel of its own, because the one before is gone by the end of
    // its round.
    struct Case {
        UINT message;
        WPARAM wParam;
    } removals[] = {{WM_KEYDOWN, VK_ESCAPE}, {WM_CLOSE, 0}};
    for (const Case& c : removals) {
        CPhotoPanel panel(editor_.m_hWnd);
        Create(panel, 64, 48);
        // The handle is kept apart because the checks after the removal ask about this window when
        // the panel no longer holds it.
        const HWND window = panel.m_hWnd;
        // Enter is tried both as a key and as the IDOK command that dialog handling makes of it;
        // neither may close the panel.
        Key(panel, VK_RETURN);
        SendMessageA(window, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_TRUE(panel.InUse());
        SendMessageA(window, c.message, c.wParam, 0);
        PumpMessages();  // closing posts the cancel command
        EXPECT_FALSE(IsWindow(window)) << c.message;
        EXPECT_FALSE(panel.InUse());
        EXPECT_EQ(panel.rank, 0);
    }
}

TEST_F(PhotoPanels, TheMenuShowsTheSwitchesAndSendsThePanelToTheBack) {
    MenuPanel panel(editor_.m_hWnd);
    Create(panel, 64, 48);
    // Free resizing is switched off first, which is what greys the ratio entry. Its check mark
    // must stay, since the setting itself has not changed.
    panel.RunCommand(ID_PHOTO_FREE_RESIZE);
    panel.answer = ID_PHOTO_TO_BACK;
    // Opening the panel already reported commands such as the focus. Clearing them lets the later
    // count prove that sending to the back reports exactly one.
    editor_.commands.clear();
    SendMessageA(panel.m_hWnd, WM_RBUTTONUP, 0, 0);
    EXPECT_TRUE(panel.busyWhileOpen);
    EXPECT_FALSE(panel.IsBusy());
    EXPECT_TRUE(panel.moveState & MF_CHECKED);
    EXPECT_FALSE(panel.resizeState & MF_CHECKED);
    EXPECT_TRUE(panel.ratioState & MF_CHECKED);
    EXPECT_TRUE(panel.ratioState & MF_GRAYED);
    EXPECT_EQ(panel.rank, CPhotoPanel::kSentBack);
    ASSERT_EQ(editor_.commands.size(), 1u);
    EXPECT_EQ(editor_.commands[0], static_cast<UINT>(ID_PHOTO_SENT_BACK));

    // Free resizing comes back on and free moving goes off, so the second menu must show each of
    // the two checks the other way round and the ratio entry no longer greyed.
    panel.RunCommand(ID_PHOTO_FREE_RESIZE);
    panel.RunCommand(ID_PHOTO_FREE_MOVE);
    // Removing from the menu destroys the panel's window while its right-click message is still
    // being handled, so the handler must get through to the end without it.
    panel.answer = ID_PHOTO_REMOVE;
    SendMessageA(panel.m_hWnd, WM_RBUTTONUP, 0, 0);
    EXPECT_FALSE(panel.moveState & MF_CHECKED);
    EXPECT_TRUE(panel.resizeState & MF_CHECKED);
    EXPECT_FALSE(panel.ratioState & MF_GRAYED);
    EXPECT_FALSE(panel.InUse());
}

bool Near(COLORREF a, COLORREF b) {
    // GetRValue and its fellows give unsigned bytes, which are widened to int before the
    // subtraction, so a negative difference reaches abs correctly.
    return std::abs(GetRValue(a) - GetRValue(b)) <= 1 && std::abs(GetGValue(a) - GetGValue(b)) <= 1 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

TEST_F(PhotoPanels, DrawOntoPaintsTheFrameAndThePictureAtThePanelsPlace) {
    // Each round makes a new panel, because drawing with interpolation replaces the picture the
    // panel holds and would change what the next round starts from.
    for (const bool interpolate : {false, true}) {
        CPhotoPanel panel(editor_.m_hWnd);
        Create(panel, 40, 30, 0, 2);
        SetWindowPos(panel.m_hWnd, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        panel.SetPercent(200);
        Canvas canvas(120, 100);
        const RECT all{0, 0, 120, 100};
        // A black ground lets a point the panel did not paint be told from its frame and its
        // picture.
        FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        panel.DrawOnto(canvas.Dc(), interpolate, nullptr);
        EXPECT_EQ(canvas.At(9, 19), RGB(0, 0, 0));
        // At 200 percent the 40 x 30 picture is 80 x 60, and with a frame of 2 the panel is 84 x
        // 64. From (10, 20) it covers columns 10 to 93 and rows 20 to 83, so (9, 19) and (94, 84)
        // lie just outside.
        EXPECT_EQ(canvas.At(10, 20), kFrameColour);
        EXPECT_EQ(canvas.At(93, 83), kFrameColour);
        EXPECT_EQ(canvas.At(94, 84), RGB(0, 0, 0));
        // The resampling filter may move a flat colour by one level.
        EXPECT_TRUE(Near(canvas.At(12, 22), kLeftColour)) << interpolate;
        EXPECT_TRUE(Near(canvas.At(91, 81), kBottomRightColour)) << interpolate;
        const SIZE held = panel.Picture().GetSize();
        EXPECT_EQ(held.cx, interpolate ? 80 : 40);  // resampled to its shown size only when interpolating
        if (!interpolate) EXPECT_EQ(canvas.At(12, 22), kLeftColour);
    }
}

TEST_F(PhotoPanels, TheSizeDialogKeepsTheRatioWithinThreeThousand) {
    CPhotoSizeDlg dialog(editor_.m_hWnd);
    // Without a percent the dialog opens by size; its percent field then shows 400 but cannot be
    // edited.
    dialog.percent = kNoPercent;
    dialog.size = {1000, 2000};
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, IDC_PHOTO_BY_SIZE), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(GetDlgItemInt(dialog.m_hWnd, IDC_PHOTO_PERCENT, nullptr, FALSE), 400u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDC_PHOTO_PERCENT)));
    SetDlgItemTextA(dialog.m_hWnd, IDC_PHOTO_WIDTH, "3000");
    // Setting a field's text notifies the dialog at once, as typing would. At 1:2 a width of 3000
    // would need a height of 6000; the height stops at 3000 and the width is brought back to 1500.
    EXPECT_EQ(GetDlgItemInt(dialog.m_hWnd, IDC_PHOTO_HEIGHT, nullptr, FALSE), 3000u);
    EXPECT_EQ(GetDlgItemInt(dialog.m_hWnd, IDC_PHOTO_WIDTH, nullptr, FALSE), 1500u);
    SetDlgItemTextA(dialog.m_hWnd, IDC_PHOTO_HEIGHT, "600");
    EXPECT_EQ(GetDlgItemInt(dialog.m_hWnd, IDC_PHOTO_WIDTH, nullptr, FALSE), 300u);
    SendMessageA(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog.byPercent);
    EXPECT_EQ(dialog.size.width, 300);
    EXPECT_EQ(dialog.size.height, 600);
    dialog.DestroyWindow();
}

// The test program's own settings file, removed before and after.
TEST(PhotoPanelDefaultsTest, NewPanelsTakeTheFrameMouseAndInterpolationSettingsWithTheWidthKeptInRange) {
    const CSettingIO settings;
    // With no file the first read shows the built-in values. It also clears a file left by a run
    // that stopped at a failed ASSERT before the deletion at the end.
    DeleteFileA(settings.Path());
    PhotoPanelDefaults read = PhotoPanelDefaults::Read(settings);
    EXPECT_EQ(read.frameWidth, 0);
    EXPECT_EQ(read.frameColour, RGB(255, 255, 255));
    EXPECT_TRUE(read.freeResize);
    EXPECT_TRUE(read.keepRatio);
    EXPECT_TRUE(read.interpolate);

    // A COLORREF has red in its low byte, so the stored 255 reads back as RGB(255, 0, 0).
    ASSERT_TRUE(settings.WriteInt("DefaultData", "WakuColor", 255));
    ASSERT_TRUE(settings.WriteInt("DefaultData", "GRAPH_HOKAN_FLG", 0));
    ASSERT_TRUE(settings.WriteInt("DefaultData", "MOUSE_SIZE_MODE", 0));
    ASSERT_TRUE(settings.WriteInt("DefaultData", "MOUSE_SIZE_XY_MODE", 0));
    // The range is 0 to 30: 30 is kept as the limit itself, 45 comes down to 30 and -3 goes up to
    // 0.
    struct Case {
        int stored, expected;
    } widths[] = {{7, 7}, {30, 30}, {45, 30}, {-3, 0}};
    for (const Case& c : widths) {
        ASSERT_TRUE(settings.WriteInt("DefaultData", "WakuSize", c.stored));
        read = PhotoPanelDefaults::Read(settings);
        EXPECT_EQ(read.frameWidth, c.expected) << c.stored;
        EXPECT_EQ(read.frameColour, RGB(255, 0, 0));
        EXPECT_FALSE(read.freeResize);
        EXPECT_FALSE(read.keepRatio);
        EXPECT_FALSE(read.interpolate);
    }
    DeleteFileA(settings.Path());
}

// The drag points are screen coordinates worked out from where the previous drag left the panel,
// so the drags cannot be reordered or changed one at a time.
TEST_F(PhotoPanels, RealMouseDragsMoveAndResizeThePanel) {
    CPhotoPanel panel(editor_.m_hWnd);
    Create(panel, 640, 480);
    SetWindowPos(panel.m_hWnd, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    panel.SetPercent(25);  // 160 x 120
    // The press is well inside the 160 x 120 window at (50, 60), away from the resize zones, so it
    // moves the panel by (30, 50) to (80, 110).
    RealDrag({100, 100}, {130, 150});
    const POINT at = WindowOriginOf(panel);
    EXPECT_EQ(at.x, 80);
    EXPECT_EQ(at.y, 110);
    EXPECT_FALSE(panel.IsDragging());
    // The bottom-right corner at (80 + 159, 110 + 119), dragged by (40, 30).
    RealDrag({238, 228}, {278, 258});
    EXPECT_FALSE(panel.IsSizing());
    // The drag adds 40 and 30 to 160 x 120. That is 200 x 150, still 4:3, so keeping the ratio
    // changes neither side.
    EXPECT_EQ(WindowSizeOf(panel).cx, 200);
    EXPECT_EQ(WindowSizeOf(panel).cy, 150);
    // With keep ratio a side edge alone cannot make the picture longer than its ratio allows.
    RealDrag({278, 180}, {318, 180});
    // The edge alone would give 240 x 150, but a height of 150 allows a width of 200, so the panel
    // goes back to its former size.
    EXPECT_EQ(WindowSizeOf(panel).cx, 200);
    // The bottom-left corner dragged far inwards stops at a tenth of the picture.
    RealDrag({81, 259}, {400, 0});
    EXPECT_EQ(WindowSizeOf(panel).cx, 64);
    EXPECT_EQ(WindowSizeOf(panel).cy, 48);
}

TEST_F(PhotoPanels, TheSizeDialogInPercentModeGivesThePercent) {
    CPhotoSizeDlg dialog(editor_.m_hWnd);
    dialog.percent = 75;
    dialog.size = {300, 200};
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, IDC_PHOTO_BY_PERCENT), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDC_PHOTO_WIDTH)));
    EXPECT_EQ(GetDlgItemInt(dialog.m_hWnd, IDC_PHOTO_PERCENT, nullptr, FALSE), 75u);
    SetDlgItemTextA(dialog.m_hWnd, IDC_PHOTO_PERCENT, "120");
    SendMessageA(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(dialog.byPercent);
    EXPECT_EQ(dialog.percent, 120);
    // In percent mode the size comes back as it was given: 120 percent is not worked into the 300.
    EXPECT_EQ(dialog.size.width, 300);
    dialog.DestroyWindow();
}

TEST_F(PhotoPanels, TheFrameDialogShowsAndGivesTheWidthAndColour) {
    CPhotoFrameDlg dialog(editor_.m_hWnd);
    dialog.width = 4;
    dialog.colour = kFrameColour;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(GetDlgItemInt(dialog.m_hWnd, IDC_PHOTO_FRAME_WIDTH, nullptr, FALSE), 4u);
    // UDM_GETRANGE packs both ends into one value, the upper limit in the low word and the lower
    // in the high word. The ends match the range that a stored frame width is held to.
    const LRESULT range = SendDlgItemMessageA(dialog.m_hWnd, IDC_PHOTO_FRAME_SPIN, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(LOWORD(range), 30);  // the high end
    EXPECT_EQ(HIWORD(range), 0);
    SetDlgItemTextA(dialog.m_hWnd, IDC_PHOTO_FRAME_WIDTH, "12");
    SendMessageA(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.width, 12);
    // No colour was chosen in the dialog, so OK must hand back the one it was given.
    EXPECT_EQ(dialog.colour, kFrameColour);
    dialog.DestroyWindow();
}
