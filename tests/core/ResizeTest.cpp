#include "image/core/Resize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

PackedDib RandomPicture(int width, int height, uint32_t seed) {
    PackedDib dib = PackedDib::Make24(width, height);
    std::mt19937 bytes(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) dib.Pixel24(0, y)[x] = static_cast<uint8_t>(bytes() & 255);
    return dib;
}

// Blue grows to the right, green downwards, red along the diagonal.
PackedDib Gradient(int width, int height) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = dib.Pixel24(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            p[2] = static_cast<uint8_t>((x + y) * 255 / (width + height));
        }
    }
    return dib;
}

uint8_t* StoredPixel(PackedDib& dib, int x, int storedRow) {
    return dib.Bits() + static_cast<size_t>(storedRow) * RowStride(dib.Header().width, 24) + 3 * x;
}

// Swaps columns and stored rows: the first stored row becomes the first column.
PackedDib Transposed(PackedDib& dib) {
    const int width = dib.Header().width;
    const int height = dib.Header().height;
    PackedDib out = PackedDib::Make24(height, width);
    for (int k = 0; k < height; ++k)
        for (int x = 0; x < width; ++x) std::memcpy(StoredPixel(out, k, x), StoredPixel(dib, x, k), 3);
    return out;
}

::testing::AssertionResult SameBytes(const PackedDib& a, const PackedDib& b) {
    if (a.Length() != b.Length())
        return ::testing::AssertionFailure() << "lengths " << a.Length() << " and " << b.Length();
    for (size_t i = 0; i < a.Length(); ++i) {
        if (a.Data()[i] != b.Data()[i])
            return ::testing::AssertionFailure() << "first difference at byte " << i;
    }
    return ::testing::AssertionSuccess();
}

struct ProgressEvent {
    bool range;
    int first;
    int second;
    bool operator==(const ProgressEvent& o) const {
        return range == o.range && first == o.first && second == o.second;
    }
};

std::ostream& operator<<(std::ostream& out, const ProgressEvent& e) {
    return e.range ? out << "Range(" << e.first << ")" : out << "Position(" << e.first << ", " << e.second << ")";
}

class RecordingProgress : public Progress {
public:
    void Range(int high) override { events.push_back({true, high, 0}); }
    void Position(int position, int remainder) override { events.push_back({false, position, remainder}); }
    std::vector<ProgressEvent> events;
};

void ExpectRange(std::vector<ProgressEvent>& events) { events.push_back({true, 100, 0}); }

// Positions before every step-th of count items, numbered from offset.
void ExpectPositions(std::vector<ProgressEvent>& events, int count, int step, int offset) {
    for (int i = 0; i < count; i += step) events.push_back({false, i / step + offset, 0});
}

TEST(ResizeAverage, TenByTenBlocksGiveTheirRoundedMean) {
    PackedDib dib = RandomPicture(1000, 800, 7);
    PackedDib source = dib.Copy();
    ASSERT_TRUE(Resize(dib, 100, 80, nullptr));
    ASSERT_EQ(dib.Header().width, 100);
    ASSERT_EQ(dib.Header().height, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int k = 0; k < 10; ++k)
                    for (int m = 0; m < 10; ++m) sum += source.Pixel24(10 * x + m, 10 * y + k)[c];
                ASSERT_EQ(dib.Pixel24(x, y)[c], (sum + 50) / 100) << x << "," << y << " channel " << c;
            }
        }
    }
}

TEST(ResizeAverage, KeepsTheHeaderFieldsWithTheNewSize) {
    PackedDib dib = RandomPicture(30, 20, 3);
    dib.Header().xPelsPerMeter = 2835;
    dib.Header().yPelsPerMeter = 3780;
    ASSERT_TRUE(Resize(dib, 7, 5, nullptr));
    EXPECT_TRUE(dib.IsWellFormed());
    EXPECT_EQ(dib.Length(), 40u + 5 * 24);
    EXPECT_EQ(dib.Header().imageSize, 5u * 24);
    EXPECT_EQ(dib.Header().xPelsPerMeter, 2835);
    EXPECT_EQ(dib.Header().yPelsPerMeter, 3780);
}

TEST(Resize, SameSizeKeepsTheBlockAndReportsNothing) {
    PackedDib dib = RandomPicture(13, 9, 5);
    PackedDib before = dib.Copy();
    const uint8_t* block = dib.Data();
    RecordingProgress progress;
    ASSERT_TRUE(Resize(dib, 13, 9, &progress));
    EXPECT_EQ(dib.Data(), block);
    EXPECT_TRUE(SameBytes(dib, before));
    EXPECT_TRUE(progress.events.empty());
}

// One side shrinks, the other grows: average the shrinking side, then enlarge.
TEST(Resize, MixedSizesAverageThenEnlarge) {
    const struct {
        int width, height, newWidth, newHeight, averagedWidth, averagedHeight;
    } cases[] = {
        {100, 100, 300, 50, 100, 50},
        {100, 100, 50, 300, 50, 100},
        {61, 40, 17, 97, 17, 40},
    };
    for (const auto& c : cases) {
        PackedDib dib = RandomPicture(c.width, c.height, 11);
        PackedDib averaged;
        PackedDib expected;
        ASSERT_TRUE(reference::AreaAverage(dib, c.averagedWidth, c.averagedHeight, averaged));
        ASSERT_TRUE(reference::CubicEnlarge(averaged, c.newWidth, c.newHeight, expected));
        ASSERT_TRUE(Resize(dib, c.newWidth, c.newHeight, nullptr));
        EXPECT_TRUE(SameBytes(dib, expected)) << c.newWidth << "x" << c.newHeight;
    }
}

TEST(Resize, ReportsEachStepOfTheMixedVariant) {
    PackedDib dib = RandomPicture(100, 100, 13);
    RecordingProgress progress;
    ASSERT_TRUE(Resize(dib, 300, 50, &progress));
    std::vector<ProgressEvent> expected;
    ExpectRange(expected);
    ExpectPositions(expected, 50, 1, 0);  // averaging 50 new rows: 50 / 100 gives step 1
    ExpectRange(expected);
    ExpectPositions(expected, 100, 2, 0);  // vertical pass over 100 columns
    ExpectPositions(expected, 50, 1, 50);  // horizontal pass over 50 new rows
    ExpectRange(expected);
    EXPECT_EQ(progress.events, expected);
}

TEST(Resize, ReportsSingleVariantsInTheirSteps) {
    struct Case {
        int width, height, newWidth, newHeight;
        std::vector<ProgressEvent> expected;
    };
    std::vector<Case> cases(2);
    cases[0] = {400, 260, 200, 250, {}};  // average: 250 rows, step 2
    ExpectRange(cases[0].expected);
    ExpectPositions(cases[0].expected, 250, 2, 0);
    cases[1] = {120, 40, 130, 130, {}};  // cubic: 120 columns and 130 rows, step 2 each
    ExpectRange(cases[1].expected);
    ExpectPositions(cases[1].expected, 120, 2, 0);
    ExpectPositions(cases[1].expected, 130, 2, 50);
    for (const Case& c : cases) {
        PackedDib dib = RandomPicture(c.width, c.height, 17);
        RecordingProgress progress;
        ASSERT_TRUE(Resize(dib, c.newWidth, c.newHeight, &progress));
        EXPECT_EQ(progress.events, c.expected) << c.newWidth << "x" << c.newHeight;
    }
}

TEST(ResizeCubic, SameSizeReproducesThePicture) {
    PackedDib dib = RandomPicture(9, 6, 19);
    PackedDib out;
    ASSERT_TRUE(CubicEnlarge(dib, 9, 6, out, nullptr));
    EXPECT_TRUE(SameBytes(out, dib));
}

// With one axis kept, only the other is convolved: enlarging the columns of a
// picture gives the transposition of enlarging the rows of its transposition
// (both in stored order), and the first stored row samples position 0 exactly.
TEST(ResizeCubic, KeptAxisIsReproducedUnchanged) {
    PackedDib dib = RandomPicture(7, 5, 23);
    PackedDib taller;
    ASSERT_TRUE(CubicEnlarge(dib, 7, 11, taller, nullptr));
    PackedDib transposed = Transposed(dib);
    PackedDib wider;
    ASSERT_TRUE(CubicEnlarge(transposed, 11, 7, wider, nullptr));
    EXPECT_TRUE(SameBytes(Transposed(wider), taller));
    EXPECT_EQ(std::memcmp(taller.Bits(), dib.Bits(), 7 * 3), 0);
}

// Two stored rows to three: fy = 2 / (3 + 1.5 - 1) puts the new rows at 0, 4/7
// and 8/7; channels per new row are blue, green, red.
TEST(ResizeCubic, SamplesAtTheScaledPositionsAndClampsTheValues) {
    PackedDib dib = PackedDib::Make24(1, 2);
    const uint8_t bottom[3] = {0, 0, 255};
    const uint8_t top[3] = {200, 255, 0};
    std::memcpy(StoredPixel(dib, 0, 0), bottom, 3);
    std::memcpy(StoredPixel(dib, 0, 1), top, 3);
    PackedDib out;
    ASSERT_TRUE(CubicEnlarge(dib, 1, 3, out, nullptr));
    const uint8_t expected[3][3] = {
        {0, 0, 255},
        {114, 145, 109},  // 4/7 of the top values, 3/7 of the bottom one
        {220, 255, 0},    // the kernel overshoots: 255 * 379/343 and 255 * -36/343 are clamped
    };
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(StoredPixel(out, 0, k)[c], expected[k][c]) << k << " " << c;
}

TEST(ResizeCubic, RefusesSidesAboveTheLineBuffer) {
    PackedDib out;
    PackedDib longest = RandomPicture(kCubicMaxSide, 1, 29);
    EXPECT_TRUE(CubicEnlarge(longest, kCubicMaxSide, 2, out, nullptr));
    const struct {
        int width, height, newWidth, newHeight;
    } cases[] = {{kCubicMaxSide + 1, 2, kCubicMaxSide + 1, 3}, {1, kCubicMaxSide + 1, 2, kCubicMaxSide + 1}};
    for (const auto& c : cases) {
        PackedDib dib = RandomPicture(c.width, c.height, 31);
        PackedDib before = dib.Copy();
        EXPECT_FALSE(CubicEnlarge(dib, c.newWidth, c.newHeight, out, nullptr));
        EXPECT_FALSE(reference::CubicEnlarge(dib, c.newWidth, c.newHeight, out));
        EXPECT_FALSE(Resize(dib, c.newWidth, c.newHeight, nullptr)) << c.width << "x" << c.height;
        EXPECT_TRUE(SameBytes(dib, before));
    }
}

// Only the cubic pass is limited: a long side is averaged down first.
TEST(ResizeCubic, LongPicturesAreAveragedDownFirst) {
    const struct {
        int newWidth, newHeight;
    } cases[] = {{100, 1}, {1000, 4}};
    for (const auto& c : cases) {
        PackedDib dib = Gradient(20000, 2);
        ASSERT_TRUE(Resize(dib, c.newWidth, c.newHeight, nullptr)) << c.newWidth << "x" << c.newHeight;
        EXPECT_EQ(dib.Header().width, c.newWidth);
        EXPECT_EQ(dib.Header().height, c.newHeight);
    }
}

TEST(Resize, RefusesOtherDepthsBrokenBlocksAndEmptySizes) {
    PackedDib eightBit = PackedDib::Allocate(40 + 1024 + 4 * 4);
    eightBit.Header() = DibHeader{40, 4, 4, 1, 8};
    PackedDib broken = RandomPicture(4, 4, 37);
    broken.Header().height = 5;  // more rows than the block holds
    PackedDib good = RandomPicture(4, 4, 41);
    const struct {
        const char* what;
        PackedDib* dib;
        int newWidth, newHeight;
    } cases[] = {
        {"8-bit shrink", &eightBit, 2, 2}, {"8-bit enlarge", &eightBit, 8, 8}, {"8-bit same size", &eightBit, 4, 4},
        {"broken", &broken, 2, 2},         {"zero width", &good, 0, 4},        {"negative height", &good, 4, -1},
    };
    for (const auto& c : cases) {
        PackedDib before = c.dib->Copy();
        EXPECT_FALSE(Resize(*c.dib, c.newWidth, c.newHeight, nullptr)) << c.what;
        EXPECT_TRUE(SameBytes(*c.dib, before)) << c.what;
    }
    PackedDib out;
    EXPECT_FALSE(AreaAverage(eightBit, 2, 2, out, nullptr));
    EXPECT_FALSE(CubicEnlarge(eightBit, 8, 8, out, nullptr));
    EXPECT_FALSE(reference::AreaAverage(eightBit, 2, 2, out));
    EXPECT_FALSE(reference::CubicEnlarge(eightBit, 8, 8, out));
    EXPECT_FALSE(out);
}

TEST(Resize, VariantsRefuseSizesTheyDoNotHandle) {
    PackedDib dib = RandomPicture(10, 10, 43);
    PackedDib out;
    EXPECT_FALSE(AreaAverage(dib, 11, 5, out, nullptr));
    EXPECT_FALSE(AreaAverage(dib, 5, 0, out, nullptr));
    EXPECT_FALSE(reference::AreaAverage(dib, 5, 11, out));
    EXPECT_FALSE(CubicEnlarge(dib, 9, 20, out, nullptr));
    EXPECT_FALSE(reference::CubicEnlarge(dib, 20, 9, out));
    EXPECT_FALSE(out);
}

struct SizePair {
    int width, height, newWidth, newHeight;
};

// Non-integer factors, exact ones (with many halves to round), thin pictures,
// and sizes where (i + 1) * (side / newSide) overshoots the side for the last cell.
constexpr SizePair kShrinks[] = {
    {640, 480, 333, 251}, {400, 300, 192, 108}, {100, 100, 50, 50}, {97, 61, 13, 7},  {21, 21, 19, 19},
    {28, 21, 25, 19},     {29, 29, 7, 14},      {300, 7, 299, 1},   {1, 300, 1, 7},   {3, 3, 1, 1},
    {250, 250, 3, 250},   {1000, 3, 10, 2},     {12, 12, 12, 12},   {500, 2, 1, 1},   {46, 46, 41, 21},
};

constexpr SizePair kEnlargements[] = {
    {64, 48, 193, 145}, {1, 1, 5, 3}, {2, 2, 3, 3},   {1, 40, 3, 41}, {40, 1, 97, 2},
    {7, 5, 7, 11},      {33, 17, 100, 18}, {5, 5, 5, 5}, {3, 2, 300, 200}, {16, 16, 17, 255},
};

template <typename Shipped, typename Reference>
void ExpectShippedMatchesReference(const SizePair& s, Shipped shipped, Reference reference) {
    PackedDib random = RandomPicture(s.width, s.height, 47);
    PackedDib gradient = Gradient(s.width, s.height);
    for (PackedDib* source : {&random, &gradient}) {
        PackedDib fast;
        PackedDib slow;
        ASSERT_TRUE(shipped(*source, s.newWidth, s.newHeight, fast, nullptr));
        ASSERT_TRUE(reference(*source, s.newWidth, s.newHeight, slow));
        EXPECT_TRUE(SameBytes(fast, slow)) << s.width << "x" << s.height << " to " << s.newWidth << "x"
                                           << s.newHeight << (source == &random ? " random" : " gradient");
    }
}

TEST(ResizeAverage, MatchesTheReferenceByteForByte) {
    for (const SizePair& s : kShrinks) ExpectShippedMatchesReference(s, AreaAverage, reference::AreaAverage);
}

// Hundreds of whole rows under one new row, all at the largest value: the
// shrink's integer row sums must not overflow before they are carried over.
TEST(ResizeAverage, TallWhiteCoversKeepTheirSum) {
    const SizePair tall[] = {{3, 600, 1, 1}, {5, 2600, 2, 2}, {2, 514, 2, 1}, {4, 1000, 3, 3}};
    for (const SizePair& s : tall) {
        PackedDib white = PackedDib::Make24(s.width, s.height);
        std::memset(white.Bits(), 255, white.Header().imageSize);
        PackedDib fast, slow;
        ASSERT_TRUE(AreaAverage(white, s.newWidth, s.newHeight, fast, nullptr));
        ASSERT_TRUE(reference::AreaAverage(white, s.newWidth, s.newHeight, slow));
        EXPECT_TRUE(SameBytes(fast, slow)) << s.width << "x" << s.height;
        EXPECT_EQ(fast.Pixel24(0, 0)[0], 255) << s.width << "x" << s.height;
    }
    ExpectShippedMatchesReference({7, 3000, 3, 4}, AreaAverage, reference::AreaAverage);
}

TEST(ResizeCubic, MatchesTheReferenceByteForByte) {
    for (const SizePair& s : kEnlargements) ExpectShippedMatchesReference(s, CubicEnlarge, reference::CubicEnlarge);
}

}  // namespace
