#pragma once
// Writes content packages. Every path and the manifest are checked before a byte is written,
// and the file appears under its name only once it is complete (written beside it, flushed,
// then renamed), so a reader never sees half a package.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One entry to write: its data held in memory, or read from a file while writing.
struct PackageSource {
    std::string path;
    std::variant<std::string, std::filesystem::path> content;
};

// Checks `sources` (paths, clashes, a valid manifest whose scenes are entries) and writes them,
// in the order given, to `outPath`. On failure says why in `error` and leaves no file behind.
bool writePackage(const std::vector<PackageSource>& sources, const std::filesystem::path& outPath,
                  std::string& error);

// Every regular file under `folder`, as sources sorted by entry path so that the same folder
// always gives the same bytes (and so the same SHA-256).
std::optional<std::vector<PackageSource>> folderSources(const std::filesystem::path& folder, std::string& error);

}  // namespace platform
