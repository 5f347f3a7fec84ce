#include "app/core/HotkeyTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

HotkeyEntry RowWithValue(std::int32_t value) {
    HotkeyEntry row{};
    SetHotkeyValue(row, value);
    return row;
}

TEST(HotkeyTable, BuiltInRowsInTableOrderWithTheirIdsAndCommands) {
    struct Row {
        const char* name;
        int id;
        int command;
    };
    const Row expected[] = {
        {"アルバムを作る", 0, 32782},
        {"アルバムを開く", 1, 32781},
        {"rudovuda", 2, 32823},
        {"壁紙ダイレクト", 3, 32799},
        {"壁紙消去", 4, 32798},
        {"[壁紙チェンジャー] 起動/停止", 5, 32864},
        {"[壁紙チェンジャー] 前の壁紙にチェンジ", 7, 32867},
        {"[壁紙チェンジャー] 次の壁紙にチェンジ", 6, 32866},
        {"[壁紙チェンジャー] ランダムに壁紙をチェンジ", 8, 32868},
        {"[壁紙チェンジャー] ファイルリストを再構築", 9, 32869},
        {"[壁紙チェンジャー] 壁紙チェンジャー設定", 10, 32865},
        {"[デスクトップアイコン] 透過", 12, 32863},
        {"[デスクトップアイコン] 透過設定", 11, 32862},
        {"バージョン情報", 13, 32772},
        {"ヘルプ", 14, 32790},
        {"環境設定", 15, 32789},
    };
    HotkeyTable table;
    for (HotkeyEntry& row : table) SetHotkeyValue(row, 0x7777);  // stale values must go
    CopyBuiltInHotkeys(table);
    for (int i = 0; i < kHotkeyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(table[i].name, expected[i].name);
        EXPECT_EQ(table[i].id, expected[i].id);
        EXPECT_EQ(table[i].value, 0);
        EXPECT_EQ(table[i].key, 0);
        EXPECT_EQ(table[i].modifiers, 0);
        EXPECT_EQ(HotkeyCommand(table[i].id), expected[i].command);
    }
    EXPECT_EQ(table[kHotkeyCount].id, kHotkeyEndId);
    EXPECT_EQ(table[kHotkeyCount].value, 0);
}

TEST(HotkeyTable, IdsOutsideTheTableRunNothing) {
    for (int id : {-1, 16, 17, 1000}) EXPECT_EQ(HotkeyCommand(id), 0) << id;
}

TEST(HotkeyTable, StoredKeysAreNamedByTheIdWithTwoDigits) {
    EXPECT_EQ(HotkeyKeyName(0), "KEYINFO_00");
    EXPECT_EQ(HotkeyKeyName(6), "KEYINFO_06");
    EXPECT_EQ(HotkeyKeyName(15), "KEYINFO_15");
    std::set<std::string> names;
    for (int id = 0; id < kHotkeyCount; ++id) names.insert(HotkeyKeyName(id));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kHotkeyCount));
}

TEST(HotkeyTable, ValueSplitsIntoKeyAndModifierBytes) {
    struct Case {
        std::int32_t value;
        std::uint16_t key;
        std::uint16_t modifiers;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0x41, 0x41, 0},          // A alone
        {577, 0x41, kHotkeyCtrl},  // Ctrl+A
        {0x374, 0x74, kHotkeyCtrl | kHotkeyShift},  // Ctrl+Shift+F5 as the hotkey page stores it
        {0xF7B, 0x7B, 0x0F},       // F12 with all four flags
        {0x12345, 0x45, 0x23},     // bits above the second byte are not modifiers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const HotkeyEntry row = RowWithValue(c.value);
        EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.modifiers, c.modifiers);
    }
}

TEST(HotkeyTable, ModifierFlagsConvertToRegisterHotKeyNumbers) {
    struct Case {
        std::uint16_t flags;
        unsigned mod;
    };
    const Case cases[] = {
        {0, 0},
        {kHotkeyShift, 4},  // RegisterHotKey's own numbers, not the stored flags
        {kHotkeyCtrl, 2},
        {kHotkeyAlt, 1},
        {kHotkeyExt, 8},
        {kHotkeyCtrl | kHotkeyShift, kModControl | kModShift},
        {kHotkeyShift | kHotkeyAlt, kModShift | kModAlt},
        {0x0F, kModAlt | kModControl | kModShift | kModWin},
        {0xF0, 0},  // flags the input control never sets are dropped
    };
    for (const Case& c : cases) EXPECT_EQ(RegisterModifiers(c.flags), c.mod) << c.flags;
}

TEST(HotkeyTable, StoredAs577RegistersCtrlAAsNumber7AndRuns32867) {
    HotkeyTable table;
    CopyBuiltInHotkeys(table);
    HotkeyEntry& previous = table[6];  // the seventh row carries id 7
    ASSERT_EQ(previous.id, 7);
    SetHotkeyValue(previous, 577);
    EXPECT_EQ(previous.key, 'A');
    EXPECT_EQ(RegisterModifiers(previous.modifiers), kModControl);
    EXPECT_EQ(HotkeyCommand(previous.id), 32867);
}

}  // namespace
