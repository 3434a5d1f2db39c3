#pragma once
// The folder that keeps downloaded content packages unpacked, one folder per name and version:
// <cache>/<name>/<version>/. A package enters it only after its SHA-256 matched and it was
// unpacked completely into a staging folder, which is then renamed into place in one step; so
// a folder at <name>/<version> is always a whole, verified package. Not thread-safe: one
// thread at a time may use a cache folder (install can run on a loader thread, as it takes a
// noticeable time for a large package).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/PackageManifest.h"

namespace platform {

struct InstallResult {
    bool ok = false;
    // Why the install failed (empty on success).
    std::string error;

    explicit operator bool() const { return ok; }
};

class ContentCache {
public:
    // $XDG_CACHE_HOME/gloam/content, else $HOME/.cache/gloam/content.
    static std::filesystem::path defaultFolder();

    explicit ContentCache(std::filesystem::path folder = defaultFolder());

    const std::filesystem::path& folder() const { return folder_; }

    // Verifies `downloadedFile` against `expectedSha256` (hex, either case), then unpacks it as
    // package `name` version `version`, replacing an earlier copy of that version. The manifest
    // must carry the same name and version. The downloaded file is consumed: it is deleted
    // whatever the outcome, so a wrong or partial file can never be picked up later.
    InstallResult install(const std::filesystem::path& downloadedFile, std::string_view expectedSha256,
                          std::string_view name, std::uint32_t version);

    bool isCached(std::string_view name, std::uint32_t version) const;
    // Where that version lives (or would live) in the cache; empty for a name that is not valid.
    std::filesystem::path path(std::string_view name, std::uint32_t version) const;
    // The manifest of a cached version, or nothing (logged) when it is not cached.
    std::optional<PackageManifest> manifestOf(std::string_view name, std::uint32_t version) const;
    // The scene entry paths of a cached version, relative to path(name, version).
    std::vector<std::string> scenesOf(std::string_view name, std::uint32_t version) const;
    // Removes everything in the cache folder; false (logged) when something could not be removed.
    bool clear();

private:
    std::filesystem::path folder_;
};

}  // namespace platform
