#include "framework/ImageList.h"

#include "framework/Application.h"

bool CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    list_.Reset(ImageList_Create(cx, cy, flags, initial, grow));
    return static_cast<bool>(list_);
}

int CImageList::AddIcon(UINT iconId) {
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list_.Get(), &cx, &cy)) return -1;
    fw::Icon icon(static_cast<HICON>(
        LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(iconId), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR)));
    if (!icon) return -1;
    return ImageList_AddIcon(list_.Get(), icon.Get());
}

int CImageList::Add(HBITMAP bitmap, HBITMAP mask) { return list_ ? ImageList_Add(list_.Get(), bitmap, mask) : -1; }

int CImageList::GetImageCount() const { return list_ ? ImageList_GetImageCount(list_.Get()) : 0; }
