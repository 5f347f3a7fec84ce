// The tray window's sixteen global hotkeys: the built-in rows with the command
// each runs, the stored form of a key combination and its keys in the settings
// file, and the modifier numbers RegisterHotKey takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t kHotkeyNameBytes = 80;
constexpr int kHotkeyCount = 16;
// The id of the row that ends a table.
constexpr int kHotkeyEndId = -1;

struct HotkeyEntry {
    char name[kHotkeyNameBytes];  // the action as the hotkey page shows it
    std::int32_t id;              // hotkey number 0 to 15, also the number of its stored key
    std::int32_t value;           // virtual-key code + 256 x modifier flags; 0: no hotkey
    std::uint16_t key;            // the low byte of value
    std::uint16_t modifiers;      // the second byte of value: kHotkeyShift, kHotkeyCtrl, ...
};

// The sixteen rows and the end row.
using HotkeyTable = HotkeyEntry[kHotkeyCount + 1];

// Modifier flags of a stored combination (the hotkey input control's form).
constexpr std::uint16_t kHotkeyShift = 1;
constexpr std::uint16_t kHotkeyCtrl = 2;
constexpr std::uint16_t kHotkeyAlt = 4;
constexpr std::uint16_t kHotkeyExt = 8;

// RegisterHotKey's modifier numbers.
constexpr unsigned kModAlt = 1;
constexpr unsigned kModControl = 2;
constexpr unsigned kModShift = 4;
constexpr unsigned kModWin = 8;

// Fills the table with the built-in rows in table order, every value 0, and the end row.
void CopyBuiltInHotkeys(HotkeyTable& table);
// Sets the row's value and splits it into key (low byte) and modifiers (second byte).
void SetHotkeyValue(HotkeyEntry& row, std::int32_t value);
// RegisterHotKey's modifiers for the stored modifier flags.
unsigned RegisterModifiers(std::uint16_t modifiers);
// The menu command hotkey id runs; 0 for an id outside 0 to 15.
int HotkeyCommand(int id);
