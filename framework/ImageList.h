// CImageList: owns one image list and destroys it, unless it was handed on with Detach.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Handles.h"

class CImageList {
public:
    // A new list of cx x cy images (ILC_ flags: colour depth, ILC_MASK), room
    // for initial images, growing by grow; any list held before is destroyed.
    bool Create(int cx, int cy, UINT flags, int initial, int grow);

    // Adds the icon resource at the list's image size; its index, or -1.
    int AddIcon(UINT iconId);
    // Adds the bitmap (and its mask, may be null); the index of its first image,
    // or -1. The list copies both: the caller keeps its bitmaps.
    int Add(HBITMAP bitmap, HBITMAP mask);
    int GetImageCount() const;

    HIMAGELIST GetSafeHandle() const { return list_.Get(); }
    // Gives the list up, to a control that destroys it with itself.
    HIMAGELIST Detach() { return list_.Release(); }

private:
    fw::ImageListHandle list_;
};
