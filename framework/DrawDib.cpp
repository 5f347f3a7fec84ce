#include "framework/DrawDib.h"

#include "framework/SystemLibrary.h"

namespace fw {
namespace {

SystemLibrary& VideoForWindows() {
    static SystemLibrary library("msvfw32.dll");
    return library;
}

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
    return draw ? draw(drawer, dc, destination.left, destination.top, destination.right - destination.left,
                       destination.bottom - destination.top, header, bits, sourceX, sourceY, sourceWidth,
                       sourceHeight, flags)
                : FALSE;
}

}  // namespace fw
