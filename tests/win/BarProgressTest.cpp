// A picture operation's progress on a real progress bar.
#include "app/BarProgress.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

TEST(BarProgress, SetsTheBarsRangeAndPosition) {
    HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 100, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(bar);
    BarProgress progress(bar);
    Progress& asProgress = progress;
    asProgress.Range(40);
    PBRANGE range{};
    SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 40);
    asProgress.Position(17, 3);  // the remainder does not move the bar
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 17);
    ReportPercent(&asProgress, 60, 200);  // row 60 of 200: 30 percent
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 30);
    DestroyWindow(bar);
}

}  // namespace
