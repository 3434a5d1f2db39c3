// Sends the heap allocations of Bullet, Recast and Detour through operator new, so the allocation
// counter sees what the engine's libraries allocate too. Installed before main, ahead of any
// body or mesh.
#include <cstddef>
#include <new>

#include <LinearMath/btAlignedAllocator.h>
#include <DetourAlloc.h>
#include <RecastAlloc.h>

namespace {

void* allocate(std::size_t size) { return ::operator new(size ? size : 1); }
void release(void* p) { ::operator delete(p); }
void* detourAllocate(std::size_t size, dtAllocHint) { return allocate(size); }
void* recastAllocate(std::size_t size, rcAllocHint) { return allocate(size); }

const bool installed = [] {
    btAlignedAllocSetCustom(allocate, release);
    dtAllocSetCustom(detourAllocate, release);
    rcAllocSetCustom(recastAllocate, release);
    return true;
}();

}  // namespace
