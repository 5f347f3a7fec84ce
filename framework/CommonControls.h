// The common controls library, loaded when the first window that needs it is
// made, not with the program: the resident tray program does without it. It
// is loaded by name, which the program's manifest binds to the side-by-side
// version 6 (a copy beside the program is not taken); its window classes are
// registered as it loads.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/SystemLibrary.h"

namespace fw {

// The library with its classes registered; its exports are null when it is missing.
SystemLibrary& CommonControls();
// Before a dialog or control of the library's classes is made.
void LoadCommonControls();

// The library's calls the program makes; each fails as the call does when the library is missing.
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ShowPropertySheet(const PROPSHEETHEADERA& header);
HIMAGELIST CreateImageList(int cx, int cy, UINT flags, int initial, int grow);
BOOL DestroyImageList(HIMAGELIST list);
BOOL ImageListIconSize(HIMAGELIST list, int* cx, int* cy);
int AddIconToImageList(HIMAGELIST list, HICON icon);
int AddBitmapToImageList(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask);
int ImageListCount(HIMAGELIST list);
COLORREF SetImageListBackground(HIMAGELIST list, COLORREF colour);
BOOL DrawFromImageList(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

}  // namespace fw
