#pragma once
// A heap for the engine libraries' run-time blocks (Bullet's, Detour's). A freed block is kept in
// a list for its size class and handed out again, so what the libraries make and drop while a
// level runs (the pair data Bullet keeps for bodies whose bounds meet, the tiles Detour rebuilds
// under a door) takes nothing from the program's heap once each size has been needed once.
// Blocks larger than the largest class come from the heap and go back to it. Thread-safe.

#include <cstddef>

namespace platform::pooled_heap {

// Aligned for any type; null when the heap is exhausted.
void* allocate(std::size_t size);
// Takes back a block from allocate(); null is ignored.
void release(void* block);
// Whether the libraries use this heap: sanitizer builds leave them on the program's heap, where
// each block is checked.
constexpr bool kUsed =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

}  // namespace platform::pooled_heap
