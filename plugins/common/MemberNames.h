// Names of archive members in the system code page, scanned one character at
// a time: the trail byte of a double-byte character may be '\' or a letter.
#pragma once

#include <string>

// True when both names are the same; with ignoreCase, ASCII letters match
// regardless of case (double-byte characters always match exactly).
bool SameMemberName(const char* a, const char* b, bool ignoreCase);

// True when name can only make one file inside a folder: not empty, not "."
// or "..", and free of separators, a drive colon, wildcards and control
// characters. A member named "..\x" must not be written beside the folder.
bool IsPlainFileName(const char* name);

// The folder, a '\' unless it ends in one, and the name.
std::string JoinFolderAndName(const char* folder, const char* name);
