/*
 * Turns a downloaded archive into a versioned folder on disk and answers questions about what is
 * stored there. install checks the digest, unpacks into the staging folder, compares the manifest
 * with the request and renames the result to the folder that path computes; isCached, manifestOf
 * and scenesOf look in that same place. The file system holds the state: the object keeps just the
 * root folder, so each query sees what is on disk at that moment. Refused requests are logged and
 * come back as a false, empty or failed result.
 */
#include "platform/content/ContentCache.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/content/ContentPackage.h"
#include "platform/content/PackageFormat.h"
#include "platform/content/Sha256.h"
#include "platform/content/SyncedFile.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Staging lives inside the cache folder so that the final rename never crosses file systems.
constexpr const char* stagingFolderName = ".staging";

std::string packageName(std::string_view name, std::uint32_t version) {
    return "'" + std::string(name) + "' version " + std::to_string(version);
}

// Lowers the letters so that a digest given in capitals equals the one sha256OfFile returns:
// "AB12..." becomes "ab12...". The 64 digits are the 32 bytes of a SHA-256; another length or a
// non-hex character gives nullopt, which install reports before it hashes anything.
std::optional<std::string> normalisedDigest(std::string_view hex) {
    if (hex.size() != 64) return std::nullopt;
    std::string out;
    for (char c : hex) {
        // The character functions accept only values in the unsigned char range, so a char that
        // may be negative is converted first.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::filesystem::path ContentCache::defaultFolder() {
    // The XDG rules ignore a relative XDG_CACHE_HOME.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // An empty variable counts as unset, here and for HOME below.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "gloam" / "content";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".cache" / "gloam" / "content";
    logWarning("content cache: neither XDG_CACHE_HOME nor HOME is set; using the folder '.cache/gloam/content' under "
               "the working folder");
    return std::filesystem::path(".cache") / "gloam" / "content";
}

ContentCache::ContentCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ContentCache::path(std::string_view name, std::uint32_t version) const {
    // The name becomes a folder name, so it is checked before it is joined to the cache folder.
    // The empty path returned here is what install tests for.
    if (auto problem = PackageManifest::nameProblem(name)) {
        logError("content cache: package name '", name, "' is not valid (", *problem, "); no cache folder for it");
        return {};
    }
    return folder_ / std::string(name) / std::to_string(version);
}

InstallResult ContentCache::install(const std::filesystem::path& downloadedFile, std::string_view expectedSha256,
                                    std::string_view name, std::uint32_t version) {
    const std::string what = packageName(name, version);
    std::error_code ec;
    // Refusals leave through here, which is how the download gets consumed on failure. The reason
    // is a finished string by then, so reusing ec for the removal cannot change it.
    auto fail = [&](const std::string& reason) {
        std::filesystem::remove(downloadedFile, ec);
        logError("content cache: install of ", what, " from '", downloadedFile.string(), "' failed: ", reason,
                 "; the download was deleted and the cache is unchanged");
        return InstallResult{false, reason};
    };

    const std::filesystem::path target = path(name, version);
    if (target.empty()) return fail("the package name is not valid");
    const auto expected = normalisedDigest(expectedSha256);
    if (!expected) return fail("the expected SHA-256 '" + std::string(expectedSha256) + "' is not 64 hex digits");
    std::string reason;
    // Hashed before anything is unpacked, so a damaged or wrong archive never reaches the package
    // reader.
    const auto actual = sha256OfFile(downloadedFile, &reason);
    if (!actual) return fail(reason);
    if (*actual != *expected)
        return fail("SHA-256 mismatch (expected " + *expected + ", the file has " + *actual +
                    "): the download is partial or not the published package");

    const auto staging = folder_ / stagingFolderName;
    // For package forest version 3 this is .staging/forest-3, and the copy it replaces waits below
    // as .staging/forest-3.previous.
    const auto unpacked = staging / (std::string(name) + "-" + std::to_string(version));
    std::filesystem::create_directories(staging, ec);
    if (ec) return fail("cannot create '" + staging.string() + "': " + ec.message());
    // Left behind by a crash during an earlier install.
    std::filesystem::remove_all(unpacked, ec);

    const auto manifest = ContentPackage::extract(downloadedFile, unpacked, &reason);
    // No clean-up is needed here: extract removes the files it unpacked when it refuses a package.
    if (!manifest) return fail(reason);
    // A matching digest shows only that the file is the expected one. Without this check a good
    // package could be filed under another package's name or version, and later lookups would
    // return the wrong content.
    if (manifest->name != name || manifest->version != version) {
        std::filesystem::remove_all(unpacked, ec);
        return fail("the package's manifest says it is " + packageName(manifest->name, manifest->version));
    }

    // Makes the folder of the name only; the version folder appears through the rename below.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        std::filesystem::remove_all(unpacked, ec);
        return fail("cannot create '" + target.parent_path().string() + "': " + ec.message());
    }
    // An earlier copy is moved aside first: a folder cannot be renamed over a full one. A crash
    // between the two renames leaves the version uncached, never half installed.
    const auto previous = staging / (std::string(name) + "-" + std::to_string(version) + ".previous");
    // A leftover .previous folder would block the rename that moves the current copy aside.
    std::filesystem::remove_all(previous, ec);
    if (std::filesystem::exists(target, ec)) {
        std::filesystem::rename(target, previous, ec);
        if (ec) {
            std::filesystem::remove_all(unpacked, ec);
            return fail("cannot move the earlier copy '" + target.string() + "' aside: " + ec.message());
        }
    }
    std::filesystem::rename(unpacked, target, ec);
    if (ec) {
        // Saved first, because the remove_all below overwrites ec.
        const std::string message = ec.message();
        std::filesystem::remove_all(unpacked, ec);
        return fail("cannot move the unpacked package to '" + target.string() + "': " + message);
    }
    // The earlier copy is deleted only once the new one is in place.
    std::filesystem::remove_all(previous, ec);
    // A rename changes the parent folder's list of names, so that folder is the one to sync. By
    // now the package is usable, so a failure is a warning and the install still succeeds.
    if (!SyncedFile::syncFolder(target.parent_path(), reason))
        logWarning("content cache: ", what, ": ", reason, "; installed, but a power cut may still undo it");

    std::filesystem::remove(downloadedFile, ec);
    logInfo("content cache: installed ", what, " into '", target.string(), "' (", manifest->scenes.size(),
            " scenes)");
    return InstallResult{true, {}};
}

bool ContentCache::isCached(std::string_view name, std::uint32_t version) const {
    if (PackageManifest::nameProblem(name)) return false;
    std::error_code ec;
    const auto target = folder_ / std::string(name) / std::to_string(version);
    // A bare version folder does not count; the manifest must be there too. It is not parsed here,
    // so a cached version can still yield no manifest in manifestOf.
    return std::filesystem::is_directory(target, ec) &&
           std::filesystem::is_regular_file(target / std::string(packageManifestPath), ec);
}

std::optional<PackageManifest> ContentCache::manifestOf(std::string_view name, std::uint32_t version) const {
    const std::string what = packageName(name, version);
    if (!isCached(name, version)) {
        logWarning("content cache: ", what, " is not cached; it has no manifest to read");
        return std::nullopt;
    }
    const auto file = path(name, version) / std::string(packageManifestPath);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason = "cannot read it";
    std::optional<PackageManifest> manifest;
    // The stream is in a failed state when the file did not open; the reason set above then
    // stands. Otherwise parse supplies its own reason.
    if (in) manifest = PackageManifest::parse(text.str(), reason);
    if (!manifest)
        logError("content cache: '", file.string(), "': ", reason, "; ", what, " is treated as having no scenes");
    return manifest;
}

std::vector<std::string> ContentCache::scenesOf(std::string_view name, std::uint32_t version) const {
    auto manifest = manifestOf(name, version);
    // An empty list can mean a manifest without scenes or no readable manifest; the log from
    // manifestOf tells the two apart.
    return manifest ? manifest->scenes : std::vector<std::string>{};
}

bool ContentCache::clear() {
    // A mistaken override must not empty a whole disk.
    if (folder_.empty() || folder_ == folder_.root_path()) {
        logError("content cache: refusing to clear '", folder_.string(), "', which is not a cache folder");
        return false;
    }
    std::error_code ec;
    // A cache folder that does not exist has nothing to remove, so this counts as success.
    if (!std::filesystem::exists(folder_, ec)) return true;
    // Listed first, then removed: removing while a folder is being read may skip names.
    std::vector<std::filesystem::path> children;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    if (ec) {
        logError("content cache: cannot list '", folder_.string(), "': ", ec.message(), "; the cache was not cleared");
        return false;
    }
    bool ok = true;
    // Carries on after a failure so that one stubborn child does not keep the others. The staging
    // folder goes as well, while the cache folder itself stays.
    for (const auto& child : children) {
        std::filesystem::remove_all(child, ec);
        if (ec) {
            logError("content cache: cannot remove '", child.string(), "': ", ec.message(),
                     "; the cache is only partly cleared");
            ok = false;
        }
    }
    if (ok) logInfo("content cache: cleared '", folder_.string(), "'");
    return ok;
}

}  // namespace platform
