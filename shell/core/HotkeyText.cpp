/*
 * Turns a stored key combination into display text. HotkeyText takes the value apart into the same
 * two bytes as SetHotkeyValue, then walks two constant tables: first the modifier prefixes, then
 * the key names. Both walks append to one string, so table order is the order of the text.
 */
#include "shell/core/HotkeyText.h"

#include "shell/core/HotkeyTable.h"

namespace {

// Codes may repeat in the table; the low byte of a stored value is matched against them.
struct KeyName {
    std::uint16_t code;
    const char* name;
};

// The virtual-key names without their "VK_" prefix, digits and letters as
// themselves, in the order a shared code's names are shown.
constexpr KeyName kKeyNames[] = {
    {0x30, "0"}, {0x31, "1"}, {0x32, "2"}, {0x33, "3"}, {0x34, "4"}, {0x35, "5"}, {0x36, "6"}, {0x37, "7"},
    {0x38, "8"}, {0x39, "9"}, {0x41, "A"}, {0x42, "B"}, {0x43, "C"}, {0x44, "D"}, {0x45, "E"}, {0x46, "F"},
    {0x47, "G"}, {0x48, "H"}, {0x49, "I"}, {0x4A, "J"}, {0x4B, "K"}, {0x4C, "L"}, {0x4D, "M"}, {0x4E, "N"},
    {0x4F, "O"}, {0x50, "P"}, {0x51, "Q"}, {0x52, "R"}, {0x53, "S"}, {0x54, "T"}, {0x55, "U"}, {0x56, "V"},
    {0x57, "W"}, {0x58, "X"}, {0x59, "Y"}, {0x5A, "Z"}, {0x01, "LBUTTON"}, {0x02, "RBUTTON"}, {0x03, "CANCEL"},
    {0x04, "MBUTTON"}, {0x08, "BACK"}, {0x09, "TAB"}, {0x0C, "CLEAR"}, {0x0D, "RETURN"}, {0x10, "SHIFT"},
    {0x11, "CONTROL"}, {0x12, "MENU"}, {0x13, "PAUSE"}, {0x14, "CAPITAL"}, {0x15, "KANA"}, {0x15, "HANGEUL"},
    {0x15, "HANGUL"}, {0x17, "JUNJA"}, {0x18, "FINAL"}, {0x19, "HANJA"}, {0x19, "KANJI"}, {0x1B, "ESCAPE"},
    {0x1C, "CONVERT"}, {0x1D, "NONCONVERT"}, {0x1E, "ACCEPT"}, {0x1F, "MODECHANGE"}, {0x20, "SPACE"},
    {0x21, "PRIOR"}, {0x22, "NEXT"}, {0x23, "END"}, {0x24, "HOME"}, {0x25, "LEFT"}, {0x26, "UP"}, {0x27, "RIGHT"},
    {0x28, "DOWN"}, {0x29, "SELECT"}, {0x2A, "PRINT"}, {0x2B, "EXECUTE"}, {0x2C, "SNAPSHOT"}, {0x2D, "INSERT"},
    {0x2E, "DELETE"}, {0x2F, "HELP"}, {0x5B, "LWIN"}, {0x5C, "RWIN"}, {0x5D, "APPS"}, {0x60, "NUMPAD0"},
    {0x61, "NUMPAD1"}, {0x62, "NUMPAD2"}, {0x63, "NUMPAD3"}, {0x64, "NUMPAD4"}, {0x65, "NUMPAD5"}, {0x66, "NUMPAD6"},
    {0x67, "NUMPAD7"}, {0x68, "NUMPAD8"}, {0x69, "NUMPAD9"}, {0x6A, "MULTIPLY"}, {0x6B, "ADD"}, {0x6C, "SEPARATOR"},
    {0x6D, "SUBTRACT"}, {0x6E, "DECIMAL"}, {0x6F, "DIVIDE"}, {0x70, "F1"}, {0x71, "F2"}, {0x72, "F3"}, {0x73, "F4"},
    {0x74, "F5"}, {0x75, "F6"}, {0x76, "F7"}, {0x77, "F8"}, {0x78, "F9"}, {0x79, "F10"}, {0x7A, "F11"},
    {0x7B, "F12"}, {0x7C, "F13"}, {0x7D, "F14"}, {0x7E, "F15"}, {0x7F, "F16"}, {0x80, "F17"}, {0x81, "F18"},
    {0x82, "F19"}, {0x83, "F20"}, {0x84, "F21"}, {0x85, "F22"}, {0x86, "F23"}, {0x87, "F24"}, {0x90, "NUMLOCK"},
    {0x91, "SCROLL"}, {0xA0, "LSHIFT"}, {0xA1, "RSHIFT"}, {0xA2, "LCONTROL"}, {0xA3, "RCONTROL"}, {0xA4, "LMENU"},
    {0xA5, "RMENU"}, {0xE5, "PROCESSKEY"}, {0xF6, "ATTN"}, {0xF7, "CRSEL"}, {0xF8, "EXSEL"}, {0xF9, "EREOF"},
    {0xFA, "PLAY"}, {0xFB, "ZOOM"}, {0xFC, "NONAME"}, {0xFD, "PA1"}, {0xFE, "OEM_CLEAR"}
};

// A flag is one bit of the stored modifiers, and the prefix carries its own " + ", so prefixes and
// key name join without further separators.
struct ModifierPrefix {
    std::uint16_t flag;
    const char* prefix;
};
// The order here, not the bit order, decides the text: modifiers 3 gives "Ctrl + Shift + ".
constexpr ModifierPrefix kModifierPrefixes[] = {
    {kHotkeyCtrl, "Ctrl + "}, {kHotkeyShift, "Shift + "}, {kHotkeyAlt, "Alt + "}, {kHotkeyExt, "Ext + "}};

constexpr char kNoHotkey[] = "[未登録]";

}  // namespace

// For example 0x0241 has key 0x41 and modifiers 2, which gives "Ctrl + A".
std::string HotkeyText(std::int32_t value) {
    // Only a value of exactly 0 counts as unregistered. A value with modifiers but key 0 still
    // lists its prefixes, with no key name after them.
    if (value == 0) return kNoHotkey;
    const auto key = static_cast<std::uint16_t>(value & 0xFF);
    const auto modifiers = static_cast<std::uint16_t>((value >> 8) & 0xFF);
    std::string text;
    for (const ModifierPrefix& modifier : kModifierPrefixes)
        if (modifiers & modifier.flag) text += modifier.prefix;
    // The loop runs on after a match, so code 0x15 gives "KANAHANGEULHANGUL". Stopping at the
    // first match would change the text shown for shared codes.
    for (const KeyName& row : kKeyNames)
        if (row.code == key) text += row.name;
    return text;
}
