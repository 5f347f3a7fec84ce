#include "image/VirtualDib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "image/ImageLoader.h"
#include "image/VirtualCanvas.h"
#include "image/core/BmpCodec.h"
#include "tests/win/DialogDriver.h"

namespace {

// An 8-bit picture whose every column has its own palette colour.
PackedDib MakePalettePicture(int width, int height) {
    const uint32_t stride = RowStride(width, 8);
    PackedDib dib = PackedDib::Allocate(40 + 1024 + stride * height);
    DibHeader& h = dib.Header();
    h = DibHeader{40, width, height, 1, 8};
    uint8_t* table = dib.Data() + 40;
    for (int i = 0; i < 256; ++i) {
        table[4 * i + 0] = static_cast<uint8_t>(i * 7);       // blue
        table[4 * i + 1] = static_cast<uint8_t>(255 - i);     // green
        table[4 * i + 2] = static_cast<uint8_t>(i * 3 + 1);   // red
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) dib.Bits()[y * stride + x] = static_cast<uint8_t>((x + 5 * y) % 256);
    return dib;
}

// A 32-bit picture with a distinct colour per pixel (the fourth byte unused).
PackedDib MakeQuadPicture(int width, int height) {
    PackedDib dib = PackedDib::Allocate(40 + 4 * width * height);
    dib.Header() = DibHeader{40, width, height, 1, 32};
    for (int i = 0; i < width * height; ++i) {
        uint8_t* p = dib.Bits() + 4 * i;
        p[0] = static_cast<uint8_t>(i * 11);
        p[1] = static_cast<uint8_t>(i * 5 + 3);
        p[2] = static_cast<uint8_t>(200 - i);
        p[3] = 0x5A;
    }
    return dib;
}

// The colour of stored row r, column x of a source picture, as blue, green, red.
void SourceColour(const PackedDib& dib, int x, int r, uint8_t (&bgr)[3]) {
    const DibHeader& h = dib.Header();
    if (h.bitCount == 8) {
        const uint8_t index = dib.Bits()[r * RowStride(h.width, 8) + x];
        std::memcpy(bgr, dib.Data() + 40 + 4 * index, 3);
    } else {
        std::memcpy(bgr, dib.Bits() + r * RowStride(h.width, 32) + 4 * x, 3);
    }
}

void ExpectSameColours(const PackedDib& source, const PackedDib& converted) {
    const DibHeader& h = source.Header();
    const uint32_t stride = RowStride(h.width, 24);
    for (int r = 0; r < h.height; ++r)
        for (int x = 0; x < h.width; ++x) {
            uint8_t expected[3];
            SourceColour(source, x, r, expected);
            const uint8_t* got = converted.Bits() + r * stride + 3 * x;
            ASSERT_EQ(std::memcmp(got, expected, 3), 0) << "column " << x << " stored row " << r;
        }
}

TEST(VirtualDib, ConvertsEightAndThirtyTwoBitPicturesColumnForColumn) {
    PackedDib (*makers[])(int, int) = {MakePalettePicture, MakeQuadPicture};
    for (auto make : makers) {
        PackedDib source = make(37, 5);  // an odd width: rows are padded
        PackedDib original = source.Copy();
        CVirtualDib dib;
        ASSERT_TRUE(dib.Attach(std::move(source), GetDC(nullptr)));
        ASSERT_EQ(dib.Current().Header().bitCount, 24);
        EXPECT_EQ(dib.GetSize().cx, 37);
        EXPECT_EQ(dib.GetSize().cy, 5);
        EXPECT_EQ(dib.Bits(), dib.Current().Data() + 40);
        ExpectSameColours(original, dib.Current());
        ASSERT_TRUE(dib.Spare());
        ASSERT_EQ(dib.Spare().Length(), dib.Current().Length());
        EXPECT_EQ(std::memcmp(dib.Spare().Data(), dib.Current().Data(), dib.Current().Length()), 0);
    }
}

TEST(VirtualDib, KeepsDepthWithoutADeviceContextAndSparesOnlyTwentyFourBits) {
    CVirtualDib dib;
    ASSERT_TRUE(dib.Attach(MakePalettePicture(4, 4)));
    EXPECT_EQ(dib.Current().Header().bitCount, 8);
    EXPECT_EQ(dib.Bits(), dib.Current().Data() + 40 + 1024);
    ASSERT_TRUE(dib.Spare());
    const uint8_t* spareBefore = dib.Spare().Data();
    dib.SaveSpare();  // not 24 bits: nothing happens
    EXPECT_EQ(dib.Spare().Data(), spareBefore);

    CVirtualDib direct;
    ASSERT_TRUE(direct.Attach(PackedDib::Make24(3, 3), GetDC(nullptr)));
    EXPECT_FALSE(direct.Spare());  // a 24-bit picture is not converted, so no spare yet
    direct.Bits()[0] = 9;
    direct.RestoreSpare();         // nothing to restore from
    EXPECT_EQ(direct.Bits()[0], 9);
    direct.SaveSpare();
    direct.Bits()[0] = 1;
    direct.RestoreSpare();
    EXPECT_EQ(direct.Bits()[0], 9);
    direct.SwapSpare();
    direct.Release();
    EXPECT_FALSE(direct.Current());
    EXPECT_FALSE(direct.Spare());
    EXPECT_FALSE(direct.Draw(GetDC(nullptr), 0, 0, 1, 1));
}

TEST(VirtualDib, RefusesBlocksItCannotDrawSafely) {
    CVirtualDib dib;
    PackedDib odd = PackedDib::Make24(2, 2);
    odd.Header().bitCount = 7;
    EXPECT_FALSE(dib.Attach(std::move(odd)));
    EXPECT_TRUE(dib.Current());  // an unknown depth keeps the block, without a spare
    EXPECT_FALSE(dib.Spare());

    PackedDib lying = PackedDib::Make24(2, 2);
    lying.Header().height = 5000;  // rows far past the block
    EXPECT_FALSE(dib.Attach(std::move(lying)));
    EXPECT_FALSE(dib.Current());
}

// A 24-bit picture of four quadrant colours: red, green / blue, white (top row first).
PackedDib MakeQuadrants(int size) {
    PackedDib dib = PackedDib::Make24(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool right = x >= size / 2, bottom = y >= size / 2;
            const COLORREF c = !bottom ? (right ? RGB(0, 255, 0) : RGB(255, 0, 0)) : (right ? RGB(255, 255, 255) : RGB(0, 0, 255));
            uint8_t* p = dib.Pixel24(x, y);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return dib;
}

COLORREF CanvasPixel(const PackedDib& canvas, int x, int y) {
    const uint8_t* p = const_cast<PackedDib&>(canvas).Pixel24(x, y);
    return RGB(p[2], p[1], p[0]);
}

TEST(VirtualDib, DrawsWholeAndPartOntoACanvas) {
    CVirtualDib dib;
    ASSERT_TRUE(dib.Attach(MakeQuadrants(8)));
    CVirtualCanvas canvas;
    ASSERT_TRUE(canvas.Open(GetDesktopWindow(), 40, 30));
    const RECT all{0, 0, 40, 30};
    FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(dib.Draw(canvas.Dc(), 0, 0, 16, 16));            // stretched twice
    ASSERT_TRUE(dib.DrawPart(canvas.Dc(), 20, 2, 4, 0, 4, 8));   // the right half, 1:1
    PackedDib shot = canvas.Snapshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot.Header().width, 40);
    ASSERT_EQ(shot.Header().height, 30);

    const struct {
        int x, y;
        COLORREF colour;
    } expected[] = {
        {0, 0, RGB(255, 0, 0)},      {7, 7, RGB(255, 0, 0)},       {8, 0, RGB(0, 255, 0)},
        {15, 7, RGB(0, 255, 0)},     {0, 8, RGB(0, 0, 255)},       {15, 15, RGB(255, 255, 255)},
        {16, 16, RGB(0, 0, 0)},      {20, 2, RGB(0, 255, 0)},      {23, 5, RGB(0, 255, 0)},
        {20, 6, RGB(255, 255, 255)}, {23, 9, RGB(255, 255, 255)},  {24, 2, RGB(0, 0, 0)},
        {19, 2, RGB(0, 0, 0)},       {20, 10, RGB(0, 0, 0)},
    };
    for (const auto& e : expected) EXPECT_EQ(CanvasPixel(shot, e.x, e.y), e.colour) << e.x << "," << e.y;
}

TEST(VirtualCanvas, TellsTheUserWhenItCannotBeMade) {
    DialogDriver driver;
    driver.ThenClick(IDOK);
    CVirtualCanvas canvas;
    EXPECT_FALSE(canvas.Open(GetDesktopWindow(), 0x7FFFFFF, 0x7FFFFFF));
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].caption, "Pinboard Wall");
    EXPECT_EQ(driver.seen()[0].text, "仮想BMPの作成に失敗しました。");
    EXPECT_EQ(canvas.Dc(), nullptr);
}

}  // namespace

namespace {

std::string WriteFixtureBmp(const char* name, size_t prefix, bool zeroImageSize) {
    PackedDib dib = MakeQuadrants(4);
    if (zeroImageSize) dib.Header().imageSize = 0;
    const std::string path = std::string(name);
    const std::string body = path + ".body";
    EXPECT_TRUE(WriteBmp(body.c_str(), dib, dib.Length()));
    std::FILE* in = std::fopen(body.c_str(), "rb");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (size_t i = 0; i < prefix; ++i) std::fputc(i < 2 ? 'X' : 0, out);
    int c;
    while ((c = std::fgetc(in)) != EOF) std::fputc(c, out);
    std::fclose(in);
    std::fclose(out);
    std::remove(body.c_str());
    return path;
}

TEST(VirtualDib, LoadsABmpAtAnOffsetAndFillsAZeroImageSize) {
    const std::string plain = WriteFixtureBmp("vdib-plain.bmp", 0, true);
    const std::string album = WriteFixtureBmp("vdib-album.alb", 140, false);
    CVirtualDib dib;
    ASSERT_TRUE(dib.LoadBmp(plain.c_str(), 0));
    EXPECT_EQ(dib.Current().Header().imageSize, 4u * 12);
    ASSERT_TRUE(dib.Spare());

    ASSERT_TRUE(dib.LoadBmp(album.c_str(), 140, GetDC(nullptr)));
    EXPECT_EQ(dib.GetSize().cx, 4);
    EXPECT_EQ(CanvasPixel(dib.Current(), 3, 3), RGB(255, 255, 255));

    EXPECT_FALSE(dib.LoadBmp(album.c_str(), 0));  // "XX" there, not "BM"
    EXPECT_FALSE(dib.Current());
    EXPECT_FALSE(dib.LoadBmp("", 0));
    EXPECT_FALSE(dib.LoadBmp("vdib-missing.bmp", 0));
    std::remove(plain.c_str());
    std::remove(album.c_str());
}

}  // namespace

namespace {

TEST(ImageLoaderConversion, TurnsABlockIntoTwentyFourBitsOrLeavesIt) {
    const CImageLoader loader;
    PackedDib block = MakePalettePicture(9, 3);
    PackedDib original = block.Copy();
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(loader.ConvertPackedTo24(nullptr, screen, block));
    EXPECT_EQ(block.Header().bitCount, 24);
    ExpectSameColours(original, block);

    PackedDib lying = MakePalettePicture(9, 3);
    lying.Header().height = 4000;
    const uint8_t* before = lying.Data();
    EXPECT_FALSE(loader.ConvertPackedTo24(nullptr, screen, lying));
    EXPECT_EQ(lying.Data(), before);
    ReleaseDC(nullptr, screen);
}

}  // namespace
