// The largest single allocation made while a probe lives, seen through the
// address sanitizer's allocation hooks: readers must size what they allocate
// from what a file really holds, and a test can check that a tiny hostile
// file never made a huge allocation. Builds without the sanitizer (the
// Windows tests) see nothing.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PINWALL_ALLOCATION_HOOKS 1
// The sanitizer runtime's own entry (GCC installs no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

class AllocationProbe {
public:
    AllocationProbe() {
        Install();
        Largest().store(0);
    }
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // True when this build lets the probe see allocations.
    static bool Sees() {
#ifdef PINWALL_ALLOCATION_HOOKS
        return true;
#else
        return false;
#endif
    }
    size_t LargestAllocation() const { return Largest().load(); }

private:
    static std::atomic<size_t>& Largest() {
        static std::atomic<size_t> largest{0};
        return largest;
    }
#ifdef PINWALL_ALLOCATION_HOOKS
    static void OnAllocate(const volatile void*, size_t size) {
        size_t seen = Largest().load(std::memory_order_relaxed);
        while (size > seen && !Largest().compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    static void OnFree(const volatile void*) {}
    static void Install() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
        static_cast<void>(installed);
    }
#else
    static void Install() {}
#endif
};
