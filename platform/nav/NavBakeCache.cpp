/*
 * Stores baked navigation tiles as a fixed header followed by length-prefixed layers, and reads
 * them back. The caller hashes its input with key(), turns the key into a path with fileFor(), and
 * passes both to read() or write(). The key is stored in the header as well, so a file under the
 * wrong name is still refused. A reader checks the header, then the payload checksum, and only
 * then cuts the payload into layers.
 */
#include "platform/nav/NavBakeCache.h"

#include <unistd.h>

#include <DetourTileCacheBuilder.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr char kMagic[8] = {'G', 'L', 'O', 'A', 'M', 'N', 'A', 'V'};
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Native byte order: the cache lives beside the game on one machine and is re-baked elsewhere.
struct FileHeader {
    char magic[8];
    std::uint32_t formatVersion;
    std::uint32_t layerCount;
    std::uint64_t key;
    // Counts the bytes after the header, including the length in front of each layer.
    std::uint64_t payloadSize;
    std::uint64_t payloadChecksum;
    float boundsMin[3];
    float boundsMax[3];
    std::int32_t tilesX;
    std::int32_t tilesZ;
};

// FNV-1a: each byte is XORed in before the multiplication. The running hash comes in as a
// parameter, so calls can be chained over separate pieces of data.
std::uint64_t fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
    return hash;
}

// Hashes the bytes of the object itself, so T must be a plain value without padding or pointers.
template <class T> std::uint64_t fnvValue(std::uint64_t hash, const T& value) {
    return fnv(hash, &value, sizeof value);
}

}  // namespace

// The order of the hashed values is part of the key: moving, adding or dropping one gives every
// bake a new file name. Floats are hashed by their bits, so even a tiny change to a setting gives
// other input to the hash.
std::uint64_t NavBakeCache::key(const NavInputGeometry& geometry, const NavMeshSettings& settings) {
    std::uint64_t hash = kFnvOffset;
    hash = fnvValue(hash, kFormatVersion);
    hash = fnvValue(hash, DT_TILECACHE_VERSION);
    const NavMeshSettings& s = settings;
    for (float value : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                        s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
        hash = fnvValue(hash, value);
    for (int value : {s.regionMinSize, s.regionMergeSize, s.vertsPerPoly, s.tileSize})
        hash = fnvValue(hash, value);
    // The count goes in before the data, which marks where the vertices end and the indices begin.
    // It is widened to 64 bits so that its hashed size does not depend on size_t.
    hash = fnvValue(hash, static_cast<std::uint64_t>(geometry.vertices.size()));
    hash = fnv(hash, geometry.vertices.data(), geometry.vertices.size() * sizeof(glm::vec3));
    hash = fnvValue(hash, static_cast<std::uint64_t>(geometry.indices.size()));
    hash = fnv(hash, geometry.indices.data(), geometry.indices.size() * sizeof(std::uint32_t));
    return hash;
}

std::filesystem::path NavBakeCache::fileFor(const std::filesystem::path& folder, std::uint64_t key) {
    char name[40];
    // The key is padded to 16 hex digits, so the name has 8 + 16 + 4 = 28 characters and fits the
    // buffer with its terminator.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return folder / name;
}

NavBakeCache::ReadResult NavBakeCache::read(const std::filesystem::path& file, std::uint64_t key, NavTileSet& tiles,
                                            std::string& problem) {
    std::error_code error;
    // The overload with an error code does not throw. If the path cannot be examined it returns
    // false, so that case is reported as Missing too.
    if (!std::filesystem::exists(file, error)) return ReadResult::Missing;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "it cannot be opened";
        return ReadResult::Corrupt;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(FileHeader)) {
        problem = "it is shorter than its header (" + std::to_string(bytes.size()) + " bytes)";
        return ReadResult::Corrupt;
    }
    FileHeader header;
    // Copied out rather than cast, because the byte buffer is not a FileHeader object.
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        problem = "it is not a navmesh cache file";
        return ReadResult::Corrupt;
    }
    if (header.formatVersion != kFormatVersion) {
        problem = "format version " + std::to_string(header.formatVersion) + " is not " +
                  std::to_string(kFormatVersion);
        return ReadResult::Corrupt;
    }
    if (header.key != key) {
        problem = "it was baked from other geometry or settings";
        return ReadResult::Corrupt;
    }
    // Cannot wrap below zero, since files shorter than the header have been refused above.
    const std::size_t payloadSize = bytes.size() - sizeof header;
    if (header.payloadSize != payloadSize) {
        problem = "it holds " + std::to_string(payloadSize) + " bytes of tiles where " +
                  std::to_string(header.payloadSize) + " were written";
        return ReadResult::Corrupt;
    }
    const char* payload = bytes.data() + sizeof header;
    if (fnv(kFnvOffset, payload, payloadSize) != header.payloadChecksum) {
        problem = "its checksum does not match";
        return ReadResult::Corrupt;
    }

    NavTileSet loaded;
    loaded.boundsMin = glm::vec3(header.boundsMin[0], header.boundsMin[1], header.boundsMin[2]);
    loaded.boundsMax = glm::vec3(header.boundsMax[0], header.boundsMax[1], header.boundsMax[2]);
    loaded.tilesX = header.tilesX;
    loaded.tilesZ = header.tilesZ;
    loaded.layers.reserve(header.layerCount);
    std::size_t offset = 0;
    for (std::uint32_t i = 0; i < header.layerCount; ++i) {
        std::uint32_t size = 0;
        // Compares against the bytes left instead of adding to offset, so a huge length cannot
        // overflow the sum. offset stays at or below payloadSize throughout the loop.
        if (payloadSize - offset < sizeof size) {
            problem = "layer " + std::to_string(i) + " is cut off";
            return ReadResult::Corrupt;
        }
        std::memcpy(&size, payload + offset, sizeof size);
        offset += sizeof size;
        if (payloadSize - offset < size) {
            problem = "layer " + std::to_string(i) + " is cut off";
            return ReadResult::Corrupt;
        }
        loaded.layers.emplace_back(payload + offset, payload + offset + size);
        offset += size;
    }
    if (offset != payloadSize) {
        problem = "it has " + std::to_string(payloadSize - offset) + " bytes after the last layer";
        return ReadResult::Corrupt;
    }
    // The caller's tiles are replaced only after the last check, so a Corrupt result leaves them
    // as they were.
    tiles = std::move(loaded);
    return ReadResult::Loaded;
}

bool NavBakeCache::write(const std::filesystem::path& file, std::uint64_t key, const NavTileSet& tiles) {
    std::vector<char> payload;
    for (const std::vector<std::uint8_t>& layer : tiles.layers) {
        const auto size = static_cast<std::uint32_t>(layer.size());
        const char* sizeBytes = reinterpret_cast<const char*>(&size);
        // Each layer is a 4-byte length followed by its bytes: layers of 10 and 20 bytes make a
        // payload of 4 + 10 + 4 + 20 = 38.
        payload.insert(payload.end(), sizeBytes, sizeBytes + sizeof size);
        payload.insert(payload.end(), layer.begin(), layer.end());
    }
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.formatVersion = kFormatVersion;
    header.layerCount = static_cast<std::uint32_t>(tiles.layers.size());
    header.key = key;
    header.payloadSize = payload.size();
    header.payloadChecksum = fnv(kFnvOffset, payload.data(), payload.size());
    for (int i = 0; i < 3; ++i) {
        header.boundsMin[i] = tiles.boundsMin[i];
        header.boundsMax[i] = tiles.boundsMax[i];
    }
    header.tilesX = tiles.tilesX;
    header.tilesZ = tiles.tilesZ;

    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        logWarning("navmesh cache: cannot create folder ", file.parent_path().string(), " (", error.message(),
                   "); the bake is not cached");
        return false;
    }
    // The process id keeps two running games from writing the same temporary file. It sits in the
    // target's own folder, so the rename stays within one file system.
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        logWarning("navmesh cache: cannot write ", temp.string(), " (", std::strerror(errno),
                   "); the bake is not cached");
        return false;
    }
    bool ok = std::fwrite(&header, sizeof header, 1, out) == 1;
    // fwrite returns 0 for an item of size 0, so an empty payload has to be skipped or it would
    // look like a failure.
    ok = ok && (payload.empty() || std::fwrite(payload.data(), payload.size(), 1, out) == 1);
    // The data is forced to disk before the rename; otherwise a power loss could leave the final
    // name on a file whose contents never arrived.
    ok = ok && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    // fclose stands first in the expression so that it runs even when an earlier step has failed.
    ok = std::fclose(out) == 0 && ok;
    if (ok) std::filesystem::rename(temp, file, error);
    if (!ok || error) {
        logWarning("navmesh cache: writing ", file.string(), " failed (", ok ? error.message() : std::strerror(errno),
                   "); the bake is not cached");
        // The reason has been logged by now, so error can be reused and the outcome of the removal
        // is ignored.
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

}  // namespace platform
