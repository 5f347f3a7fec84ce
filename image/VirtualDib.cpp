#include "image/VirtualDib.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "image/BarProgress.h"
#include "image/DibSurface.h"
#include "image/core/Filters.h"
#include "image/core/Resize.h"
#include "image/core/BmpCodec.h"
#include "image/core/StdFile.h"

namespace {

bool StartsWithBm(const char* path, size_t offset) {
    UniqueFile file = OpenFile(path, "rb");
    char magic[2] = {};
    return file && SeekFromStart(file.get(), offset) && std::fread(magic, 1, 2, file.get()) == 2 &&
           magic[0] == 'B' && magic[1] == 'M';
}

}  // namespace

bool CVirtualDib::OpenDrawer() {
    drawer_ = DrawDibOpen();
    return drawer_ != nullptr;
}

void CVirtualDib::Release() {
    if (drawer_) DrawDibClose(drawer_);
    drawer_ = nullptr;
    current_ = PackedDib();
    spare_ = PackedDib();
}

bool CVirtualDib::LoadBmp(const char* path, size_t offset, HDC dc) {
    Release();
    if (!path || !*path || !OpenDrawer() || !StartsWithBm(path, offset)) {
        Release();
        return false;
    }
    PackedDib block;
    if (ReadBmp(path, offset, nullptr, 0, block) < 0) {
        Release();
        return false;
    }
    spare_ = block.Copy();
    if (!spare_) {
        Release();
        return false;
    }
    current_ = std::move(block);
    if (dc) ConvertTo24(dc);
    return true;
}

bool CVirtualDib::Attach(PackedDib block, HDC dc) {
    Release();
    current_ = std::move(block);
    if (!current_ || !OpenDrawer()) {
        Release();
        return false;
    }
    if (!IsKnownBitCount(current_.Header().bitCount)) return false;
    // A block whose sizes disagree with its length would be drawn from outside it.
    if (!current_.IsWellFormed()) {
        Release();
        return false;
    }
    if (dc) {
        ConvertTo24(dc);
        return true;
    }
    spare_ = current_.Copy();
    if (!spare_) {
        Release();
        return false;
    }
    return true;
}

bool CVirtualDib::ConvertTo24(HDC dc) {
    if (!current_) return false;
    if (current_.IsWorkingForm()) return true;
    const DibHeader& h = current_.Header();
    DibSurface surface;
    if (surface.Open(dc, h.width, h.height) != DibSurface::Step::Ok) return false;
    Draw(surface.Dc(), 0, 0, h.width, h.height);
    PackedDib converted = surface.Snapshot();
    if (!converted) return false;
    PackedDib copy = converted.Copy();
    current_ = PackedDib();
    spare_ = PackedDib();
    if (!copy) return false;
    current_ = std::move(converted);
    spare_ = std::move(copy);
    return true;
}

bool DrawBlock(HDRAWDIB drawer, HDC dc, const PackedDib& block, const RECT& destination, int sourceX, int sourceY,
               int sourceWidth, int sourceHeight) {
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(const_cast<uint8_t*>(block.Data()));
    DrawDibRealize(drawer, dc, TRUE);
    return DrawDibDraw(drawer, dc, destination.left, destination.top, destination.right - destination.left,
                       destination.bottom - destination.top, header, const_cast<uint8_t*>(block.Bits()), sourceX,
                       sourceY, sourceWidth, sourceHeight, DDF_BACKGROUNDPAL) != FALSE;
}

bool CVirtualDib::Draw(HDC dc, int x, int y, int width, int height) {
    if (!current_) return false;
    if (!drawer_) return true;
    const DibHeader& h = current_.Header();
    return DrawBlock(drawer_, dc, current_, {x, y, x + width, y + height}, 0, 0, h.width, h.height);
}

bool CVirtualDib::DrawPart(HDC dc, int x, int y, int sourceX, int sourceY, int width, int height) {
    if (!current_) return false;
    if (!drawer_) return true;
    return DrawBlock(drawer_, dc, current_, {x, y, x + width, y + height}, sourceX, sourceY, width, height);
}

SIZE CVirtualDib::GetSize() const {
    if (!current_) return {0, 0};
    return {current_.Header().width, current_.Header().height};
}

uint8_t* CVirtualDib::Bits() { return current_ ? current_.Bits() : nullptr; }

void CVirtualDib::SaveSpare() {
    if (!current_.IsWorkingForm()) return;
    spare_ = current_.Copy();
}

void CVirtualDib::RestoreSpare() {
    if (!spare_.IsWorkingForm()) return;
    current_ = spare_.Copy();
}

void CVirtualDib::SwapSpare() { std::swap(current_, spare_); }

namespace {

// Runs a filter with the bar as its progress, or with none.
template <typename Filter>
bool WithBar(HWND bar, Filter filter) {
    if (!bar) return filter(nullptr);
    BarProgress progress(bar);
    return filter(&progress);
}

}  // namespace

bool CVirtualDib::Resize(int width, int height, HWND bar) {
    return current_ && WithBar(bar, [&](Progress* p) { return ::Resize(current_, width, height, p); });
}

bool CVirtualDib::Mirror() { return current_ && ::Mirror(current_); }
bool CVirtualDib::Flip() { return current_ && ::Flip(current_); }
bool CVirtualDib::RotateRight() { return current_ && ::RotateRight(current_); }
bool CVirtualDib::RotateLeft() { return current_ && ::RotateLeft(current_); }
bool CVirtualDib::Rotate180() { return current_ && ::Rotate180(current_); }

bool CVirtualDib::Monochrome(HWND bar) {
    return current_ && WithBar(bar, [&](Progress* p) { return ::Monochrome(current_, p); });
}

bool CVirtualDib::Sepia(HWND bar) {
    return current_ && WithBar(bar, [&](Progress* p) { return ::Sepia(current_, p); });
}

bool CVirtualDib::Invert(HWND bar) {
    return current_ && WithBar(bar, [&](Progress* p) { return ::Invert(current_, p); });
}

bool CVirtualDib::RotateChannels(HWND bar) {
    return current_ && WithBar(bar, [&](Progress* p) { return ::RotateChannels(current_, p); });
}

bool CVirtualDib::AdjustHsl(int hue, int saturation, int lightness, HWND bar) {
    return current_ &&
           WithBar(bar, [&](Progress* p) { return ::AdjustHsl(current_, hue, saturation, lightness, p); });
}

bool CVirtualDib::FillSolid(COLORREF colour) { return current_ && ::FillSolid(current_, colour, nullptr); }

void CVirtualDib::ScaleBrightness(int factor, HWND bar) {
    if (!current_) return;
    WithBar(bar, [&](Progress* p) {
        ::ScaleBrightness(current_, factor, p);
        return true;
    });
}
