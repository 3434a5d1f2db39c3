#pragma once
// The manifest.json of a content package: which package it is and which scenes it brings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PackageManifest {
    std::string name;
    std::uint32_t version = 0;
    // Entry paths of the package's scene files, in the order the manifest lists them.
    std::vector<std::string> scenes;

    // Parses manifest text; on failure says why in `error` (without logging: callers name the file).
    static std::optional<PackageManifest> parse(std::string_view text, std::string& error);
    std::string toJson() const;

    // Why `name` cannot name a package (it becomes a folder of the cache), or nothing when it can.
    static std::optional<std::string> nameProblem(std::string_view name);
};

}  // namespace platform
