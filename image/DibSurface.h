// A 24-bit drawing surface: a memory device context with a bottom-up DIB
// section selected into it, taken back out as a working-form packed bitmap.
#pragma once

#include <windows.h>

#include "framework/Handles.h"
#include "image/core/PackedDib.h"

class DibSurface {
public:
    // Steps of Open, in order; the first that fails is reported.
    enum class Step { Ok, CompatibleDc, Section, Select, Describe };

    DibSurface() = default;
    ~DibSurface() { Close(); }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Makes the surface compatible with reference (null: the screen).
    Step Open(HDC reference, int width, int height);
    HDC Dc() const { return dc_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new 24-bit block of the surface's rows; empty when it cannot be allocated.
    PackedDib Snapshot() const;
    void Close();

private:
    fw::MemoryDc dc_;
    fw::Bitmap section_;
    HGDIOBJ previous_ = nullptr;
    const uint8_t* rows_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
