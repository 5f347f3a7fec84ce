// The kept helper threads: how parts are handed out, how the caller waits,
// what a failed part or a busy pool gives, and that the threads serve on.
#include "image/core/HelperThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kThreads = 4;

// Counts the parts that started and lets the caller wait until a number of
// them have; the wait is bounded only so that a broken pool fails instead
// of hanging.
class PartCount {
public:
    void Arrive() {
        const std::lock_guard<std::mutex> lock(mutex_);
        threads_.insert(std::this_thread::get_id());
        ++arrived_;
        changed_.notify_all();
    }
    bool AwaitArrived(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return arrived_ >= count; });
    }
    int Arrived() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return arrived_;
    }
    std::set<std::thread::id> Threads() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::thread::id> threads_;
    int arrived_ = 0;
};

// Each thread takes one part, up to the number asked for or the threads
// there are; the caller's part runs on the caller, and Share returns after
// every part. The caller waits in its part until the parts have all started:
// a thread takes no part once the caller's has returned.
TEST(HelperThreads, EachTakenPartRunsOnceOnAThreadOfItsOwn) {
    HelperThreads pool(kThreads);
    ASSERT_EQ(pool.Count(), kThreads);
    for (const int helpers : {1, 3, kThreads, kThreads + 5}) {
        SCOPED_TRACE(helpers);
        const int expected = std::min(helpers, kThreads);
        PartCount parts;
        std::atomic<int> finished{0};
        const std::function<bool()> part = [&] {
            parts.Arrive();
            finished.fetch_add(1);
            return true;
        };
        std::thread::id callerThread;
        const HelperThreads::Outcome outcome = pool.Share(helpers, part, [&] {
            callerThread = std::this_thread::get_id();
            EXPECT_TRUE(parts.AwaitArrived(expected));
        });
        EXPECT_EQ(outcome, HelperThreads::Outcome::kDone);
        EXPECT_EQ(callerThread, std::this_thread::get_id());
        EXPECT_EQ(finished.load(), expected);
        EXPECT_EQ(parts.Arrived(), expected);
        const std::set<std::thread::id> threads = parts.Threads();
        EXPECT_EQ(threads.size(), static_cast<size_t>(expected));
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    }
}

TEST(HelperThreads, NoHelperAskedRunsTheCallerAlone) {
    HelperThreads pool(kThreads);
    std::atomic<int> parts{0};
    bool callerRan = false;
    EXPECT_EQ(pool.Share(0, [&] { return ++parts > 0; }, [&] { callerRan = true; }),
              HelperThreads::Outcome::kDone);
    EXPECT_TRUE(callerRan);
    EXPECT_EQ(parts.load(), 0);
}

// While one caller shares the threads, another is told so at once and
// nothing of its work runs.
TEST(HelperThreads, ASecondCallerIsTurnedAwayWhileOneShares) {
    HelperThreads pool(kThreads);
    bool secondRan = false;
    HelperThreads::Outcome second = HelperThreads::Outcome::kDone;
    const HelperThreads::Outcome first = pool.Share(kThreads, [] { return true; }, [&] {
        std::thread other([&] {
            second = pool.Share(kThreads, [&] { return secondRan = true; }, [&] { secondRan = true; });
        });
        other.join();
    });
    EXPECT_EQ(first, HelperThreads::Outcome::kDone);
    EXPECT_EQ(second, HelperThreads::Outcome::kBusy);
    EXPECT_FALSE(secondRan);
}

// A part that fails, by its result or by an exception (which would end the
// program on its thread), fails the share; the other parts still run, and
// the threads all serve the next share.
TEST(HelperThreads, AFailedPartFailsTheShareAndTheThreadsServeOn) {
    const struct {
        const char* what;
        bool (*fail)();
    } failures[] = {
        {"false", [] { return false; }},
        {"std::bad_alloc", []() -> bool { throw std::bad_alloc(); }},
        {"std::runtime_error", []() -> bool { throw std::runtime_error("part"); }},
        {"an int", []() -> bool { throw 7; }},
    };
    HelperThreads pool(kThreads);
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        PartCount parts;
        std::atomic<bool> failedOne{false};
        const std::function<bool()> failing = [&] {
            parts.Arrive();
            return failedOne.exchange(true) ? true : failure.fail();
        };
        EXPECT_EQ(pool.Share(kThreads, failing, [&] { EXPECT_TRUE(parts.AwaitArrived(kThreads)); }),
                  HelperThreads::Outcome::kPartFailed);
        EXPECT_EQ(parts.Arrived(), kThreads);

        PartCount next;
        const std::function<bool()> working = [&] {
            next.Arrive();
            return true;
        };
        EXPECT_EQ(pool.Share(kThreads, working, [&] { EXPECT_TRUE(next.AwaitArrived(kThreads)); }),
                  HelperThreads::Outcome::kDone);
        EXPECT_EQ(next.Threads().size(), static_cast<size_t>(kThreads));
    }
}

// The parts may use what the caller's frame holds: an exception of the
// caller's part reaches the caller only once every part taken has returned.
TEST(HelperThreads, TheCallersExceptionWaitsForTheParts) {
    HelperThreads pool(kThreads);
    PartCount parts;
    std::atomic<bool> go{false};
    std::atomic<int> returned{0};
    const std::function<bool()> part = [&] {
        parts.Arrive();
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        returned.fetch_add(1);
        return true;
    };
    EXPECT_THROW(pool.Share(kThreads, part,
                            [&] {
                                EXPECT_TRUE(parts.AwaitArrived(kThreads));
                                go.store(true);
                                throw std::runtime_error("caller");
                            }),
                 std::runtime_error);
    EXPECT_EQ(returned.load(), kThreads);
    EXPECT_EQ(pool.Share(kThreads, [] { return true; }, [] {}), HelperThreads::Outcome::kDone);
}

}  // namespace
