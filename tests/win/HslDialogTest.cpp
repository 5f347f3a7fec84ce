#include "image/HslDialog.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include "resources/resource.h"
#include "tests/win/DialogDriver.h"

namespace {

PackedDib GreyPicture(int width, int height, uint8_t level) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = dib.Pixel24(x, y);
            p[0] = p[1] = p[2] = level;
        }
    return dib;
}

void MoveTrack(HWND dialog, int id, int position) {
    SendMessageA(GetDlgItem(dialog, id), TBM_SETPOS, TRUE, position);
}

COLORREF PreviewCentre(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_HSL_PREVIEW);
    RECT r;
    GetClientRect(box, &r);
    HDC dc = GetDC(box);
    const COLORREF c = GetPixel(dc, r.right / 2, r.bottom / 2);
    ReleaseDC(box, dc);
    return c;
}

struct TrackSetting {
    int id;
    int low, high, page;
};

TEST(HslDialog, FollowsTheTrackBarsInItsPreviewAndReturnsTheChoice) {
    const PackedDib picture = GreyPicture(400, 300, 128);
    CHslDialog dialog(picture);
    DialogDriver driver;
    COLORREF before = 0, after = 0;
    std::string hueLabel, lightLabel, startLabel;
    driver.Then([&](HWND window) {
        const TrackSetting settings[] = {{IDC_HSL_HUE, -180, 180, 60},
                                         {IDC_HSL_SATURATION, -100, 100, 10},
                                         {IDC_HSL_LIGHTNESS, -100, 100, 10}};
        for (const auto& s : settings) {
            HWND bar = GetDlgItem(window, s.id);
            EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), s.low);
            EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), s.high);
            EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), s.page);
            EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 0);
        }
        startLabel = WindowText(GetDlgItem(window, IDC_HSL_HUE_VALUE));
        PumpUntil([&] { return PreviewCentre(window) == RGB(128, 128, 128); });
        before = PreviewCentre(window);
        MoveTrack(window, IDC_HSL_HUE, -60);
        MoveTrack(window, IDC_HSL_LIGHTNESS, 100);
        PumpUntil([&] { return PreviewCentre(window) == RGB(255, 255, 255); });
        after = PreviewCentre(window);
        hueLabel = WindowText(GetDlgItem(window, IDC_HSL_HUE_VALUE));
        lightLabel = WindowText(GetDlgItem(window, IDC_HSL_LIGHTNESS_VALUE));
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(startLabel, "  0");
    EXPECT_EQ(before, RGB(128, 128, 128));
    EXPECT_EQ(after, RGB(255, 255, 255));
    EXPECT_EQ(hueLabel, "-60");
    EXPECT_EQ(lightLabel, "100");
    EXPECT_EQ(dialog.hue, -60);
    EXPECT_EQ(dialog.saturation, 0);
    EXPECT_EQ(dialog.lightness, 100);
}

TEST(HslDialog, CancelReturnsZeros) {
    const PackedDib picture = GreyPicture(20, 10, 40);
    CHslDialog dialog(picture);
    DialogDriver driver;
    driver.Then([&](HWND window) {
        MoveTrack(window, IDC_HSL_SATURATION, -100);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.hue, 0);
    EXPECT_EQ(dialog.saturation, 0);
    EXPECT_EQ(dialog.lightness, 0);
}

}  // namespace
