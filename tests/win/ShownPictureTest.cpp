// A picture shown at another size: the copy is the composition's scaling of
// it, made once for a size and kept until the size, the scaling or the
// picture's own size changes or it is forgotten.
#include "image/ShownPicture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "image/DibSurface.h"
#include "image/core/Resize.h"
#include "tests/win/SolidPicture.h"

namespace {

constexpr int kScreenWidth = 48, kScreenHeight = 40;

// Columns and rows of their own colours, so that any scaling shows.
PackedDib Gradient(int width, int height) {
    PackedDib picture = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(x * 9);
            p[1] = static_cast<uint8_t>(y * 7);
            p[2] = static_cast<uint8_t>((x * y) % 251);
        }
    return picture;
}

// A memory surface standing for the screen, black before each draw.
class ShownPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(screen_.Open(nullptr, kScreenWidth, kScreenHeight), DibSurface::Step::Ok);
        ASSERT_TRUE(picture_.Attach(Gradient(30, 20)));
    }

    // What the screen shows at (2, 3) after drawing width x height there.
    PackedDib Shown(int width, int height, ShownScaling scaling) {
        const RECT all{0, 0, kScreenWidth, kScreenHeight};
        FillRect(screen_.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EXPECT_TRUE(shown_.Draw(screen_.Dc(), picture_, 2, 3, width, height, scaling));
        PackedDib screen = screen_.Snapshot();
        PackedDib part = PackedDib::Make24(width, height);
        for (int y = 0; y < height; ++y)
            std::memcpy(part.Pixel24(0, y), screen.Pixel24(2, 3 + y), 3 * width);
        return part;
    }

    static bool Same(const PackedDib& a, const PackedDib& b) {
        return a.Length() == b.Length() &&
               std::memcmp(a.Bits(), b.Bits(), a.Length() - kDibHeaderSize) == 0;
    }

    DibSurface screen_;
    CVirtualDib picture_;
    CShownPicture shown_;
};

}  // namespace

TEST_F(ShownPictureTest, ShowsTheCompositionsScalingOfThePicture) {
    PackedDib interpolated;
    ASSERT_TRUE(ResizedCopy(picture_.Current(), 17, 11, interpolated, nullptr));
    EXPECT_TRUE(Same(Shown(17, 11, ShownScaling::Interpolated), interpolated));
    EXPECT_TRUE(Same(Shown(44, 35, ShownScaling::Interpolated), [&] {
        PackedDib enlarged;
        EXPECT_TRUE(ResizedCopy(picture_.Current(), 44, 35, enlarged, nullptr));
        return enlarged;
    }()));

    DibSurface stretched;
    ASSERT_EQ(stretched.Open(nullptr, 17, 11), DibSurface::Step::Ok);
    ASSERT_TRUE(picture_.Draw(stretched.Dc(), 0, 0, 17, 11));
    EXPECT_TRUE(Same(Shown(17, 11, ShownScaling::Stretched), stretched.Snapshot()));
    EXPECT_TRUE(Same(Shown(30, 20, ShownScaling::Interpolated), picture_.Current())) << "its own size: itself";
}

// Pixels changed in place show at the picture's own size at once, at another
// size only after Forget; a new size or a turned picture makes a new copy.
TEST_F(ShownPictureTest, KeepsItsCopyUntilTheSizesChangeOrItIsForgotten) {
    const PackedDib first = Shown(15, 10, ShownScaling::Interpolated);
    ASSERT_TRUE(picture_.FillSolid(RGB(10, 200, 30)));
    EXPECT_TRUE(Same(Shown(15, 10, ShownScaling::Interpolated), first)) << "the copy is kept";
    EXPECT_TRUE(Same(Shown(30, 20, ShownScaling::Interpolated), Solid(30, 20, RGB(10, 200, 30))));
    EXPECT_TRUE(Same(Shown(16, 10, ShownScaling::Interpolated), Solid(16, 10, RGB(10, 200, 30)))) << "a new size";

    ASSERT_TRUE(picture_.Attach(Gradient(30, 20)));
    EXPECT_TRUE(Same(Shown(16, 10, ShownScaling::Interpolated), Solid(16, 10, RGB(10, 200, 30))))
        << "the same sizes keep the copy";
    shown_.Forget();
    const PackedDib again = Shown(16, 10, ShownScaling::Interpolated);
    EXPECT_FALSE(Same(again, Solid(16, 10, RGB(10, 200, 30)))) << "made again after Forget";

    ASSERT_TRUE(picture_.FillSolid(RGB(200, 0, 0)));
    ASSERT_TRUE(picture_.RotateRight());
    EXPECT_TRUE(Same(Shown(16, 10, ShownScaling::Interpolated), Solid(16, 10, RGB(200, 0, 0))))
        << "the picture's own size changed";
    ASSERT_TRUE(picture_.FillSolid(RGB(0, 0, 200)));
    EXPECT_TRUE(Same(Shown(16, 10, ShownScaling::Stretched), Solid(16, 10, RGB(0, 0, 200)))) << "another scaling";
}
