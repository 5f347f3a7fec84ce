// Replacing a generated file safely: the new content goes to a temporary file
// in the target's folder, which is moved over the target only once it is
// complete, so a failure half-way leaves the old file as it was.
#pragma once

#include <cstdio>

#include "base/PathText.h"

class SafeFileWrite {
public:
    // What Commit does when the target already exists.
    enum class Existing { Replace, Keep };

    // Creates the temporary file beside target; File() is null when that fails.
    explicit SafeFileWrite(const char* target);
    // Removes the temporary file unless it was committed.
    ~SafeFileWrite();
    SafeFileWrite(const SafeFileWrite&) = delete;
    SafeFileWrite& operator=(const SafeFileWrite&) = delete;

    // The open temporary file to write the new content to; null once committed.
    std::FILE* File() const { return file_; }
    // Closes the temporary file and moves it to the target (over an existing
    // one only with Existing::Replace, never over a read-only one). On any failure the temporary file is
    // removed and the target is untouched.
    bool Commit(Existing existing = Existing::Replace);

private:
    void Discard();

    char target_[kPathBytes] = {};
    char temporary_[kPathBytes] = {};
    std::FILE* file_ = nullptr;
};
