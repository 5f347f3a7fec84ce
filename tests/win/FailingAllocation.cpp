#include "tests/win/FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// One armed refusal at a time, armed by the test's thread; the allocations
// it counts may come from the workers of the code under test.
std::atomic<bool> g_armed{false};
std::atomic<std::size_t> g_bytes{0};
std::atomic<int> g_occurrence{0};
std::atomic<int> g_seen{0};
std::atomic<bool> g_refused{false};

bool RefuseNow(std::size_t size) {
    if (!g_armed.load() || size != g_bytes.load()) return false;
    if (g_seen.fetch_add(1) + 1 != g_occurrence.load()) return false;
    g_refused.store(true);
    return true;
}

}  // namespace

FailingAllocation::FailingAllocation(std::size_t bytes, int occurrence) {
    g_bytes.store(bytes);
    g_occurrence.store(occurrence);
    g_seen.store(0);
    g_refused.store(false);
    g_armed.store(true);
}

FailingAllocation::~FailingAllocation() { g_armed.store(false); }

bool FailingAllocation::Refused() const { return g_refused.load(); }

// The library's other forms of new (arrays, without exceptions) call this
// one, and its operator delete calls free.
void* operator new(std::size_t size) {
    if (!RefuseNow(size)) {
        if (void* block = std::malloc(size ? size : 1)) return block;
    }
    throw std::bad_alloc();
}
