// Reading text values of the current user's registry keys.
#pragma once

#include <windows.h>

#include "framework/Handles.h"

// The key of the current user, or none; a failed open hands back nothing to close.
fw::RegKey OpenUserKey(const char* path, REGSAM access);

// Reads a text value into out. The stored text may lack its terminator, so it
// is terminated here; a value that is missing, not text or longer than out
// reads as the empty text.
void ReadText(HKEY key, const char* name, char* out, DWORD outSize);
