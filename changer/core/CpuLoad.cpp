/*
 * Turns successive counter readings into a load percentage, keeping the last reading as the base.
 */
#include "changer/core/CpuLoad.h"

int CpuLoadMeter::Measure(uint64_t idle, uint64_t total) {
    const bool hadPrevious = measured_;
    const uint64_t previousIdle = idle_;
    const uint64_t previousTotal = total_;
    // Stored before the checks, so even a rejected reading becomes the next base.
    measured_ = true;
    idle_ = idle;
    total_ = total;
    if (!hadPrevious || total <= previousTotal || idle < previousIdle) return 0;
    // 150 idle of 200 passed gives load 25.
    const double idleShare = static_cast<double>(idle - previousIdle) / static_cast<double>(total - previousTotal);
    const double load = 100.0 - idleShare * 100.0;
    return load <= 0.0 ? 0 : static_cast<int>(load + 0.5);
}
