#include "framework/DrawDib.h"

#include "framework/SystemLibrary.h"

namespace fw {
namespace {

SystemLibrary& VideoForWindows() {
    static SystemLibrary library("msvfw32.dll");
    return library;
}

// Wine's DrawDib stretches with the context's own mode, whose default
// (BLACKONWHITE) ANDs together the pixels a shrink drops: photos come out in
// bands of false colour. Windows' DrawDib keeps one pixel of those it drops,
// as COLORONCOLOR does; the context gets its mode back.
class KeptPixelStretch {
public:
    explicit KeptPixelStretch(HDC dc) : dc_(dc), previous_(SetStretchBltMode(dc, COLORONCOLOR)) {}
    ~KeptPixelStretch() {
        if (previous_) SetStretchBltMode(dc_, previous_);
    }
    KeptPixelStretch(const KeptPixelStretch&) = delete;
    KeptPixelStretch& operator=(const KeptPixelStretch&) = delete;

private:
    HDC dc_;
    int previous_;
};

}  // namespace

HDRAWDIB OpenDrawDib() {
    const auto open = VideoForWindows().Find<decltype(DrawDibOpen)>("DrawDibOpen");
    return open ? open() : nullptr;
}

void CloseDrawDib(HDRAWDIB drawer) {
    if (const auto close = VideoForWindows().Find<decltype(DrawDibClose)>("DrawDibClose")) close(drawer);
}

UINT RealizeDrawDib(HDRAWDIB drawer, HDC dc, BOOL background) {
    const auto realize = VideoForWindows().Find<decltype(DrawDibRealize)>("DrawDibRealize");
    return realize ? realize(drawer, dc, background) : 0;
}

BOOL DrawDibPicture(HDRAWDIB drawer, HDC dc, const RECT& destination, BITMAPINFOHEADER* header, void* bits,
                    int sourceX, int sourceY, int sourceWidth, int sourceHeight, UINT flags) {
    const auto draw = VideoForWindows().Find<decltype(DrawDibDraw)>("DrawDibDraw");
    const KeptPixelStretch stretch(dc);
    return draw ? draw(drawer, dc, destination.left, destination.top, destination.right - destination.left,
                       destination.bottom - destination.top, header, bits, sourceX, sourceY, sourceWidth,
                       sourceHeight, flags)
                : FALSE;
}

}  // namespace fw
