/*
 * Makes an image list and adds icons or bitmaps to it through the fw wrappers, with -1 or 0 as the
 * answer when there is no list.
 */
#include "framework/ImageList.h"

#include "framework/Application.h"
#include "framework/CommonControls.h"

bool CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    list_.Reset(fw::CreateImageList(cx, cy, flags, initial, grow));
    return static_cast<bool>(list_);
}

int CImageList::AddIcon(UINT iconId) {
    int cx = 0, cy = 0;
    if (!fw::ImageListIconSize(list_.Get(), &cx, &cy)) return -1;
    fw::Icon icon(static_cast<HICON>(
        LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(iconId), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR)));
    // The icon was loaded without LR_SHARED, so it belongs to this function and is destroyed on
    // return.
    if (!icon) return -1;
    return fw::AddIconToImageList(list_.Get(), icon.Get());
}

int CImageList::Add(HBITMAP bitmap, HBITMAP mask) { return list_ ? fw::AddBitmapToImageList(list_.Get(), bitmap, mask) : -1; }

int CImageList::GetImageCount() const { return list_ ? fw::ImageListCount(list_.Get()) : 0; }
