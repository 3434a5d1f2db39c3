/*
 * Turns a list of sources into one package file and gathers such a list from a folder.
 * writePackage first has checkSources look over the paths and the manifest, then writeAll streams
 * the entries through a SyncedFile into a temporary file, which is committed and renamed into
 * place. Sources that name a file are copied piece by piece, so a large asset is not held in
 * memory. Failures travel up as false with the reason in the error string, and writePackage does
 * the cleanup for the steps below it.
 */
#include "platform/content/PackageWriter.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "platform/content/EntryPath.h"
#include "platform/content/EntryPathChecker.h"
#include "platform/content/PackageFormat.h"
#include "platform/content/PackageManifest.h"
#include "platform/content/SyncedFile.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Reads a whole file into out, with its size checked against limit before the buffer is allocated.
// A file that shrinks after the size query makes the read come up short and fails; if it grows,
// the added bytes are ignored.
bool readSmallFile(const std::filesystem::path& file, std::uint64_t limit, std::string& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read '" + file.string() + "': " + ec.message();
        return false;
    }
    if (size > limit) {
        error = "'" + file.string() + "' is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), '\0');
    if (!in.read(out.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read '" + file.string() + "'";
        return false;
    }
    return true;
}

// Checks everything that can be judged before output starts and reports the first problem found.
// The scene check has to follow the loop, because a manifest may list a scene whose entry comes
// later in sources.
bool checkSources(const std::vector<PackageSource>& sources, std::string& error) {
    if (sources.size() > packageMaxEntries) {
        error = "a package holds at most " + std::to_string(packageMaxEntries) + " entries";
        return false;
    }
    EntryPathChecker paths;
    const PackageSource* manifestSource = nullptr;
    for (const PackageSource& source : sources) {
        // The path is checked on its own first and added to the set only if it passed; add then
        // reports a clash with the entries before it.
        auto problem = entryPathProblem(source.path);
        if (!problem) problem = paths.add(source.path);
        if (problem) {
            error = "entry " + printableEntryPath(source.path) + ": " + *problem;
            return false;
        }
        // Points into the caller's vector, which stays unchanged for the whole call, so nothing is
        // copied here.
        if (source.path == packageManifestPath) manifestSource = &source;
    }
    if (!manifestSource) {
        error = "the package has no manifest.json";
        return false;
    }

    // The manifest may be in memory or on disk; both ways obey the same size limit and end up in
    // text for the parser.
    std::string text;
    if (const auto* data = std::get_if<std::string>(&manifestSource->content)) {
        if (data->size() > packageMaxManifestBytes) {
            error = "manifest.json is larger than " + std::to_string(packageMaxManifestBytes) + " bytes";
            return false;
        }
        text = *data;
    } else if (!readSmallFile(std::get<std::filesystem::path>(manifestSource->content), packageMaxManifestBytes,
                              text, error)) {
        return false;
    }
    const auto manifest = PackageManifest::parse(text, error);
    if (!manifest) return false;
    for (const std::string& scene : manifest->scenes) {
        if (!paths.contains(scene)) {
            error = "manifest.json lists scene " + printableEntryPath(scene) + ", which is not in the package";
            return false;
        }
    }
    return true;
}

// Appends the lowest byte first, whatever the byte order of the machine: 258 (0x0102) becomes 02
// 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Completes and writes an entry whose data lies in a file. On entry, header already holds the path
// length and the path; the data length is added here, so all three go out in one write before the
// data.
bool writeFileData(SyncedFile& out, const std::filesystem::path& file, std::string& header, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read '" + file.string() + "': " + ec.message();
        return false;
    }
    putU64(header, size);
    if (!out.write(header.data(), header.size(), error)) return false;
    std::ifstream in(file, std::ios::binary);
    std::array<char, 64 * 1024> buffer;
    // Exactly the number of bytes announced in the header must follow, or a reader would take data
    // for the next entry. So the loop counts down from size rather than reading to the end of the
    // file: 150000 bytes go out as 65536, 65536 and 18928.
    std::uint64_t left = size;
    while (left > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        if (!in.read(buffer.data(), static_cast<std::streamsize>(piece))) {
            error = "'" + file.string() + "' changed or could not be read while it was packed";
            return false;
        }
        if (!out.write(buffer.data(), piece, error)) return false;
        left -= piece;
    }
    return true;
}

// Lays out the package as magic, version and entry count, then for each entry the path length (32
// bits), the path, the data length (64 bits) and the data. There is no padding or index, so a
// change in the order or width of a field here needs the same change in the reader and a look at
// the format version.
bool writeAll(SyncedFile& out, const std::vector<PackageSource>& sources, std::string& error) {
    std::string header(packageMagic);
    putU32(header, packageFormatVersion);
    putU32(header, static_cast<std::uint32_t>(sources.size()));
    if (!out.write(header.data(), header.size(), error)) return false;
    for (const PackageSource& source : sources) {
        // The one string is reused for each entry; without the clear, earlier headers would be
        // written again.
        header.clear();
        putU32(header, static_cast<std::uint32_t>(source.path.size()));
        header += source.path;
        if (const auto* data = std::get_if<std::string>(&source.content)) {
            putU64(header, data->size());
            if (!out.write(header.data(), header.size(), error) || !out.write(data->data(), data->size(), error))
                return false;
        } else if (!writeFileData(out, std::get<std::filesystem::path>(source.content), header, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool writePackage(const std::vector<PackageSource>& sources, const std::filesystem::path& outPath,
                  std::string& error) {
    if (!checkSources(sources, error)) return false;

    // The suffix is appended, not swapped for the extension, so a.pkg gives a.pkg.tmp in the same
    // folder, and the rename stays within that folder.
    std::filesystem::path temporary = outPath;
    temporary += ".tmp";
    std::error_code ec;
    // A leftover from an interrupted run would make create fail, since it refuses an existing
    // file. The result is ignored because create reports whatever still stands in the way.
    std::filesystem::remove(temporary, ec);
    SyncedFile out;
    // The order matters: commit flushes the data before the rename below gives the file its final
    // name. An older package at outPath stays untouched until that rename replaces it.
    bool ok = out.create(temporary, error) && writeAll(out, sources, error) && out.commit(error);
    if (ok) {
        std::filesystem::rename(temporary, outPath, ec);
        if (ec) {
            error = "cannot move '" + temporary.string() + "' to '" + outPath.string() + "': " + ec.message();
            ok = false;
        }
    }
    if (!ok) {
        // Closes the file if a step failed while it was open; after a commit there is nothing left
        // to close.
        out.abandon();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // A bare file name has no parent path, so the current folder is flushed instead.
    const auto parent = outPath.has_parent_path() ? outPath.parent_path() : std::filesystem::path(".");
    std::string syncError;
    // The rename has already happened, so a failed flush is only logged and the call still
    // succeeds.
    if (!SyncedFile::syncFolder(parent, syncError))
        logWarning("content package '", outPath.string(), "': ", syncError,
                   "; the package is written but may not survive a power cut");
    return true;
}

// Collects paths only; file data is read later, while the package is written. An empty folder
// gives an empty list, which writePackage then rejects for lacking a manifest.
std::optional<std::vector<PackageSource>> folderSources(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "'" + folder.string() + "' is not a folder";
        return std::nullopt;
    }
    std::vector<PackageSource> sources;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    // The increment sets ec anew on each pass, so an error from the type queries inside the body
    // does not end the walk, while an error in the walk itself does and is reported below.
    for (; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        if (entry.is_directory(ec)) continue;
        if (!entry.is_regular_file(ec)) {
            logWarning("content package: '", entry.path().string(), "' is not a regular file; left out of the package");
            continue;
        }
        sources.push_back({entry.path().lexically_relative(folder).generic_string(), entry.path()});
    }
    if (ec) {
        error = "cannot list '" + folder.string() + "': " + ec.message();
        return std::nullopt;
    }
    // Directory iteration has no fixed order. Paths compare byte by byte, so B.png sorts before
    // a.png.
    std::sort(sources.begin(), sources.end(),
              [](const PackageSource& a, const PackageSource& b) { return a.path < b.path; });
    return sources;
}

}  // namespace platform
