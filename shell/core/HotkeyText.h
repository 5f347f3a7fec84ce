// The text the hotkey page shows for a stored key combination.
#pragma once

#include <cstdint>
#include <string>

// "[未登録]" for 0; otherwise the modifiers ("Ctrl + ", "Shift + ", "Alt + ",
// "Ext + ", each only when set) and the name of the key. A key code shared by
// several names shows them all run together in table order; a code without a
// name adds nothing.
std::string HotkeyText(std::int32_t value);
