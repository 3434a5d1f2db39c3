/*
 * Converts a package manifest between JSON text and PackageManifest. parse checks the fields in
 * the order name, version, scenes and stops at the first problem, returning a manifest only when
 * all three hold. Fields it does not know are ignored. toJson does no checking of its own, so a
 * manifest filled in by hand can produce text that parse refuses.
 */
#include "platform/content/PackageManifest.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/EntryPath.h"

namespace platform {
namespace {

// Refuses rather than rounds or wraps: 1.0 is stored as a float and fails, and 4294967296 is one
// above the limit and fails.
std::optional<std::uint32_t> wholeNumber(const nlohmann::json& value) {
    constexpr auto most = std::numeric_limits<std::uint32_t>::max();
    if (!value.is_number_integer()) return std::nullopt;
    // The JSON library keeps signed and unsigned integers apart. Testing the unsigned kind as 64
    // bits unsigned keeps a huge value from turning negative before the comparison.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > most) return std::nullopt;
        return static_cast<std::uint32_t>(u);
    }
    // Parsed text gets here with negative numbers such as -1, which the range test turns away.
    const auto s = value.get<std::int64_t>();
    if (s < 0 || s > std::int64_t(most)) return std::nullopt;
    return static_cast<std::uint32_t>(s);
}

}  // namespace

std::optional<PackageManifest> PackageManifest::parse(std::string_view text, std::string& error) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("manifest.json is not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "manifest.json must hold a JSON object";
        return std::nullopt;
    }

    PackageManifest manifest;
    const auto name = root.find("name");
    if (name == root.end() || !name->is_string()) {
        error = "manifest.json: field 'name' must be a string";
        return std::nullopt;
    }
    manifest.name = name->get<std::string>();
    if (auto problem = nameProblem(manifest.name)) {
        error = "manifest.json: field 'name': " + *problem;
        return std::nullopt;
    }

    const auto version = root.find("version");
    const auto number = version == root.end() ? std::nullopt : wholeNumber(*version);
    if (!number) {
        error = "manifest.json: field 'version' must be a whole number from 0 to 4294967295";
        return std::nullopt;
    }
    manifest.version = *number;

    const auto scenes = root.find("scenes");
    if (scenes == root.end() || !scenes->is_array()) {
        error = "manifest.json: field 'scenes' must be a list of entry paths";
        return std::nullopt;
    }
    // An empty list is accepted. Paths are checked for form only; whether the package holds such
    // an entry is not looked at here.
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const auto& scene = (*scenes)[i];
        if (!scene.is_string()) {
            error = "manifest.json: scenes[" + std::to_string(i) + "] must be a string";
            return std::nullopt;
        }
        std::string path = scene.get<std::string>();
        if (auto problem = entryPathProblem(path)) {
            error = "manifest.json: scenes[" + std::to_string(i) + "] " + printableEntryPath(path) + ": " + *problem;
            return std::nullopt;
        }
        manifest.scenes.push_back(std::move(path));
    }
    return manifest;
}

// The library's default object type sorts its keys, so the text lists name, scenes, version
// whatever the order written here, and equal manifests give equal text.
std::string PackageManifest::toJson() const {
    nlohmann::json root = {{"name", name}, {"version", version}, {"scenes", scenes}};
    // Bytes that are not UTF-8 become U+FFFD instead of throwing; such a name or scene path
    // then fails the package's own checks with a message.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Refusing a leading '.' rules out "." and "..", which would otherwise pass the character test and
// step out of a folder. The emptiness test must stay first because front() needs a character.
std::optional<std::string> PackageManifest::nameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > 128) return "the name is longer than 128 characters";
    if (name.front() == '.') return "the name starts with '.'";
    for (char c : name) {
        // Explicit ranges keep the answer independent of the locale and refuse every non-ASCII
        // byte.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) return "the name may hold only letters, digits, '-', '_' and '.'";
    }
    return std::nullopt;
}

}  // namespace platform
