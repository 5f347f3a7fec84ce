/*
 * Draws a picture at a requested size and keeps the scaled copy for later paints. Draw paints
 * directly when the sizes already agree; otherwise it reuses or remakes copy_, and lets the
 * picture stretch itself if no copy could be made. The copy is matched by sizes and scaling, not
 * by pixels, so Forget is needed after the picture's contents change.
 */
#include "image/ShownPicture.h"

#include "image/DibSurface.h"
#include "image/core/Resize.h"

bool DrawAtOwnSize(HDC dc, const PackedDib& block, int x, int y) {
    if (!block.IsWellFormed()) return false;
    const DibHeader& h = block.Header();
    return SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(h.width), static_cast<DWORD>(h.height), 0, 0, 0,
                             static_cast<UINT>(h.height), block.Bits(),
                             reinterpret_cast<const BITMAPINFO*>(block.Data()), DIB_RGB_COLORS) != 0;
}

bool CShownPicture::Sizes::operator==(const Sizes& other) const {
    return pictureWidth == other.pictureWidth && pictureHeight == other.pictureHeight && width == other.width &&
           height == other.height && scaling == other.scaling;
}

bool CShownPicture::Draw(HDC dc, CVirtualDib& picture, int x, int y, int width, int height, ShownScaling scaling) {
    const PackedDib& held = picture.Current();
    if (!held.IsWellFormed() || width <= 0 || height <= 0) return false;
    const Sizes sizes{held.Header().width, held.Header().height, width, height, scaling};
    if (sizes.pictureWidth == width && sizes.pictureHeight == height) {
        Forget();
        return DrawAtOwnSize(dc, held, x, y);
    }
    // A failed attempt leaves copy_ empty, so the next paint tries again even at the same sizes.
    if (!copy_ || !(sizes_ == sizes)) {
        copy_ = MakeCopy(dc, picture, sizes);
        sizes_ = sizes;
    }
    return copy_ ? DrawAtOwnSize(dc, copy_, x, y) : picture.Draw(dc, x, y, width, height);
}

PackedDib CShownPicture::MakeCopy(HDC dc, CVirtualDib& picture, const Sizes& sizes) {
    PackedDib copy;
    // ResizedCopy is used only for working-form pictures; others are drawn scaled into a surface.
    if (sizes.scaling == ShownScaling::Interpolated && picture.Current().IsWorkingForm())
        return ResizedCopy(picture.Current(), sizes.width, sizes.height, copy, nullptr) ? std::move(copy) : PackedDib();
    DibSurface surface;
    if (surface.Open(dc, sizes.width, sizes.height) != DibSurface::Step::Ok ||
        !picture.Draw(surface.Dc(), 0, 0, sizes.width, sizes.height))
        return PackedDib();
    return surface.Snapshot();
}
