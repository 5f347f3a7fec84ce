// The fonts the windows give their controls.
#pragma once

#include <windows.h>

#include "framework/Handles.h"

// Creates a Shift_JIS TrueType font (modern family, variable pitch, proof
// quality) of the given height, weight and face into font; with apply, the
// dialog's control takes it (redrawn). False, font unchanged, when it cannot
// be created.
bool CreateDialogFont(HWND dialog, fw::Font& font, int control, int height, int weight, const char* faceName,
                      bool apply);
