#include "platform/nav/NavTileMeshProcess.h"

#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

namespace platform {
namespace {

// Detour's default query filter lets through any polygon with a flag in 0xffff; a polygon with
// no flag is never walked.
constexpr unsigned short kWalkableFlag = 0x01;

}  // namespace

void NavTileMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                 unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i)
        polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0;
    params->buildBvTree = true;
}

}  // namespace platform
