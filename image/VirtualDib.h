// CVirtualDib: owns a current picture, a spare copy to restore it from after
// filters, and a DrawDib handle to draw it with.
#pragma once

#include <windows.h>
#include <vfw.h>

#include <cstddef>

#include "base/PackedDib.h"
#include "framework/Handles.h"
#include "image/core/Progress.h"

// Draws a width x height part of block from (sourceX, sourceY), measured from
// its top-left, stretched into the destination rectangle.
bool DrawBlock(HDRAWDIB drawer, HDC dc, const PackedDib& block, const RECT& destination, int sourceX, int sourceY,
               int sourceWidth, int sourceHeight);

class CVirtualDib {
public:
    CVirtualDib() = default;
    ~CVirtualDib() { Release(); }
    CVirtualDib(const CVirtualDib&) = delete;
    CVirtualDib& operator=(const CVirtualDib&) = delete;

    // Reads the BMP that starts offset bytes into the file (an album body, say;
    // it must start within the file's first 2000 bytes, the header sample). With
    // dc it is converted to 24 bits: a conversion that fails before letting
    // the picture go keeps its depth; one that lost it fails the load.
    bool LoadBmp(const char* path, size_t offset, HDC dc = nullptr);
    // Takes the block. With dc it is converted to 24 bits (failing as LoadBmp
    // does); without, the spare becomes its copy. An unknown bit count fails
    // and keeps the block.
    bool Attach(PackedDib block, HDC dc = nullptr);
    // Replaces current and spare by a 24-bit drawing of current (dc null: the
    // screen) unless current is already in the working form. When the drawing
    // fails both stay; when the spare cannot be had after they were let go,
    // the object is left empty.
    bool ConvertTo24(HDC dc = nullptr);

    // The whole picture stretched into the rectangle; false without a picture
    // or a drawer.
    bool Draw(HDC dc, int x, int y, int width, int height);
    // A width x height part from (sourceX, sourceY), measured from the top-left, 1:1.
    bool DrawPart(HDC dc, int x, int y, int sourceX, int sourceY, int width, int height);

    // Transforms and filters of the current picture (the spare keeps the
    // picture as it was); progress, when given, follows them.
    bool Resize(int width, int height, Progress* progress = nullptr);
    bool Mirror();
    bool Flip();
    bool RotateRight();
    bool RotateLeft();
    bool Rotate180();
    bool Monochrome(Progress* progress = nullptr);
    bool Sepia(Progress* progress = nullptr);
    bool Invert(Progress* progress = nullptr);
    bool RotateChannels(Progress* progress = nullptr);
    bool AdjustHsl(int hue, int saturation, int lightness, Progress* progress = nullptr);
    bool FillSolid(COLORREF colour, Progress* progress = nullptr);
    void ScaleBrightness(int factor, Progress* progress = nullptr);

    SIZE GetSize() const;
    uint8_t* Bits();
    void SaveSpare();
    void RestoreSpare();
    void SwapSpare();
    void Release();

    PackedDib& Current() { return current_; }
    const PackedDib& Spare() const { return spare_; }

private:
    bool OpenDrawer();
    bool CanDraw() const;
    // After a conversion: true while a picture is held, else everything is let go.
    bool KeepsPicture();

    PackedDib current_;
    PackedDib spare_;
    fw::DrawDibHandle drawer_;
};
