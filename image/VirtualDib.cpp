/*
 * Holds the picture being worked on and a spare beside it, draws the first through DrawDib and
 * passes filters on to free functions of the same names. LoadBmp and Attach let go of everything
 * before they take a new picture, and can redraw it as 24 bits. Drawing needs both a drawer and a
 * well-formed block, while the filters ask here just for a picture. SaveSpare and RestoreSpare
 * copy between the two, so several filters can start from the same pixels.
 */
#include "image/VirtualDib.h"

#include <utility>

#include "framework/DrawDib.h"
#include "image/DibSurface.h"
#include "image/core/BmpCodec.h"
#include "image/core/Filters.h"
#include "image/core/ImageKind.h"
#include "image/core/Resize.h"

namespace {

// True when the bytes of the file at offset start a BMP ("BM").
bool StartsBmpAt(const char* path, size_t offset) {
    HeaderSample sample;
    return ReadSample(path, sample, offset) && KindOf(sample) == ImageKind::Bmp;
}

}  // namespace

bool CVirtualDib::OpenDrawer() {
    drawer_.Reset(fw::OpenDrawDib());
    return static_cast<bool>(drawer_);
}

void CVirtualDib::Release() {
    drawer_.Reset();
    current_ = PackedDib();
    spare_ = PackedDib();
}

bool CVirtualDib::KeepsPicture() {
    if (current_) return true;
    Release();
    return false;
}

bool CVirtualDib::LoadBmp(const char* path, size_t offset, HDC dc) {
    Release();
    PackedDib block;
    // The order matters: the path is tested before it is used, and the cheap look for a BMP start
    // comes before the whole picture is decoded. ReadBmp gives the block length on success, so a
    // negative result alone means failure.
    if (!path || !*path || !OpenDrawer() || !StartsBmpAt(path, offset) || ReadBmp(path, offset, nullptr, 0, block) < 0) {
        Release();
        return false;
    }
    // Copied before the move below empties block, and before the conversion, so that a conversion
    // that fails early leaves a spare at the picture's own depth.
    spare_ = block.Copy();
    if (!spare_) {
        Release();
        return false;
    }
    current_ = std::move(block);
    if (dc) ConvertTo24(dc);
    return KeepsPicture();
}

bool CVirtualDib::Attach(PackedDib block, HDC dc) {
    Release();
    current_ = std::move(block);
    if (!current_ || !OpenDrawer()) {
        Release();
        return false;
    }
    // This failure skips Release, unlike the others here: the block can still be reached through
    // Current(), with no spare beside it.
    if (!IsKnownBitCount(current_.Header().bitCount)) return false;
    // A block whose sizes disagree with its length would be drawn from outside it.
    if (!current_.IsWellFormed()) {
        Release();
        return false;
    }
    if (dc) {
        ConvertTo24(dc);
        return KeepsPicture();
    }
    spare_ = current_.Copy();
    if (!spare_) {
        Release();
        return false;
    }
    return true;
}

bool CVirtualDib::ConvertTo24(HDC dc) {
    if (!current_.IsWellFormed()) return false;
    if (current_.IsWorkingForm()) return true;
    const DibHeader& h = current_.Header();
    DibSurface surface;
    // Drawing at the picture's own size into the surface does the depth conversion. Draw uses the
    // drawer, so OpenDrawer must have succeeded before.
    if (surface.Open(dc, h.width, h.height) != DibSurface::Step::Ok || !Draw(surface.Dc(), 0, 0, h.width, h.height))
        return false;
    PackedDib converted = surface.Snapshot();
    if (!converted) return false;
    // The old pair goes before the new spare is allocated: never four pictures at once.
    current_ = PackedDib();
    spare_ = PackedDib();
    // The spare is copied while converted still holds the pixels. If that fails, both pictures are
    // gone, and KeepsPicture in the callers then lets the drawer go too.
    spare_ = converted.Copy();
    if (!spare_) return false;
    current_ = std::move(converted);
    return true;
}

// A packed block starts with its header, so its first byte serves as the BITMAPINFOHEADER. The
// casts drop const because the drawing call takes plain pointers. The palette is realized before
// the drawing that relies on it.
bool DrawBlock(HDRAWDIB drawer, HDC dc, const PackedDib& block, const RECT& destination, int sourceX, int sourceY,
               int sourceWidth, int sourceHeight) {
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(const_cast<uint8_t*>(block.Data()));
    fw::RealizeDrawDib(drawer, dc, TRUE);
    return fw::DrawDibPicture(drawer, dc, destination, header, const_cast<uint8_t*>(block.Bits()), sourceX, sourceY,
                              sourceWidth, sourceHeight, DDF_BACKGROUNDPAL) != FALSE;
}

bool CVirtualDib::CanDraw() const { return drawer_ && current_.IsWellFormed(); }

bool CVirtualDib::Draw(HDC dc, int x, int y, int width, int height) {
    if (!CanDraw()) return false;
    const DibHeader& h = current_.Header();
    // The rectangle wants edges, not sizes: 100 x 50 at (10, 20) becomes 10, 20, 110, 70.
    return DrawBlock(drawer_.Get(), dc, current_, {x, y, x + width, y + height}, 0, 0, h.width, h.height);
}

bool CVirtualDib::DrawPart(HDC dc, int x, int y, int sourceX, int sourceY, int width, int height) {
    if (!CanDraw()) return false;
    return DrawBlock(drawer_.Get(), dc, current_, {x, y, x + width, y + height}, sourceX, sourceY, width, height);
}

SIZE CVirtualDib::GetSize() const {
    if (!current_) return {0, 0};
    return {current_.Header().width, current_.Header().height};
}

uint8_t* CVirtualDib::Bits() { return current_ ? current_.Bits() : nullptr; }

void CVirtualDib::SaveSpare() {
    // A picture in another form than the 24-bit working one leaves the earlier spare in place.
    if (!current_.IsWorkingForm()) return;
    spare_ = current_.Copy();
}

void CVirtualDib::RestoreSpare() {
    if (!spare_.IsWorkingForm()) return;
    // A copy, not a move, so that the spare can be restored again after the next filter.
    current_ = spare_.Copy();
}

void CVirtualDib::SwapSpare() { std::swap(current_, spare_); }

bool CVirtualDib::Resize(int width, int height, Progress* progress) {
    // The leading :: picks the free function; without it the name would find the member itself.
    // The test before it keeps an empty block away from the filter, here and in the methods below.
    return current_ && ::Resize(current_, width, height, progress);
}

bool CVirtualDib::Mirror() { return current_ && ::Mirror(current_); }
bool CVirtualDib::Flip() { return current_ && ::Flip(current_); }
bool CVirtualDib::RotateRight() { return current_ && ::RotateRight(current_); }
bool CVirtualDib::RotateLeft() { return current_ && ::RotateLeft(current_); }
bool CVirtualDib::Rotate180() { return current_ && ::Rotate180(current_); }
bool CVirtualDib::Monochrome(Progress* progress) { return current_ && ::Monochrome(current_, progress); }
bool CVirtualDib::Sepia(Progress* progress) { return current_ && ::Sepia(current_, progress); }
bool CVirtualDib::Invert(Progress* progress) { return current_ && ::Invert(current_, progress); }
bool CVirtualDib::RotateChannels(Progress* progress) { return current_ && ::RotateChannels(current_, progress); }

bool CVirtualDib::AdjustHsl(int hue, int saturation, int lightness, Progress* progress) {
    return current_ && ::AdjustHsl(current_, hue, saturation, lightness, progress);
}

bool CVirtualDib::FillSolid(COLORREF colour, Progress* progress) {
    return current_ && ::FillSolid(current_, colour, progress);
}

void CVirtualDib::ScaleBrightness(int factor, Progress* progress) {
    if (current_) ::ScaleBrightness(current_, factor, progress);
}
