// CVirtualDib: owns a current picture, a spare copy to restore it from after
// filters, and a DrawDib handle to draw it with.
#pragma once

#include <windows.h>
#include <vfw.h>

#include <cstddef>

#include "image/core/PackedDib.h"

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

    // Reads the BMP that starts offset bytes into the file (an album body, say);
    // with dc, converts it to 24 bits (a failed conversion keeps its depth).
    bool LoadBmp(const char* path, size_t offset, HDC dc = nullptr);
    // Takes the block. With dc it is converted to 24 bits; without, the spare
    // becomes its copy. An unknown bit count fails and keeps the block.
    bool Attach(PackedDib block, HDC dc = nullptr);
    // Replaces current and spare by a 24-bit drawing of current (dc null: the screen).
    bool ConvertTo24(HDC dc = nullptr);

    // The whole picture stretched into the rectangle.
    bool Draw(HDC dc, int x, int y, int width, int height);
    // A width x height part from (sourceX, sourceY), measured from the top-left, 1:1.
    bool DrawPart(HDC dc, int x, int y, int sourceX, int sourceY, int width, int height);

    // Transforms and filters of the current picture (the spare keeps the
    // picture as it was); bar, when given, is a progress bar that follows them.
    bool Resize(int width, int height, HWND bar = nullptr);
    bool Mirror();
    bool Flip();
    bool RotateRight();
    bool RotateLeft();
    bool Rotate180();
    bool Monochrome(HWND bar = nullptr);
    bool Sepia(HWND bar = nullptr);
    bool Invert(HWND bar = nullptr);
    bool RotateChannels(HWND bar = nullptr);
    bool AdjustHsl(int hue, int saturation, int lightness, HWND bar = nullptr);
    bool FillSolid(COLORREF colour);
    void ScaleBrightness(int factor, HWND bar = nullptr);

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

    PackedDib current_;
    PackedDib spare_;
    HDRAWDIB drawer_ = nullptr;
};
