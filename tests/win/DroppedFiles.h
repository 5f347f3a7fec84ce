// Files dropped on a window as the shell drops them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Sends WM_DROPFILES with a DROPFILES block holding the names one after the
// other, each with its zero, and one more zero; the window frees the block.
void DropFiles(HWND window, const std::vector<std::string>& names);
