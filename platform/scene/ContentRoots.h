#pragma once
// Where the paths written in scene data (templates, assets) point: inside a content package's
// folder first when the scene came from one, else inside the game's content folder. A path
// that is absolute or climbs out of its folder, by its dots or through a symbolic link, is
// refused, so data cannot reach other files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ResolvedPath {
    std::string file;     // the file on disk
    std::string key;      // cache key: the normalised path, prefixed "package:" for package files
    std::string package;  // the package it belongs to; empty for the game's own content
    bool exists = false;
};

class ContentRoots {
public:
    ContentRoots() = default;
    explicit ContentRoots(std::string game, std::string package = {}, std::string packageName = {});

    const std::string& game() const { return game_; }
    const std::string& package() const { return package_; }
    const std::string& packageName() const { return packageName_; }
    // The same roots without the package: what the game's own templates resolve against.
    ContentRoots gameOnly() const { return ContentRoots(game_); }

    // Nothing (with `problem` set) for a path that is empty, absolute or leaves the folder.
    std::optional<ResolvedPath> resolve(std::string_view written, std::string& problem) const;

    // The game's content folder: `explicitRoot` when given, else the first folder holding
    // build.json found walking up from the executable's folder (as content/ or itself).
    static std::optional<std::string> locate(const std::string& explicitRoot, const std::string& executable);

private:
    // Whether `file`, every link followed, is still under `folder` (itself possibly a link).
    static bool staysInside(const std::string& folder, const std::filesystem::path& file);

    std::string game_;
    std::string package_;
    std::string packageName_;
};

}  // namespace platform
