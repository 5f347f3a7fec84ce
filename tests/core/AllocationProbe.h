// The largest single allocation made while a probe lives, and the peak of
// the bytes allocated and not yet freed since it began, seen through the
// address sanitizer's allocation hooks: readers must size what they allocate
// from what a file really holds, and a test can check that a tiny hostile
// file never made a huge allocation, or that a reader's peak stays near the
// size of the picture it gives. Builds without the sanitizer (the Windows
// tests) see nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define PINWALL_ALLOCATION_HOOKS 1
// The sanitizer runtime's own entry (GCC installs no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* pointer);
#endif

class AllocationProbe {
public:
    AllocationProbe() {
        Install();
        Largest().store(0);
        Live().store(0);
        Peak().store(0);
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
    // Blocks freed that were allocated before the probe count against it.
    int64_t PeakLiveBytes() const { return Peak().load(); }

private:
    static std::atomic<size_t>& Largest() {
        static std::atomic<size_t> largest{0};
        return largest;
    }
    static std::atomic<int64_t>& Live() {
        static std::atomic<int64_t> live{0};
        return live;
    }
    static std::atomic<int64_t>& Peak() {
        static std::atomic<int64_t> peak{0};
        return peak;
    }
    static void RaiseTo(std::atomic<int64_t>& mark, int64_t value) {
        int64_t seen = mark.load(std::memory_order_relaxed);
        while (value > seen && !mark.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
        }
    }
#ifdef PINWALL_ALLOCATION_HOOKS
    static void OnAllocate(const volatile void*, size_t size) {
        size_t seen = Largest().load(std::memory_order_relaxed);
        while (size > seen && !Largest().compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
        RaiseTo(Peak(), Live().fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size));
    }
    // The hook runs before the block is released, while its size is still known.
    static void OnFree(const volatile void* pointer) {
        if (pointer) Live().fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(pointer)));
    }
    static void Install() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
        static_cast<void>(installed);
    }
#else
    static void Install() {}
#endif
};
