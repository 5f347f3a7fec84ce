// The catalogue's thumbnails on worker threads: the same cells and pictures
// as on one thread and as through a converting CVirtualDib, tickets in queue
// order, "中断" and the destructor with work queued.
#include "catalogue/ThumbnailPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "framework/Handles.h"
#include "image/ImageLoader.h"
#include "image/VirtualDib.h"
#include "image/core/PngCodec.h"
#include "tests/win/FailingAllocation.h"
#include "tests/win/TestFiles.h"

namespace {

const std::string kJpegTests = PINWALL_TEST_PICTURES "/libjpeg-turbo/testimages/";
const std::string kPngSuite = PINWALL_TEST_PICTURES "/libpng/contrib/pngsuite/";
const std::string kFixtures = PINWALL_FIXTURES "/";

bool SameBytes(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength) {
    return aLength == bLength && (aLength == 0 || std::memcmp(a, b, aLength) == 0);
}

void ExpectSameEntry(const EntryThumbnail& a, const EntryThumbnail& b, const std::string& what) {
    EXPECT_EQ(a.code, b.code) << what;
    EXPECT_TRUE(SameBytes(a.cell.bytes.get(), a.cell.length, b.cell.bytes.get(), b.cell.length)) << what;
    EXPECT_TRUE(SameBytes(a.picture.Data(), a.picture.Length(), b.picture.Data(), b.picture.Length())) << what;
}

// Takes a ticket, asking again until it is ready (the wait of a window that pumps its messages).
EntryThumbnail TakeReady(CThumbnailPool& pool, int ticket) {
    EntryThumbnail entry;
    for (int attempt = 0; attempt < 1000; ++attempt)
        if (pool.Take(ticket, entry, 20)) return entry;
    ADD_FAILURE() << "ticket " << ticket << " never came";
    return entry;
}

class ThumbnailPoolTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTestFolder("ThumbnailPool");
        WriteTextFile(Path("broken.bmp"), "BM" + std::string(40, '\x33'));
        WriteTextFile(Path("note.txt"), "not a picture\r\n");
        pictures_ = {
            kJpegTests + "testorig.jpg",       // baseline
            kJpegTests + "testimgint.jpg",     // progressive
            kJpegTests + "testimgari.jpg",     // arithmetic coding
            kFixtures + "thumbnails/grey.jpg",  // one grey component, progressive
            kFixtures + "exif/o6.jpg",          // turned upright by its Exif orientation
            kFixtures + "exif/o8.jpg",
            kPngSuite + "basn3p08.png",  // 8-bit palette
            kPngSuite + "basn3p01.png",  // 1-bit palette
            kPngSuite + "basn6a16.png",  // 16-bit samples with alpha
            kPngSuite + "basn4a08.png",  // grey with alpha
            kJpegTests + "nightshot_iso_100.bmp",  // 24 bits, larger than the cell
            kFixtures + "bmp/core-4.bmp",      // 4-bit palette, OS/2 header
            kFixtures + "bmp/rle8-photo.bmp",  // 8-bit palette, run-length coded
            kJpegTests + "testorig12.jpg",  // 12-bit samples: refused by the JPEG library
            Path("broken.bmp"),
            Path("note.txt"),
        };
    }
    void TearDown() override { RemoveTree(folder_); }

    std::string Path(const char* name) const { return folder_ + "\\" + name; }
    // The failures at the end of the list.
    static bool ShouldFail(size_t index, size_t count) { return index + 3 >= count; }

    std::vector<EntryThumbnail> ThroughPool(int threads, int side, CellDepth depth) const {
        CThumbnailPool pool(loader_, side, depth, threads);
        for (size_t i = 0; i < pictures_.size(); ++i) pool.Queue(static_cast<int>(i), pictures_[i]);
        std::vector<EntryThumbnail> entries;
        for (size_t i = 0; i < pictures_.size(); ++i) entries.push_back(TakeReady(pool, static_cast<int>(i)));
        return entries;
    }

    CImageLoader loader_;
    std::string folder_;
    std::vector<std::string> pictures_;
};

// Worker threads change nothing: cells and pictures byte for byte as on one
// thread and, for the pictures read, as MakeEntryThumbnail gives them on the
// window's own thread.
TEST_F(ThumbnailPoolTest, FourThreadsGiveTheOneThreadThumbnails) {
    for (int side : {24, 96}) {
        const std::vector<EntryThumbnail> alone = ThroughPool(0, side, CellDepth::k24Bit);
        const std::vector<EntryThumbnail> shared = ThroughPool(4, side, CellDepth::k24Bit);
        for (size_t i = 0; i < pictures_.size(); ++i) {
            const std::string what = pictures_[i] + " at " + std::to_string(side);
            ExpectSameEntry(alone[i], shared[i], what);
            if (ShouldFail(i, pictures_.size())) {
                EXPECT_LT(alone[i].code, 0) << what;
                EXPECT_FALSE(alone[i].cell) << what;
                continue;
            }
            ASSERT_GT(alone[i].code, 0) << what;
            ExpectSameEntry(alone[i], MakeEntryThumbnail(loader_, pictures_[i].c_str(), side, CellDepth::k24Bit),
                            what);
            EXPECT_EQ(alone[i].cell.length, 3u * side * side) << what;
            ASSERT_TRUE(alone[i].picture.IsWorkingForm()) << what;
            EXPECT_LE(alone[i].picture.Header().width, side) << what;
            EXPECT_LE(alone[i].picture.Header().height, side) << what;
        }
    }
}

// The thumbnail as the window would make it through a CVirtualDib that
// converts with a device context, then Resize and the cell: the portable
// conversion gives the same bytes, on the workers for the native pictures
// and on the window's thread for those our plug-ins read (a GIF's colour
// table, a WebP).
TEST_F(ThumbnailPoolTest, ThumbnailsMatchTheDeviceContextConversion) {
    const fw::WindowDc screen(nullptr);
    ASSERT_TRUE(screen);
    ASSERT_EQ(loader_.ScanPlugins(PINWALL_PLUGIN_DIR), 4);
    constexpr int kSide = 24;
    std::vector<std::string> pictures(pictures_.begin(), pictures_.end() - 3);  // the failures left out
    const size_t pooledCount = pictures.size();
    std::vector<EntryThumbnail> pooled = ThroughPool(2, kSide, CellDepth::k24Bit);
    pictures.push_back(PINWALL_PLUGIN_FIXTURES "/members/sub/titlebar.gif");
    pictures.push_back(kFixtures + "webp/alpha-lossy.webp");
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i]);
        const EntryThumbnail entry =
            i < pooledCount ? std::move(pooled[i]) : MakeEntryThumbnail(loader_, pictures[i].c_str(), kSide,
                                                                             CellDepth::k24Bit);
        PackedDib loaded;
        ASSERT_GT(loader_.Load(pictures[i].c_str(), loaded, kSide), 0);
        CVirtualDib dib;
        ASSERT_TRUE(dib.Attach(std::move(loaded), screen.Get()));
        const SIZE size = dib.GetSize();
        const ThumbnailPlacement place = PlaceThumbnail(size.cx, size.cy, kSide);
        if (place.resized) ASSERT_TRUE(dib.Resize(place.width, place.height));
        const PixelBuffer cell = MakeThumbnailCell(dib.Current(), kSide, nullptr);
        ASSERT_TRUE(cell);
        ASSERT_GT(entry.code, 0);
        ASSERT_TRUE(entry.picture);
        EXPECT_TRUE(SameBytes(cell.bytes.get(), cell.length, entry.cell.bytes.get(), entry.cell.length));
        const PackedDib& expected = dib.Current();
        ASSERT_EQ(entry.picture.Header().width, expected.Header().width);
        ASSERT_EQ(entry.picture.Header().height, expected.Header().height);
        const size_t rows = RowStride(expected.Header().width, 24) * expected.Header().height;
        EXPECT_EQ(0, std::memcmp(entry.picture.Bits(), expected.Bits(), rows));
    }
}

// The 16 and 32-bit screens get the 24-bit cell converted, from the workers too.
TEST_F(ThumbnailPoolTest, ScreenDepthsGetTheConvertedCell) {
    constexpr int kSide = 48;
    const std::vector<EntryThumbnail> base = ThroughPool(0, kSide, CellDepth::k24Bit);
    const struct {
        CellDepth depth;
        PixelBuffer (*convert)(const PixelBuffer&, int);
    } depths[] = {{CellDepth::k16Bit, CellFor16BitScreen}, {CellDepth::k32Bit, CellFor32BitScreen}};
    for (const auto& d : depths) {
        const std::vector<EntryThumbnail> converted = ThroughPool(4, kSide, d.depth);
        for (size_t i = 0; i < pictures_.size(); ++i) {
            if (ShouldFail(i, pictures_.size())) continue;
            const PixelBuffer expected = d.convert(base[i].cell, kSide);
            ASSERT_TRUE(expected);
            EXPECT_TRUE(SameBytes(expected.bytes.get(), expected.length, converted[i].cell.bytes.get(),
                                  converted[i].cell.length))
                << pictures_[i];
            EXPECT_TRUE(SameBytes(base[i].picture.Data(), base[i].picture.Length(), converted[i].picture.Data(),
                                  converted[i].picture.Length()))
                << pictures_[i];
        }
    }
}

// Without memory for the screen's cell the entry keeps its code and picture,
// and only the cell is empty.
TEST_F(ThumbnailPoolTest, ANoMemoryDepthConversionLeavesTheCellEmpty) {
    constexpr int kSide = 96;
    CThumbnailPool pool(loader_, kSide, CellDepth::k32Bit, 0);
    pool.Queue(1, pictures_[0]);
    const FailingAllocation refusal(4 * kSide * kSide, 1);
    EntryThumbnail entry;
    ASSERT_TRUE(pool.Take(1, entry, 0));
    EXPECT_TRUE(refusal.Refused());
    EXPECT_GT(entry.code, 0);
    EXPECT_TRUE(entry.picture);
    EXPECT_FALSE(entry.cell);
}

// A worker that runs out of memory in a step of its own (the working form,
// the shrink into the cell, the cell) gives the memory code, as the window's
// thread would, and serves the next entry.
TEST_F(ThumbnailPoolTest, AWorkerOutOfMemoryGivesTheMemoryCodeAndServesOn) {
    constexpr int kSide = 96;
    const std::string& photo = pictures_[0];
    const std::string& palette = pictures_[6];  // 32 x 32, 8 bits
    PackedDib decoded;
    ASSERT_GT(CImageLoader::LoadNative(photo.c_str(), decoded, kSide, nullptr, 0), 0);
    const ThumbnailPlacement place = PlaceThumbnail(decoded.Header().width, decoded.Header().height, kSide);
    ASSERT_TRUE(place.resized);
    const struct {
        const char* what;
        const std::string& path;
        size_t bytes;
    } steps[] = {
        {"working form", palette, kDibHeaderSize + RowStride(32, 24) * 32},
        {"shrink", photo, kDibHeaderSize + RowStride(place.width, 24) * place.height},
        {"cell", photo, 3 * kSide * kSide},
    };
    CThumbnailPool pool(loader_, kSide, CellDepth::k24Bit, 2);
    int ticket = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        {
            const FailingAllocation refusal(step.bytes, 1);
            pool.Queue(++ticket, step.path);
            const EntryThumbnail entry = TakeReady(pool, ticket);
            EXPECT_TRUE(refusal.Refused());
            EXPECT_EQ(entry.code, kLoadNoMemory);
            EXPECT_FALSE(entry.cell);
            EXPECT_FALSE(entry.picture);
        }
        pool.Queue(++ticket, step.path);
        ExpectSameEntry(TakeReady(pool, ticket), MakeEntryThumbnail(loader_, step.path.c_str(), kSide, CellDepth::k24Bit),
                        step.what);
    }
}

// Tickets are whatever the window numbers its entries by; each comes with its
// own picture, and taking one passes over those queued before it.
TEST_F(ThumbnailPoolTest, TicketsComeInQueueOrderWithTheirPictures) {
    constexpr int kSide = 32;
    for (int threads : {0, 3}) {
        SCOPED_TRACE(threads);
        CThumbnailPool pool(loader_, kSide, CellDepth::k24Bit, threads);
        const int tickets[] = {40, 7, 19, 3, 88, 12};
        for (size_t i = 0; i < std::size(tickets); ++i) pool.Queue(tickets[i], pictures_[i]);
        for (size_t i = 0; i < 3; ++i)
            ExpectSameEntry(TakeReady(pool, tickets[i]),
                            MakeEntryThumbnail(loader_, pictures_[i].c_str(), kSide, CellDepth::k24Bit), pictures_[i]);
        // 3 is passed over by taking 88.
        ExpectSameEntry(TakeReady(pool, 88), MakeEntryThumbnail(loader_, pictures_[4].c_str(), kSide, CellDepth::k24Bit),
                        pictures_[4]);
        EntryThumbnail entry;
        EXPECT_FALSE(pool.Take(3, entry, 0));
        EXPECT_FALSE(pool.Take(40, entry, 0));  // taken already
        EXPECT_FALSE(pool.Take(500, entry, 0));  // never queued
        EXPECT_TRUE(pool.Take(12, entry, 2000));
    }
}

// A slow entry: a large PNG is decoded at full size.
class ThumbnailPoolWork : public testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTestFolder("ThumbnailPoolWork");
        PackedDib large = PackedDib::Make24(1200, 1200);
        ASSERT_TRUE(large);
        for (size_t i = 0; i < large.Length() - kDibHeaderSize; ++i)
            large.Bits()[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        path_ = folder_ + "\\large.png";
        ASSERT_TRUE(WritePng(path_.c_str(), large.Header(), large.Bits()));
    }
    void TearDown() override { RemoveTree(folder_); }

    CImageLoader loader_;
    std::string folder_;
    std::string path_;
};

// The workers stay a few entries ahead of the window however long it takes,
// and "中断" drops what is queued: only the entries the workers had started
// or finished ahead still come out.
TEST_F(ThumbnailPoolWork, WorkersStayBoundedAndCancelDropsWhatIsQueued) {
    constexpr int kThreads = 4;
    constexpr int kEntries = 200;
    CThumbnailPool pool(loader_, 64, CellDepth::k24Bit, kThreads);
    for (int i = 0; i < kEntries; ++i) pool.Queue(i, path_);
    EntryThumbnail entry = TakeReady(pool, 0);
    EXPECT_GT(entry.code, 0);
    // Long enough for the workers to get through dozens of entries if nothing held them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pool.Cancel();
    EXPECT_FALSE(pool.Take(kEntries - 1, entry, 0));
    int cameOut = 0;
    for (int i = 1; i < kEntries; ++i) cameOut += pool.Take(i, entry, 2000) ? 1 : 0;
    EXPECT_LE(cameOut, 2 * kThreads);
    pool.Queue(kEntries, path_);  // still working after "中断"
    EXPECT_GT(TakeReady(pool, kEntries).code, 0);
}

// The destructor drops the queued work and waits only for the entries
// running: one that waited for the queue would never return, as the workers
// stop a few entries ahead of a Take that does not come.
TEST_F(ThumbnailPoolWork, DestructorReturnsWithWorkQueued) {
    CThumbnailPool pool(loader_, 64, CellDepth::k24Bit, 4);
    for (int i = 0; i < 2000; ++i) pool.Queue(i, path_);
    EXPECT_GT(TakeReady(pool, 0).code, 0);
}

TEST(ThumbnailThreads, OnePerCoreWithinLimits) {
    const int threads = DefaultThumbnailThreads();
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 8);
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores >= 1 && cores <= 8) EXPECT_EQ(threads, static_cast<int>(cores));
}

}  // namespace
