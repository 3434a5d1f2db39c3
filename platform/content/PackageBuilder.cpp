/*
 * Gathers a folder's files as package sources, puts the generated manifest in front and hands the
 * list to the writer. Each failure ends in the same log line, with the reason left by whichever
 * step stopped.
 */
#include "platform/content/PackageBuilder.h"

#include "platform/content/PackageFormat.h"
#include "platform/content/PackageWriter.h"
#include "platform/core/Log.h"

namespace platform {

bool buildPackageFromFolder(const std::filesystem::path& folder, const PackageManifest& manifest,
                            const std::filesystem::path& outPath, std::string* error) {
    std::string reason;
    auto sources = folderSources(folder, reason);
    if (sources) {
        for (const PackageSource& s : *sources) {
            if (s.path == packageManifestPath) {
                reason = "'" + folder.string() + "' already holds a manifest.json; the package's manifest is "
                         "given to the builder, so remove that file";
                // Emptying the optional marks the failure for the test below; it also destroys the
                // vector being looped over, so the break must follow at once.
                sources.reset();
                break;
            }
        }
    }
    if (sources) {
        // Goes first, so a sequential reader meets the manifest before any other entry.
        sources->insert(sources->begin(), PackageSource{std::string(packageManifestPath), manifest.toJson()});
        if (writePackage(*sources, outPath, reason)) {
            logInfo("content package '", outPath.string(), "': built '", manifest.name, "' version ",
                    manifest.version, " from '", folder.string(), "' with ", sources->size(), " entries");
            return true;
        }
    }
    logError("content package '", outPath.string(), "': ", reason, "; nothing written");
    if (error) *error = reason;
    return false;
}

}  // namespace platform
