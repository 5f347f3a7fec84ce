/*
 * Reaches the common controls through exports looked up by name, so the program needs no static
 * link to them. Each wrapper passes its arguments to CallExport together with the value to return
 * when the export is not found. CallExport goes through CommonControls, whose first call loads the
 * library and registers the window classes, so registration is attempted before any wrapped
 * function runs.
 */
#include "framework/CommonControls.h"

namespace fw {
namespace {

// Calls the library's export name as a Function, or answers failed when it cannot be had.
template <typename Function, typename Result, typename... Arguments>
Result CallExport(const char* name, Result failed, Arguments... arguments) {
    // Function is a type taken with decltype in the wrappers, which does not evaluate the name and
    // so creates no import. The leading :: there picks the SDK declaration over the fw function of
    // the same name.
    const auto call = CommonControls().Find<Function>(name);
    return call ? call(arguments...) : failed;
}

}  // namespace

SystemLibrary& CommonControls() {
    static SystemLibrary library("comctl32.dll", SystemLibrary::Source::Manifest);
    // A static initialiser runs the registration once. It asks library directly, because calling
    // CommonControls here would re-enter an initialisation still in progress.
    static const bool registered = [] {
        const auto initialise = library.Find<decltype(InitCommonControlsEx)>("InitCommonControlsEx");
        const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                                                 ICC_HOTKEY_CLASS | ICC_PROGRESS_CLASS |
                                                                 ICC_UPDOWN_CLASS};
        return initialise && initialise(&controls);
    }();
    // The result is not passed on: callers get the library even when registration failed.
    static_cast<void>(registered);
    return library;
}

void LoadCommonControls() { CommonControls(); }

BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
    return CallExport<decltype(::SetWindowSubclass)>("SetWindowSubclass", FALSE, window, procedure, id, data);
}

BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
    return CallExport<decltype(::RemoveWindowSubclass)>("RemoveWindowSubclass", FALSE, window, procedure, id);
}

LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallExport<decltype(::DefSubclassProc)>("DefSubclassProc", LRESULT{0}, window, message, wParam, lParam);
}

INT_PTR ShowPropertySheet(const PROPSHEETHEADERA& header) {
    // Failure is -1 because 0 is a valid result of a property sheet.
    return CallExport<decltype(::PropertySheetA)>("PropertySheetA", INT_PTR{-1}, &header);
}

HIMAGELIST CreateImageList(int cx, int cy, UINT flags, int initial, int grow) {
    return CallExport<decltype(::ImageList_Create)>("ImageList_Create", HIMAGELIST{}, cx, cy, flags, initial, grow);
}

BOOL DestroyImageList(HIMAGELIST list) {
    return CallExport<decltype(::ImageList_Destroy)>("ImageList_Destroy", FALSE, list);
}

BOOL ImageListIconSize(HIMAGELIST list, int* cx, int* cy) {
    return CallExport<decltype(::ImageList_GetIconSize)>("ImageList_GetIconSize", FALSE, list, cx, cy);
}

int AddIconToImageList(HIMAGELIST list, HICON icon) {
    // The first -1 is the failure result; the second is the image index, which tells
    // ImageList_ReplaceIcon to append the icon.
    return CallExport<decltype(::ImageList_ReplaceIcon)>("ImageList_ReplaceIcon", -1, list, -1, icon);
}

int AddBitmapToImageList(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask) {
    return CallExport<decltype(::ImageList_Add)>("ImageList_Add", -1, list, bitmap, mask);
}

int ImageListCount(HIMAGELIST list) {
    return CallExport<decltype(::ImageList_GetImageCount)>("ImageList_GetImageCount", 0, list);
}

COLORREF SetImageListBackground(HIMAGELIST list, COLORREF colour) {
    return CallExport<decltype(::ImageList_SetBkColor)>("ImageList_SetBkColor", CLR_NONE, list, colour);
}

BOOL DrawFromImageList(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return CallExport<decltype(::ImageList_Draw)>("ImageList_Draw", FALSE, list, index, dc, x, y, style);
}

}  // namespace fw
