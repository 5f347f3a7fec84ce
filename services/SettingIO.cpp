/*
 * Reads and writes the settings through the Windows private-profile calls, all using the path
 * built in the constructor. The numbered-key methods turn an index into a key name and then go
 * through the plain section-and-key methods. A window's placement is stored as a single text,
 * formatted on writing and parsed on reading.
 */
#include "services/SettingIO.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/ShiftJis.h"
#include "services/ProgramFolder.h"

CSettingIO::CSettingIO() { ProgramFilePath(settings::kFileName, path_, sizeof path_); }

int CSettingIO::ReadInt(const char* section, const char* key, int def) const {
    // The call returns an unsigned number, and the cast brings the sign back: a stored -5 arrives
    // as 4294967291 and becomes -5.
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, path_));
}

std::string CSettingIO::ReadString(const char* section, const char* key, const char* def, char* out,
                                   std::size_t outSize) const {
    // The extra byte is for the terminator; longer stored text is cut to kMaxValueLength bytes.
    char value[settings::kMaxValueLength + 1] = {};
    const DWORD length = GetPrivateProfileStringA(section, key, def ? def : "", value, sizeof value, path_);
    if (out) sjis::CopyText(out, outSize, value, length);
    return std::string(value, length);
}

bool CSettingIO::WriteInt(const char* section, const char* key, int value) const {
    // The longest int, -2147483648, takes 11 characters and a terminator, so 16 bytes are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileStringA(section, key, text, path_) != FALSE;
}

bool CSettingIO::WriteString(const char* section, const char* key, const char* text) const {
    char value[settings::kMaxValueLength + 1];
    sjis::CopyText(value, sizeof value, text, std::strlen(text));
    return WritePrivateProfileStringA(section, key, value, path_) != FALSE;
}

bool CSettingIO::WriteString(const char* section, const char* key, const std::string& text) const {
    return WriteString(section, key, text.c_str());
}

int CSettingIO::Read(const settings::NumberedKeys& keys, int index) const {
    // The key name is a temporary string that lives until the whole call has returned, so its
    // c_str() stays valid throughout.
    return ReadInt(keys.section, settings::NumberedKeyName(keys, index).c_str(), keys.fallback);
}

std::string CSettingIO::ReadText(const settings::NumberedKeys& keys, int index) const {
    return ReadString(keys.section, settings::NumberedKeyName(keys, index).c_str());
}

std::vector<std::string> CSettingIO::ReadTexts(const settings::NumberedKeys& keys, int limit) const {
    std::vector<std::string> texts;
    for (int i = 0; i < limit; ++i) {
        std::string text = ReadText(keys, i);
        // A gap ends the list: with keys 0, 1 and 3 set and 2 missing, two texts come back.
        if (text.empty()) break;
        texts.push_back(std::move(text));
    }
    return texts;
}

bool CSettingIO::Write(const settings::NumberedKeys& keys, int index, int value) const {
    return WriteInt(keys.section, settings::NumberedKeyName(keys, index).c_str(), value);
}

bool CSettingIO::Write(const settings::NumberedKeys& keys, int index, const std::string& text) const {
    return WriteString(keys.section, settings::NumberedKeyName(keys, index).c_str(), text);
}

int CSettingIO::ReadWindowData(const char* key, WindowData& data) const {
    const std::string text = ReadString(settings::kSystemData, key, "");
    // A missing key gives an empty text, which skips the parsing and leaves data as the caller had
    // it.
    return !text.empty() && ParseWindowData(text.c_str(), data) ? 1 : 0;
}

int CSettingIO::WriteWindowData(const char* key, const WindowData& data) const {
    char text[kWindowDataTextBytes];
    FormatWindowData(data, text);
    return WriteString(settings::kSystemData, key, text) ? 1 : 0;
}
