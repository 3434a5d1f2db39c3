#pragma once
// A content package: the downloadable content of one level as a single versioned archive of
// files with a manifest.json (see PackageFormat.h for the layout). A package that breaks any
// rule is refused whole, with a logged message naming the file and the entry at fault.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/PackageManifest.h"

namespace platform {

struct PackageEntry {
    std::string path;
    std::string data;
};

class ContentPackage {
public:
    // Every function below logs its failure; `error`, when given, receives the reason as well.

    // Writes `entries`, which must include a valid manifest.json, in the order given.
    static bool write(const std::vector<PackageEntry>& entries, const std::filesystem::path& outPath,
                      std::string* error = nullptr);
    // Writes every file under `folder`; the folder must hold manifest.json at its top.
    static bool write(const std::filesystem::path& folder, const std::filesystem::path& outPath,
                      std::string* error = nullptr);

    // Reads a whole package into memory.
    static std::optional<ContentPackage> read(const std::filesystem::path& path, std::string* error = nullptr);
    // Reads a package held in memory; `sourceName` names it in messages.
    static std::optional<ContentPackage> parse(std::string_view bytes, std::string_view sourceName,
                                               std::string* error = nullptr);
    // Unpacks a package into `folder`, which must not exist yet; files are written as they are
    // read, so memory stays small whatever the package's size. On failure the folder is removed.
    static std::optional<PackageManifest> extract(const std::filesystem::path& archive,
                                                  const std::filesystem::path& folder, std::string* error = nullptr);

    const PackageManifest& manifest() const { return manifest_; }
    const std::vector<PackageEntry>& entries() const { return entries_; }
    // The entry with this path, or null.
    const PackageEntry* find(std::string_view path) const;

private:
    static std::optional<ContentPackage> readFrom(std::istream& in, std::uint64_t size, std::string_view source,
                                                  std::string* error);

    PackageManifest manifest_;
    std::vector<PackageEntry> entries_;
};

}  // namespace platform
