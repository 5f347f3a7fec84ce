/*
 * Drives CToolBar in real windows and checks its layout, commands, tooltips, creation failures and
 * lifetime. The fixture creates a ToolWindow and then a toolbar inside it from kCommands, whose
 * order fixes both the button positions and the images. Simulated clicks go to the toolbar, which
 * reports to its parent, where ToolWindow appends the command id to a list the tests compare. The
 * ToolBarCreate tests build their own windows, since they need a failing Create or a toolbar that
 * dies before its parent.
 */
#include "framework/ToolBar.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/Wnd.h"
#include "tests/win/TestDialogs.h"

namespace {

constexpr SIZE kImageSize = {16, 16};
// With a 16 x 16 image each button comes to 16 + 7 = 23 wide and 16 + 6 = 22 high.
constexpr SIZE kButtonBorder = {7, 6};  // around each image, as in MFC's toolbars
const std::vector<UINT> kCommands = {ID_TEST_TOOL_OPEN, ID_TEST_TOOL_SAVE, ID_TEST_TOOL_PRINT, ID_TEST_TOOL_CLOSE};

// The toolbar's parent: records the commands it receives.
class ToolWindow : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    bool OnCommand(UINT id, UINT, HWND) override {
        commands.push_back(id);
        return true;
    }
};

class ToolBarTest : public testing::Test {
protected:
    void SetUp() override {
        // The window comes first because the toolbar needs its handle as parent; a failed
        // assertion here keeps the test body from running.
        ASSERT_TRUE(window.CreateEx(0, nullptr, "ツールバー", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    RECT{100, 100, 500, 300}, nullptr));
        ASSERT_TRUE(toolbar.Create(window.m_hWnd, IDB_TEST_TOOLBAR, kImageSize, kCommands));
    }

    // A left click in the middle of a button, as the user makes it.
    void ClickButtonAt(int index) const {
        // The point is in the toolbar's client coordinates: a button spanning 0 to 23 by 0 to 22
        // is clicked at (11, 11).
        const RECT r = toolbar.GetItemRect(index);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        toolbar.SendMessage(WM_MOUSEMOVE, 0, at);
        toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    }

    // The text the tooltip shows for a command. Asked in UTF-16: the ANSI
    // question is limited to 80 bytes.
    std::string TipText(UINT id) const {
        // Zeroed, so a command without a string reads back as empty text.
        wchar_t wide[1024] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tooltip control identifies a tool by window and id together; the toolbar's tools use
        // the command id.
        tool.hwnd = toolbar.m_hWnd;
        tool.uId = id;
        tool.lpszText = wide;
        HWND tips = reinterpret_cast<HWND>(toolbar.SendMessage(TB_GETTOOLTIPS));
        SendMessageW(tips, TTM_GETTEXTW, ARRAYSIZE(wide), reinterpret_cast<LPARAM>(&tool));
        char text[2048] = {};
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        return text;
    }

    // Declared before the toolbar, so it is destroyed after it.
    ToolWindow window;
    CToolBar toolbar;
};

TEST_F(ToolBarTest, HasOneBorderedButtonPerCommandInOrder) {
    ASSERT_EQ(toolbar.SendMessage(TB_BUTTONCOUNT), static_cast<LRESULT>(kCommands.size()));
    RECT previous{};
    for (size_t i = 0; i < kCommands.size(); ++i) {
        TBBUTTON button{};
        toolbar.SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(static_cast<UINT>(button.idCommand), kCommands[i]) << i;
        EXPECT_EQ(button.iBitmap, static_cast<int>(i)) << i;
        const RECT r = toolbar.GetItemRect(static_cast<int>(i));
        EXPECT_EQ(r.right - r.left, kImageSize.cx + kButtonBorder.cx) << i;
        EXPECT_EQ(r.bottom - r.top, kImageSize.cy + kButtonBorder.cy) << i;
        if (i > 0) EXPECT_GE(r.left, previous.right) << i;
        previous = r;
    }
}

TEST_F(ToolBarTest, SpansTheTopOfItsParent) {
    const RECT client = window.GetClientRect();
    for (int width : {400, 250}) {
        SetWindowPos(window.m_hWnd, nullptr, 0, 0, width, 200, SWP_NOMOVE | SWP_NOZORDER);
        toolbar.AutoSize();
        RECT bar = toolbar.GetWindowRect();
        // A null source window means screen coordinates; the rectangle is converted as two points
        // to compare with the parent's client area.
        MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
        EXPECT_EQ(bar.top, client.top) << width;
        EXPECT_EQ(bar.left, client.left) << width;
        // The client width is read again because it changes with each resize; top and left stay at
        // 0.
        EXPECT_EQ(bar.right, window.GetClientRect().right) << width;
        EXPECT_GE(bar.bottom - bar.top, kImageSize.cy + kButtonBorder.cy) << width;
    }
}

TEST_F(ToolBarTest, AClickSendsTheCommandToTheParent) {
    for (size_t i = 0; i < kCommands.size(); ++i) ClickButtonAt(static_cast<int>(i));
    EXPECT_EQ(window.commands, kCommands);
}

TEST_F(ToolBarTest, ADisabledButtonSendsNothing) {
    toolbar.EnableButton(ID_TEST_TOOL_SAVE, false);
    EXPECT_FALSE(toolbar.IsButtonEnabled(ID_TEST_TOOL_SAVE));
    EXPECT_TRUE(toolbar.IsButtonEnabled(ID_TEST_TOOL_OPEN));
    // Index 1 is ID_TEST_TOOL_SAVE, the second entry of kCommands.
    ClickButtonAt(1);
    EXPECT_TRUE(window.commands.empty());

    toolbar.EnableButton(ID_TEST_TOOL_SAVE);
    EXPECT_TRUE(toolbar.IsButtonEnabled(ID_TEST_TOOL_SAVE));
    ClickButtonAt(1);
    EXPECT_EQ(window.commands, std::vector<UINT>{ID_TEST_TOOL_SAVE});
}

TEST_F(ToolBarTest, TooltipsAreTheStringsOfTheCommandIds) {
    struct Tip {
        UINT id;
        const char* text;
    };
    const Tip tips[] = {
        {ID_TEST_TOOL_OPEN, "写真を開きます。"},
        // Longer than the 80 bytes a tooltip answer can carry inline.
        {ID_TEST_TOOL_SAVE, "作成した壁紙をアルバムに保存し、デスクトップの壁紙として設定します。表示の確認を求めることはありません。"},
        {ID_TEST_TOOL_PRINT, ""},
        {ID_TEST_TOOL_CLOSE, "閉じる"},
    };
    for (const Tip& tip : tips) EXPECT_EQ(TipText(tip.id), tip.text) << tip.id;
}

TEST(ToolBarCreate, FailsWithoutItsBitmapOrButtons) {
    struct Case {
        const char* name;
        UINT bitmapId;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"missing bitmap", 4242, kCommands},
        {"no buttons", IDB_TEST_TOOLBAR, {}},
    };
    for (const Case& c : cases) {
        ToolWindow window;
        ASSERT_TRUE(window.CreateEx(0, nullptr, "ツールバー", WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 300}, nullptr));
        CToolBar toolbar;
        EXPECT_FALSE(toolbar.Create(window.m_hWnd, c.bitmapId, kImageSize, c.commands)) << c.name;
        EXPECT_EQ(toolbar.m_hWnd, nullptr) << c.name;
        // Looks for a toolbar child by class, which would reveal a window left behind even though
        // the object holds no handle.
        EXPECT_EQ(FindWindowExA(window.m_hWnd, nullptr, TOOLBARCLASSNAMEA, nullptr), nullptr) << c.name;
    }
}

TEST(ToolBarCreate, TheToolbarGoesWithItsObject) {
    ToolWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "ツールバー", WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 300}, nullptr));
    HWND bar = nullptr;
    {
        CToolBar toolbar;
        ASSERT_TRUE(toolbar.Create(window.m_hWnd, IDB_TEST_TOOLBAR, kImageSize, kCommands));
        bar = toolbar.m_hWnd;
        EXPECT_EQ(GetParent(bar), window.m_hWnd);
        EXPECT_TRUE(GetWindowLongA(bar, GWL_STYLE) & TBSTYLE_FLAT);
    }
    // The parent window is still alive here, so the toolbar went because of its own object and not
    // with its parent.
    EXPECT_FALSE(IsWindow(bar));
}

}  // namespace
