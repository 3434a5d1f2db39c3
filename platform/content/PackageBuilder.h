#pragma once
// Builds the downloadable package from a content folder: every file under the folder plus a
// manifest.json written from `manifest` (the folder itself must not hold one, so there is a
// single source for the package's name, version and scenes).

#include <filesystem>
#include <string>

#include "platform/content/PackageManifest.h"

namespace platform {

// Logs its failure and leaves no file at `outPath` then; `error`, when given, gets the reason.
bool buildPackageFromFolder(const std::filesystem::path& folder, const PackageManifest& manifest,
                            const std::filesystem::path& outPath, std::string* error = nullptr);

}  // namespace platform
