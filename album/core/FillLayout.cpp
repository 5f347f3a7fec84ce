#include "album/core/FillLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A photo as the layout sees it: its width to height ratio and its frame.
struct Item {
    double ratio;
    int frame;
};

// The photos first to end - 1 in one row.
struct RowSpan {
    size_t first;
    size_t end;
    size_t Count() const { return end - first; }
};

// A row's integer figures once its height is settled.
struct SettledRow {
    RowSpan span;
    long long pictureHeight;
    long long contentWidth;  // the pictures' widths together
    int frame;               // the widest frame of the row
};

// Guards the rounding of figures that are whole numbers in exact arithmetic.
constexpr double kRoundingSlack = 1e-9;

std::vector<Item> ItemsOf(const std::vector<FillPhoto>& photos) {
    std::vector<Item> items;
    items.reserve(photos.size());
    for (const FillPhoto& photo : photos) {
        const double width = std::max(photo.picture.width, 1);
        const double height = std::max(photo.picture.height, 1);
        items.push_back({width / height, std::max(photo.frameWidth, 0)});
    }
    return items;
}

// What a row gives its pictures: the screen less the outer gaps, the gaps
// between its windows and its frames.
long long ContentWidth(const std::vector<Item>& items, RowSpan span, int screenWidth, int gap) {
    long long width = screenWidth - static_cast<long long>(span.Count() + 1) * gap;
    for (size_t i = span.first; i < span.end; ++i) width -= 2LL * items[i].frame;
    return width;
}

double RatioSum(const std::vector<Item>& items, RowSpan span) {
    double sum = 0;
    for (size_t i = span.first; i < span.end; ++i) sum += items[i].ratio;
    return sum;
}

int WidestFrame(const std::vector<Item>& items, RowSpan span) {
    int frame = 0;
    for (size_t i = span.first; i < span.end; ++i) frame = std::max(frame, items[i].frame);
    return frame;
}

// The figures of every row the photos from first up to end - 1 can form.
class RowTable {
public:
    RowTable(const std::vector<Item>& items, int screenWidth, int gap) : count_(items.size()) {
        const size_t cells = (count_ + 1) * (count_ + 1);
        content_.assign(cells, 0);
        ratios_.assign(cells, 0);
        frame_.assign(cells, 0);
        for (size_t first = 0; first < count_; ++first)
            for (size_t end = first + 1; end <= count_; ++end) {
                const RowSpan span{first, end};
                const size_t at = At(span);
                content_[at] = ContentWidth(items, span, screenWidth, gap);
                ratios_[at] = RatioSum(items, span);
                frame_[at] = WidestFrame(items, span);
            }
    }

    size_t Count() const { return count_; }
    // The pictures' width together when the row spans the screen.
    long long Content(RowSpan span) const { return content_[At(span)]; }
    double Ratios(RowSpan span) const { return ratios_[At(span)]; }
    int Frame(RowSpan span) const { return frame_[At(span)]; }
    // The row can hold its photos: every picture gets a pixel of width.
    bool Fits(RowSpan span) const { return Content(span) >= static_cast<long long>(span.Count()); }
    // The picture height at which the row spans the screen exactly.
    double SpanningHeight(RowSpan span) const { return static_cast<double>(Content(span)) / Ratios(span); }

private:
    size_t At(RowSpan span) const { return span.first * (count_ + 1) + span.end; }

    size_t count_;
    std::vector<long long> content_;
    std::vector<double> ratios_;
    std::vector<int> frame_;
};

// The height the rows leave their pictures: the screen's less a gap above,
// between and below the rows and the rows' widest frames twice.
long long PictureHeightLeft(const RowTable& table, const std::vector<RowSpan>& rows, PhotoSize screen, int gap) {
    long long left = screen.height - static_cast<long long>(rows.size() + 1) * gap;
    for (const RowSpan& span : rows) left -= 2LL * table.Frame(span);
    return left;
}

// The break-up into exactly rowCount rows whose spanning heights stay
// closest to target (least sum of squared differences); empty when no such
// break-up fits.
std::vector<RowSpan> BreaksNear(const RowTable& table, size_t rowCount, double target) {
    const size_t count = table.Count();
    constexpr double kNone = std::numeric_limits<double>::infinity();
    // cost[rows][end]: the photos before end in that many rows; start: where the last row begins.
    std::vector<std::vector<double>> cost(rowCount + 1, std::vector<double>(count + 1, kNone));
    std::vector<std::vector<size_t>> start(rowCount + 1, std::vector<size_t>(count + 1, 0));
    cost[0][0] = 0;
    for (size_t rows = 1; rows <= rowCount; ++rows)
        for (size_t end = rows; end <= count; ++end)
            for (size_t first = rows - 1; first < end; ++first) {
                const RowSpan span{first, end};
                if (cost[rows - 1][first] == kNone || !table.Fits(span)) continue;
                const double off = table.SpanningHeight(span) - target;
                if (cost[rows - 1][first] + off * off < cost[rows][end]) {
                    cost[rows][end] = cost[rows - 1][first] + off * off;
                    start[rows][end] = first;
                }
            }
    if (cost[rowCount][count] == kNone) return {};
    std::vector<RowSpan> breaks;
    for (size_t rows = rowCount, end = count; rows > 0; --rows) {
        breaks.push_back({start[rows][end], end});
        end = start[rows][end];
    }
    std::reverse(breaks.begin(), breaks.end());
    return breaks;
}

// The picture area the rows show spanning the screen, shrunk together when
// they are too tall for it; 0 when the screen cannot give each a pixel.
double ShownArea(const RowTable& table, const std::vector<RowSpan>& rows, PhotoSize screen, int gap) {
    const long long left = PictureHeightLeft(table, rows, screen, gap);
    if (left < static_cast<long long>(rows.size())) return 0;
    double heights = 0, area = 0;
    for (const RowSpan& span : rows) {
        heights += table.SpanningHeight(span);
        area += table.SpanningHeight(span) * static_cast<double>(table.Content(span));
    }
    const double scale = std::min(1.0, static_cast<double>(left) / heights);
    return scale * scale * area;
}

// For each row count, the breaks whose rows come nearest to an even share of
// the screen's height; of those, the ones showing the most picture (the
// fewer rows on a tie).
std::vector<RowSpan> BestBreaks(const std::vector<Item>& items, const RowTable& table, PhotoSize screen, int gap) {
    int widestFrame = 0;
    for (const Item& item : items) widestFrame = std::max(widestFrame, item.frame);
    std::vector<RowSpan> best;
    double bestArea = 0;
    for (size_t rows = 1; rows <= items.size(); ++rows) {
        const double free =
            screen.height - static_cast<double>(rows + 1) * gap - 2.0 * widestFrame * static_cast<double>(rows);
        const double target = std::max(1.0, free / static_cast<double>(rows));
        std::vector<RowSpan> breaks = BreaksNear(table, rows, target);
        const double area = breaks.empty() ? 0 : ShownArea(table, breaks, screen, gap);
        if (area > bestArea) {
            bestArea = area;
            best = std::move(breaks);
        }
    }
    return best;
}

// total shared among the items of span in proportion to their ratios, each
// at least 1 (total is at least the count): the exact shares rounded down,
// then the pixels left over to the largest remainders.
std::vector<long long> ShareWidth(const std::vector<Item>& items, RowSpan span, long long total) {
    const double ratios = RatioSum(items, span);
    std::vector<double> exact;
    std::vector<long long> widths;
    long long given = 0;
    for (size_t i = span.first; i < span.end; ++i) {
        exact.push_back(static_cast<double>(total) * items[i].ratio / ratios);
        widths.push_back(std::max(1LL, static_cast<long long>(std::floor(exact.back() + kRoundingSlack))));
        given += widths.back();
    }
    const auto remainder = [&](size_t k) { return exact[k] - static_cast<double>(widths[k]); };
    while (given != total) {
        // Too few: the largest remainder gains a pixel; too many (after the
        // one-pixel floors): the most over its share that can lose one does.
        size_t pick = widths.size();
        for (size_t k = 0; k < widths.size(); ++k) {
            if (given > total && widths[k] <= 1) continue;
            const bool better = pick == widths.size() ||
                                (given < total ? remainder(k) > remainder(pick) : remainder(k) < remainder(pick));
            if (better) pick = k;
        }
        const long long step = given < total ? 1 : -1;
        widths[pick] += step;
        given += step;
    }
    return widths;
}

// Settles the rows' heights: the spanning heights, all shrunk by one factor
// when together with the gaps and frames they are taller than the screen,
// rounded down; a shrunk row's pictures then share the width their height
// asks for. Empty when the screen cannot give each row a pixel.
std::vector<SettledRow> SettleRows(const RowTable& table, const std::vector<RowSpan>& rows, PhotoSize screen,
                                   int gap) {
    const long long left = PictureHeightLeft(table, rows, screen, gap);
    if (left < static_cast<long long>(rows.size())) return {};
    double spanning = 0;
    for (const RowSpan& span : rows) spanning += table.SpanningHeight(span);
    const double scale = std::min(1.0, static_cast<double>(left) / spanning);

    std::vector<SettledRow> settled;
    long long used = 0;
    for (const RowSpan& span : rows) {
        const double height = scale * table.SpanningHeight(span);
        const long long rounded = std::max(1LL, static_cast<long long>(std::floor(height + kRoundingSlack)));
        settled.push_back({span, rounded, table.Content(span), table.Frame(span)});
        used += rounded;
    }
    // Rows held at one pixel can leave the others too tall: the tallest give way.
    while (used > left) {
        auto tallest = std::max_element(settled.begin(), settled.end(), [](const SettledRow& a, const SettledRow& b) {
            return a.pictureHeight < b.pictureHeight;
        });
        --tallest->pictureHeight;
        --used;
    }
    if (scale < 1.0)
        for (SettledRow& row : settled) {
            const double follows = std::round(table.Ratios(row.span) * static_cast<double>(row.pictureHeight));
            row.contentWidth = std::clamp(static_cast<long long>(follows), static_cast<long long>(row.span.Count()),
                                          row.contentWidth);
        }
    return settled;
}

// The places of settled rows, the rows centred on the screen each way.
std::vector<FillPlace> PlaceRows(const std::vector<Item>& items, const std::vector<SettledRow>& rows,
                                 PhotoSize screen, int gap) {
    long long rowsHeight = static_cast<long long>(rows.size() - 1) * gap;
    for (const SettledRow& row : rows) rowsHeight += row.pictureHeight + 2LL * row.frame;
    std::vector<FillPlace> places;
    long long top = (screen.height - rowsHeight) / 2;
    for (size_t r = 0; r < rows.size(); ++r) {
        const SettledRow& row = rows[r];
        const std::vector<long long> widths = ShareWidth(items, row.span, row.contentWidth);
        long long rowWidth = row.contentWidth + static_cast<long long>(row.span.Count() - 1) * gap;
        for (size_t i = row.span.first; i < row.span.end; ++i) rowWidth += 2LL * items[i].frame;
        long long left = (screen.width - rowWidth) / 2;
        for (size_t i = row.span.first; i < row.span.end; ++i) {
            const long long width = widths[i - row.span.first];
            // A thinner frame than the row's widest sits centred in the row's band.
            const long long y = top + row.frame - items[i].frame;
            places.push_back({{static_cast<int>(left), static_cast<int>(y)},
                              {static_cast<int>(width), static_cast<int>(row.pictureHeight)},
                              static_cast<int>(r)});
            left += width + 2LL * items[i].frame + gap;
        }
        top += row.pictureHeight + 2LL * row.frame + gap;
    }
    return places;
}

}  // namespace

std::vector<FillPlace> LayOutToFill(const std::vector<FillPhoto>& photos, PhotoSize screen, int gap) {
    if (photos.empty() || photos.size() > kMostFillPhotos || screen.width <= 0 || screen.height <= 0) return {};
    gap = std::max(gap, 0);
    const std::vector<Item> items = ItemsOf(photos);
    const RowTable table(items, screen.width, gap);
    const std::vector<RowSpan> breaks = BestBreaks(items, table, screen, gap);
    if (breaks.empty()) return {};
    const std::vector<SettledRow> settled = SettleRows(table, breaks, screen, gap);
    if (settled.empty()) return {};
    return PlaceRows(items, settled, screen, gap);
}
