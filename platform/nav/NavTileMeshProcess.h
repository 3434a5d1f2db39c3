#pragma once
// Finishes each tile the tile cache builds (at bake, load and every carve): marks its polygons
// walkable for the query filters and asks for a bounding-volume tree so point queries stay fast.

#include <DetourTileCache.h>

namespace platform {

class NavTileMeshProcess : public dtTileCacheMeshProcess {
public:
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

}  // namespace platform
