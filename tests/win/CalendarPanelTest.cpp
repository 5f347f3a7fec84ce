// Calendar panels on the real desktop: where a slot opens, the calendar's
// key-coloured pixels showing the background behind them, the outline, the
// focus ranks, dragging and the arrow keys with and without the linked move,
// and removal from the popup menu.
#include "calendar/CalendarPanelSet.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/Handles.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kKey = RGB(1, 2, 3);
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(255, 0, 255);
constexpr int kWidth = 60;
constexpr int kHeight = 40;

void SetPixel24(PackedDib& dib, int x, int y, COLORREF colour) {
    uint8_t* p = dib.Pixel24(x, y);
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
}

// Every background pixel a colour of its own, from its screen position.
COLORREF BackgroundAt(int x, int y) { return RGB(x % 256, y % 256, (x / 256) * 16 + 8); }

PackedDib ScreenBackground() {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel24(dib, x, y, BackgroundAt(x, y));
    return dib;
}

// The key colour everywhere but a text pixel at (10, 10).
PackedDib Calendar() {
    PackedDib dib = PackedDib::Make24(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) SetPixel24(dib, x, y, x == 10 && y == 10 ? kText : kKey);
    return dib;
}

CalendarStyle Style(bool useFrame = false) {
    CalendarStyle style;
    style.width = kWidth;
    style.height = kHeight;
    style.keyColour = kKey;
    style.useFrame = useFrame ? 1 : 0;
    style.frameColour = kFrame;
    return style;
}

// What the panel draws, through its own paint code on a memory picture.
class PanelPicture {
public:
    explicit PanelPicture(HWND panel) {
        const fw::WindowDc screen(nullptr);
        dc_ = fw::MemoryDc(CreateCompatibleDC(screen.Get()));
        bitmap_ = fw::Bitmap(CreateCompatibleBitmap(screen.Get(), kWidth, kHeight));
        previous_ = SelectObject(dc_.Get(), bitmap_.Get());
        SendMessageA(panel, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.Get()), PRF_CLIENT);
    }
    ~PanelPicture() { SelectObject(dc_.Get(), previous_); }
    COLORREF At(int x, int y) const { return GetPixel(dc_.Get(), x, y); }

private:
    fw::MemoryDc dc_;
    fw::Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// The calendar window's part: a window that hands the panels' commands to the set.
class Receiver : public CWnd {
public:
    Receiver() { CreateEx(0, nullptr, "receiver", WS_POPUP, RECT{0, 0, 1, 1}, nullptr); }
    CCalendarPanelSet* set = nullptr;

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override {
        return (set && set->OnPanelCommand(id)) || CWnd::OnCommand(id, code, control);
    }
};

class CalendarPanels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(background_.Attach(ScreenBackground()));
        receiver_.set = &set_;
    }

    CCalendarPanel& Add(int slot, const CalendarStyle& style = Style(), bool guide = false) {
        EXPECT_TRUE(set_.Place(slot, background_, Calendar(), style, guide, RECT{}));
        return *set_.InSlot(slot);
    }

    // The background's pixel at a screen position, as the filters left it.
    COLORREF FilteredAt(int x, int y) {
        const uint8_t* p = background_.Current().Pixel24(x, y);
        return RGB(p[2], p[1], p[0]);
    }

    static POINT Origin(const CCalendarPanel& panel) {
        const RECT r = panel.ScreenRect();
        return {r.left, r.top};
    }

    static void PumpMessages() {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    void Drag(CCalendarPanel& panel, POINT from, POINT to) {
        PumpMessages();
        SetCursorPos(from.x, from.y);
        SendMessageA(panel.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SetCursorPos(to.x, to.y);
        SendMessageA(panel.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
        PumpMessages();  // the posted carry report
        SendMessageA(panel.m_hWnd, WM_LBUTTONUP, 0, 0);
    }

    CVirtualDib background_;
    Receiver receiver_;
    CCalendarPanelSet set_{nullptr, receiver_.m_hWnd};
};

}  // namespace

TEST_F(CalendarPanels, SlotsOpenAlongTheDiagonalTwelveToARow) {
    const int h = GetSystemMetrics(SM_CYCAPTION);
    const CCalendarPanel& twelve = Add(12);
    const CCalendarPanel& thirteen = Add(13);
    EXPECT_EQ(Origin(twelve).x, 0);
    EXPECT_EQ(Origin(twelve).y, h);
    EXPECT_EQ(Origin(thirteen).x, h);
    EXPECT_EQ(Origin(thirteen).y, 2 * h);
    const RECT r = thirteen.ScreenRect();
    EXPECT_EQ(r.right - r.left, kWidth);
    EXPECT_EQ(r.bottom - r.top, kHeight);
    EXPECT_EQ(set_.FirstFreeSlot(), 0);
    EXPECT_EQ(set_.InUseCount(), 2);
}

TEST_F(CalendarPanels, KeyColouredPixelsShowTheFilteredBackgroundBehindThem) {
    background_.ScaleBrightness(50);  // a darkening filter of the mode
    CCalendarPanel& panel = Add(5);
    for (int shift : {0, 1}) {
        const POINT at = Origin(panel);
        const PanelPicture shown(panel.m_hWnd);
        EXPECT_EQ(shown.At(10, 10), kText);
        for (const POINT p : {POINT{0, 0}, POINT{3, 20}, POINT{kWidth - 1, kHeight - 1}}) {
            const COLORREF filtered = FilteredAt(at.x + p.x, at.y + p.y);
            EXPECT_NE(filtered, BackgroundAt(at.x + p.x, at.y + p.y));
            EXPECT_EQ(shown.At(p.x, p.y), filtered) << p.x << "," << p.y << " shift " << shift;
        }
        if (shift == 0) {
            SetFocus(panel.m_hWnd);
            SendMessageA(panel.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
            EXPECT_EQ(Origin(panel).x, at.x + 1);
        }
    }
}

TEST_F(CalendarPanels, TheOutlineIsTheFrameTheBlinkingGuideOrNothing) {
    struct Case {
        bool useFrame;
        bool guide;
        COLORREF phase0;  // the corner pixel in blink phase 0, then 1
        COLORREF phase1;
    };
    const int slot = 2;
    for (const Case& c : {Case{true, false, kFrame, kFrame}, Case{false, true, RGB(0, 0, 0), RGB(255, 255, 255)}}) {
        CCalendarPanel& panel = Add(slot, Style(c.useFrame), c.guide);
        panel.blink = 0;
        EXPECT_EQ(PanelPicture(panel.m_hWnd).At(0, 0), c.phase0) << c.useFrame;
        panel.blink = 1;
        EXPECT_EQ(PanelPicture(panel.m_hWnd).At(kWidth - 1, 0), c.phase1) << c.useFrame;
        set_.RemoveAll();
    }
    CCalendarPanel& bare = Add(slot);
    const POINT origin = Origin(bare);
    EXPECT_EQ(PanelPicture(bare.m_hWnd).At(0, 0), BackgroundAt(origin.x, origin.y));
}

TEST_F(CalendarPanels, FocusingPanelsInTurnRanksTheLastOneFirst) {
    CCalendarPanel& a = Add(0);
    CCalendarPanel& b = Add(1);
    CCalendarPanel& c = Add(2);
    for (CCalendarPanel* panel : {&a, &b, &c}) {
        SetForegroundWindow(panel->m_hWnd);
        SetFocus(panel->m_hWnd);
    }
    EXPECT_EQ(c.rank, 1);
    EXPECT_EQ(b.rank, 2);
    EXPECT_EQ(a.rank, 3);
    EXPECT_EQ(set_.WithRank(1), &c);
}

// The cursor under Wine lands where it was put only give or take the
// pointer events still on their way, so the drag is checked by what moved
// with what: the dragged panel by the cursor, the other by the same or not at all.
TEST_F(CalendarPanels, DragsAndArrowKeysMoveTheOthersOnlyWithTheLinkedMove) {
    CCalendarPanel& dragged = Add(0);
    CCalendarPanel& other = Add(3);
    for (const bool linked : {false, true}) {
        set_.linkedMove = linked;
        const POINT start = Origin(dragged);
        const POINT otherStart = Origin(other);
        Drag(dragged, {start.x + 5, start.y + 5}, {start.x + 45, start.y + 25});
        const int dx = Origin(dragged).x - start.x;
        const int dy = Origin(dragged).y - start.y;
        EXPECT_GT(dx, 30) << linked;
        EXPECT_GT(dy, 10) << linked;
        EXPECT_EQ(Origin(other).x - otherStart.x, linked ? dx : 0) << linked;
        EXPECT_EQ(Origin(other).y - otherStart.y, linked ? dy : 0) << linked;
        EXPECT_FALSE(other.IsFollowing());

        SetFocus(dragged.m_hWnd);
        SendMessageA(dragged.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageA(dragged.m_hWnd, WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_EQ(Origin(dragged).x, start.x + dx - 1) << linked;
        EXPECT_EQ(Origin(dragged).y, start.y + dy + 1) << linked;
        EXPECT_EQ(Origin(other).x - otherStart.x, linked ? dx - 1 : 0) << linked;
        EXPECT_EQ(Origin(other).y - otherStart.y, linked ? dy + 1 : 0) << linked;
    }
}

namespace {

// A panel whose popup menu answers itself, noting the items it offered.
class MenuPanel : public CCalendarPanel {
public:
    using CCalendarPanel::CCalendarPanel;
    std::string offered;

protected:
    UINT ChooseFromMenu(HMENU menu, POINT) override {
        char text[64] = {};
        GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
        offered = text;
        return GetMenuItemID(menu, 0);
    }
};

}  // namespace

TEST_F(CalendarPanels, ThePopupMenuRemovesThePanelWithoutAsking) {
    MenuPanel panel(nullptr, receiver_.m_hWnd);
    ASSERT_TRUE(panel.Place(4, background_, Calendar(), Style(), RECT{}));
    const HWND window = panel.m_hWnd;
    SendMessageA(window, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(panel.offered, "カレンダーをはがす(&X)");
    EXPECT_FALSE(panel.InUse());
    EXPECT_FALSE(IsWindow(window));
}
