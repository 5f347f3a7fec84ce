// Makes one chosen allocation of the code under test fail, as it would on a
// machine out of memory. This test program replaces the library's operator
// new, which every form of new reaches: a refused allocation throws
// std::bad_alloc, and the forms without exceptions (the program's picture
// blocks, new (std::nothrow) T[n]) give null for it. So the allocations of a
// given length can be counted and one of them refused, on any thread.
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
