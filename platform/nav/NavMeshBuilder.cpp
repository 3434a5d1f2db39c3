/*
 * Turns triangle geometry into compressed height layers, tile by tile, and makes a NavMesh from
 * them or from layers kept in a cache file. Settings and geometry are checked first; triangles are
 * then sorted into the tiles they touch, and each tile goes through Recast from voxels to layers.
 * The first tile that fails ends the bake, and the caller's tile set is replaced only after a
 * complete one. Polygons are not built here: the layers are handed to NavMesh::create.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/nav/NavBakeCache.h"
#include "platform/nav/NavBuildContext.h"
#include "platform/nav/NavTileCompressor.h"

namespace platform {
namespace {

// Recast objects come from its own allocator, so each must go back through its matching free
// function; this lets unique_ptr do so on every early return.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Converts world units to whole cells. Height and radius round up and climb rounds down, so the
// agent is not treated as smaller or more able than its settings. With cells 0.25 high, a height
// of 1.9 (7.6 cells) becomes 8 and a climb of 0.9 (3.6 cells) becomes 3.
rcConfig makeConfig(const NavMeshSettings& s, const glm::vec3& min, const glm::vec3& max) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The setting is the side of a square in cells and Recast wants an area, so 8 becomes 64.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.tileSize = s.tileSize;
    // Cells outside the tile that erosion and the layer partition need to see.
    cfg.borderSize = cfg.walkableRadius + 3;
    // The border lies on both sides: a tile of 48 cells with a walkable radius of 3 has a border
    // of 6 and a grid of 60.
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    cfg.bmin[0] = min.x;
    cfg.bmin[1] = min.y;
    cfg.bmin[2] = min.z;
    cfg.bmax[0] = max.x;
    cfg.bmax[1] = max.y;
    cfg.bmax[2] = max.z;
    return cfg;
}

// Returns the first problem found, or an empty string. Later steps index the vertices without
// checks and rely on this having passed.
std::string geometryProblem(const NavInputGeometry& geometry) {
    if (geometry.indices.size() % 3 != 0)
        return std::to_string(geometry.indices.size()) + " indices are not whole triangles";
    // Recast takes the vertex count and the indices as int, so a larger count could not be passed
    // on.
    if (geometry.vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return "too many vertices";
    for (std::size_t i = 0; i < geometry.indices.size(); ++i)
        if (geometry.indices[i] >= geometry.vertices.size())
            return "index " + std::to_string(i) + " refers to vertex " + std::to_string(geometry.indices[i]) +
                   " of " + std::to_string(geometry.vertices.size());
    for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
        const glm::vec3& v = geometry.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not a finite point";
    }
    if (geometry.indices.empty()) return "there are no triangles";
    return {};
}

// Triangles of every tile (with its border), in one array indexed by tile.
struct TileBuckets {
    // One entry per tile in row order plus a closing one: tile i owns triangles[start[i]] up to,
    // but not including, triangles[start[i + 1]].
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> triangles;
};

// A counting sort in two passes: the first finds each triangle's tile range and counts, the second
// writes triangle numbers into place. The test uses the triangle's bounding box, so a tile may
// list a triangle that only passes near it, and a triangle is listed in each tile its box reaches.
TileBuckets bucketTriangles(const NavInputGeometry& geometry, const rcConfig& cfg, int tilesX, int tilesZ) {
    const float tileWidth = cfg.tileSize * cfg.cs;
    const float border = cfg.borderSize * cfg.cs;
    const std::size_t triangleCount = geometry.triangleCount();
    std::vector<int> range(4 * triangleCount);
    std::vector<std::uint32_t> count(static_cast<std::size_t>(tilesX) * tilesZ + 1, 0);
    auto tileOf = [&](float value, float origin, int tiles) {
        // Widening by the border can step outside the grid, and a point on the far edge can land
        // one tile past the last, so both are pulled back to a real tile.
        return std::clamp(static_cast<int>(std::floor((value - origin) / tileWidth)), 0, tiles - 1);
    };
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const glm::vec3& a = geometry.vertices[geometry.indices[3 * t]];
        const glm::vec3& b = geometry.vertices[geometry.indices[3 * t + 1]];
        const glm::vec3& c = geometry.vertices[geometry.indices[3 * t + 2]];
        int* r = &range[4 * t];
        // With tiles 10 wide, a border of 1 and origin 0, a triangle from x 9.5 to 12 widens to
        // 8.5 and 13 and so falls in tiles 0 and 1.
        r[0] = tileOf(std::min({a.x, b.x, c.x}) - border, cfg.bmin[0], tilesX);
        r[1] = tileOf(std::max({a.x, b.x, c.x}) + border, cfg.bmin[0], tilesX);
        r[2] = tileOf(std::min({a.z, b.z, c.z}) - border, cfg.bmin[2], tilesZ);
        r[3] = tileOf(std::max({a.z, b.z, c.z}) + border, cfg.bmin[2], tilesZ);
        // Counts go one place ahead of their tile, so the running sum below yields start offsets
        // directly: tiles with 3 and 1 triangles give counts 0, 3, 1 and starts 0, 3, 4.
        for (int z = r[2]; z <= r[3]; ++z)
            for (int x = r[0]; x <= r[1]; ++x) ++count[static_cast<std::size_t>(z) * tilesX + x + 1];
    }
    TileBuckets buckets;
    buckets.start.resize(count.size());
    for (std::size_t i = 1; i < count.size(); ++i) buckets.start[i] = buckets.start[i - 1] + count[i];
    buckets.triangles.resize(buckets.start.back());
    // A copy of the starts serves as write positions, since start itself must stay unchanged for
    // the readers.
    std::vector<std::uint32_t> fill(buckets.start.begin(), buckets.start.end() - 1);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const int* r = &range[4 * t];
        for (int z = r[2]; z <= r[3]; ++z)
            for (int x = r[0]; x <= r[1]; ++x)
                buckets.triangles[fill[static_cast<std::size_t>(z) * tilesX + x]++] = static_cast<std::uint32_t>(t);
    }
    return buckets;
}

// Rasterises one tile into its height layers and appends them to `layers`.
bool bakeTile(NavBuildContext& ctx, const rcConfig& cfg, int tx, int tz, const NavInputGeometry& geometry,
              const std::vector<int>& tris, std::vector<unsigned char>& areas,
              std::vector<std::vector<std::uint8_t>>& layers) {
    ctx.setTile(tx, tz);
    rcConfig tcfg = cfg;
    const float tileWidth = cfg.tileSize * cfg.cs;
    const float border = cfg.borderSize * cfg.cs;
    // Only x and z are narrowed to the tile. The vertical bounds stay those of the whole bake, so
    // height cells line up from one tile to the next.
    tcfg.bmin[0] = cfg.bmin[0] + tx * tileWidth - border;
    tcfg.bmin[2] = cfg.bmin[2] + tz * tileWidth - border;
    tcfg.bmax[0] = cfg.bmin[0] + (tx + 1) * tileWidth + border;
    tcfg.bmax[2] = cfg.bmin[2] + (tz + 1) * tileWidth + border;

    std::unique_ptr<rcHeightfield, RecastDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch))
        return false;
    // Recast reads the vertices as a flat run of floats, three to a point. The caller skips tiles
    // without triangles, so there is at least one vertex here.
    const float* verts = &geometry.vertices.front().x;
    const int vertCount = static_cast<int>(geometry.vertices.size());
    const int triCount = static_cast<int>(tris.size() / 3);
    // The buffer is reused between tiles and the marking step writes only the walkable triangles,
    // so the rest must start at zero, which means not walkable.
    areas.assign(static_cast<std::size_t>(triCount), 0);
    rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, verts, vertCount, tris.data(), triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris.data(), areas.data(), triCount, *solid, tcfg.walkableClimb))
        return false;
    // The order matters: the first filter makes low obstacles such as kerbs walkable again, and
    // the next two then take away ledges and spans without headroom, including any just restored.
    rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, RecastDeleter> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *compact))
        return false;
    // The compact field now holds what is needed, so the voxels are released before the later
    // stages allocate more.
    solid.reset();
    // Shrinks the walkable area by the agent radius, so that the agent's centre can go anywhere
    // that is left.
    if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *compact)) return false;

    std::unique_ptr<rcHeightfieldLayerSet, RecastDeleter> layerSet(rcAllocHeightfieldLayerSet());
    if (!layerSet || !rcBuildHeightfieldLayers(&ctx, *compact, tcfg.borderSize, tcfg.walkableHeight, *layerSet))
        return false;

    NavTileCompressor compressor;
    for (int i = 0; i < layerSet->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layerSet->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // The tile cache's grid is flat and calls its second axis y, which is z in the world.
        header.ty = tz;
        header.tlayer = i;
        for (int k = 0; k < 3; ++k) {
            header.bmin[k] = layer.bmin[k];
            header.bmax[k] = layer.bmax[k];
        }
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        const dtStatus status =
            dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize);
        if (dtStatusFailed(status)) {
            logError("navmesh bake, tile (", tx, ", ", tz, "): packing layer ", i, " failed (status ", status, ")");
            // The data pointer may still be null here, which dtFree accepts.
            dtFree(data);
            return false;
        }
        // Copied into a vector because the packed block belongs to Detour's allocator and must be
        // released with dtFree.
        layers.emplace_back(data, data + dataSize);
        dtFree(data);
    }
    return true;
}

}  // namespace

bool NavMeshBuilder::bakeTiles(const NavInputGeometry& geometry, const NavMeshSettings& settings, NavTileSet& tiles) {
    if (const std::string problem = settings.problem(); !problem.empty()) {
        logError("navmesh bake: bad settings: ", problem, "; nothing is baked");
        return false;
    }
    if (const std::string problem = geometryProblem(geometry); !problem.empty()) {
        logError("navmesh bake: bad input geometry: ", problem, "; nothing is baked");
        return false;
    }
    glm::vec3 min(0.f);
    glm::vec3 max(0.f);
    geometry.bounds(min, max);
    const rcConfig cfg = makeConfig(settings, min, max);
    int gridWidth = 0;
    int gridHeight = 0;
    // Gives the grid size in cells, from which the tile counts are rounded up: 100 cells in tiles
    // of 48 make (100 + 47) / 48 = 3. Geometry with no extent along an axis gives 0 cells, and the
    // minimum of 1 keeps a tile for it.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridWidth, &gridHeight);

    NavTileSet result;
    result.boundsMin = min;
    result.boundsMax = max;
    result.tilesX = std::max(1, (gridWidth + cfg.tileSize - 1) / cfg.tileSize);
    result.tilesZ = std::max(1, (gridHeight + cfg.tileSize - 1) / cfg.tileSize);

    const TileBuckets buckets = bucketTriangles(geometry, cfg, result.tilesX, result.tilesZ);
    NavBuildContext ctx;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (int z = 0; z < result.tilesZ; ++z) {
        for (int x = 0; x < result.tilesX; ++x) {
            const std::size_t tile = static_cast<std::size_t>(z) * result.tilesX + x;
            tris.clear();
            for (std::uint32_t i = buckets.start[tile]; i < buckets.start[tile + 1]; ++i) {
                const std::uint32_t t = buckets.triangles[i];
                for (int k = 0; k < 3; ++k) tris.push_back(static_cast<int>(geometry.indices[3 * t + k]));
            }
            // An empty tile is no failure; it simply adds no layers.
            if (tris.empty()) continue;
            if (!bakeTile(ctx, cfg, x, z, geometry, tris, areas, result.layers)) {
                logError("navmesh bake: tile (", x, ", ", z, ") failed; nothing is baked");
                return false;
            }
        }
    }
    // Assigned only at the end, so a failed bake leaves the caller's tiles as they were.
    tiles = std::move(result);
    return true;
}

std::unique_ptr<NavMesh> NavMeshBuilder::bake(const NavInputGeometry& geometry, const NavMeshSettings& settings) {
    NavTileSet tiles;
    if (!bakeTiles(geometry, settings, tiles)) return nullptr;
    return NavMesh::create(settings, std::move(tiles));
}

// Without a cache folder this is a plain bake. Otherwise a cached file is used if it reads, passes
// the tile check and makes a mesh; any other outcome leads to a new bake. The mesh is null when
// that fails, though cacheFile is still set.
NavBakeResult NavMeshBuilder::bakeOrLoad(const NavInputGeometry& geometry, const NavMeshSettings& settings,
                                         const std::filesystem::path& cacheFolder) {
    NavBakeResult result;
    if (cacheFolder.empty()) {
        result.mesh = bake(geometry, settings);
        return result;
    }
    const std::uint64_t key = NavBakeCache::key(geometry, settings);
    result.cacheFile = NavBakeCache::fileFor(cacheFolder, key);

    NavTileSet tiles;
    std::string problem;
    const NavBakeCache::ReadResult read = NavBakeCache::read(result.cacheFile, key, tiles, problem);
    if (read == NavBakeCache::ReadResult::Loaded) {
        // A file that reads well may still hold layers that do not fit these settings, so they are
        // checked before a mesh is made from them.
        problem = NavMesh::tileProblem(settings, tiles);
        if (problem.empty()) {
            result.mesh = NavMesh::create(settings, std::move(tiles));
            if (result.mesh) {
                result.fromCache = true;
                return result;
            }
            problem = "its tiles do not make a mesh";
        }
    }
    // A missing file is the normal first run and is not worth a warning.
    if (read != NavBakeCache::ReadResult::Missing)
        logWarning("navmesh cache: ", result.cacheFile.string(), " is unusable (", problem, "); baking again");

    // The tiles may be partly read or already moved from at this point; a successful bake replaces
    // the whole set.
    if (!bakeTiles(geometry, settings, tiles)) return result;
    // Written before the mesh is made, because create() takes the tiles over.
    NavBakeCache::write(result.cacheFile, key, tiles);
    result.mesh = NavMesh::create(settings, std::move(tiles));
    return result;
}

}  // namespace platform
