/*
 * Serves the whole process from one generator, with a mutex held around each draw and each
 * seeding. The first draw seeds from the clock unless SeedProcessRandom came earlier; equal seeds
 * repeat the same sequence.
 */
#include "base/ProcessRandom.h"

#include <chrono>
#include <mutex>

namespace {

// A linear congruential generator of the C library's classic kind: the 15 bits
// above the low 16 of a 32-bit state.
class ProcessGenerator {
public:
    int Next() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Calls SeedLocked, not Seed: the mutex is already held and cannot be locked twice by one
        // thread.
        if (!seeded_) SeedLocked(ClockMilliseconds());
        // Unsigned arithmetic wraps modulo 2^32. Seed 1 gives state 2745024, whose upper half is
        // 41.
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & kProcessRandomMaximum);
    }
    void Seed(std::uint32_t seed) {
        std::lock_guard<std::mutex> lock(mutex_);
        SeedLocked(seed);
    }

private:
    static std::uint32_t ClockMilliseconds() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void SeedLocked(std::uint32_t seed) {
        state_ = seed;
        seeded_ = true;
    }

    std::mutex mutex_;
    std::uint32_t state_ = 0;
    bool seeded_ = false;
};

ProcessGenerator& TheGenerator() {
    static ProcessGenerator generator;
    return generator;
}

}  // namespace

int ProcessRandom() { return TheGenerator().Next(); }

void SeedProcessRandom(std::uint32_t seed) { TheGenerator().Seed(seed); }
