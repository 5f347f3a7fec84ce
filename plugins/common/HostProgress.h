// The host's progress callback: told how far a call got, it may ask to stop.
// Some hosts pass none; then nothing is told and nothing stops.
#pragma once

#include <cstdint>

#include "susie/SusieInterface.h"

class HostProgress {
public:
    HostProgress(SpiProgressCallback callback, LONG data) : callback_(callback), data_(data) {}

    // Tells done of total (halved when total does not fit an int); false when
    // the host asked to stop.
    bool Report(uint32_t done, uint32_t total) const;

private:
    SpiProgressCallback callback_;
    LONG data_;
};
