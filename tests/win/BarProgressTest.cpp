// A picture operation's progress on a real progress bar.
#include "services/BarProgress.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

TEST(BarProgress, SetsTheBarsRangeAndPosition) {
    HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 100, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(bar);
    DWORD now = 1000;
    BarProgress progress(bar, [&] { return now; });
    Progress& asProgress = progress;
    asProgress.Range(40);
    PBRANGE range{};
    SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 40);
    asProgress.Position(17, 3);  // the remainder does not move the bar
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 17);
    // Within one screen refresh a further position waits, but the end of the range comes at once.
    now += BarProgress::kRefreshMilliseconds - 1;
    asProgress.Position(18, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 17);
    asProgress.Position(40, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 40);
    now += BarProgress::kRefreshMilliseconds - 1;
    ReportPercent(&asProgress, 59, 200);  // shown at 40 a moment ago: waits
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 40);
    now += 1;
    ReportPercent(&asProgress, 60, 200);  // a refresh later, row 60 of 200: 30 percent
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 30);
    asProgress.Range(100);  // a new range shows its first position at once
    asProgress.Position(5, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 5);
    DestroyWindow(bar);
}

}  // namespace
