// The processor load between two readings of the system's idle and busy time.
#pragma once

#include <cstdint>

class CpuLoadMeter {
public:
    // idle and total are the system's counters summed over all processors
    // (total = idle + busy, in any one unit). The load in percent since the
    // previous reading, rounded; 0 for the first reading, when no time passed
    // or when a counter went back.
    int Measure(uint64_t idle, uint64_t total);

private:
    bool measured_ = false;
    uint64_t idle_ = 0;
    uint64_t total_ = 0;
};
