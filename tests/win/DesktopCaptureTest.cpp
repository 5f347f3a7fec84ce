// The desktop as it shows its wallpaper, captured 1:1 through the transient
// full-screen window.
#include "services/DesktopCapture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "image/core/BmpCodec.h"
#include "image/DibSurface.h"
#include "services/WallpaperValues.h"
#include "tests/win/DesktopRegistry.h"
#include "tests/win/TestFiles.h"

namespace {

constexpr int kTileWidth = 50;
constexpr int kTileHeight = 30;

// The tile's colour at a point of its own: red across, green down.
COLORREF TileColour(int x, int y) { return RGB(x * 5, y * 8, 0x80); }

std::string WriteTile(const std::string& folder) {
    PackedDib tile = PackedDib::Make24(kTileWidth, kTileHeight);
    for (int y = 0; y < kTileHeight; ++y) {
        for (int x = 0; x < kTileWidth; ++x) {
            uint8_t* p = tile.Pixel24(x, y);
            const COLORREF c = TileColour(x, y);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    const std::string path = folder + "tile.bmp";
    EXPECT_TRUE(WriteBmp(path.c_str(), tile, tile.Length()));
    return path;
}

COLORREF SurfacePixel(const PackedDib& dib, int x, int y) {
    const uint8_t* p = const_cast<PackedDib&>(dib).Pixel24(x, y);
    return RGB(p[2], p[1], p[0]);
}

}  // namespace

// The wallpaper installed from the test's folder, the screen captured.
class DesktopCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { tile_ = WriteTile(MakeTestFolder("desktop-capture")); }

    // Installs path with the tile flag and captures the screen into shot_; the capture's result.
    bool Capture(const std::string& path, int tile) {
        WallpaperInfo info{};
        std::strcpy(info.path, path.c_str());
        info.tile = tile;
        EXPECT_TRUE(InstallWallpaper(info) || path.empty());
        DibSurface surface;
        EXPECT_EQ(surface.Open(nullptr, width_, height_), DibSurface::Step::Ok);
        const bool captured = CaptureDesktop(surface.Dc(), width_, height_);
        shot_ = surface.Snapshot();
        return captured;
    }

    const SavedWallpaper saved_;
    std::string tile_;
    const int width_ = GetSystemMetrics(SM_CXSCREEN);
    const int height_ = GetSystemMetrics(SM_CYSCREEN);
    PackedDib shot_;
};

TEST_F(DesktopCaptureTest, CopiesTheTiledWallpaperOneToOne) {
    ASSERT_TRUE(Capture(tile_, 1));
    for (const POINT p : {POINT{0, 0}, POINT{7, 3}, POINT{kTileWidth + 7, 3}, POINT{width_ - 1, height_ - 1},
                          POINT{width_ / 2, height_ / 2}})
        EXPECT_EQ(SurfacePixel(shot_, p.x, p.y), TileColour(p.x % kTileWidth, p.y % kTileHeight))
            << p.x << "," << p.y;
}

// The screen far larger than the picture: centred on the desktop colour, nothing read past its rows.
TEST_F(DesktopCaptureTest, CentresASmallWallpaperOnTheDesktopColour) {
    ASSERT_TRUE(Capture(tile_, 0));
    const int left = (width_ - kTileWidth) / 2;
    const int top = (height_ - kTileHeight) / 2;
    EXPECT_EQ(SurfacePixel(shot_, left, top), TileColour(0, 0));
    EXPECT_EQ(SurfacePixel(shot_, left + kTileWidth - 1, top + kTileHeight - 1),
              TileColour(kTileWidth - 1, kTileHeight - 1));
    const COLORREF desktop = SurfacePixel(shot_, 0, 0);
    EXPECT_EQ(SurfacePixel(shot_, width_ - 1, height_ - 1), desktop);
    EXPECT_EQ(SurfacePixel(shot_, left - 1, top), desktop);
    EXPECT_EQ(SurfacePixel(shot_, left + kTileWidth, top + kTileHeight), desktop);
}

TEST_F(DesktopCaptureTest, AWallpaperThatCannotBeLoadedFails) {
    const std::string broken = MakeTestFolder("desktop-capture-broken") + "cut.bmp";
    WriteTextFile(broken, "BM");
    EXPECT_FALSE(Capture(broken, 0));
}
