// CSettingIO: the settings file PinWall.ini beside the executable. Nothing is
// cached: every read goes to the file and every write to the file at once, so
// all holders see one another's changes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/PathText.h"
#include "services/core/SettingsSchema.h"
#include "services/core/WindowData.h"

class CSettingIO {
public:
    CSettingIO();

    // The key's signed decimal value; def when the key is missing, 0 when its text is no number.
    int ReadInt(const char* section, const char* key, int def) const;
    // The key's text, or def (empty when null) when the key is missing. When out
    // is given the text is copied there too, cut to outSize at a character boundary.
    std::string ReadString(const char* section, const char* key, const char* def = nullptr, char* out = nullptr,
                           std::size_t outSize = kPathBytes) const;
    // Writes the value as decimal text; false when the file could not be written
    // (held open by another program, a folder in its place, a read-only file).
    bool WriteInt(const char* section, const char* key, int value) const;
    // Writes the text (cut to kMaxValueLength); false when the file could not be written.
    bool WriteString(const char* section, const char* key, const char* text) const;
    bool WriteString(const char* section, const char* key, const std::string& text) const;

    // The schema's keys (services/core/SettingsSchema.h), each with its own
    // section and default; a plain Key's default is the caller's, found at run time.
    int Read(const settings::IntKey& key) const { return ReadInt(key.section, key.name, key.fallback); }
    int Read(const settings::Key& key, int fallback) const { return ReadInt(key.section, key.name, fallback); }
    int Read(const settings::NumberedKeys& keys, int index) const;
    std::string ReadText(const settings::TextKey& key, char* out = nullptr, std::size_t outSize = kPathBytes) const {
        return ReadString(key.section, key.name, key.fallback, out, outSize);
    }
    std::string ReadText(const settings::Key& key, const char* fallback, char* out = nullptr,
                         std::size_t outSize = kPathBytes) const {
        return ReadString(key.section, key.name, fallback, out, outSize);
    }
    // The empty text when the key is missing.
    std::string ReadText(const settings::NumberedKeys& keys, int index) const;
    // The texts of keys 0, 1, ... up to the first empty one, at most limit.
    std::vector<std::string> ReadTexts(const settings::NumberedKeys& keys, int limit) const;
    bool Write(const settings::Key& key, int value) const { return WriteInt(key.section, key.name, value); }
    bool Write(const settings::Key& key, const char* text) const { return WriteString(key.section, key.name, text); }
    bool Write(const settings::Key& key, const std::string& text) const { return Write(key, text.c_str()); }
    bool Write(const settings::NumberedKeys& keys, int index, int value) const;
    bool Write(const settings::NumberedKeys& keys, int index, const std::string& text) const;

    // A window's placement from "SystemData": 1 when all ten values were read.
    int ReadWindowData(const char* key, WindowData& data) const;
    // 1 when the placement was written, 0 when the file could not be written.
    int WriteWindowData(const char* key, const WindowData& data) const;

    const char* Path() const { return path_; }

private:
    char path_[kPathBytes] = {};
};
