// The DrawDib calls of the video-for-Windows library, which is loaded from the
// system folder when a picture is first drawn: the resident program does not
// carry it.
#pragma once

#include <windows.h>
#include <vfw.h>

namespace fw {

// Null when the library or the drawer cannot be had.
HDRAWDIB OpenDrawDib();
void CloseDrawDib(HDRAWDIB drawer);
UINT RealizeDrawDib(HDRAWDIB drawer, HDC dc, BOOL background);
BOOL DrawDibPicture(HDRAWDIB drawer, HDC dc, const RECT& destination, BITMAPINFOHEADER* header, void* bits,
                    int sourceX, int sourceY, int sourceWidth, int sourceHeight, UINT flags);

}  // namespace fw
