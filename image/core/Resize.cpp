#include "image/core/Resize.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <utility>

#include "image/core/HelperThreads.h"
#include "image/core/PixelLanes.h"
#include "image/core/ResizeArithmetic.h"

using namespace resize_arithmetic;

namespace {

constexpr int kProgressRange = 100;
// Each cubic pass fills one half of the progress bar.
constexpr int kCubicPassSteps = 50;

// Two sums of n non-negative terms, in different orders, each stay within a
// relative (n + 2) * eps / 2 of the exact sum; their quotients, below 256,
// then differ by less than this per term (with a wide margin).
constexpr double kAverageSlackPerTerm = 256.0 * 4.0 * std::numeric_limits<double>::epsilon();
constexpr int kAverageSlackExtraTerms = 4;

template <typename T>
std::unique_ptr<T[]> TryAllocate(size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

size_t RowBytes(int width) { return static_cast<size_t>(width) * kBytesPerPixel; }

int ProgressStep(int count, int steps) { return std::max(count / steps, 1); }

void ReportStep(Progress* progress, int i, int step, int offset) {
    if (progress && i % step == 0) progress->Position(i / step + offset, i % step);
}

// ---- Area averaging ----

// The covers of every new row or column, with their overlaps laid end to end.
class CoverTable {
public:
    bool Build(int side, int newSide) {
        const double scale = static_cast<double>(side) / newSide;
        covers_ = TryAllocate<Cover>(newSide);
        starts_ = TryAllocate<size_t>(newSide);
        sums_ = TryAllocate<double>(newSide);
        whole_ = TryAllocate<bool>(newSide);
        if (!covers_ || !starts_ || !sums_ || !whole_) return false;
        size_t total = 0;
        for (int i = 0; i < newSide; ++i) {
            covers_[i] = CoverOf(i, scale, side);
            starts_[i] = total;
            total += covers_[i].end - covers_[i].first;
        }
        overlaps_ = TryAllocate<double>(total);
        if (!overlaps_) return false;
        for (int i = 0; i < newSide; ++i) {
            double sum = 0;
            bool whole = true;
            for (int cell = covers_[i].first; cell < covers_[i].end; ++cell) {
                const double overlap = Overlap(cell, covers_[i]);
                overlaps_[starts_[i] + (cell - covers_[i].first)] = overlap;
                sum += overlap;
                whole = whole && overlap == 1.0;
            }
            sums_[i] = sum;
            whole_[i] = whole;
        }
        return true;
    }
    const Cover& At(int i) const { return covers_[i]; }
    const double* Overlaps(int i) const { return overlaps_.get() + starts_[i]; }
    double OverlapSum(int i) const { return sums_[i]; }
    int Cells(int i) const { return covers_[i].end - covers_[i].first; }
    // Every cell under new cell i lies in it whole (overlap 1).
    bool IsWhole(int i) const { return whole_[i]; }

private:
    std::unique_ptr<Cover[]> covers_;
    std::unique_ptr<size_t[]> starts_;
    std::unique_ptr<double[]> sums_;
    std::unique_ptr<bool[]> whole_;
    std::unique_ptr<double[]> overlaps_;
};

// Whole source rows (overlap 1) are summed as integers first, which is exact
// and needs no conversion per row; a 16-bit lane holds 257 rows of 255.
constexpr int kWholeRowsPerSum = UINT16_MAX / UINT8_MAX;

// The whole rows are added strip by strip, each strip after asking for the
// bytes a few kilobytes on: on a 12 Mpx picture the shrink to 400 x 300 took
// half as long again without that. The weighted rows showed no gain from it.
constexpr size_t kStripBytes = 1024;

// Calls add(first, end) over the byte ranges of one source row in turn.
template <typename Add>
void InStrips(const uint8_t* row, size_t bytes, const uint8_t* sourceEnd, Add&& add) {
    for (size_t first = 0; first < bytes; first += kStripBytes) {
        const size_t end = std::min(bytes, first + kStripBytes);
        pixel_lanes::PrefetchAhead(row + first, end - first, sourceEnd);
        add(first, end);
    }
}

// The sums of the source rows under one new row: weighted holds the doubles,
// whole the integer sums of the whole rows not yet added into them.
struct RowSums {
    std::unique_ptr<double[]> weighted;
    std::unique_ptr<uint16_t[]> whole;
    size_t bytes = 0;
    const uint8_t* sourceEnd = nullptr;  // just after the source rows

    bool Allocate(const PackedDib& source) {
        bytes = RowBytes(source.Header().width);
        sourceEnd = StoredRow(source, source.Header().height);
        weighted = TryAllocate<double>(bytes);
        whole = TryAllocate<uint16_t>(bytes);
        if (!weighted || !whole) return false;
        std::fill(whole.get(), whole.get() + bytes, uint16_t{0});
        return true;
    }

    void AddWeighted(const uint8_t* row, double weight) {
        for (size_t x = 0; x < bytes; ++x) weighted[x] += weight * row[x];
    }

    void AddWhole(const uint8_t* row) {
        InStrips(row, bytes, sourceEnd, [&](size_t first, size_t end) {
            for (size_t x = first; x < end; ++x) whole[x] = static_cast<uint16_t>(whole[x] + row[x]);
        });
    }

    void MoveWholeIntoWeighted() {
        for (size_t x = 0; x < bytes; ++x) weighted[x] += whole[x];
        std::fill(whole.get(), whole.get() + bytes, uint16_t{0});
    }
};

// Fills sums.weighted with the source rows under new row i, each weighted by
// its overlap. The whole rows go in as one integer sum: another order than
// row by row, but one that rounds less, well inside the slack the pixels are
// checked against.
void SumCoveredRows(const PackedDib& source, const CoverTable& rows, int i, RowSums& sums) {
    std::fill(sums.weighted.get(), sums.weighted.get() + sums.bytes, 0.0);
    const Cover& cover = rows.At(i);
    const double* overlaps = rows.Overlaps(i);
    int wholeRows = 0;
    for (int k = cover.first; k < cover.end; ++k) {
        const uint8_t* row = StoredRow(source, k);
        const double weight = overlaps[k - cover.first];
        if (weight != 1.0) {
            sums.AddWeighted(row, weight);
            continue;
        }
        sums.AddWhole(row);
        if (++wholeRows == kWholeRowsPerSum) {
            sums.MoveWholeIntoWeighted();
            wholeRows = 0;
        }
    }
    if (wholeRows > 0) sums.MoveWholeIntoWeighted();
}

// Means are at least 0, far above the slack: truncation rounds down here.
bool RoundsAlike(double mean, double slack) {
    return static_cast<int>(mean + 0.5 - slack) == static_cast<int>(mean + 0.5 + slack);
}

// One new pixel's channel sums over its columns of the summed line.
struct ChannelSums {
    double channel[kBytesPerPixel];
};

ChannelSums SumCoveredColumns(const CoverTable& columns, int j, const double* line) {
    const double* cells = line + static_cast<size_t>(columns.At(j).first) * kBytesPerPixel;
    const double* overlaps = columns.Overlaps(j);
    ChannelSums sums{};
    for (int t = 0, count = columns.Cells(j); t < count; ++t) {
        const double weight = overlaps[t];
        for (int c = 0; c < kBytesPerPixel; ++c) sums.channel[c] += weight * cells[t * kBytesPerPixel + c];
    }
    return sums;
}

// The constants of one shrink that every row shares; the rows may be worked
// on by several threads at once.
struct AverageJob {
    const PackedDib& source;
    PackedDib& result;
    CoverTable rows;
    CoverTable columns;
    std::unique_ptr<double[]> columnScales;  // 1 / the overlap sum of each new column

    bool Build(int newWidth, int newHeight) {
        columnScales = TryAllocate<double>(newWidth);
        if (!columnScales || !rows.Build(source.Header().height, newHeight) ||
            !columns.Build(source.Header().width, newWidth))
            return false;
        for (int j = 0; j < newWidth; ++j) columnScales[j] = 1.0 / columns.OverlapSum(j);
        return true;
    }
};

// The separable sums round differently from the pixel-by-pixel ones, and the
// means are taken by multiplying with the two axes' reciprocal sums, which
// rounds a few times more; where a mean lies too close to a rounding step to
// tell, the pixel is recomputed in the pixel-by-pixel order, so the bytes never
// depend on the order. Where every overlap is 1 both orders add exact
// integers: the means are divided out, as in the pixel-by-pixel order.
void ResolveRow(const AverageJob& job, int i, const double* line) {
    const CoverTable& rows = job.rows;
    const CoverTable& columns = job.columns;
    uint8_t* out = StoredRow(job.result, i);
    const double rowScale = 1.0 / rows.OverlapSum(i);
    const double rowCells = rows.Cells(i);
    for (int j = 0, newWidth = job.result.Header().width; j < newWidth; ++j, out += kBytesPerPixel) {
        const ChannelSums sums = SumCoveredColumns(columns, j, line);
        if (rows.IsWhole(i) && columns.IsWhole(j)) {
            const double weightSum = rows.OverlapSum(i) * columns.OverlapSum(j);
            for (int c = 0; c < kBytesPerPixel; ++c) out[c] = RoundedMean(sums.channel[c], weightSum);
            continue;
        }
        const double scale = rowScale * job.columnScales[j];
        const double slack = kAverageSlackPerTerm * (rowCells * columns.Cells(j) + kAverageSlackExtraTerms);
        bool alike = true;
        for (int c = 0; c < kBytesPerPixel; ++c) {
            const double mean = sums.channel[c] * scale;
            alike = alike && RoundsAlike(mean, slack);
            out[c] = static_cast<uint8_t>(static_cast<int>(mean + 0.5));
        }
        if (!alike) AveragePixel(job.source, rows.At(i), columns.At(j), out);
    }
}

// Shrinks of fewer source pixels than this run on the calling thread alone:
// waking the helpers would cost more than they save.
constexpr int64_t kThreadedSourcePixels = 1 << 20;
constexpr int kMaxAverageThreads = 8;
// The threads take the new rows this many at a time.
constexpr int kRowsPerClaim = 4;

int AverageThreads(const PackedDib& source) {
    const int64_t pixels = static_cast<int64_t>(source.Header().width) * source.Header().height;
    if (pixels < kThreadedSourcePixels) return 1;
    const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
    return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMaxAverageThreads)));
}

// The helpers every large shrink shares, kept for the life of the process.
// One shrink at a time has them; the others meanwhile work alone.
HelperThreads& ShrinkHelpers() {
    static HelperThreads helpers(kMaxAverageThreads - 1);
    return helpers;
}

// Works on the new rows the shared counter hands out until none are left.
// The calling thread passes its progress: before each of its rows it reports
// every row handed out so far that it has not reported, so the reports come
// in row order on that thread alone.
class RowWorker {
public:
    RowWorker(const AverageJob& job, std::atomic<int>& nextRow, Progress* progress)
        : job_(job), nextRow_(nextRow), progress_(progress), ready_(sums_.Allocate(job.source)) {}

    // False when this thread's line sums could not be allocated: it then
    // takes no rows.
    bool Ready() const { return ready_; }

    // False, no row taken, when not ready.
    bool Run() {
        const int newHeight = job_.result.Header().height;
        if (!ready_) return false;
        for (int first = nextRow_.fetch_add(kRowsPerClaim); first < newHeight;
             first = nextRow_.fetch_add(kRowsPerClaim)) {
            for (int i = first, end = std::min(first + kRowsPerClaim, newHeight); i < end; ++i) {
                ReportUpTo(i + 1);
                SumCoveredRows(job_.source, job_.rows, i, sums_);
                ResolveRow(job_, i, sums_.weighted.get());
            }
        }
        return true;
    }

    void ReportUpTo(int end) {
        for (; reported_ < end; ++reported_) ReportPercent(progress_, reported_, job_.result.Header().height);
    }

private:
    const AverageJob& job_;
    std::atomic<int>& nextRow_;
    Progress* progress_;
    RowSums sums_;
    bool ready_;
    int reported_ = 0;
};

// Works the rows on the calling thread and up to `helpers` of the kept
// threads, or on the calling thread alone while another shrink has them. A
// helper without memory for its sums takes no row and leaves its share to the
// others; false when a helper failed while it held rows (it threw), which may
// have left them unwritten.
bool WorkRows(const AverageJob& job, std::atomic<int>& nextRow, RowWorker& caller, int helpers) {
    if (helpers < 1) return caller.Run();
    const std::function<bool()> help = [&job, &nextRow] {
        RowWorker helper(job, nextRow, nullptr);
        return !helper.Ready() || helper.Run();
    };
    const HelperThreads::Outcome outcome = ShrinkHelpers().Share(helpers, help, [&caller] { caller.Run(); });
    if (outcome == HelperThreads::Outcome::kBusy) return caller.Run();
    return outcome == HelperThreads::Outcome::kDone;
}

// ---- Cubic convolution ----

std::unique_ptr<Taps[]> TapTable(int side, int newSide) {
    std::unique_ptr<Taps[]> table = TryAllocate<Taps>(newSide);
    if (!table) return table;
    const double factor = CubicFactor(side, newSide);
    for (int k = 0; k < newSide; ++k) table[k] = TapsAt(k, factor, side);
    return table;
}

// New rows of the columns [firstByte, endByte), row by row, so that the four
// source rows are read along their length.
void EnlargeColumns(const PackedDib& source, const Taps* rowTaps, int newHeight, size_t firstByte,
                    size_t endByte, uint8_t* intermediate) {
    const size_t rowBytes = RowBytes(source.Header().width);
    for (int k = 0; k < newHeight; ++k) {
        const Taps& taps = rowTaps[k];
        const uint8_t* r0 = StoredRow(source, taps.index[0]);
        const uint8_t* r1 = StoredRow(source, taps.index[1]);
        const uint8_t* r2 = StoredRow(source, taps.index[2]);
        const uint8_t* r3 = StoredRow(source, taps.index[3]);
        uint8_t* out = intermediate + k * rowBytes;
        for (size_t x = firstByte; x < endByte; ++x) out[x] = Convolve(taps.weight, r0[x], r1[x], r2[x], r3[x]);
    }
}

void EnlargeRow(const uint8_t* line, const Taps* columnTaps, int newWidth, uint8_t* out) {
    for (int j = 0; j < newWidth; ++j) {
        for (int c = 0; c < kBytesPerPixel; ++c)
            out[j * kBytesPerPixel + c] = ConvolveLine(columnTaps[j], line + c, kBytesPerPixel);
    }
}

bool AverageThenEnlarge(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress) {
    const int averagedWidth = std::min(source.Header().width, newWidth);
    const int averagedHeight = std::min(source.Header().height, newHeight);
    PackedDib averaged;
    if (!AreaAverage(source, averagedWidth, averagedHeight, averaged, progress)) return false;
    if (progress) progress->Range(kProgressRange);
    if (!CubicEnlarge(averaged, newWidth, newHeight, out, progress)) return false;
    if (progress) progress->Range(kProgressRange);
    return true;
}

}  // namespace

bool ResizedCopy(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress) {
    if (!source.IsWorkingForm() || newWidth <= 0 || newHeight <= 0) return false;
    const int width = source.Header().width;
    const int height = source.Header().height;
    if (width == newWidth && height == newHeight) {
        out = source.Copy();
        return static_cast<bool>(out);
    }
    if (progress) progress->Range(kProgressRange);
    if (width >= newWidth && height >= newHeight) return AreaAverage(source, newWidth, newHeight, out, progress);
    if (width <= newWidth && height <= newHeight) return CubicEnlarge(source, newWidth, newHeight, out, progress);
    return AverageThenEnlarge(source, newWidth, newHeight, out, progress);
}

bool Resize(PackedDib& dib, int newWidth, int newHeight, Progress* progress) {
    if (dib.IsWorkingForm() && dib.Header().width == newWidth && dib.Header().height == newHeight) return true;
    PackedDib result;
    if (!ResizedCopy(dib, newWidth, newHeight, result, progress)) return false;
    dib = std::move(result);
    return true;
}

// Vertical sums first, one new row at a time, then the horizontal ones over
// that row; large pictures share the rows among threads.
bool AreaAverage(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress) {
    return AreaAverageInThreads(source, newWidth, newHeight, out, progress, AverageThreads(source));
}

// The vertical pass goes in strips of columns between two progress positions.
bool CubicEnlarge(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress) {
    if (!SuitsCubic(source, newWidth, newHeight)) return false;
    const int width = source.Header().width;
    const int height = source.Header().height;
    PackedDib result = MakeResult(source, newWidth, newHeight);
    if (!result) return false;
    // Fits size_t: no larger than the result's rows.
    std::unique_ptr<uint8_t[]> intermediate = TryAllocate<uint8_t>(RowBytes(width) * newHeight);
    std::unique_ptr<Taps[]> rowTaps = TapTable(height, newHeight);
    std::unique_ptr<Taps[]> columnTaps = TapTable(width, newWidth);
    if (!intermediate || !rowTaps || !columnTaps) return false;

    const int columnStep = ProgressStep(width, kCubicPassSteps);
    for (int x = 0; x < width; x += columnStep) {
        ReportStep(progress, x, columnStep, 0);
        const int strip = std::min(columnStep, width - x);
        EnlargeColumns(source, rowTaps.get(), newHeight, RowBytes(x), RowBytes(x + strip), intermediate.get());
    }
    const int rowStep = ProgressStep(newHeight, kCubicPassSteps);
    for (int i = 0; i < newHeight; ++i) {
        ReportStep(progress, i, rowStep, kCubicPassSteps);
        EnlargeRow(intermediate.get() + i * RowBytes(width), columnTaps.get(), newWidth, StoredRow(result, i));
    }
    out = std::move(result);
    return true;
}

bool AreaAverageInThreads(const PackedDib& source, int newWidth, int newHeight, PackedDib& out, Progress* progress,
                          int threads) {
    if (!SuitsAverage(source, newWidth, newHeight) || threads < 1) return false;
    PackedDib result = MakeResult(source, newWidth, newHeight);
    if (!result) return false;
    AverageJob job{source, result, {}, {}, {}};
    if (!job.Build(newWidth, newHeight)) return false;
    std::atomic<int> nextRow{0};
    RowWorker caller(job, nextRow, progress);
    if (!caller.Ready() || !WorkRows(job, nextRow, caller, std::min(threads, newHeight) - 1)) return false;
    caller.ReportUpTo(newHeight);
    out = std::move(result);
    return true;
}
