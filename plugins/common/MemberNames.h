// Names of archive members in the system code page, scanned one character at
// a time: the trail byte of a double-byte character may be '\' or a letter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A name stored in UTF-8, in the system code page. A character the code page
// lacks becomes '_', never a look-alike (a best fit of U+00A5 would be the
// separator '\' in code page 932); false when the bytes are not UTF-8.
bool Utf8ToSystemName(const uint8_t* utf8, size_t length, std::string& name);

// True when both names are the same; with ignoreCase, ASCII letters match
// regardless of case (double-byte characters always match exactly).
bool SameMemberName(const char* a, const char* b, bool ignoreCase);

// True when name can only make one file inside a folder: not empty, not "."
// or "..", and free of separators, a drive colon, wildcards and control
// characters. A member named "..\x" must not be written beside the folder.
bool IsPlainFileName(const char* name);

// The folder, a '\' unless it ends in one, and the name.
std::string JoinFolderAndName(const char* folder, const char* name);
