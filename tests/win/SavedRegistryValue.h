// A value of the user's registry as a test found it (or its absence), put
// back exactly when the guard goes: tests never leave the user's settings changed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handles.h"
#include "services/RegistryText.h"

class SavedValue {
public:
    // The value name of HKCU\key.
    SavedValue(const char* key, const char* name) : key_(key), name_(name) {
        const fw::RegKey k = OpenUserKey(key, KEY_QUERY_VALUE);
        if (!k) return;
        DWORD bytes = 0;
        if (RegQueryValueExA(k.Get(), name, nullptr, &type_, nullptr, &bytes) != ERROR_SUCCESS) return;
        data_.resize(bytes);
        if (RegQueryValueExA(k.Get(), name, nullptr, &type_, data_.data(), &bytes) == ERROR_SUCCESS) present_ = true;
    }
    ~SavedValue() { Restore(); }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

    void Restore() const {
        const fw::RegKey k = OpenUserKey(key_.c_str(), KEY_SET_VALUE);
        if (!k) return;
        if (present_)
            RegSetValueExA(k.Get(), name_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
        else
            RegDeleteValueA(k.Get(), name_.c_str());
    }

private:
    std::string key_;
    std::string name_;
    bool present_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};
