// The desktop panels' shared part on a real window: what a drag hands the
// derived panel, how it ends (button, lost capture, right button), the menu,
// and the focus report.
#include "services/DesktopPanel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "base/StackRanks.h"
#include "resources/resource.h"
#include "tests/win/CommandRecorder.h"
#include "tests/win/RealInput.h"

namespace {

constexpr UINT kFocused = 41001;

void PumpMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// A panel over the calendar's borderless dialog that goes by even cursor
// positions, moves to the corner the drag hands it and notes every hook.
class RecordingPanel : public CDesktopPanel {
public:
    explicit RecordingPanel(HWND reportTo)
        : CDesktopPanel(IDD_CALENDAR_PANEL, nullptr, reportTo, kFocused, IDR_PANEL_MENU) {}

    bool Open() {
        if (!Create()) return false;
        SetWindowPos(m_hWnd, nullptr, 100, 100, 80, 60, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        PumpMessages();
        return true;
    }

    bool draggable = true;
    UINT answer = 0;
    std::vector<PanelDrag> drags;
    int started = 0;
    int ended = 0;
    bool draggingAtEnd = false;
    bool draggingInMenu = true;
    bool menuOpenInMenu = false;
    std::vector<UINT> run;

protected:
    void PaintOn(HDC) override {}
    void OnKey(UINT) override {}
    bool CanDrag() const override { return draggable; }
    POINT DragPoint(POINT cursor) const override { return {cursor.x & ~1, cursor.y & ~1}; }
    void OnDragStarted() override { ++started; }
    void DragTo(const PanelDrag& drag) override {
        drags.push_back(drag);
        SetWindowPos(m_hWnd, nullptr, drag.corner.x, drag.corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void OnDragEnded() override {
        ++ended;
        draggingAtEnd = IsDragging();
    }
    void RunMenuCommand(UINT id) override { run.push_back(id); }
    UINT ChooseFromMenu(HMENU, POINT) override {
        draggingInMenu = IsDragging();
        menuOpenInMenu = IsMenuOpen();
        return answer;
    }
};

class DesktopPanels : public ::testing::Test {
protected:
    void Press(int x, int y) {
        ASSERT_TRUE(PlaceCursor({x, y})) << x << "," << y;
        SendMessageA(panel_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    }
    void MoveTo(int x, int y) {
        ASSERT_TRUE(PlaceCursor({x, y})) << x << "," << y;
        SendMessageA(panel_.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
    }

    CommandRecorder receiver_;
    RecordingPanel panel_{receiver_.m_hWnd};
};

TEST_F(DesktopPanels, ADragHandsOverTheGrabbedCornerOfEachNewDragPoint) {
    ASSERT_TRUE(panel_.Open());
    Press(111, 121);  // goes by (110, 120): grabbed 10, 20 from the corner
    EXPECT_TRUE(panel_.IsDragging());
    EXPECT_EQ(GetCapture(), panel_.m_hWnd);
    EXPECT_EQ(panel_.started, 1);
    EXPECT_EQ(panel_.DragCursor().x, 110);
    EXPECT_EQ(panel_.DragCursor().y, 120);

    MoveTo(110, 120);  // the same drag point: nothing moves
    EXPECT_TRUE(panel_.drags.empty());
    // Pumping while the cursor is put may hand over a move of its own on the way.
    MoveTo(215, 227);
    ASSERT_FALSE(panel_.drags.empty());
    const PanelDrag& drag = panel_.drags.back();
    EXPECT_EQ(drag.pressCursor.x, 110);
    EXPECT_EQ(drag.pressCursor.y, 120);
    EXPECT_EQ(drag.pressCorner.x, 100);
    EXPECT_EQ(drag.pressCorner.y, 100);
    EXPECT_EQ(drag.cursor.x, 214);
    EXPECT_EQ(drag.cursor.y, 226);
    EXPECT_EQ(drag.corner.x, 205);  // the raw cursor less the grab
    EXPECT_EQ(drag.corner.y, 207);
    EXPECT_EQ(panel_.DragCursor().x, 214);

    SendMessageA(panel_.m_hWnd, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(panel_.ended, 1);
    EXPECT_TRUE(panel_.draggingAtEnd);
    EXPECT_FALSE(panel_.IsDragging());
    EXPECT_NE(GetCapture(), panel_.m_hWnd);
    SendMessageA(panel_.m_hWnd, WM_LBUTTONUP, 0, 0);  // no drag: nothing more ends
    EXPECT_EQ(panel_.ended, 1);

    panel_.draggable = false;
    Press(120, 120);
    EXPECT_FALSE(panel_.IsDragging());
    EXPECT_NE(GetCapture(), panel_.m_hWnd);
    EXPECT_EQ(panel_.started, 1);
}

TEST_F(DesktopPanels, LosingTheCaptureOrTheRightButtonEndsTheDrag) {
    ASSERT_TRUE(panel_.Open());
    Press(120, 120);
    SetCapture(receiver_.m_hWnd);
    EXPECT_FALSE(panel_.IsDragging());
    EXPECT_EQ(panel_.ended, 1);
    EXPECT_EQ(GetCapture(), receiver_.m_hWnd);  // the other window keeps what it took
    ReleaseCapture();

    Press(120, 120);
    panel_.answer = ID_PANEL_REMOVE;
    SendMessageA(panel_.m_hWnd, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(panel_.ended, 2);
    EXPECT_FALSE(panel_.draggingInMenu);
    EXPECT_TRUE(panel_.menuOpenInMenu);
    EXPECT_FALSE(panel_.IsMenuOpen());
    EXPECT_EQ(panel_.run, (std::vector<UINT>{ID_PANEL_REMOVE}));

    panel_.answer = 0;  // nothing chosen: nothing run
    SendMessageA(panel_.m_hWnd, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(panel_.run.size(), 1u);
    EXPECT_EQ(panel_.ended, 2);
}

TEST_F(DesktopPanels, TheFocusRanksThePanelJustFocusedAndReportsIt) {
    ASSERT_TRUE(panel_.Open());
    panel_.rank = 3;
    SetForegroundWindow(panel_.m_hWnd);
    SetFocus(panel_.m_hWnd);
    EXPECT_EQ(panel_.rank, kJustFocusedRank);
    EXPECT_EQ(receiver_.commands, (std::vector<UINT>{kFocused}));
    EXPECT_EQ(SendMessageA(panel_.m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

}  // namespace
