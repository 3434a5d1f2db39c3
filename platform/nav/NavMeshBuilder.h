#pragma once
// Bakes navigation meshes from the level's static triangles: Recast rasterises each tile into
// height layers, which the tile cache turns into the mesh and re-carves when obstacles change.
// bakeOrLoad keeps the layers in a cache folder so that a level loads its mesh without the
// rasterisation the second time.

#include <filesystem>
#include <memory>

#include "platform/nav/NavInputGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavTileSet.h"

namespace platform {

struct NavBakeResult {
    std::unique_ptr<NavMesh> mesh;  // null when the geometry or settings cannot make a mesh
    bool fromCache = false;         // the layers came from the cache file, no rasterisation ran
    std::filesystem::path cacheFile;
};

class NavMeshBuilder {
public:
    // Rasterises the geometry into tile layers; false (and logged) for bad settings or geometry.
    static bool bakeTiles(const NavInputGeometry& geometry, const NavMeshSettings& settings, NavTileSet& tiles);
    static std::unique_ptr<NavMesh> bake(const NavInputGeometry& geometry, const NavMeshSettings& settings);
    // Loads the bake of this geometry and these settings from `cacheFolder`, or bakes and stores
    // it there. An unreadable or damaged cache file is reported as a warning and baked over. An
    // empty folder path bakes without caching.
    static NavBakeResult bakeOrLoad(const NavInputGeometry& geometry, const NavMeshSettings& settings,
                                    const std::filesystem::path& cacheFolder);
};

}  // namespace platform
