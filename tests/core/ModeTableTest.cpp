#include "app/core/ModeTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

namespace {

const char* Text(const char* text) { return text ? text : "(none)"; }

TEST(ModeTable, EveryModeCommandHasItsModeTipAndFailureMessage) {
    const struct {
        int command;
        Mode mode;
        const char* tip;
        const char* failure;
    } expected[] = {
        {32782, Mode::AlbumCreation, "PinboardWall【アルバム作成中】", "アルバム作成画面の展開に失敗しました。"},
        {32781, Mode::AlbumList, "PinboardWall【アルバム閲覧中】", nullptr},
        {32799, Mode::Direct, "PinboardWall【壁紙ダイレクト起動中】", nullptr},
        {32823, Mode::Calendar, "PinboardWall【カレンダー作成中】", "rudovudaの起動に失敗しました。"},
        {32862, Mode::IconColours, "PinboardWall【アイコン透過設定中】", nullptr},
        {32772, Mode::Version, "PinboardWall【Version情報表示中】", nullptr},
        {32789, Mode::Settings, "PinboardWall【環境設定中】", nullptr},
        {32865, Mode::ChangerWork, "PinboardWall【壁紙チェンジャー設定中】", nullptr},
        {32866, Mode::ChangerWork, "PinboardWall【壁紙チェンジャー処理中】", nullptr},
        {32867, Mode::ChangerWork, "PinboardWall【壁紙チェンジャー処理中】", nullptr},
        {32868, Mode::ChangerWork, "PinboardWall【壁紙チェンジャー処理中】", nullptr},
        {32869, Mode::ChangerWork, "PinboardWall【壁紙チェンジャー処理中】", nullptr},
        {kTimedChangeCommand, Mode::ChangerWork, "PinboardWall【壁紙チェンジャー処理中】", nullptr},
    };
    std::size_t count = 0;
    ModeCommands(count);
    EXPECT_EQ(count, std::size(expected));
    for (const auto& e : expected) {
        const ModeCommand* entry = FindModeCommand(e.command);
        ASSERT_NE(entry, nullptr) << e.command;
        EXPECT_EQ(entry->command, e.command);
        EXPECT_EQ(entry->mode, e.mode) << e.command;
        EXPECT_STREQ(entry->tip, e.tip) << e.command;
        EXPECT_STREQ(Text(entry->failureMessage), Text(e.failure)) << e.command;
    }
}

TEST(ModeTable, CommandsOutsideTheTableStartNoMode) {
    for (int command : {0, 32771, 32798, 32864, 32870, 3024})
        EXPECT_EQ(FindModeCommand(command), nullptr) << command;
}

TEST(ModeTable, EveryModeIsStartedBySomeCommand) {
    std::size_t count = 0;
    const ModeCommand* commands = ModeCommands(count);
    std::set<Mode> modes;
    for (std::size_t i = 0; i < count; ++i) modes.insert(commands[i].mode);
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
    flags.Set(Mode::Calendar, true);
    flags.Set(Mode::ChangerWork, true);
    flags.Set(Mode::Calendar, false);
    EXPECT_FALSE(flags.IsIdle());
    flags.ClearAll();
    EXPECT_TRUE(flags.IsIdle());
}

}  // namespace
