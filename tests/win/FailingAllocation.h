// Makes one chosen allocation of the code under test fail, as it would on a
// machine out of memory. The program allocates every picture block without
// exceptions (new (std::nothrow) T[n]); this test program replaces that one
// allocation function, so the blocks of a given length can be counted and
// one of them refused.
#pragma once

#include <cstddef>

class FailingAllocation {
public:
    // Refuses the occurrence-th (1 for the first) allocation of exactly bytes
    // bytes made while this lives; every other allocation goes through.
    FailingAllocation(std::size_t bytes, int occurrence);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // True once the chosen allocation was refused.
    bool Refused() const;
};
