#include "image/core/Resize.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <random>
#include <thread>
#include <vector>

#include "image/core/ResizeArithmetic.h"
#include "tests/reference/ResizeReference.h"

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

// The copy the screen shows is the picture the composition's Resize makes,
// for every variant, and the source stays as it was.
TEST(Resize, ResizedCopyGivesResizesBytesAndKeepsTheSource) {
    const struct {
        int newWidth, newHeight;
    } cases[] = {{7, 4}, {40, 30}, {5, 25}, {13, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.newWidth << " x " << c.newHeight);
        const PackedDib source = RandomPicture(13, 9, 11);
        const PackedDib before = source.Copy();
        PackedDib resized = source.Copy();
        ASSERT_TRUE(Resize(resized, c.newWidth, c.newHeight, nullptr));
        PackedDib copy;
        ASSERT_TRUE(ResizedCopy(source, c.newWidth, c.newHeight, copy, nullptr));
        EXPECT_NE(copy.Data(), source.Data());
        EXPECT_TRUE(SameBytes(copy, resized));
        EXPECT_TRUE(SameBytes(source, before));
    }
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

// The rows shared among threads: more threads than the helpers kept, than
// the new rows, and row counts that do not divide into the rows each thread
// takes at a time, with huge ratios and one-pixel sides among them.
TEST(ResizeAverage, SharedRowsMatchTheReferenceForAnyNumberOfThreads) {
    const SizePair sizes[] = {{640, 480, 333, 251}, {97, 61, 13, 7},   {300, 7, 299, 1},   {1, 300, 1, 7},
                              {4000, 3, 3, 2},      {2, 5000, 1, 13},  {1, 1, 1, 1},       {400, 300, 360, 270}};
    for (const int threads : {1, 3, 8, 20}) {
        for (const SizePair& s : sizes) {
            const auto inThreads = [threads](const PackedDib& source, int w, int h, PackedDib& out, Progress* p) {
                return AreaAverageInThreads(source, w, h, out, p, threads);
            };
            SCOPED_TRACE(threads);
            ExpectShippedMatchesReference(s, inThreads, reference::AreaAverage);
        }
    }
    PackedDib dib = RandomPicture(10, 10, 3);
    PackedDib out;
    EXPECT_FALSE(AreaAverageInThreads(dib, 5, 5, out, nullptr, 0));
    EXPECT_FALSE(out);
}

// A picture large enough to be shared among the helper threads, shrunk by
// several callers at once: one of them has the helpers, the others work alone.
TEST(ResizeAverage, CallersAtOnceEachGetTheReferenceBytes) {
    const PackedDib source = RandomPicture(1200, 900, 29);
    const SizePair sizes[] = {{1200, 900, 1199, 899}, {1200, 900, 401, 307}, {1200, 900, 1000, 1}};
    PackedDib expected[3], results[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(reference::AreaAverage(source, sizes[i].newWidth, sizes[i].newHeight, expected[i]));
    bool made[3] = {};
    std::vector<std::thread> callers;
    for (int i = 0; i < 3; ++i)
        callers.emplace_back([&, i] {
            made[i] = AreaAverage(source, sizes[i].newWidth, sizes[i].newHeight, results[i], nullptr);
        });
    for (std::thread& caller : callers) caller.join();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(made[i]) << i;
        EXPECT_TRUE(SameBytes(results[i], expected[i])) << sizes[i].newWidth << "x" << sizes[i].newHeight;
    }
}

// Whatever thread works a row, the calling thread reports every row in order.
TEST(ResizeAverage, SharedRowsReportProgressInRowOrder) {
    PackedDib dib = RandomPicture(400, 260, 17);
    for (const int threads : {1, 3, 8}) {
        RecordingProgress progress;
        PackedDib out;
        ASSERT_TRUE(AreaAverageInThreads(dib, 200, 250, out, &progress, threads));
        std::vector<ProgressEvent> expected;
        ExpectPositions(expected, 250, 2, 0);
        EXPECT_EQ(progress.events, expected) << threads << " threads";
    }
}

TEST(ResizeCubic, MatchesTheReferenceByteForByte) {
    for (const SizePair& s : kEnlargements) ExpectShippedMatchesReference(s, CubicEnlarge, reference::CubicEnlarge);
}

// ---------------------------------------------------------------- hand-worked results

// The fast variants are checked against the reference, which shares the
// kernel and the covers with them: these values were worked out by hand.
using resize_arithmetic::Cover;
using resize_arithmetic::CoverOf;
using resize_arithmetic::KernelWeight;
using resize_arithmetic::Overlap;

// 1 - 2 d^2 + d^3 below 1, 4 - 8 d + 5 d^2 - d^3 from 1 to 2, else 0; all
// these are exact in binary. At 1.5: 4 - 12 + 11.25 - 3.375 = -0.125.
TEST(ResizeHandWorked, CubicKernelWeights) {
    const struct {
        double d, weight;
    } cases[] = {{0, 1},           {0.25, 0.890625}, {0.5, 0.625}, {1, 0}, {1.5, -0.125},
                 {1.75, -0.046875}, {2, 0},          {2.5, 0}};
    for (const auto& c : cases) EXPECT_EQ(KernelWeight(c.d), c.weight) << "d = " << c.d;
}

// Five cells to two: scale 2.5, new cell 0 spans 0..2.5 and cell 1 2.5..5;
// the middle source cell lies half under each.
TEST(ResizeHandWorked, CoversOfAShrink) {
    const struct {
        int side, newSide, index;
        int first, end;
        std::vector<double> overlaps;
    } cases[] = {
        {5, 2, 0, 0, 3, {1, 1, 0.5}},
        {5, 2, 1, 2, 5, {0.5, 1, 1}},
        {3, 2, 0, 0, 2, {1, 0.5}},
        {3, 2, 1, 1, 3, {0.5, 1}},
        {4, 2, 1, 2, 4, {1, 1}},
        // 19 * (21 / 19) is a hair above 21: the end stays at the side.
        {21, 19, 18, 19, 21, {2.0 / 19, 1}},
    };
    for (const auto& c : cases) {
        const Cover cover = CoverOf(c.index, static_cast<double>(c.side) / c.newSide, c.side);
        const std::string what = std::to_string(c.side) + " to " + std::to_string(c.newSide) + " cell " +
                                 std::to_string(c.index);
        EXPECT_EQ(cover.first, c.first) << what;
        ASSERT_EQ(cover.end, c.end) << what;
        for (int cell = cover.first; cell < cover.end; ++cell)
            EXPECT_NEAR(Overlap(cell, cover), c.overlaps[cell - cover.first], 1e-12) << what << " source " << cell;
    }
}

// Pixels as blue, green, red, stored rows first.
using PixelRows = std::vector<std::vector<std::array<uint8_t, 3>>>;

PackedDib FromRows(const PixelRows& rows) {
    PackedDib dib = PackedDib::Make24(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k)
        for (size_t x = 0; x < rows[k].size(); ++x) std::memcpy(StoredPixel(dib, int(x), int(k)), rows[k][x].data(), 3);
    return dib;
}

PixelRows ToRows(PackedDib& dib) {
    PixelRows rows(dib.Header().height, std::vector<std::array<uint8_t, 3>>(dib.Header().width));
    for (size_t k = 0; k < rows.size(); ++k)
        for (size_t x = 0; x < rows[k].size(); ++x) std::memcpy(rows[k][x].data(), StoredPixel(dib, int(x), int(k)), 3);
    return rows;
}

// Small pictures through both forms of a variant, against pixels worked out
// by hand (and checked with a separate script of the same arithmetic).
TEST(ResizeHandWorked, SmallPictures) {
    using Variant = bool (*)(const PackedDib&, int, int, PackedDib&, Progress*);
    using Plain = bool (*)(const PackedDib&, int, int, PackedDib&);
    const struct {
        const char* what;
        Variant shipped;
        Plain plain;
        PixelRows in;
        int newWidth, newHeight;
        PixelRows out;
    } cases[] = {
        // Blue of the first new pixel: (13 + 100 + 0.5 * 201) / 2.5 = 85.4,
        // of the second: (0.5 * 201 + 7 + 60) / 2.5 = 67.
        {"5 x 1 to 2 x 1", AreaAverage, reference::AreaAverage,
         {{{13, 0, 255}, {100, 50, 0}, {201, 90, 10}, {7, 200, 20}, {60, 255, 30}}}, 2, 1,
         {{{85, 38, 104}, {67, 200, 22}}}},
        {"1 x 5 to 1 x 2", AreaAverage, reference::AreaAverage,
         {{{13, 0, 255}}, {{100, 50, 0}}, {{201, 90, 10}}, {{7, 200, 20}}, {{60, 255, 30}}}, 1, 2,
         {{{85, 38, 104}}, {{67, 200, 22}}}},
        // Weights 1, 0.5 along each axis, 2.25 in all: the first blue is
        // (10 + 0.5 * 20 + 0.5 * 90 + 0.25 * 80) / 2.25 = 37.8.
        {"3 x 3 to 2 x 2", AreaAverage, reference::AreaAverage,
         {{{10, 200, 0}, {20, 100, 50}, {30, 0, 100}},
          {{90, 150, 3}, {80, 50, 77}, {255, 25, 200}},
          {{0, 0, 0}, {40, 250, 120}, {250, 5, 60}}},
         2, 2, {{{38, 150, 20}, {83, 33, 109}}, {{38, 94, 36}, {186, 69, 106}}}},
        // Positions 0, 4/7 and 8/7 on both axes (2 / (3 + 1.5 - 1)). The
        // middle of the second column, vertically: 100 * (w0 + w1) + 31 *
        // (w2 + w3) with w = -36/343, 183/343, 244/343, -48/343: 60.57 gives 60.
        {"2 x 2 to 3 x 3", CubicEnlarge, reference::CubicEnlarge,
         {{{0, 0, 255}, {100, 60, 0}}, {{200, 255, 0}, {31, 120, 90}}}, 3, 3,
         {{{0, 0, 255}, {57, 34, 109}, {110, 66, 0}},
          {{114, 145, 109}, {83, 115, 75}, {54, 88, 44}},
          {{220, 255, 0}, {107, 181, 56}, {2, 112, 109}}}},
        // Positions k * 9/17: the fourth new pixel (27/17) and the fifth
        // (36/17) take the last cell for their taps past the side.
        {"3 x 1 to 5 x 1", CubicEnlarge, reference::CubicEnlarge, {{{0, 100, 255}, {200, 30, 0}, {50, 255, 128}}}, 5,
         1, {{{0, 100, 255}, {125, 33, 103}, {201, 39, 0}, {131, 155, 49}, {36, 255, 139}}}},
    };
    for (const auto& c : cases) {
        const PackedDib source = FromRows(c.in);
        PackedDib fast, slow;
        ASSERT_TRUE(c.shipped(source, c.newWidth, c.newHeight, fast, nullptr)) << c.what;
        ASSERT_TRUE(c.plain(source, c.newWidth, c.newHeight, slow)) << c.what;
        EXPECT_EQ(ToRows(fast), c.out) << c.what;
        EXPECT_EQ(ToRows(slow), c.out) << c.what << " (reference)";
    }
}

}  // namespace
