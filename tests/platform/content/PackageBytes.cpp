/*
 * Builds package contents for tests, either as entries for the package writer or directly as bytes
 * in the package layout.
 */
#include "tests/platform/content/PackageBytes.h"

namespace platform::test {

// Values are pasted in without JSON escaping, so names and scenes must not contain quotes or
// backslashes.
std::string manifestText(const std::string& name, std::uint32_t version, const std::vector<std::string>& scenes) {
    std::string list;
    for (const auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    return "{\"name\": \"" + name + "\", \"version\": " + std::to_string(version) + ", \"scenes\": [" + list + "]}";
}

std::vector<PackageEntry> samplePackage(const std::string& name, std::uint32_t version) {
    std::string binary;
    for (int i = 0; i < 200000; ++i) binary += static_cast<char>((i * 7) & 0xFF);
    return {
        {"manifest.json", manifestText(name, version, {"scenes/Level2.json", "scenes/Level2b.json"})},
        {"scenes/Level2.json", "{\"objects\": []}"},
        {"scenes/Level2b.json", "{\"objects\": [1]}"},
        {"textures/wall.bin", binary},
        {"empty.txt", ""},
    };
}

// Lowest byte first whatever the host's byte order: 258 gives 2, 1, 0, 0.
std::string u32le(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string u64le(std::uint64_t v) {
    std::string out;
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// After the header come, for each entry, a 32-bit path length, the path, a 64-bit data length and
// the data. Nothing is checked, so duplicate or malformed paths go in as given.
std::string rawPackage(const std::vector<std::pair<std::string, std::string>>& entries, std::uint32_t version) {
    std::string out = "GLOAMPKG" + u32le(version) + u32le(static_cast<std::uint32_t>(entries.size()));
    for (const auto& [path, data] : entries)
        out += u32le(static_cast<std::uint32_t>(path.size())) + path + u64le(data.size()) + data;
    return out;
}

}  // namespace platform::test
