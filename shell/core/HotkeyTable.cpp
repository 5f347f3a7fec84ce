/*
 * Keeps the built-in hotkey rows and converts between a stored combination, its two bytes and the
 * numbers RegisterHotKey takes. CopyBuiltInHotkeys gives a table with every value 0;
 * SetHotkeyValue then fills single rows. Rows are not in id order, so HotkeyCommand searches by id
 * instead of indexing.
 */
#include "shell/core/HotkeyTable.h"

#include <cstdio>
#include <cstring>

namespace {

struct BuiltInHotkey {
    const char* name;
    int id;
    int command;
};

// Table order, which the hotkey page shows too; the ids are the stored keys' numbers.
constexpr BuiltInHotkey kBuiltInHotkeys[kHotkeyCount] = {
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

void SetName(HotkeyEntry& row, const char* name) {
    // strncpy writes no terminator when the name fills the field, so the last byte is set
    // separately.
    std::strncpy(row.name, name, kHotkeyNameBytes - 1);
    row.name[kHotkeyNameBytes - 1] = '\0';
}

}  // namespace

void CopyBuiltInHotkeys(HotkeyTable& table) {
    for (int i = 0; i < kHotkeyCount; ++i) {
        table[i] = HotkeyEntry{};
        SetName(table[i], kBuiltInHotkeys[i].name);
        table[i].id = kBuiltInHotkeys[i].id;
    }
    table[kHotkeyCount] = HotkeyEntry{};
    table[kHotkeyCount].id = kHotkeyEndId;
}

void SetHotkeyValue(HotkeyEntry& row, std::int32_t value) {
    row.value = value;
    row.key = static_cast<std::uint16_t>(value & 0xFF);
    // For example 0x0341 gives key 0x41 and modifiers 3, Shift with Ctrl.
    row.modifiers = static_cast<std::uint16_t>((value >> 8) & 0xFF);
}

// The two forms number Shift and Alt the other way round: stored Shift 1 becomes 4, stored Alt 4
// becomes 1.
unsigned RegisterModifiers(std::uint16_t modifiers) {
    unsigned mod = 0;
    if (modifiers & kHotkeyCtrl) mod |= kModControl;
    if (modifiers & kHotkeyShift) mod |= kModShift;
    if (modifiers & kHotkeyAlt) mod |= kModAlt;
    if (modifiers & kHotkeyExt) mod |= kModWin;
    return mod;
}

int HotkeyCommand(int id) {
    for (const BuiltInHotkey& row : kBuiltInHotkeys)
        if (row.id == id) return row.command;
    return 0;
}
