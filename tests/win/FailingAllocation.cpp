#include "tests/win/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

// One armed refusal at a time; the tests run on one thread.
struct Refusal {
    bool armed = false;
    std::size_t bytes = 0;
    int occurrence = 0;
    int seen = 0;
    bool refused = false;
};

Refusal g_refusal;

}  // namespace

FailingAllocation::FailingAllocation(std::size_t bytes, int occurrence) {
    g_refusal = Refusal{true, bytes, occurrence, 0, false};
}

FailingAllocation::~FailingAllocation() { g_refusal = Refusal{}; }

bool FailingAllocation::Refused() const { return g_refusal.refused; }

// The replacement of the array form without exceptions. The library's own
// forms allocate with malloc and free with free, so blocks from here are
// released by the ordinary operator delete[].
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_refusal.armed && size == g_refusal.bytes && ++g_refusal.seen == g_refusal.occurrence) {
        g_refusal.refused = true;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}
