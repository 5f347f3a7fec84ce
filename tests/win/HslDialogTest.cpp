/*
 * Opens the real colour dialog on plain grey pictures, moves its track bars and compares the
 * painted preview, the labels and the returned values. A script given to the DialogDriver runs
 * while DoModal blocks, and it must close the dialog itself. The preview catches up only while
 * messages are handled, so scripts pump until the expected colour appears.
 */
#include "image/HslDialog.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "framework/Handles.h"
#include "resources/resource.h"
#include "tests/win/DialogDriver.h"

namespace {

// With three equal channels there is no colour to turn or strengthen, so only the lightness bar
// changes what the preview shows.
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
    // Only sets the position and sends no scroll message of its own, so callers wait for the
    // preview to follow.
    SendMessageA(GetDlgItem(dialog, id), TBM_SETPOS, TRUE, position);
}

COLORREF PreviewCentre(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_HSL_PREVIEW);
    RECT r;
    GetClientRect(box, &r);
    const fw::WindowDc dc(box);
    // Reads the pixel from the screen, so the result is whatever has been painted so far.
    return GetPixel(dc.Get(), r.right / 2, r.bottom / 2);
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
        // Read again after the wait, so a timeout reports the colour that was really there.
        before = PreviewCentre(window);
        // Hue leaves grey as it is, so this move is checked through its label and the returned
        // value.
        MoveTrack(window, IDC_HSL_HUE, -60);
        MoveTrack(window, IDC_HSL_LIGHTNESS, 100);
        PumpUntil([&] { return PreviewCentre(window) == RGB(255, 255, 255); });
        after = PreviewCentre(window);
        hueLabel = WindowText(GetDlgItem(window, IDC_HSL_HUE_VALUE));
        lightLabel = WindowText(GetDlgItem(window, IDC_HSL_LIGHTNESS_VALUE));
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Labels are padded to three characters, the width of "-60" and "100".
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
        // A bar is moved first, so the zeros below show that Cancel drops the choice.
        MoveTrack(window, IDC_HSL_SATURATION, -100);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.hue, 0);
    EXPECT_EQ(dialog.saturation, 0);
    EXPECT_EQ(dialog.lightness, 0);
}

// The dialog previews its own copy: the caller's picture may be gone before
// it opens, and is never changed by it.
TEST(HslDialog, PreviewsItsOwnCopyOfThePicture) {
    std::unique_ptr<CHslDialog> dialog;
    {
        // The picture is destroyed at the end of this block, before the dialog opens.
        const PackedDib picture = GreyPicture(30, 20, 128);
        dialog = std::make_unique<CHslDialog>(picture);
    }
    const PackedDib kept = GreyPicture(30, 20, 60);
    DialogDriver driver;
    bool previewed = false;
    driver.Then([&](HWND window) {
        previewed = PumpUntil([&] { return PreviewCentre(window) == RGB(128, 128, 128); });
        MoveTrack(window, IDC_HSL_LIGHTNESS, -50);
        // Lightness -50 halves the level, from 128 to 64. The picture called kept has level 60, so
        // the two cannot be confused.
        PumpUntil([&] { return PreviewCentre(window) == RGB(64, 64, 64); });
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog->DoModal(), IDOK);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(dialog->lightness, -50);

    // This picture outlives its dialog. Strong changes are confirmed with OK, and its bytes must
    // still equal those of a freshly made one.
    CHslDialog onKept(kept);
    DialogDriver keptDriver;
    keptDriver.Then([&](HWND window) {
        MoveTrack(window, IDC_HSL_HUE, 90);
        MoveTrack(window, IDC_HSL_LIGHTNESS, 100);
        PumpUntil([&] { return PreviewCentre(window) == RGB(255, 255, 255); });
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(onKept.DoModal(), IDOK);
    const PackedDib unchanged = GreyPicture(30, 20, 60);
    // The lengths must agree first, because std::equal reads as many bytes from the second picture
    // as the first one has.
    ASSERT_EQ(kept.Length(), unchanged.Length());
    EXPECT_TRUE(std::equal(kept.Data(), kept.Data() + kept.Length(), unchanged.Data()));
}

}  // namespace
