// The picture owner, the canvas and the loader's depth conversion, drawing
// through DrawDib and GDI on screen-compatible surfaces.
#include "image/VirtualDib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/Handles.h"
#include "image/DibSurface.h"
#include "image/ImageLoader.h"
#include "image/VirtualCanvas.h"
#include "image/core/BmpCodec.h"
#include "tests/core/PixelColour.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/FailingAllocation.h"
#include "tests/win/TestFiles.h"

namespace {

const std::string kFixtures = PINWALL_FIXTURES "/virtualdib/";

// An 8-bit picture whose every column has its own palette colour.
PackedDib MakePalettePicture(int width, int height) {
    const uint32_t stride = RowStride(width, 8);
    PackedDib dib = PackedDib::Allocate(40 + 1024 + stride * height);
    dib.Header() = PlainHeader(width, height, 8, stride * height);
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

// A 24-bit picture with a header of headerSize bytes (the longer headers'
// extra fields zero) and a distinct colour per pixel.
PackedDib MakeLongHeaderPicture(int width, int height, uint32_t headerSize) {
    const uint32_t stride = RowStride(width, 24);
    PackedDib dib = PackedDib::Allocate(headerSize + stride * height);
    dib.Header() = DibHeader{headerSize, width, height, 1, 24};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = dib.Bits() + y * stride + 3 * x;
            p[0] = static_cast<uint8_t>(40 * x + 3);
            p[1] = static_cast<uint8_t>(70 * y + 9);
            p[2] = static_cast<uint8_t>(255 - 20 * x - 50 * y);
        }
    return dib;
}

// The colour of stored row r, column x of a source picture, as blue, green, red.
void SourceColour(const PackedDib& dib, int x, int r, uint8_t (&bgr)[3]) {
    const DibHeader& h = dib.Header();
    const uint8_t* row = dib.Bits() + r * RowStride(h.width, h.bitCount);
    if (h.bitCount == 8) {
        std::memcpy(bgr, dib.Data() + h.size + 4 * row[x], 3);
    } else {
        std::memcpy(bgr, row + h.bitCount / 8 * x, 3);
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

// Every block the conversions make: the working form, its header plain with
// an image size of 0, as every decoded picture's.
void ExpectConvertedHeader(const PackedDib& block, int width, int height) {
    ASSERT_TRUE(block);
    EXPECT_TRUE(block.IsWorkingForm());
    const DibHeader plain = PlainHeader(width, height, 24, 0);
    EXPECT_EQ(std::memcmp(&block.Header(), &plain, sizeof plain), 0);
    EXPECT_EQ(block.Length(), 40u + RowStride(width, 24) * height);
}

TEST(VirtualDib, ConvertsEightAndThirtyTwoBitPicturesColumnForColumn) {
    PackedDib (*makers[])(int, int) = {MakePalettePicture, MakeQuadPicture};
    const fw::WindowDc screen(nullptr);
    for (auto make : makers) {
        PackedDib source = make(37, 5);  // an odd width: rows are padded
        PackedDib original = source.Copy();
        SCOPED_TRACE(original.Header().bitCount);
        CVirtualDib dib;
        ASSERT_TRUE(dib.Attach(std::move(source), screen.Get()));
        ExpectConvertedHeader(dib.Current(), 37, 5);
        EXPECT_EQ(dib.GetSize().cx, 37);
        EXPECT_EQ(dib.GetSize().cy, 5);
        EXPECT_EQ(dib.Bits(), dib.Current().Data() + 40);
        ExpectSameColours(original, dib.Current());
        ASSERT_TRUE(dib.Spare());
        ASSERT_EQ(dib.Spare().Length(), dib.Current().Length());
        EXPECT_EQ(std::memcmp(dib.Spare().Data(), dib.Current().Data(), dib.Current().Length()), 0);
    }
}

// Only the working form passes unconverted: a 24-bit picture with a longer
// header is converted like any other depth.
TEST(VirtualDib, ConvertsTwentyFourBitsWithALongHeaderToTheWorkingForm) {
    const fw::WindowDc screen(nullptr);
    for (uint32_t headerSize : {108u, 124u}) {
        SCOPED_TRACE(headerSize);
        PackedDib source = MakeLongHeaderPicture(7, 3, headerSize);
        PackedDib original = source.Copy();
        CVirtualDib dib;
        ASSERT_TRUE(dib.Attach(std::move(source), screen.Get()));
        ExpectConvertedHeader(dib.Current(), 7, 3);
        ExpectSameColours(original, dib.Current());
        ASSERT_TRUE(dib.Spare());
        EXPECT_EQ(std::memcmp(dib.Spare().Data(), dib.Current().Data(), dib.Current().Length()), 0);
    }
}

TEST(VirtualDib, KeepsDepthWithoutADeviceContextAndSparesOnlyTwentyFourBits) {
    const fw::WindowDc screen(nullptr);
    CVirtualDib dib;
    ASSERT_TRUE(dib.Attach(MakePalettePicture(4, 4)));
    EXPECT_EQ(dib.Current().Header().bitCount, 8);
    EXPECT_EQ(dib.Bits(), dib.Current().Data() + 40 + 1024);
    ASSERT_TRUE(dib.Spare());
    const uint8_t* spareBefore = dib.Spare().Data();
    dib.SaveSpare();  // not 24 bits: nothing happens
    EXPECT_EQ(dib.Spare().Data(), spareBefore);

    CVirtualDib direct;
    ASSERT_TRUE(direct.Attach(PackedDib::Make24(3, 3), screen.Get()));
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
    EXPECT_FALSE(direct.Draw(screen.Get(), 0, 0, 1, 1));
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

// Drawing needs both a picture and a drawer: a picture put in by hand has no drawer.
TEST(VirtualDib, DrawingWithoutADrawerFails) {
    CVirtualCanvas canvas;
    ASSERT_TRUE(canvas.Open(GetDesktopWindow(), 4, 4));
    CVirtualDib dib;
    dib.Current() = PackedDib::Make24(2, 2);
    EXPECT_FALSE(dib.Draw(canvas.Dc(), 0, 0, 2, 2));
    EXPECT_FALSE(dib.DrawPart(canvas.Dc(), 0, 0, 0, 0, 2, 2));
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
    const uint32_t rgb = ColourAt(canvas, x, y);
    return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Every column its own colour, no two columns alike in all three channels.
PackedDib MakeColumnColours(int width, int height) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = dib.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(x * 37);
            p[1] = static_cast<uint8_t>(255 - 4 * x);
            p[2] = static_cast<uint8_t>(4 * x);
        }
    return dib;
}

// A shrink through DrawDib keeps one of the columns it drops each pixel of,
// whatever mode the device context stretches in (Wine's DrawDib takes the
// context's, whose default ANDs the dropped pixels into false colours).
TEST(VirtualDib, ShrinkingKeepsAColumnsOwnColourAndTheContextsMode) {
    constexpr int kWidth = 64, kShrunk = 16;
    CVirtualDib dib;
    ASSERT_TRUE(dib.Attach(MakeColumnColours(kWidth, 4)));
    DibSurface surface;
    ASSERT_EQ(surface.Open(nullptr, kShrunk, 1), DibSurface::Step::Ok);
    ASSERT_EQ(SetStretchBltMode(surface.Dc(), BLACKONWHITE), BLACKONWHITE) << "the default mode";
    ASSERT_TRUE(dib.Draw(surface.Dc(), 0, 0, kShrunk, 1));
    EXPECT_EQ(GetStretchBltMode(surface.Dc()), BLACKONWHITE) << "the context's mode is given back";
    PackedDib shrunk = surface.Snapshot();
    PackedDib columns = MakeColumnColours(kWidth, 1);
    for (int i = 0; i < kShrunk; ++i) {
        bool found = false;
        for (int x = 0; x < kWidth && !found; ++x)
            found = std::memcmp(shrunk.Pixel24(i, 0), columns.Pixel24(x, 0), 3) == 0;
        EXPECT_TRUE(found) << "pixel " << i << " is no column's colour";
    }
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
    ExpectConvertedHeader(shot, 40, 30);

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

// The canvas keeps its own copy of the texts it was given.
TEST(VirtualCanvas, ShowsTheTextsItWasGivenAfterTheirHolderIsGone) {
    DialogDriver driver;
    driver.ThenClick(IDOK);
    auto holder = std::make_unique<CanvasTexts>(canvas_text::kCalendar);
    CVirtualCanvas canvas(*holder);
    holder.reset();
    const auto other = std::make_unique<CanvasTexts>(CanvasTexts{"", ""});  // may take the holder's place
    ASSERT_TRUE(canvas.Open(GetDesktopWindow(), 2, 2));
    {
        const FailingAllocation refuse(40 + RowStride(2, 24) * 2, 1);
        EXPECT_FALSE(canvas.Snapshot());
        EXPECT_TRUE(refuse.Refused());
    }
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].caption, "Pinboard Wall");
    EXPECT_EQ(driver.seen()[0].text, "カレンダー情報の作成に必要なメモリの取得に\n失敗しました。");
}

// A BMP file written with prefix bytes before it ("XX" first), its image size
// field 0 when asked.
std::string WriteFixtureBmp(const std::string& path, size_t prefix, bool zeroImageSize) {
    PackedDib dib = MakeQuadrants(4);
    if (zeroImageSize) dib.Header().imageSize = 0;
    const std::string body = path + ".body";
    EXPECT_TRUE(WriteBmp(body.c_str(), dib, dib.Length()));
    std::string bytes(prefix, '\0');
    if (prefix >= 2) bytes[0] = bytes[1] = 'X';
    WriteTextFile(path, bytes + ReadTextFile(body));
    std::remove(body.c_str());
    return path;
}

class VirtualDibFiles : public testing::Test {
protected:
    void SetUp() override { folder_ = MakeTestFolder("VirtualDib"); }
    void TearDown() override { RemoveTree(folder_); }
    std::string Path(const char* name) const { return folder_ + "\\" + name; }

    // A small surface to draw on, not the screen other tests read back.
    HDC Target() {
        if (!target_.Dc()) EXPECT_EQ(target_.Open(nullptr, 4, 4), DibSurface::Step::Ok);
        return target_.Dc();
    }

    std::string folder_;
    const fw::WindowDc screen_{nullptr};
    DibSurface target_;
};

TEST_F(VirtualDibFiles, LoadsABmpAtAnOffsetAndFillsAZeroImageSize) {
    const std::string plain = WriteFixtureBmp(Path("plain.bmp"), 0, true);
    const std::string album = WriteFixtureBmp(Path("album.alb"), 140, false);
    CVirtualDib dib;
    ASSERT_TRUE(dib.LoadBmp(plain.c_str(), 0));
    EXPECT_EQ(dib.Current().Header().imageSize, 4u * 12);
    ASSERT_TRUE(dib.Spare());

    ASSERT_TRUE(dib.LoadBmp(album.c_str(), 140, screen_.Get()));
    EXPECT_EQ(dib.GetSize().cx, 4);
    EXPECT_EQ(CanvasPixel(dib.Current(), 3, 3), RGB(255, 255, 255));

    EXPECT_FALSE(dib.LoadBmp(album.c_str(), 0));  // "XX" there, not "BM"
    EXPECT_FALSE(dib.Current());
    EXPECT_FALSE(dib.LoadBmp(album.c_str(), 141));
    EXPECT_FALSE(dib.LoadBmp("", 0));
    EXPECT_FALSE(dib.LoadBmp(Path("missing.bmp").c_str(), 0));
}

// The fifteen colours of the hand-written picture the BMP fixtures were made
// from, top row first, as 0xRRGGBB.
std::vector<uint32_t> FixtureColours() {
    std::ifstream in(kFixtures + "colours.ppm");
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    EXPECT_EQ(magic, "P3");
    std::vector<uint32_t> colours;
    for (int i = 0; i < width * height; ++i) {
        int r = 0, g = 0, b = 0;
        in >> r >> g >> b;
        colours.push_back(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b));
    }
    EXPECT_TRUE(in) << "colours.ppm";
    return colours;
}

// BMPs of other programs load as the BMP reader reads them, and convert to
// the colours they were made from.
TEST_F(VirtualDibFiles, LoadsBmpsOfImageMagickAsTheBmpReaderDoes) {
    const std::vector<uint32_t> colours = FixtureColours();
    ASSERT_EQ(colours.size(), 15u);
    for (const char* name : {"colours-v5-24.bmp", "colours-4bit.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = kFixtures + name;
        PackedDib read;
        ASSERT_GT(ReadBmp(path.c_str(), 0, nullptr, 0, read), 0);
        CVirtualDib dib;
        ASSERT_TRUE(dib.LoadBmp(path.c_str(), 0));
        ASSERT_EQ(dib.Current().Length(), read.Length());
        EXPECT_EQ(std::memcmp(dib.Current().Data(), read.Data(), read.Length()), 0);
        ASSERT_EQ(dib.Spare().Length(), read.Length());
        EXPECT_EQ(std::memcmp(dib.Spare().Data(), read.Data(), read.Length()), 0);

        ASSERT_TRUE(dib.LoadBmp(path.c_str(), 0, screen_.Get()));
        EXPECT_TRUE(dib.Current().IsWorkingForm());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(ColourAt(dib.Current(), x, y), colours[y * 5 + x]) << x << "," << y;
    }
}

// An 8-bit picture converted to 24 bits: the snapshot is the first block of
// its length, the new spare the second.
constexpr int kConvertedWidth = 37;
constexpr int kConvertedHeight = 5;
constexpr size_t kConvertedLength = 40 + 112 * kConvertedHeight;
constexpr int kSnapshotAllocation = 1;
constexpr int kSpareAllocation = 2;

TEST_F(VirtualDibFiles, AConversionThatLostThePictureFailsTheLoad) {
    const PackedDib picture = MakePalettePicture(kConvertedWidth, kConvertedHeight);
    const std::string path = Path("palette.bmp");
    ASSERT_TRUE(WriteBmp(path.c_str(), picture, picture.Length()));
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "LoadBmp" : "Attach");
        CVirtualDib dib;
        const FailingAllocation refuse(kConvertedLength, kSpareAllocation);
        const bool loaded = fromFile ? dib.LoadBmp(path.c_str(), 0, screen_.Get())
                                     : dib.Attach(picture.Copy(), screen_.Get());
        ASSERT_TRUE(refuse.Refused());
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(dib.Current());
        EXPECT_FALSE(dib.Spare());
        EXPECT_FALSE(dib.Draw(Target(), 0, 0, 1, 1));
    }
}

TEST_F(VirtualDibFiles, AConversionThatFailsBeforeLettingGoKeepsTheDepth) {
    const PackedDib picture = MakePalettePicture(kConvertedWidth, kConvertedHeight);
    const std::string path = Path("palette.bmp");
    ASSERT_TRUE(WriteBmp(path.c_str(), picture, picture.Length()));
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "LoadBmp" : "Attach");
        CVirtualDib dib;
        {
            const FailingAllocation refuse(kConvertedLength, kSnapshotAllocation);
            ASSERT_TRUE(fromFile ? dib.LoadBmp(path.c_str(), 0, screen_.Get())
                                 : dib.Attach(picture.Copy(), screen_.Get()));
            ASSERT_TRUE(refuse.Refused());
        }
        ASSERT_EQ(dib.Current().Length(), picture.Length());
        EXPECT_EQ(std::memcmp(dib.Current().Data(), picture.Data(), picture.Length()), 0);
        EXPECT_TRUE(dib.Draw(Target(), 0, 0, 1, 1));
        ASSERT_TRUE(dib.ConvertTo24(screen_.Get()));  // with memory again
        ExpectConvertedHeader(dib.Current(), kConvertedWidth, kConvertedHeight);
        ExpectSameColours(picture, dib.Current());
    }
}

TEST(ImageLoaderConversion, TurnsABlockIntoTwentyFourBitsOrLeavesIt) {
    const CImageLoader loader;
    const fw::WindowDc screen(nullptr);
    PackedDib block = MakePalettePicture(9, 3);
    PackedDib original = block.Copy();
    ASSERT_TRUE(loader.ConvertPackedTo24(nullptr, screen.Get(), block));
    ExpectConvertedHeader(block, 9, 3);
    ExpectSameColours(original, block);

    PackedDib lying = MakePalettePicture(9, 3);
    lying.Header().height = 4000;
    const uint8_t* before = lying.Data();
    EXPECT_FALSE(loader.ConvertPackedTo24(nullptr, screen.Get(), lying));
    EXPECT_EQ(lying.Data(), before);
}

}  // namespace
