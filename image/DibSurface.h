// A 24-bit drawing surface: a memory device context with a bottom-up DIB
// section selected into it, taken back out as a working-form packed bitmap.
#pragma once

#include <windows.h>

#include <optional>

#include "base/PackedDib.h"
#include "framework/Handles.h"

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
    // A new working-form block of the surface's rows, its header with an image
    // size of 0 like every decoded picture's; empty when it cannot be allocated.
    PackedDib Snapshot() const;
    void Close();

private:
    // Declared in the order they are made: they go in the opposite one.
    fw::MemoryDc dc_;
    fw::Bitmap section_;
    std::optional<fw::SelectedObject> selected_;
    const uint8_t* rows_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
