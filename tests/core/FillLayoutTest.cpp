#include "album/core/FillLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr PhotoSize kScreen{1024, 768};

// The shapes photos come in: portrait, landscape, panorama, square, wide.
constexpr PhotoSize kShapes[] = {{3000, 4000}, {4000, 3000}, {6000, 2000}, {1000, 1000}, {1920, 1080}, {800, 1200}};

struct Window {
    long long left, top, right, bottom;
};

Window WindowOf(const FillPlace& place, const FillPhoto& photo) {
    const int f = std::max(photo.frameWidth, 0);
    return {place.origin.x, place.origin.y, place.origin.x + place.picture.width + 2LL * f,
            place.origin.y + place.picture.height + 2LL * f};
}

double RatioOf(const FillPhoto& photo) {
    return static_cast<double>(std::max(photo.picture.width, 1)) / std::max(photo.picture.height, 1);
}

// The rows of a layout: the indices of the photos in each, top row first.
std::vector<std::vector<size_t>> RowsOf(const std::vector<FillPlace>& places) {
    std::vector<std::vector<size_t>> rows;
    for (size_t i = 0; i < places.size(); ++i) {
        if (rows.empty() || places[i].row != places[rows.back().front()].row) rows.emplace_back();
        rows.back().push_back(i);
    }
    return rows;
}

// A row's width for its pictures when it spans the screen between the gaps.
double SpanningContent(const std::vector<FillPhoto>& photos, const std::vector<size_t>& row, int width, int gap) {
    double content = width - static_cast<double>(row.size() + 1) * gap;
    for (size_t i : row) content -= 2.0 * photos[i].frameWidth;
    return content;
}

double RatioSum(const std::vector<FillPhoto>& photos, const std::vector<size_t>& row) {
    double sum = 0;
    for (size_t i : row) sum += RatioOf(photos[i]);
    return sum;
}

// Everything a filled layout must be, worked out from the places alone and
// from the photos' own figures: one place per photo, order kept, windows
// inside the screen and never overlapping, gaps exact between windows and
// between rows, pictures of a row one height and of their photos' ratios,
// and either every row spanning the screen exactly (heights then rounded
// down from the spanning height) or, when spanning rows would be taller than
// the screen, the layout shrunk to the screen's height. Both ways centred.
// Shapes too extreme for a few pixels (a share of the width below a pixel)
// cannot keep their ratios or heights; the rest holds for them too.
enum class Shapes { Ordinary, Extreme };
void ExpectFilledLayout(const std::vector<FillPhoto>& photos, PhotoSize screen, int gap,
                        const std::vector<FillPlace>& places, const std::string& what,
                        Shapes shapes = Shapes::Ordinary) {
    SCOPED_TRACE(what);
    ASSERT_EQ(places.size(), photos.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const Window w = WindowOf(places[i], photos[i]);
        EXPECT_GE(places[i].picture.width, 1) << i;
        EXPECT_GE(places[i].picture.height, 1) << i;
        EXPECT_TRUE(w.left >= 0 && w.top >= 0 && w.right <= screen.width && w.bottom <= screen.height) << i;
        for (size_t j = i + 1; j < places.size(); ++j) {
            const Window v = WindowOf(places[j], photos[j]);
            const bool apart = v.left >= w.right + gap || w.left >= v.right + gap || v.top >= w.bottom + gap ||
                               w.top >= v.bottom + gap;
            EXPECT_TRUE(apart) << "windows " << i << " and " << j << " closer than the gap";
        }
    }
    const std::vector<std::vector<size_t>> rows = RowsOf(places);
    long long fixedHeight = static_cast<long long>(rows.size() + 1) * gap;
    double spanningHeights = 0;
    long long bandTop = 0, previousBottom = 0;
    std::vector<Window> rowBounds;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<size_t>& row = rows[r];
        EXPECT_EQ(places[row.front()].row, static_cast<int>(r)) << "rows numbered in order";
        int rowFrame = 0;
        for (size_t i : row) rowFrame = std::max(rowFrame, photos[i].frameWidth);
        fixedHeight += 2LL * rowFrame;
        spanningHeights += SpanningContent(photos, row, screen.width, gap) / RatioSum(photos, row);
        const int height = places[row.front()].picture.height;
        bandTop = places[row.front()].origin.y - (rowFrame - photos[row.front()].frameWidth);
        for (size_t k = 0; k < row.size(); ++k) {
            const size_t i = row[k];
            EXPECT_EQ(places[i].picture.height, height) << "row " << r << " photo " << i;
            EXPECT_EQ(places[i].origin.y, bandTop + rowFrame - photos[i].frameWidth) << "centred in the band " << i;
            if (k > 0) EXPECT_EQ(places[i].origin.x, WindowOf(places[row[k - 1]], photos[row[k - 1]]).right + gap) << i;
            const double ratio = RatioOf(photos[i]);
            if (shapes == Shapes::Ordinary)
                EXPECT_LE(std::abs(places[i].picture.width - ratio * height), 1.0 + ratio) << "ratio of photo " << i;
        }
        if (r > 0) EXPECT_EQ(bandTop, previousBottom + gap) << "gap above row " << r;
        previousBottom = bandTop + height + 2LL * rowFrame;
        const long long rowRight = WindowOf(places[row.back()], photos[row.back()]).right;
        rowBounds.push_back({places[row.front()].origin.x, bandTop, rowRight, previousBottom});
    }
    const long long topSlack = rowBounds.front().top, bottomSlack = screen.height - rowBounds.back().bottom;
    EXPECT_GE(std::min(topSlack, bottomSlack), gap);
    EXPECT_LE(std::abs(topSlack - bottomSlack), 1) << "centred vertically";

    const bool spans = spanningHeights + static_cast<double>(fixedHeight) <= screen.height + 1e-6;
    for (size_t r = 0; r < rows.size(); ++r) {
        const long long leftSlack = rowBounds[r].left, rightSlack = screen.width - rowBounds[r].right;
        EXPECT_GE(std::min(leftSlack, rightSlack), gap) << "row " << r;
        EXPECT_LE(std::abs(leftSlack - rightSlack), 1) << "row " << r << " centred";
        if (spans) {
            EXPECT_EQ(leftSlack, gap) << "row " << r << " spans the screen";
            EXPECT_EQ(rightSlack, gap) << "row " << r << " spans the screen";
            const double exact = SpanningContent(photos, rows[r], screen.width, gap) / RatioSum(photos, rows[r]);
            const int height = places[rows[r].front()].picture.height;
            if (shapes == Shapes::Ordinary)
                EXPECT_TRUE(height <= exact + 1e-6 && height > exact - 1) << "row " << r << " height " << height;
        }
    }
    if (!spans) {
        EXPECT_LE(topSlack + bottomSlack - 2 * gap, static_cast<long long>(rows.size()))
            << "a shrunk layout fills the screen's height";
    }
}

std::vector<FillPhoto> Photos(std::initializer_list<PhotoSize> sizes, int frame) {
    std::vector<FillPhoto> photos;
    for (PhotoSize size : sizes) photos.push_back({size, frame});
    return photos;
}

// The picture area a real-valued layout of the given row sizes shows: rows
// spanning the screen, all shrunk together to the screen's height; 0 when
// they do not fit.
double ShownArea(const std::vector<FillPhoto>& photos, const std::vector<size_t>& rowSizes, PhotoSize screen,
                     int gap) {
    double fixedHeight = static_cast<double>(rowSizes.size() + 1) * gap, heights = 0, area = 0;
    size_t first = 0;
    for (size_t count : rowSizes) {
        std::vector<size_t> row;
        int rowFrame = 0;
        for (size_t i = first; i < first + count; ++i) {
            row.push_back(i);
            rowFrame = std::max(rowFrame, photos[i].frameWidth);
        }
        first += count;
        const double content = SpanningContent(photos, row, screen.width, gap);
        if (content < static_cast<double>(count)) return 0;
        fixedHeight += 2.0 * rowFrame;
        heights += content / RatioSum(photos, row);
        area += content * content / RatioSum(photos, row);
    }
    const double free = screen.height - fixedHeight;
    if (free < static_cast<double>(rowSizes.size())) return 0;
    const double scale = std::min(1.0, free / heights);
    return scale * scale * area;
}

// The picture area of the rule worked out plainly: for each row count, of
// every break-up into that many rows the one whose spanning heights are
// nearest (least squares) to an even share of the screen's height; of those
// the largest area.
double ReferenceArea(const std::vector<FillPhoto>& photos, PhotoSize screen, int gap) {
    const size_t breaks = photos.size() - 1;
    int widestFrame = 0;
    for (const FillPhoto& photo : photos) widestFrame = std::max(widestFrame, photo.frameWidth);
    std::vector<double> nearest(photos.size() + 1, 1e300), areaOfNearest(photos.size() + 1, 0);
    for (unsigned mask = 0; mask < (1u << breaks); ++mask) {
        std::vector<size_t> rowSizes{1};
        for (size_t b = 0; b < breaks; ++b) {
            if (mask & (1u << b)) rowSizes.push_back(1);
            else ++rowSizes.back();
        }
        const size_t rows = rowSizes.size();
        const double target = std::max(1.0, (screen.height - static_cast<double>(rows + 1) * gap -
                                              2.0 * widestFrame * static_cast<double>(rows)) /
                                                 static_cast<double>(rows));
        double off = 0;
        size_t first = 0;
        for (size_t count : rowSizes) {
            std::vector<size_t> row;
            for (size_t i = first; i < first + count; ++i) row.push_back(i);
            first += count;
            off += std::pow(SpanningContent(photos, row, screen.width, gap) / RatioSum(photos, row) - target, 2);
        }
        const double area = ShownArea(photos, rowSizes, screen, gap);
        if (area > 0 && off < nearest[rows]) {
            nearest[rows] = off;
            areaOfNearest[rows] = area;
        }
    }
    return *std::max_element(areaOfNearest.begin(), areaOfNearest.end());
}

double AreaOf(const std::vector<FillPlace>& places) {
    double area = 0;
    for (const FillPlace& place : places) area += static_cast<double>(place.picture.width) * place.picture.height;
    return area;
}

}  // namespace

TEST(FillLayout, OnePhotoIsTheLargestFitCentred) {
    struct Case {
        PhotoSize picture;
        int frame, gap;
        FillPlace expected;
    } cases[] = {
        // A portrait fills the height less gap and frame, centred across.
        {{600, 800}, 5, 5, {{226, 5}, {561, 748}, 0}},
        // A panorama spans the width, centred down (a third of a pixel short).
        {{3000, 1000}, 0, 0, {{0, 213}, {1024, 341}, 0}},
        // A picture of no size counts as a square.
        {{0, 0}, 0, 0, {{128, 0}, {768, 768}, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<FillPhoto> photos{{c.picture, c.frame}};
        const std::vector<FillPlace> places = LayOutToFill(photos, kScreen, c.gap);
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(places[0].origin.x, c.expected.origin.x) << c.picture.width << " x " << c.picture.height;
        EXPECT_EQ(places[0].origin.y, c.expected.origin.y) << c.picture.width << " x " << c.picture.height;
        EXPECT_EQ(places[0].picture.width, c.expected.picture.width) << c.picture.width << " x " << c.picture.height;
        EXPECT_EQ(places[0].picture.height, c.expected.picture.height) << c.picture.width << " x " << c.picture.height;
        ExpectFilledLayout(photos, kScreen, c.gap, places, "one photo");
    }
}

// Photos of one shape, worked out by hand: a grid of columns x rows pictures
// of one size, the first window's corner at first, the windows gap apart.
TEST(FillLayout, PhotosOfOneShapeMakeTheGridWorkedOutByHand) {
    struct Case {
        const char* what;
        int count;
        PhotoSize picture;
        PhotoSize screen;
        int gap;
        int columns;
        PhotoSize shown;
        PhotoPoint first;
    } cases[] = {
        {"sixteen of the screen's shape fill it exactly", 16, {640, 480}, kScreen, 0, 4, {256, 192}, {0, 0}},
        {"four of the screen's shape fill it exactly", 4, {800, 600}, kScreen, 0, 2, {512, 384}, {0, 0}},
        // Spanning rows 372.75 high are too tall: shrunk to 369 and centred across.
        {"four with a gap shrink", 4, {800, 600}, kScreen, 10, 2, {492, 369}, {15, 10}},
        // Three rows of four and four rows of three show as much: the fewer
        // rows win, centred down.
        {"twelve on a tie", 12, {640, 480}, kScreen, 0, 4, {256, 192}, {0, 96}},
        // One panorama a row, 1008 x 336, 88 pixels left over down.
        {"two panoramas centred down", 2, {3000, 1000}, kScreen, 8, 1, {1008, 336}, {8, 44}},
        // 300 / (3 x 0.2) is 500 exactly, though the sum of the ratios is not.
        {"a whole height stays whole", 3, {100, 500}, {300, 600}, 0, 3, {100, 500}, {0, 50}},
    };
    for (const Case& c : cases) {
        const std::vector<FillPhoto> photos(static_cast<size_t>(c.count), FillPhoto{c.picture, 0});
        const std::vector<FillPlace> places = LayOutToFill(photos, c.screen, c.gap);
        ASSERT_EQ(places.size(), photos.size()) << c.what;
        for (int i = 0; i < c.count; ++i) {
            const FillPlace& place = places[static_cast<size_t>(i)];
            EXPECT_EQ(place.row, i / c.columns) << c.what << ", photo " << i;
            EXPECT_EQ(place.origin.x, c.first.x + (c.shown.width + c.gap) * (i % c.columns)) << c.what << ", " << i;
            EXPECT_EQ(place.origin.y, c.first.y + (c.shown.height + c.gap) * (i / c.columns)) << c.what << ", " << i;
            EXPECT_EQ(place.picture.width, c.shown.width) << c.what << ", photo " << i;
            EXPECT_EQ(place.picture.height, c.shown.height) << c.what << ", photo " << i;
        }
        ExpectFilledLayout(photos, c.screen, c.gap, places, c.what);
    }
}

TEST(FillLayout, MixedPhotosFillTheScreenInOrderWithTheGaps) {
    struct Case {
        const char* what;
        std::vector<FillPhoto> photos;
        PhotoSize screen;
        int gap;
    } cases[] = {
        {"three mixed", Photos({{3000, 4000}, {4000, 3000}, {6000, 2000}}, 4), kScreen, 4},
        {"three on a tall screen", Photos({{6000, 2000}, {1000, 1000}, {3000, 4000}}, 0), {768, 1024}, 12},
        {"twenty mixed", {}, {1920, 1080}, 6},
        {"twenty mixed with mixed frames", {}, kScreen, 3},
    };
    for (size_t i = 0; i < 20; ++i) {
        const PhotoSize shape = kShapes[(i * 7 + i / 3) % std::size(kShapes)];
        cases[2].photos.push_back({shape, 6});
        cases[3].photos.push_back({shape, static_cast<int>(i % 4) * 5});
    }
    for (const Case& c : cases) {
        const std::vector<FillPlace> places = LayOutToFill(c.photos, c.screen, c.gap);
        ExpectFilledLayout(c.photos, c.screen, c.gap, places, c.what);
        // More than half the screen shows pictures.
        const double screenArea = static_cast<double>(c.screen.width) * c.screen.height;
        EXPECT_GT(AreaOf(places), 0.5 * screenArea) << c.what;
        if (c.photos.size() <= 12)
            EXPECT_NEAR(AreaOf(places), ReferenceArea(c.photos, c.screen, c.gap), 0.03 * AreaOf(places)) << c.what;
    }
}

TEST(FillLayout, DegenerateInputGivesADefinedResult) {
    const std::vector<FillPhoto> one = Photos({{800, 600}}, 0);
    const std::vector<FillPhoto> twenty(20, FillPhoto{{800, 600}, 0});
    struct Case {
        const char* what;
        std::vector<FillPhoto> photos;
        PhotoSize screen;
        int gap;
        bool placed;
    } cases[] = {
        {"no photo", {}, kScreen, 0, false},
        {"no screen", one, {0, 0}, 0, false},
        {"no screen width", one, {0, 768}, 0, false},
        {"no screen height", one, {1024, -5}, 0, false},
        {"gaps wider than the screen", one, kScreen, 600, false},
        {"gaps taller than the screen", one, kScreen, 400, false},
        {"more windows than pixels", twenty, {3, 3}, 0, false},
        {"a pixel or two each", twenty, {10, 10}, 0, true},
        {"a gap below zero counts as none", one, kScreen, -7, true},
        {"frames wider than the screen", Photos({{800, 600}}, 600), kScreen, 0, false},
        {"more photos than the editor's slots", std::vector<FillPhoto>(21, FillPhoto{{800, 600}, 0}), kScreen, 0,
         false},
        // Shrunk to 3 pixels high, the row's share of the width is below a
        // pixel each: one pixel each.
        {"slim portraits on a strip", std::vector<FillPhoto>(3, FillPhoto{{1, 100}, 0}), {120, 3}, 0, true},
    };
    for (const Case& c : cases) {
        const std::vector<FillPlace> places = LayOutToFill(c.photos, c.screen, c.gap);
        if (!c.placed) {
            EXPECT_TRUE(places.empty()) << c.what;
            continue;
        }
        ExpectFilledLayout(c.photos, c.screen, std::max(c.gap, 0), places, c.what, Shapes::Extreme);
    }
}

TEST(FillLayout, RandomSetsKeepEveryRuleAndNearlyTheBestFill) {
    std::mt19937 random(20261218);
    const PhotoSize screens[] = {kScreen, {1920, 1080}, {800, 600}, {1080, 1920}, {1366, 768}};
    for (int round = 0; round < 300; ++round) {
        const int count = std::uniform_int_distribution<int>(1, 20)(random);
        const bool sameFrame = random() % 2 == 0;
        const int frame = std::uniform_int_distribution<int>(0, 30)(random);
        std::vector<FillPhoto> photos;
        for (int i = 0; i < count; ++i) {
            const PhotoSize shape = kShapes[random() % std::size(kShapes)];
            const int divisor = std::uniform_int_distribution<int>(1, 40)(random);
            photos.push_back({{shape.width / divisor, shape.height / divisor},
                              sameFrame ? frame : std::uniform_int_distribution<int>(0, 30)(random)});
        }
        const PhotoSize screen = screens[random() % std::size(screens)];
        const int gap = std::uniform_int_distribution<int>(0, 30)(random);
        const std::vector<FillPlace> places = LayOutToFill(photos, screen, gap);
        const std::string what = "round " + std::to_string(round) + ", " + std::to_string(count) + " photos";
        ExpectFilledLayout(photos, screen, gap, places, what);
        if (count <= 12) EXPECT_NEAR(AreaOf(places), ReferenceArea(photos, screen, gap), 0.03 * AreaOf(places)) << what;
    }
}

TEST(FillLayout, ExtremeShapesOnSmallScreensStayInsideAndApart) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int count = std::uniform_int_distribution<int>(1, 20)(random);
        std::vector<FillPhoto> photos;
        for (int i = 0; i < count; ++i) {
            const int side = std::uniform_int_distribution<int>(1, 2000)(random);
            photos.push_back({random() % 2 ? PhotoSize{side, 1} : PhotoSize{1, side},
                              std::uniform_int_distribution<int>(0, 3)(random)});
        }
        const PhotoSize screen{std::uniform_int_distribution<int>(1, 120)(random),
                               std::uniform_int_distribution<int>(1, 120)(random)};
        const int gap = std::uniform_int_distribution<int>(0, 3)(random);
        const std::vector<FillPlace> places = LayOutToFill(photos, screen, gap);
        if (places.empty()) continue;
        ExpectFilledLayout(photos, screen, gap, places, "round " + std::to_string(round), Shapes::Extreme);
    }
}
