/*
 * Checks that a wait cursor lasts for its scope, can be shown again after being replaced, and
 * gives way to the arrow afterwards.
 */
#include "framework/WaitCursor.h"

#include <gtest/gtest.h>

TEST(WaitCursor, ShowsTheWaitCursorAndPutsThePreviousBack) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        CWaitCursor wait;
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        SetCursor(arrow);  // as a message box would
        wait.Restore();
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow);
}
