/*
 * Turns a path written in data into a file on disk, and finds the content folder itself. resolve()
 * first judges the text of the path, then tries the package folder, then the game folder, and uses
 * staysInside() to follow links on what it finds. Refusal and absence differ: a refused path gives
 * nothing and a problem text, a missing file gives a result with exists false.
 */
#include "platform/scene/ContentRoots.h"

#include <filesystem>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

ContentRoots::ContentRoots(std::string game, std::string package, std::string packageName)
    : game_(std::move(game)), package_(std::move(package)), packageName_(std::move(packageName)) {}

std::optional<ResolvedPath> ContentRoots::resolve(std::string_view written, std::string& problem) const {
    if (written.empty()) {
        problem = "empty path";
        return std::nullopt;
    }
    const fs::path raw{std::string(written)};
    if (raw.is_absolute() || raw.has_root_name()) {
        problem = "path '" + std::string(written) + "' must be relative to the content folder";
        return std::nullopt;
    }
    const fs::path normal = raw.lexically_normal();
    // Normalising folds inner dots first: "a/../b.json" becomes "b.json" and passes, while
    // "a/../../b.json" becomes "../b.json" and is refused.
    if (normal.empty() || *normal.begin() == ".." || normal == ".") {
        problem = "path '" + std::string(written) + "' leaves the content folder";
        return std::nullopt;
    }
    const std::string rel = normal.generic_string();
    std::error_code ec;
    if (!package_.empty()) {
        const fs::path inPackage = fs::path(package_) / normal;
        // A file the package lacks is no error; the search goes on in the game folder, and the key
        // then has no package prefix.
        if (fs::is_regular_file(inPackage, ec)) {
            if (!staysInside(package_, inPackage)) {
                problem = "path '" + std::string(written) + "' leaves the package folder through a symbolic link";
                return std::nullopt;
            }
            return ResolvedPath{inPackage.string(), packageName_ + ":" + rel, packageName_, true};
        }
    }
    const fs::path inGame = fs::path(game_) / normal;
    if (fs::exists(fs::symlink_status(inGame, ec)) && !staysInside(game_, inGame)) {
        problem = "path '" + std::string(written) + "' leaves the content folder through a symbolic link";
        return std::nullopt;
    }
    return ResolvedPath{inGame.string(), rel, {}, fs::is_regular_file(inGame, ec)};
}

// Both sides are made canonical, so a folder that is itself a link still matches its files. Under
// /data/content, a target /data/other/a.json gives "../other/a.json" and is refused; a filesystem
// error also counts as outside.
bool ContentRoots::staysInside(const std::string& folder, const fs::path& file) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path rel = target.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

std::optional<std::string> ContentRoots::locate(const std::string& explicitRoot, const std::string& executable) {
    std::error_code ec;
    if (!explicitRoot.empty()) {
        if (fs::is_directory(explicitRoot, ec)) return explicitRoot;
        return std::nullopt;
    }
    // For /game/bin/app this tries /game/bin/content, /game/bin, /game/content, then /game.
    fs::path dir = fs::absolute(fs::path(executable), ec).parent_path();
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "content" / "build.json", ec)) return (dir / "content").string();
        if (fs::is_regular_file(dir / "build.json", ec)) return dir.string();
        // The parent of a filesystem root is the root itself, so without this the loop would not
        // end.
        if (dir == dir.parent_path()) break;
    }
    return std::nullopt;
}

}  // namespace platform
