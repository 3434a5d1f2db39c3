#pragma once
// How a navigation mesh is baked from the level's static geometry. Units are metres and degrees.

#include <string>

namespace platform {

struct NavMeshSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlope = 45.f;
    // The carving build works on height layers per tile: it takes walkability, erosion, climb and
    // the edge error from here; region sizes, edge length, polygon size (Detour fixes 6) and the
    // detail sampling are not used by it but still key the bake cache, so changing them re-bakes.
    int regionMinSize = 8;
    int regionMergeSize = 20;
    float edgeMaxLength = 12.f;
    float edgeMaxError = 1.3f;
    int vertsPerPoly = 6;
    float detailSampleDistance = 6.f;
    float detailSampleMaxError = 1.f;
    // 48 cells (14.4 m): the 200 m horde level bakes in about 0.15 s, loads from the cache in
    // about 12 ms and rebuilds the tile under a door in about 40 us. Smaller tiles carve faster
    // but cut the mesh into more polygons; larger ones bake a little faster and carve slower.
    int tileSize = 48;
    int maxObstacles = 256;
    // Search nodes of the mesh's path queries; long paths over big levels need more.
    int maxSearchNodes = 4096;

    // Empty when the settings can be baked, else what is wrong with them.
    std::string problem() const;
};

}  // namespace platform
