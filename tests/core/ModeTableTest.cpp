/*
 * Checks the table that turns menu commands into modes, and the flags that record which modes are
 * running. Some tests walk the rows through ModeCommands, others look up one command with
 * FindModeCommand, which gives null for a number outside the table. The flag test needs no table
 * and sets and clears modes directly.
 */
#include "shell/core/ModeTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The rows that differ from their neighbours: only album creation and the
// calendar report a failed start, and the changer's settings have a tip of
// their own.
TEST(ModeTable, OnlyTwoModesReportAFailedStartAndTheChangerSettingsHaveTheirOwnTip) {
    std::size_t count = 0;
    const ModeCommand* commands = ModeCommands(count);
    std::set<int> reporting;
    // A row without a failure message holds null, so the set gathers the commands that do report.
    // Comparing whole sets also catches a third command that gains a message.
    for (std::size_t i = 0; i < count; ++i)
        if (commands[i].failureMessage) reporting.insert(commands[i].command);
    EXPECT_EQ(reporting, (std::set<int>{32782, 32823}));
    EXPECT_STREQ(FindModeCommand(32823)->failureMessage, "rudovudaの起動に失敗しました。");
    EXPECT_STREQ(FindModeCommand(32865)->tip, "PinboardWall【壁紙チェンジャー設定中】");
    for (int command : {32866, 32869, kTimedChangeCommand}) {
        // The assertion ends the test on a missing row, before the next lines would read through
        // null.
        ASSERT_NE(FindModeCommand(command), nullptr) << command;
        EXPECT_EQ(FindModeCommand(command)->mode, Mode::ChangerWork) << command;
        EXPECT_STREQ(FindModeCommand(command)->tip, "PinboardWall【壁紙チェンジャー処理中】") << command;
    }
}

TEST(ModeTable, EachChangerCommandOpensTheChangerForItsOwnOperation) {
    const struct {
        int command;
        ChangerOperation operation;
    } cases[] = {
        {32865, ChangerOperation::Settings}, {32866, ChangerOperation::Next},
        {32867, ChangerOperation::Previous}, {32868, ChangerOperation::Random},
        {32869, ChangerOperation::RebuildList}, {kTimedChangeCommand, ChangerOperation::Next},
    };
    for (const auto& c : cases) {
        ASSERT_NE(FindModeCommand(c.command), nullptr) << c.command;
        EXPECT_EQ(FindModeCommand(c.command)->changerOperation, c.operation) << c.command;
    }
}

TEST(ModeTable, CommandsOutsideTheTableStartNoMode) {
    // 32864 and 32870 lie directly either side of the changer's run 32865 to 32869.
    for (int command : {0, 32771, 32798, 32864, 32870, 3024})
        EXPECT_EQ(FindModeCommand(command), nullptr) << command;
}

TEST(ModeTable, EveryModeIsStartedBySomeCommand) {
    std::size_t count = 0;
    const ModeCommand* commands = ModeCommands(count);
    std::set<Mode> modes;
    for (std::size_t i = 0; i < count; ++i) modes.insert(commands[i].mode);
    // Several commands share ChangerWork, so distinct modes are counted, not rows.
    EXPECT_EQ(modes.size(), kModeCount);
}

TEST(ModeFlags, IdleOnlyWhileNoModeFlagIsSet) {
    ModeFlags flags;
    EXPECT_TRUE(flags.IsIdle());
    for (std::size_t i = 0; i < kModeCount; ++i) {
        const Mode mode = static_cast<Mode>(i);
        flags.Set(mode, true);
        EXPECT_FALSE(flags.IsIdle()) << i;
        for (std::size_t other = 0; other < kModeCount; ++other)
            EXPECT_EQ(flags.IsSet(static_cast<Mode>(other)), other == i) << i << " " << other;
        flags.Set(mode, false);
        EXPECT_TRUE(flags.IsIdle()) << i;
    }
    // With two modes set, clearing one must leave the other holding the flags busy.
    flags.Set(Mode::Calendar, true);
    flags.Set(Mode::ChangerWork, true);
    flags.Set(Mode::Calendar, false);
    EXPECT_FALSE(flags.IsIdle());
    flags.ClearAll();
    EXPECT_TRUE(flags.IsIdle());
}

}  // namespace
