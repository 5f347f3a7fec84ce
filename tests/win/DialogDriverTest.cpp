/*
 * Opens a real message box for each icon flag and checks which icon the driver recorded.
 */
#include "tests/win/DialogDriver.h"

#include <gtest/gtest.h>

namespace {

// The driver tells the system's standard icons apart, and a box without one.
TEST(DialogDriver, RecordsWhichStandardIconAMessageBoxShows) {
    using Icon = DialogDriver::Icon;
    const struct {
        UINT flag;
        Icon icon;
    } cases[] = {
        {0, Icon::None},
        {MB_ICONWARNING, Icon::Warning},
        {MB_ICONINFORMATION, Icon::Information},
        {MB_ICONQUESTION, Icon::Question},
        {MB_ICONERROR, Icon::Error},
    };
    for (const auto& c : cases) {
        // A new driver per case starts with an empty record, so entry 0 is this case's box.
        DialogDriver driver;
        driver.ThenClick(IDOK);
        // Blocks until the click queued above closes the box.
        EXPECT_EQ(MessageBoxA(nullptr, "アイコンの確認です。", "確認", MB_OK | c.flag), IDOK) << c.flag;
        ASSERT_EQ(driver.seen().size(), 1u) << c.flag;
        EXPECT_EQ(driver.seen()[0].icon, c.icon) << c.flag;
    }
}

}  // namespace
