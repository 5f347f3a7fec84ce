/*
 * Checks the conversion between a stored thumbnail side and a slider position in both directions,
 * including values out of range, and the quoting of the run command.
 */
#include "shell/core/SettingsRules.h"

#include <gtest/gtest.h>

namespace {

using settings_rules::RunCommand;
using settings_rules::ThumbnailPosition;
using settings_rules::ThumbnailSide;

TEST(SettingsRulesTest, StoredSideGivesSliderPosition) {
    struct Case {
        int stored;
        int position;
    };
    // A side between two steps goes down to the lower one: 79 gives position 2, the step of 64.
    const Case cases[] = {{32, 0}, {47, 0}, {48, 1}, {64, 2}, {70, 2}, {79, 2}, {96, 4},
                          {0, 0},  {-16, 0}, {31, 0}, {112, 4}, {100000, 4}};
    for (const Case& c : cases) EXPECT_EQ(ThumbnailPosition(c.stored), c.position) << c.stored;
}

TEST(SettingsRulesTest, SliderPositionStoresOnlyTheFiveSides) {
    const int sides[] = {32, 48, 64, 80, 96};
    for (int position = 0; position < settings_rules::kThumbnailPositions; ++position)
        EXPECT_EQ(ThumbnailSide(position), sides[position]);
    // Going there and back turns an odd stored side into a listed one: 70 becomes 64.
    EXPECT_EQ(ThumbnailSide(ThumbnailPosition(70)), 64);
    EXPECT_EQ(ThumbnailSide(-1), 32);
    EXPECT_EQ(ThumbnailSide(9), 96);
}

// Without quotes a space in the path would split the command line.
TEST(SettingsRulesTest, RunCommandQuotesThePath) {
    EXPECT_EQ(RunCommand("C:\\Program Files\\Pin Wall\\PinWall.exe"), "\"C:\\Program Files\\Pin Wall\\PinWall.exe\"");
    EXPECT_EQ(RunCommand("D:\\PinWall.exe"), "\"D:\\PinWall.exe\"");
}

}  // namespace
