/*
 * Relays progress to the host's callback, where any answer but 0 means stop.
 */
#include "plugins/common/HostProgress.h"

#include <climits>

bool HostProgress::Report(uint32_t done, uint32_t total) const {
    if (!callback_) return true;
    // Both numbers are halved together, which keeps their ratio: 3000000000 is told as 1500000000.
    const unsigned shift = total > INT_MAX ? 1 : 0;
    return callback_(static_cast<int>(done >> shift), static_cast<int>(total >> shift), data_) == 0;
}
