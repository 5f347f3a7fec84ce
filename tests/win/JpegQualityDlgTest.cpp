/*
 * Drives the modal JPEG quality dialog through real window messages and checks its slider, label
 * and resulting `quality`. Each test queues a script on a `DialogDriver` before `DoModal`, since
 * that call blocks until the dialog closes. The script reads the controls while the window exists,
 * stores what it saw in captured locals and ends by clicking a button. The expectations run after
 * `DoModal` has returned.
 */
#include "album/JpegQualityDlg.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/win/DialogDriver.h"

namespace {

LRESULT Slider(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(dialog, IDC_JPEG_QUALITY, message, wParam, lParam);
}

std::string Label(HWND dialog) { return WindowText(GetDlgItem(dialog, IDC_JPEG_QUALITY_TEXT)); }

// A key pressed on the slider, as the user presses it with the slider focused.
void PressKey(HWND dialog, WPARAM key) {
    // `SendMessageA` returns after the slider has handled the key, so a caller can read the label
    // or position on its next line.
    HWND slider = GetDlgItem(dialog, IDC_JPEG_QUALITY);
    SendMessageA(slider, WM_KEYDOWN, key, 0);
    SendMessageA(slider, WM_KEYUP, key, 0);
}

TEST(JpegQualityDlg, SliderRunsFromZeroToAHundredWithTicksEveryTen) {
    CJpegQualityDlg dialog(nullptr, 30);
    DialogDriver driver;
    // -1 matches no expected value, so a script that never ran fails the checks below.
    LRESULT low = -1, high = -1, page = -1, position = -1, ticks = -1;
    std::vector<LRESULT> inner;
    std::string label;
    driver.Then([&](HWND window) {
        low = Slider(window, TBM_GETRANGEMIN);
        high = Slider(window, TBM_GETRANGEMAX);
        page = Slider(window, TBM_GETPAGESIZE);
        position = Slider(window, TBM_GETPOS);
        ticks = Slider(window, TBM_GETNUMTICS);
        // `TBM_GETTIC` leaves out the two end ticks: 11 ticks give indices 0 to 8, read as 10 to
        // 90. The `ticks > 2` test keeps a negative difference from becoming a huge `WPARAM`.
        for (WPARAM i = 0; ticks > 2 && i < WPARAM(ticks - 2); ++i) inner.push_back(Slider(window, TBM_GETTIC, i));
        label = Label(window);
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].caption, "JPEG保存クォリティー");
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(page, 60);
    EXPECT_EQ(position, 30);
    EXPECT_EQ(ticks, 11);  // 0, 10, ..., 100: the ends and nine between
    EXPECT_EQ(inner, (std::vector<LRESULT>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(label, "Quality  :  30%");
    EXPECT_EQ(dialog.quality, 30);
}

TEST(JpegQualityDlg, TheLabelFollowsTheSliderAndOkTakesItsPosition) {
    CJpegQualityDlg dialog(nullptr, 30);
    DialogDriver driver;
    std::vector<std::string> labels;
    driver.Then([&](HWND window) {
        PressKey(window, VK_NEXT);  // a page: 60 further
        labels.push_back(Label(window));
        PressKey(window, VK_END);
        labels.push_back(Label(window));
        // Each press moves one unit, so five from the end at 100 give 95.
        for (int i = 0; i < 5; ++i) PressKey(window, VK_LEFT);
        labels.push_back(Label(window));
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(labels, (std::vector<std::string>{"Quality  :  90%", "Quality  :  100%", "Quality  :  95%"}));
    EXPECT_EQ(dialog.quality, 95);
}

TEST(JpegQualityDlg, CancelKeepsThePresetAndAPresetOutsideTheRangeIsBroughtIn) {
    const struct {
        int preset;
        int shown;
    } cases[] = {{80, 80}, {-1, 0}, {101, 100}, {1000000, 100}};
    for (const auto& c : cases) {
        CJpegQualityDlg dialog(nullptr, c.preset);
        DialogDriver driver;
        LRESULT position = -1;
        driver.Then([&](HWND window) {
            position = Slider(window, TBM_GETPOS);
            // Moves the slider to 0 before cancelling, so the preset 80 must come back as 80, not
            // as the slider's last position.
            PressKey(window, VK_HOME);
            ClickButton(window, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.preset;
        EXPECT_EQ(position, c.shown) << c.preset;
        // The limited value stays even after Cancel: 101 ends as 100.
        EXPECT_EQ(dialog.quality, c.shown) << c.preset;
    }
}

}  // namespace
