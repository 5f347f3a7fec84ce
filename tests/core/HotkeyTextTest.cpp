/*
 * Checks that a stored hotkey number becomes readable text, with the modifiers first and the key's
 * name last.
 */
#include "shell/core/HotkeyText.h"

#include <gtest/gtest.h>

namespace {

TEST(HotkeyTextTest, ShowsModifiersInOrderAndTheKeysNames) {
    struct Case {
        std::int32_t value;
        const char* text;
    };
    // The second byte holds the modifiers and the low byte the key: 0x374 splits into 3 (Ctrl 2 +
    // Shift 1) and 0x74, F5.
    const Case cases[] = {
        {0, "[未登録]"},
        {0x374, "Ctrl + Shift + F5"},  // 884
        {0x241, "Ctrl + A"},
        {0x130, "Shift + 0"},
        {0xF87, "Ctrl + Shift + Alt + Ext + F24"},
        {0x415, "Alt + KANAHANGEULHANGUL"},
        {0x19, "HANJAKANJI"},
        {0x860, "Ext + NUMPAD0"},
        {0x2FE, "Ctrl + OEM_CLEAR"},
        {0x2BA, "Ctrl + "},  // a keyboard-specific key has no name
        {0x5A, "Z"},
        {0xA5, "RMENU"},
    };
    for (const Case& c : cases) EXPECT_EQ(HotkeyText(c.value), c.text) << std::hex << c.value;
}

}  // namespace
