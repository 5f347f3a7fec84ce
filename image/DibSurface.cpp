/*
 * Keeps a 24-bit bitmap selected into a memory DC for GDI to draw on, and copies its pixels out as
 * a separate PackedDib. Open drops any earlier surface, and a step that fails releases what was
 * built and is named in the result. Snapshot gives an empty block unless Open has succeeded.
 */
#include "image/DibSurface.h"

#include <cstring>

DibSurface::Step DibSurface::Open(HDC reference, int width, int height) {
    Close();
    dc_.Reset(CreateCompatibleDC(reference));
    if (!dc_) return Step::CompatibleDc;

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB};
    void* bits = nullptr;
    section_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section_ || !bits) {
        Close();
        return Step::Section;
    }
    selected_.emplace(dc_.Get(), section_.Get());
    if (GetCurrentObject(dc_.Get(), OBJ_BITMAP) != section_.Get()) {
        Close();
        return Step::Select;
    }
    BITMAP described{};
    if (GetObjectA(section_.Get(), sizeof described, &described) != sizeof described) {
        Close();
        return Step::Describe;
    }
    rows_ = static_cast<const uint8_t*>(bits);
    width_ = described.bmWidth;
    height_ = described.bmHeight;
    return Step::Ok;
}

PackedDib DibSurface::Snapshot() const {
    PackedDib block = PackedDib::Make24(width_, height_);
    if (!block || !rows_) return PackedDib();
    GdiFlush();  // drawing may still be queued
    std::memcpy(block.Bits(), rows_, block.Length() - kDibHeaderSize);
    block.Header().imageSize = 0;
    return block;
}

void DibSurface::Close() {
    // The order matters: GDI will not delete a bitmap still selected into a DC, so the selection
    // ends first.
    selected_.reset();
    section_.Reset();
    dc_.Reset();
    rows_ = nullptr;
    width_ = height_ = 0;
}
