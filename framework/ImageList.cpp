#include "framework/ImageList.h"

#include <utility>

#include "framework/Application.h"
#include "framework/Handles.h"

CImageList::~CImageList() {
    if (list_) ImageList_Destroy(list_);
}

bool CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (list_) ImageList_Destroy(list_);
    list_ = ImageList_Create(cx, cy, flags, initial, grow);
    return list_ != nullptr;
}

int CImageList::AddIcon(UINT iconId) {
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list_, &cx, &cy)) return -1;
    fw::Icon icon(static_cast<HICON>(
        LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(iconId), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR)));
    if (!icon) return -1;
    return ImageList_AddIcon(list_, icon.Get());
}

int CImageList::Add(HBITMAP bitmap, HBITMAP mask) { return list_ ? ImageList_Add(list_, bitmap, mask) : -1; }

int CImageList::GetImageCount() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

HIMAGELIST CImageList::Detach() { return std::exchange(list_, nullptr); }
