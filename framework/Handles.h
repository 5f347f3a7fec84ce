// Owning wrappers for Win32 handles: each closes its handle exactly once.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <vfw.h>

#include "base/UniqueHandle.h"

namespace fw {

using ::EmptyHandle;
using ::HandleTraits;
using ::Owned;
using ::UniqueHandle;

using KernelHandle = Owned<HANDLE, CloseHandle>;   // mutexes, processes, snapshots
using FileHandle = Owned<HANDLE, CloseHandle, EmptyHandle::Invalid>;
using FindHandle = Owned<HANDLE, FindClose, EmptyHandle::Invalid>;
using RegKey = Owned<HKEY, RegCloseKey>;
using Library = Owned<HMODULE, FreeLibrary>;
using LocalMemory = Owned<HLOCAL, LocalFree>;
using Font = Owned<HFONT, DeleteObject>;
using Bitmap = Owned<HBITMAP, DeleteObject>;
using Brush = Owned<HBRUSH, DeleteObject>;
using Pen = Owned<HPEN, DeleteObject>;
using MemoryDc = Owned<HDC, DeleteDC>;
using Icon = Owned<HICON, DestroyIcon>;
using Menu = Owned<HMENU, DestroyMenu>;
BOOL DestroyImageList(HIMAGELIST list);  // framework/CommonControls.h
using ImageListHandle = Owned<HIMAGELIST, DestroyImageList>;
void CloseDrawDib(HDRAWDIB drawer);  // framework/DrawDib.h
using DrawDibHandle = Owned<HDRAWDIB, CloseDrawDib>;

// A window's device context, released to the window it came from.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A local-memory handle locked for as long as this lives; Data() is null when
// the lock failed.
class LockedLocal {
public:
    explicit LockedLocal(HLOCAL memory) : memory_(memory), data_(memory ? LocalLock(memory) : nullptr) {}
    ~LockedLocal() {
        if (data_) LocalUnlock(memory_);
    }
    LockedLocal(const LockedLocal&) = delete;
    LockedLocal& operator=(const LockedLocal&) = delete;
    void* Data() const { return data_; }

private:
    HLOCAL memory_;
    void* data_;
};

}  // namespace fw
