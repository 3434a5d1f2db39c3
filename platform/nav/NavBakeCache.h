#pragma once
// Baked tile sets on disk, one file per bake key in a cache folder. The key hashes the geometry,
// the settings and the format, so any change to them names another file. Files are written to
// a temporary name and renamed into place, so a crash never leaves a partial cache file; a file
// that fails its checks reads as Corrupt and the caller re-bakes over it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/nav/NavInputGeometry.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavTileSet.h"

namespace platform {

class NavBakeCache {
public:
    enum class ReadResult { Missing, Loaded, Corrupt };

    // Bump when the file layout or the meaning of the baked layers changes.
    static constexpr std::uint32_t kFormatVersion = 1;

    // FNV-1a 64 of the format, every setting and the vertex and index bytes.
    static std::uint64_t key(const NavInputGeometry& geometry, const NavMeshSettings& settings);
    static std::filesystem::path fileFor(const std::filesystem::path& folder, std::uint64_t key);

    // Loaded fills `tiles`; Corrupt says why in `problem`.
    static ReadResult read(const std::filesystem::path& file, std::uint64_t key, NavTileSet& tiles,
                           std::string& problem);
    // False (and logged as a warning: the game goes on with the mesh in memory) when it fails.
    static bool write(const std::filesystem::path& file, std::uint64_t key, const NavTileSet& tiles);
};

}  // namespace platform
