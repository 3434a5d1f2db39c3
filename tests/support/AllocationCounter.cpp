// Replaces the global operator new and delete. Kept in a file of its own so the compiler never
// sees an inlined pairing of new with free.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
bool test_support::allocationsCounted() { return false; }
#else
bool test_support::allocationsCounted() { return true; }

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

std::size_t test_support::allocationCount() { return allocations.load(std::memory_order_relaxed); }
