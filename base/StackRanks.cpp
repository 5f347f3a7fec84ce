/*
 * Closes the gaps in a set of stacking ranks by searching for each old rank in ascending order and
 * handing out new numbers from 1.
 */
#include "base/StackRanks.h"

#include <cstddef>
#include <vector>

void RenumberRanks(int* ranks, const bool* inUse, int count) {
    if (count <= 0) return;
    std::vector<int> renumbered(static_cast<std::size_t>(count), 0);
    int next = 1;
    for (int rank = kJustFocusedRank; rank <= kHighestStackRank; ++rank) {
        if (rank == 0) continue;
        for (int slot = 0; slot < count; ++slot) {
            if (inUse[slot] && ranks[slot] == rank && renumbered[static_cast<std::size_t>(slot)] == 0) {
                renumbered[static_cast<std::size_t>(slot)] = next++;
                // Only the first slot of a rank counts: 2, -1, 2 becomes 2, 1, 0.
                break;
            }
        }
    }
    for (int slot = 0; slot < count; ++slot) ranks[slot] = renumbered[static_cast<std::size_t>(slot)];
}
