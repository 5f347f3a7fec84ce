// Helper threads out of memory, through the test program's refused
// allocation: a part whose allocation throws fails its share, a shrink whose
// helper finds no memory fails and gives no picture, and the threads serve on.
#include "image/core/HelperThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "image/core/Resize.h"
#include "tests/win/FailingAllocation.h"

namespace {

constexpr int kHelpers = 3;

void AwaitCount(const std::atomic<int>& count, int expected) {
    while (count.load() < expected) std::this_thread::yield();
}

TEST(HelperThreadsMemory, APartsThrowingAllocationFailsTheShareAndTheThreadsServeOn) {
    constexpr size_t kScratchBytes = 123457;  // a length nothing else allocates
    HelperThreads pool(kHelpers);
    ASSERT_EQ(pool.Count(), kHelpers);
    std::atomic<int> started{0};
    std::atomic<int> allocated{0};
    const std::function<bool()> part = [&] {
        started.fetch_add(1);
        const std::vector<uint8_t> scratch(kScratchBytes);
        allocated.fetch_add(1);
        return scratch.size() == kScratchBytes;
    };
    const auto waitForEveryPart = [&] { AwaitCount(started, kHelpers); };
    {
        const FailingAllocation refusal(kScratchBytes, 1);
        EXPECT_EQ(pool.Share(kHelpers, part, waitForEveryPart), HelperThreads::Outcome::kPartFailed);
        EXPECT_TRUE(refusal.Refused());
    }
    EXPECT_EQ(allocated.load(), kHelpers - 1);
    started = 0;
    allocated = 0;
    EXPECT_EQ(pool.Share(kHelpers, part, waitForEveryPart), HelperThreads::Outcome::kDone);
    EXPECT_EQ(allocated.load(), kHelpers);
}

// A picture whose every byte differs from its neighbours'.
PackedDib Noise(int width, int height) {
    PackedDib dib = PackedDib::Make24(width, height);
    for (size_t i = 0; i < dib.Length() - kDibHeaderSize; ++i)
        dib.Bits()[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    return dib;
}

// The calling thread allocates its row sums before the helpers start: the
// second of each length is a helper's. That helper takes no row, the others
// do its share, and the picture is the one-thread picture.
TEST(HelperThreadsMemory, AHelperWithoutMemoryLeavesItsRowsToTheOthers) {
    constexpr int kWidth = 1200;
    constexpr int kHeight = 900;
    constexpr int kNewWidth = 401;
    constexpr int kNewHeight = 307;
    constexpr int kThreads = kHelpers + 1;
    const PackedDib source = Noise(kWidth, kHeight);
    ASSERT_TRUE(source);
    PackedDib alone;
    ASSERT_TRUE(AreaAverageInThreads(source, kNewWidth, kNewHeight, alone, nullptr, 1));
    constexpr size_t kRowBytes = 3 * kWidth;
    const struct {
        const char* what;
        size_t bytes;
    } sums[] = {{"weighted sums", kRowBytes * sizeof(double)}, {"whole-row sums", kRowBytes * sizeof(uint16_t)}};
    for (const auto& s : sums) {
        SCOPED_TRACE(s.what);
        // On a busy machine the caller may take every row before a helper has
        // started; such a run proves nothing, so it is made again.
        bool refused = false;
        for (int run = 0; run < 20 && !refused; ++run) {
            PackedDib out;
            {
                const FailingAllocation refusal(s.bytes, 2);
                ASSERT_TRUE(AreaAverageInThreads(source, kNewWidth, kNewHeight, out, nullptr, kThreads));
                refused = refusal.Refused();
            }
            ASSERT_EQ(out.Length(), alone.Length());
            EXPECT_EQ(std::memcmp(out.Data(), alone.Data(), alone.Length()), 0);
        }
        EXPECT_TRUE(refused);
    }
}

}  // namespace
