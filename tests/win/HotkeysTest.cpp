/*
 * Takes the hotkey table through loading, registering and unregistering against the real system. A
 * stored value has the virtual key in its low byte and the modifiers in the next one, and a row's
 * id serves both as the number of its settings key and as its registration number. Since the
 * system grants a combination only once, the tests find out whether it is held by trying to
 * register it for a second window. Work on the table stops at the row whose id is kHotkeyEndId, so
 * tests shorten it by moving that mark.
 */
#include "shell/Hotkeys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "framework/Handles.h"

namespace {

using WindowHandle = fw::Owned<HWND, DestroyWindow>;

// The window is never shown. It exists because a registration needs a window of the calling thread
// to receive WM_HOTKEY.
WindowHandle MakeWindow() {
    return WindowHandle(CreateWindowExA(0, "STATIC", "hotkeys", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                        nullptr));
}

// Whether another window can take the combination now; it gives it back at once.
bool IsFree(UINT modifiers, UINT key) {
    const WindowHandle other = MakeWindow();
    if (!RegisterHotKey(other.Get(), 1, modifiers, key)) return false;
    UnregisterHotKey(other.Get(), 1);
    return true;
}

HotkeyEntry Row(int id, std::int32_t value) {
    HotkeyEntry row{};
    row.id = id;
    // Going through SetHotkeyValue keeps the row's value, key and modifiers in step.
    SetHotkeyValue(row, value);
    return row;
}

class HotkeysTest : public testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(settings.Path());
        ASSERT_TRUE(window);
        // Tests overwrite rows and the end mark, so each one gets a fresh copy.
        CopyBuiltInHotkeys(table);
    }
    void TearDown() override {
        // Gives back what a test left registered, so the next test finds the combinations free.
        UnregisterHotkeys(window.Get(), table);
        DeleteFileA(settings.Path());
    }

    CSettingIO settings;
    WindowHandle window = MakeWindow();
    HotkeyTable table;
};

TEST_F(HotkeysTest, LoadsEveryStoredKeyByTheRowsId) {
    for (HotkeyEntry& row : table) SetHotkeyValue(row, 0x0F0F);  // stale values must go
    // Each id gets its own value, so a row that read another row's key is found out. Id 3, for
    // example, gets 0x144: Shift with key 0x44.
    for (int id = 0; id < kHotkeyCount; ++id)
        ASSERT_TRUE(settings.WriteInt("HOTKEY_SETUP", settings::NumberedKeyName(settings::kHotkeys, id).c_str(), 0x100 + 0x41 + id));
    LoadHotkeys(settings, table);
    for (int i = 0; i < kHotkeyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].value, 0x100 + 0x41 + table[i].id);
        EXPECT_EQ(table[i].key, 0x41 + table[i].id);
        EXPECT_EQ(table[i].modifiers, kHotkeyShift);
    }
    // Loading must leave the end mark alone.
    EXPECT_EQ(table[kHotkeyCount].id, kHotkeyEndId);
}

TEST_F(HotkeysTest, MissingKeysLoadAsNoHotkeyAndTheEighthRowReadsKeyinfo06) {
    ASSERT_TRUE(settings.WriteInt("HOTKEY_SETUP", "KEYINFO_06", 0x374));
    LoadHotkeys(settings, table);
    for (int i = 0; i < kHotkeyCount; ++i) EXPECT_EQ(table[i].value, i == 7 ? 0x374 : 0) << i;
    EXPECT_STREQ(table[7].name, "[壁紙チェンジャー] 次の壁紙にチェンジ");
}

TEST_F(HotkeysTest, StoredAs577RegistersCtrlAAsNumber7) {
    // If another program holds Ctrl + A, the test stops here and not at a misleading later check.
    ASSERT_TRUE(IsFree(MOD_CONTROL, 'A'));
    // 577 is 0x241: Ctrl (2) in the high byte and 'A' (0x41) in the low one.
    ASSERT_TRUE(settings.WriteInt("HOTKEY_SETUP", "KEYINFO_07", 577));
    LoadHotkeys(settings, table);
    EXPECT_EQ(RegisterHotkeys(window.Get(), table), 0);

    EXPECT_FALSE(IsFree(MOD_CONTROL, 'A'));  // ours now
    EXPECT_TRUE(IsFree(0, 'A'));             // the modifiers count
    // Registered under number 7: giving back number 7 frees it, another number is no hotkey of ours.
    EXPECT_FALSE(UnregisterHotKey(window.Get(), 6));
    EXPECT_TRUE(UnregisterHotKey(window.Get(), 7));
    EXPECT_TRUE(IsFree(MOD_CONTROL, 'A'));
}

TEST_F(HotkeysTest, EveryModifierFlagReachesTheSystem) {
    // Ctrl + Shift + Alt + Ext + F13: only the exact combination is held.
    table[0] = Row(0, 0x0F00 | VK_F13);
    table[1].id = kHotkeyEndId;
    ASSERT_EQ(RegisterHotkeys(window.Get(), table), 0);
    // The flags cannot be passed on as they are: stored Shift is 1 and Alt is 4, while MOD_ALT is
    // 1 and MOD_SHIFT is 4. Ext arrives as MOD_WIN.
    EXPECT_FALSE(IsFree(MOD_CONTROL | MOD_SHIFT | MOD_ALT | MOD_WIN, VK_F13));
    EXPECT_TRUE(IsFree(MOD_CONTROL | MOD_SHIFT | MOD_ALT, VK_F13));
}

TEST_F(HotkeysTest, ARefusedCombinationLeavesTheOthersRegisteredWithoutAMessage) {
    const WindowHandle otherProgram = MakeWindow();
    ASSERT_TRUE(RegisterHotKey(otherProgram.Get(), 1, MOD_CONTROL | MOD_ALT, VK_F14));
    table[0] = Row(3, 0x0600 | VK_F14);  // Ctrl + Alt + F14: taken
    table[1] = Row(4, 0);                // no hotkey
    table[2] = Row(5, 0x0600 | VK_F15);
    table[3].id = kHotkeyEndId;

    // The result counts refused rows. The row without a hotkey is not one of them, and the row
    // after the refusal is still registered.
    EXPECT_EQ(RegisterHotkeys(window.Get(), table), 1);
    EXPECT_FALSE(IsFree(MOD_CONTROL | MOD_ALT, VK_F15));
    EXPECT_FALSE(UnregisterHotKey(window.Get(), 3));  // the refused one is not ours
    UnregisterHotKey(otherProgram.Get(), 1);
}

TEST_F(HotkeysTest, UnregisterFreesEveryCombination) {
    table[0] = Row(0, 0x0200 | VK_F16);
    table[1] = Row(1, 0x0400 | VK_F16);
    table[2] = Row(2, 0);
    table[3].id = kHotkeyEndId;
    ASSERT_EQ(RegisterHotkeys(window.Get(), table), 0);
    EXPECT_FALSE(IsFree(MOD_CONTROL, VK_F16));
    EXPECT_FALSE(IsFree(MOD_ALT, VK_F16));

    UnregisterHotkeys(window.Get(), table);
    EXPECT_TRUE(IsFree(MOD_CONTROL, VK_F16));
    EXPECT_TRUE(IsFree(MOD_ALT, VK_F16));
}

TEST_F(HotkeysTest, OneRowOnAndOff) {
    const HotkeyEntry none = Row(9, 0);
    EXPECT_TRUE(RegisterHotkey(window.Get(), none, true));  // nothing to do
    EXPECT_TRUE(RegisterHotkey(window.Get(), none, false));

    const HotkeyEntry f17 = Row(9, 0x0100 | VK_F17);
    ASSERT_TRUE(RegisterHotkey(window.Get(), f17, true));
    EXPECT_FALSE(IsFree(MOD_SHIFT, VK_F17));
    // The system refuses a combination that is already registered, even for the same window and
    // number.
    EXPECT_FALSE(RegisterHotkey(window.Get(), f17, true));  // already held
    EXPECT_TRUE(RegisterHotkey(window.Get(), f17, false));
    EXPECT_TRUE(IsFree(MOD_SHIFT, VK_F17));
}

// Pressed keys reach the window as WM_HOTKEY with the row's id.
TEST_F(HotkeysTest, PressingTheCombinationPostsTheRowsNumber) {
    table[0] = Row(7, 577);
    table[1].id = kHotkeyEndId;
    ASSERT_EQ(RegisterHotkeys(window.Get(), table), 0);

    INPUT keys[4] = {};
    // Ctrl goes down before A and comes up after it, so no key stays pressed after the test.
    const WORD sequence[4][2] = {{VK_CONTROL, 0}, {'A', 0}, {'A', KEYEVENTF_KEYUP}, {VK_CONTROL, KEYEVENTF_KEYUP}};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = sequence[i][0];
        keys[i].ki.dwFlags = sequence[i][1];
    }
    ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);

    MSG message{};
    bool received = false;
    // Waits about a second at most, in steps of up to 10 ms. The filter leaves other messages in
    // the queue.
    for (int tries = 0; tries < 100 && !received; ++tries) {
        received = PeekMessageA(&message, window.Get(), WM_HOTKEY, WM_HOTKEY, PM_REMOVE) != FALSE;
        if (!received) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    ASSERT_TRUE(received);
    EXPECT_EQ(message.wParam, 7u);
    // WM_HOTKEY has the modifiers in the low word and the key in the high word, the reverse of the
    // stored order.
    EXPECT_EQ(LOWORD(message.lParam), MOD_CONTROL);
    EXPECT_EQ(HIWORD(message.lParam), 'A');
}

}  // namespace
