#include "shell/core/HotkeyTable.h"

#include <gtest/gtest.h>

#include <set>

#include "services/core/SettingsSchema.h"

namespace {

HotkeyEntry RowWithValue(std::int32_t value) {
    HotkeyEntry row{};
    SetHotkeyValue(row, value);
    return row;
}

// The rows where table order and id part ways (the hotkey page shows them in
// table order, the stored keys follow the ids), every id once, and the end row.
TEST(HotkeyTable, BuiltInRowsKeepTheirOrderIdsAndCommandsAndEndWithMinusOne) {
    HotkeyTable table;
    for (HotkeyEntry& row : table) SetHotkeyValue(row, 0x7777);  // stale values must go
    CopyBuiltInHotkeys(table);
    const struct {
        int row;
        const char* name;
        int id;
        int command;
    } swapped[] = {
        {6, "[壁紙チェンジャー] 前の壁紙にチェンジ", 7, 32867},
        {7, "[壁紙チェンジャー] 次の壁紙にチェンジ", 6, 32866},
        {11, "[デスクトップアイコン] 透過", 12, 32863},
        {12, "[デスクトップアイコン] 透過設定", 11, 32862},
    };
    for (const auto& r : swapped) {
        EXPECT_STREQ(table[r.row].name, r.name) << r.row;
        EXPECT_EQ(table[r.row].id, r.id) << r.row;
        EXPECT_EQ(HotkeyCommand(r.id), r.command) << r.row;
    }
    std::set<int> ids;
    for (int i = 0; i < kHotkeyCount; ++i) {
        ids.insert(table[i].id);
        EXPECT_EQ(table[i].value, 0) << i;
        EXPECT_EQ(table[i].key | table[i].modifiers, 0) << i;
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kHotkeyCount));
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), kHotkeyCount - 1);
    EXPECT_EQ(table[kHotkeyCount].id, kHotkeyEndId);
    EXPECT_EQ(HotkeyCommand(14), 32790);
}

TEST(HotkeyTable, IdsOutsideTheTableRunNothing) {
    for (int id : {-1, 16, 17, 1000}) EXPECT_EQ(HotkeyCommand(id), 0) << id;
}

TEST(HotkeyTable, StoredKeysAreNamedByTheIdWithTwoDigits) {
    const auto name = [](int id) { return settings::NumberedKeyName(settings::kHotkeys, id); };
    EXPECT_EQ(name(0), "KEYINFO_00");
    EXPECT_EQ(name(6), "KEYINFO_06");
    EXPECT_EQ(name(15), "KEYINFO_15");
    std::set<std::string> names;
    for (int id = 0; id < kHotkeyCount; ++id) names.insert(name(id));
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
