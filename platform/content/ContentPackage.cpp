/*
 * Writes content packages and reads them back, either into memory or straight into a folder. Both
 * readers drive a PackageReader in the same strict order: header, then for each entry its name and
 * size followed by its data, then finish, and last the check of the manifest against the paths
 * seen. The first step that fails fills one reason string and stops the rest. That reason goes
 * through fail, which logs it and hands it to the caller, so a package is either accepted whole or
 * refused whole.
 */
#include "platform/content/ContentPackage.h"

#include <fstream>
#include <istream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "platform/content/EntryPath.h"
#include "platform/content/PackageFormat.h"
#include "platform/content/PackageReader.h"
#include "platform/content/PackageWriter.h"
#include "platform/content/SyncedFile.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Returns false so that the bool functions can log and return in one statement; the functions
// returning an optional ignore the result and return nullopt themselves.
bool fail(std::string_view source, const std::string& reason, std::string_view outcome, std::string* error) {
    logError("content package '", source, "': ", reason, "; ", outcome);
    if (error) *error = reason;
    return false;
}

// The manifest text and the scenes it lists must agree with the entries read.
std::optional<PackageManifest> checkManifest(const std::optional<std::string>& text, const PackageReader& reader,
                                             std::string& error) {
    if (!text) {
        error = "the package has no manifest.json";
        return std::nullopt;
    }
    auto manifest = PackageManifest::parse(*text, error);
    if (!manifest) return std::nullopt;
    // Runs after the last entry was read, since reader.paths() must hold the full set before a
    // scene can be called absent.
    for (const std::string& scene : manifest->scenes) {
        if (!reader.paths().contains(scene)) {
            error = "manifest.json lists scene " + printableEntryPath(scene) + ", which is not in the package";
            return std::nullopt;
        }
    }
    return manifest;
}

// Called with the announced size before the data is read, so an oversized manifest is refused
// without being loaded. Other entries pass whatever their size.
bool checkManifestSize(std::string_view path, std::uint64_t size, std::string& error) {
    if (path == packageManifestPath && size > packageMaxManifestBytes) {
        error = "manifest.json is larger than " + std::to_string(packageMaxManifestBytes) + " bytes";
        return false;
    }
    return true;
}

// `inside` must stay under `folder` once both are normalised; entry paths were checked already,
// this is the last guard before a file is created.
bool staysInside(const std::filesystem::path& folder, const std::filesystem::path& inside) {
    const auto base = folder.lexically_normal();
    const auto target = inside.lexically_normal();
    auto b = base.begin();
    auto t = target.begin();
    // Compares component by component, not as text, so /c/pack2 is not taken to be inside /c/pack.
    // With folder /c/pack, the target /c/pack/../x normalises to /c/x and fails at the third name.
    // The empty component that a trailing slash leaves in the base ends the loop.
    for (; b != base.end() && !b->empty(); ++b, ++t) {
        if (t == target.end() || *t != *b) return false;
    }
    // Something must remain after the folder's own components; a target equal to the folder itself
    // is refused.
    return t != target.end();
}

bool extractEntries(PackageReader& reader, const std::filesystem::path& folder, std::optional<std::string>& manifest,
                    std::string& error) {
    // Collects the folders whose list of names changes, each one once, so they can be synced
    // together at the end instead of after every file.
    std::unordered_set<std::string> folders{folder.string()};
    for (std::uint32_t i = 0; i < reader.entryCount(); ++i) {
        std::string path;
        std::uint64_t dataSize = 0;
        if (!reader.nextEntry(path, dataSize, error) || !checkManifestSize(path, dataSize, error)) return false;
        const auto target = folder / std::filesystem::path(path);
        if (!staysInside(folder, target)) {
            error = "entry " + printableEntryPath(path) + " would land outside the package folder";
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create the folder of entry " + printableEntryPath(path) + ": " + ec.message();
            return false;
        }
        // Adds each parent of the entry: for a/b/c.txt the slashes give folder/a and then
        // folder/a/b.
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            folders.insert((folder / path.substr(0, slash)).string());
        SyncedFile file;
        if (!file.create(target, error)) return false;
        std::string text;
        const bool isManifest = path == packageManifestPath;
        const bool ok = reader.readData(
            [&](const char* data, std::size_t size, std::string& why) {
                // The manifest is kept in memory while it is also written to disk, so it need not
                // be read back for checkManifest. Its size was limited above.
                if (isManifest) text.append(data, size);
                return file.write(data, size, why);
            },
            error);
        // A file is committed only after all its data was read and written; on an early return the
        // caller removes the whole folder.
        if (!ok || !file.commit(error)) return false;
        if (isManifest) manifest = std::move(text);
    }
    if (!reader.finish(error)) return false;
    // Syncing comes last, when no more names will be added to these folders.
    for (const std::string& f : folders) {
        if (!SyncedFile::syncFolder(f, error)) return false;
    }
    return true;
}

}  // namespace

bool ContentPackage::write(const std::vector<PackageEntry>& entries, const std::filesystem::path& outPath,
                           std::string* error) {
    std::vector<PackageSource> sources;
    sources.reserve(entries.size());
    // Keeps the caller's order, which becomes the order handed to writePackage.
    for (const PackageEntry& e : entries) sources.push_back({e.path, e.data});
    std::string reason;
    if (!writePackage(sources, outPath, reason)) return fail(outPath.string(), reason, "nothing written", error);
    return true;
}

bool ContentPackage::write(const std::filesystem::path& folder, const std::filesystem::path& outPath,
                           std::string* error) {
    std::string reason;
    auto sources = folderSources(folder, reason);
    // If folderSources fails, writePackage is not run and the reason is the one folderSources
    // gave.
    if (!sources || !writePackage(*sources, outPath, reason))
        return fail(outPath.string(), reason, "nothing written", error);
    return true;
}

std::optional<ContentPackage> ContentPackage::readFrom(std::istream& in, std::uint64_t size, std::string_view source,
                                                       std::string* error) {
    PackageReader reader(in, size);
    ContentPackage package;
    std::string reason;
    std::optional<std::string> manifestText;
    // From here ok carries the outcome forward: once it is false, the later steps are skipped and
    // reason keeps the first failure.
    bool ok = reader.readHeader(reason);
    if (ok) package.entries_.reserve(reader.entryCount());
    for (std::uint32_t i = 0; ok && i < reader.entryCount(); ++i) {
        PackageEntry entry;
        std::uint64_t dataSize = 0;
        ok = reader.nextEntry(entry.path, dataSize, reason) && checkManifestSize(entry.path, dataSize, reason) &&
             reader.readData(entry.data, reason);
        // Copied before the entry is moved into the package on the next step.
        if (ok && entry.path == packageManifestPath) manifestText = entry.data;
        if (ok) package.entries_.push_back(std::move(entry));
    }
    ok = ok && reader.finish(reason);
    std::optional<PackageManifest> manifest;
    if (ok) manifest = checkManifest(manifestText, reader, reason);
    // The single exit for failures: manifest stays empty whether the reading or the manifest check
    // went wrong.
    if (!manifest) {
        fail(source, reason, "package refused", error);
        return std::nullopt;
    }
    package.manifest_ = std::move(*manifest);
    return package;
}

std::optional<ContentPackage> ContentPackage::read(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // The size and the open are checked together. The system's message is added only when
    // file_size failed, as the stream gives no error code.
    if (ec || !in) {
        fail(path.string(), "cannot open the file" + (ec ? ": " + ec.message() : std::string()), "package refused",
             error);
        return std::nullopt;
    }
    return readFrom(in, size, path.string(), error);
}

std::optional<ContentPackage> ContentPackage::parse(std::string_view bytes, std::string_view sourceName,
                                                    std::string* error) {
    std::istringstream in{std::string(bytes)};
    return readFrom(in, bytes.size(), sourceName, error);
}

std::optional<PackageManifest> ContentPackage::extract(const std::filesystem::path& archive,
                                                       const std::filesystem::path& folder, std::string* error) {
    const std::string source = archive.string();
    std::error_code ec;
    // A folder whose existence cannot be determined is refused too. The target has to be new
    // because a failure below deletes it with everything in it.
    if (std::filesystem::exists(folder, ec) || ec) {
        fail(source, "the target folder '" + folder.string() + "' already exists", "nothing unpacked", error);
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(archive, ec);
    std::ifstream in(archive, std::ios::binary);
    if (ec || !in) {
        fail(source, "cannot open the file" + (ec ? ": " + ec.message() : std::string()), "nothing unpacked", error);
        return std::nullopt;
    }
    // Created only after the archive opened, so an archive that cannot be read leaves no empty
    // folder.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        fail(source, "cannot create '" + folder.string() + "': " + ec.message(), "nothing unpacked", error);
        return std::nullopt;
    }

    PackageReader reader(in, size);
    std::string reason;
    std::optional<std::string> manifestText;
    std::optional<PackageManifest> manifest;
    if (reader.readHeader(reason) && extractEntries(reader, folder, manifestText, reason))
        manifest = checkManifest(manifestText, reader, reason);
    if (!manifest) {
        // Removes the files of entries that were already unpacked, so the caller never finds half
        // a package.
        std::filesystem::remove_all(folder, ec);
        fail(source, reason, "package refused and its unpacked files removed", error);
        return std::nullopt;
    }
    return manifest;
}

// A linear search that gives the first match. The pointer refers into entries_, so it must not
// outlive the package.
const PackageEntry* ContentPackage::find(std::string_view path) const {
    for (const PackageEntry& e : entries_) {
        if (e.path == path) return &e;
    }
    return nullptr;
}

}  // namespace platform
