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
#if defined(__SANITIZE_ADDRESS__)
#define GLOAM_POOLED_HEAP_USED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLOAM_POOLED_HEAP_USED 0
#endif
#endif
#ifndef GLOAM_POOLED_HEAP_USED
#define GLOAM_POOLED_HEAP_USED 1
#endif
constexpr bool kUsed = GLOAM_POOLED_HEAP_USED;

}  // namespace platform::pooled_heap
