// Dialog fonts (services/DialogFont) and control anchoring (services/Anchoring) on a
// real window with real controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <vector>

#include "framework/Application.h"
#include "framework/Handles.h"
#include "services/Anchoring.h"
#include "services/DialogFont.h"

namespace {

// The ids run from 101 to 107. They serve as child window ids and as the first field of the anchor
// table.
enum ControlId { kTall = 101, kWide, kBoth, kBottomLeft, kTopRight, kBottomRight, kHidden };

constexpr int kGrowX = 80;
constexpr int kGrowY = 50;

const char* WindowClass() {
    // The static initializer runs once, so the class is registered a single time however many
    // tests create a window. The returned name points to a string literal and so stays valid after
    // wc is gone.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = "AnchoringDialog";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

// A resizable window laid out like a dialog, with one control per anchoring mode.
class AnchoredDialog : public testing::Test {
protected:
    void SetUp() override {
        dialog_ = CreateWindowExA(0, WindowClass(), "配置", WS_OVERLAPPEDWINDOW, 60, 60, 360, 240, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(dialog_, nullptr);
        const struct {
            ControlId id;
            const char* className;
            const char* text;
            int x, y, width, height;  // client coordinates
        } controls[] = {
            {kTall, "STATIC", "縦", 10, 10, 60, 100},       {kWide, "EDIT", "幅", 80, 10, 150, 22},
            {kBoth, "EDIT", "両方", 80, 40, 150, 70},     {kBottomLeft, "BUTTON", "左下", 10, 160, 70, 26},
            {kTopRight, "BUTTON", "右上", 250, 10, 80, 26}, {kBottomRight, "BUTTON", "右下", 250, 160, 80, 26},
            {kHidden, "BUTTON", "隠れ", 250, 120, 80, 26},
        };
        for (const auto& c : controls) {
            // The dialog itself is created without WS_VISIBLE, so a test that needs it on the
            // screen must call ShowWindow.
            const DWORD style = WS_CHILD | WS_BORDER | (c.id == kHidden ? 0 : WS_VISIBLE);
            CreateWindowExA(0, c.className, c.text, style, c.x, c.y, c.width, c.height, dialog_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleA(nullptr), nullptr);
            // Looking the control up by id proves both that it was created and that it carries the
            // id the anchor table refers to.
            ASSERT_NE(GetDlgItem(dialog_, c.id), nullptr) << c.className;
        }
    }
    void TearDown() override {
        if (dialog_) DestroyWindow(dialog_);
    }

    RECT WindowRect(HWND window) const {
        RECT r{};
        GetWindowRect(window, &r);
        return r;
    }
    RECT ControlRect(int id) const { return WindowRect(GetDlgItem(dialog_, id)); }

    // Grows the window by kGrowX x kGrowY and anchors the controls to its new rectangle.
    void GrowAndApply() {
        // Call RecordAnchors before this, while the window still has its old size. SWP_NOMOVE
        // keeps the top left corner in place, so screen rectangles taken before and after differ
        // by the anchoring alone.
        RECT before = WindowRect(dialog_);
        SetWindowPos(dialog_, nullptr, 0, 0, before.right - before.left + kGrowX, before.bottom - before.top + kGrowY,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyAnchors(dialog_, WindowRect(dialog_), table_.data());
        PumpWaitingMessages();
    }

    fw::Font font_;  // outlives the window that uses it
    HWND dialog_ = nullptr;
    // By the moves the first test expects, mode 1 stretches the height, 2 the width and 3 both,
    // while 4 moves a control down, 5 to the right and 6 both ways. The table is handed over as a
    // bare pointer without a count, and its last row has id 0. A new control needs its row before
    // that one.
    std::array<AnchorRow, 8> table_ = {{{kTall, 1, 0}, {kWide, 2, 0}, {kBoth, 3, 1}, {kBottomLeft, 4, 0},
                                        {kTopRight, 5, 0}, {kBottomRight, 6, 1}, {kHidden, 6, 0}, {0}}};
};

// What the screen shows of a window, row by row.
std::vector<COLORREF> ScreenPixels(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // Reads the screen itself, borders included, so anything lying over the window would be read
    // too. Two results can be compared index by index only if the window kept its size.
    fw::WindowDc screen(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(screen.Get(), x, y));
    return pixels;
}

// Paints whatever is waiting to be painted in the window and its controls.
void FinishPainting(HWND window) {
    PumpWaitingMessages();
    // Paints what is already marked for painting and marks nothing new. With RDW_INVALIDATE here,
    // an area wrongly left unpainted would be repaired before the test could see it.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // GDI may batch drawing calls; the flush completes them before the pixels are read.
    GdiFlush();
}

// dx and dy move both edges, dw and dh the far edge alone. A control 150 wide with dw 80 becomes
// 230 wide at the same left edge; with dx 80 instead it keeps its width.
RECT Shifted(RECT r, int dx, int dy, int dw, int dh) {
    return {r.left + dx, r.top + dy, r.right + dx + dw, r.bottom + dy + dh};
}

void ExpectRect(const RECT& seen, const RECT& wanted, int id) {
    EXPECT_EQ(seen.left, wanted.left) << "control " << id;
    EXPECT_EQ(seen.top, wanted.top) << "control " << id;
    EXPECT_EQ(seen.right, wanted.right) << "control " << id;
    EXPECT_EQ(seen.bottom, wanted.bottom) << "control " << id;
}

TEST_F(AnchoredDialog, ControlsFollowTheGrowingWindowByTheirMode) {
    ShowWindow(dialog_, SW_SHOWNORMAL);
    RecordAnchors(dialog_, WindowRect(dialog_), table_.data());
    // The expected change of each control when the window grows by 80 x 50. The bottom right
    // button goes from client 250,160 to 330,210, and the "both" edit from 150 x 70 to 230 x 120.
    // The hidden button has a moving mode in the table, yet is expected to stay.
    const struct {
        int id;
        int dx, dy, dw, dh;
    } moves[] = {
        {kTall, 0, 0, 0, kGrowY},        {kWide, 0, 0, kGrowX, 0},         {kBoth, 0, 0, kGrowX, kGrowY},
        {kBottomLeft, 0, kGrowY, 0, 0},  {kTopRight, kGrowX, 0, 0, 0},     {kBottomRight, kGrowX, kGrowY, 0, 0},
        {kHidden, 0, 0, 0, 0},
    };
    RECT before[std::size(moves)];
    for (std::size_t i = 0; i < std::size(moves); ++i) before[i] = ControlRect(moves[i].id);

    GrowAndApply();

    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const auto& m = moves[i];
        ExpectRect(ControlRect(m.id), Shifted(before[i], m.dx, m.dy, m.dw, m.dh), m.id);
    }
    // These are the two rows with 1 in the third field; both must still be visible after the move.
    for (int id : {kBoth, kBottomRight}) EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog_, id))) << id;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, kHidden)));
}

// A moved control shows all of itself, not a part copied from where it was:
// painting it afresh changes nothing on the screen.
TEST_F(AnchoredDialog, MovedControlsArePaintedWhole) {
    ShowWindow(dialog_, SW_SHOWNORMAL);
    // The pixels come from the screen, so the window is brought to the front first.
    SetForegroundWindow(dialog_);
    FinishPainting(dialog_);
    RecordAnchors(dialog_, WindowRect(dialog_), table_.data());

    GrowAndApply();
    FinishPainting(dialog_);

    // These two move without changing size, the case where old pixels could be copied along to the
    // new place.
    for (int id : {kBottomLeft, kTopRight}) {
        HWND control = GetDlgItem(dialog_, id);
        const std::vector<COLORREF> shown = ScreenPixels(control);
        // Invalidates the client area, the background and the border, so the second picture is
        // drawn from scratch.
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        FinishPainting(dialog_);
        const std::vector<COLORREF> repainted = ScreenPixels(control);
        ASSERT_EQ(shown.size(), repainted.size());
        // Each comparison adds 0 or 1, so a failure reports how many pixels differ.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != repainted[i];
        EXPECT_EQ(differing, 0u) << "pixels of control " << id << " not painted after the move";
    }
}

// The dialog is never shown here. In a shown window the same growth moves this button by 80 and
// 50.
TEST_F(AnchoredDialog, HiddenWindowKeepsItsControlsInPlace) {
    RecordAnchors(dialog_, WindowRect(dialog_), table_.data());
    const RECT before = ControlRect(kBottomRight);

    GrowAndApply();

    ExpectRect(ControlRect(kBottomRight), before, kBottomRight);
}

TEST_F(AnchoredDialog, DialogFontGoesToTheControlWhenApplied) {
    HWND edit = GetDlgItem(dialog_, kWide);
    // May be null, which means the system font; the comparison below works for that as well.
    const HFONT original = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));

    // With false as the last argument the font is made but the control keeps its old one. The
    // second call passes true and uses another height, weight and face, so the values read back
    // below can come only from that call.
    ASSERT_TRUE(CreateDialogFont(dialog_, font_, kWide, -18, FW_BOLD, "ＭＳ ゴシック", false));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), original);

    ASSERT_TRUE(CreateDialogFont(dialog_, font_, kWide, -14, FW_NORMAL, "ＭＳ Ｐゴシック", true));
    ASSERT_TRUE(font_);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), font_.Get());

    LOGFONTA made{};
    // GetObject returns the number of bytes it filled in, so a full structure is certain before
    // its fields are read.
    ASSERT_EQ(GetObjectA(font_.Get(), sizeof made, &made), static_cast<int>(sizeof made));
    EXPECT_EQ(made.lfHeight, -14);
    EXPECT_EQ(made.lfWeight, FW_NORMAL);
    // The character set and the pitch and family are not arguments of the call; CreateDialogFont
    // sets them itself.
    EXPECT_EQ(made.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(made.lfPitchAndFamily, FF_MODERN | VARIABLE_PITCH);
    EXPECT_STREQ(made.lfFaceName, "ＭＳ Ｐゴシック");
    EXPECT_FALSE(made.lfItalic || made.lfUnderline || made.lfStrikeOut);
}

}  // namespace
