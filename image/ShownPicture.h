// CShownPicture: a picture drawn on the screen at a size other than its own.
// The platform's stretch samples otherwise than the interpolating resize the
// composition uses, so the picture is scaled in memory the way a composition
// scales it, once per shown size, and that copy is drawn 1:1: what the user
// sees is what the wallpaper gets.
#pragma once

#include <windows.h>

#include "base/PackedDib.h"
#include "image/VirtualDib.h"

// A packed bitmap of any depth at its own size with its top-left at (x, y).
bool DrawAtOwnSize(HDC dc, const PackedDib& block, int x, int y);

// How a composition scales the picture.
enum class ShownScaling {
    Interpolated,  // the interpolating resize (Resize); other depths than 24 bits are stretched
    Stretched,     // the plain stretch of CVirtualDib::Draw into a memory surface
};

class CShownPicture {
public:
    CShownPicture() = default;
    CShownPicture(const CShownPicture&) = delete;
    CShownPicture& operator=(const CShownPicture&) = delete;

    // The picture at width x height with its top-left at (x, y): itself when
    // that is its size, else the copy at that size, made again when the size,
    // the scaling or the picture's own size changed. Without memory for the
    // copy the picture is stretched on the screen. False when nothing was drawn.
    bool Draw(HDC dc, CVirtualDib& picture, int x, int y, int width, int height, ShownScaling scaling);
    // The picture's pixels changed: the next Draw makes the copy again.
    void Forget() { copy_ = PackedDib(); }

private:
    struct Sizes {
        int pictureWidth;
        int pictureHeight;
        int width;
        int height;
        ShownScaling scaling;
        bool operator==(const Sizes& other) const;
    };

    static PackedDib MakeCopy(HDC dc, CVirtualDib& picture, const Sizes& sizes);

    PackedDib copy_;
    Sizes sizes_{};
};
