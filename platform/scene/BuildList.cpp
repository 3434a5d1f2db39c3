/*
 * Reads the ordered list of scene paths from JSON and answers lookups by index, name or path.
 * parse() fills the list and the other methods only read it; names are not stored but derived from
 * the paths on each call. Since a name must lead to one index, parse() refuses a second path with
 * the same file name, even from another folder.
 */
#include "platform/scene/BuildList.h"

#include <optional>

#include "platform/scene/ContentRoots.h"
#include "platform/scene/IssueSink.h"
#include "platform/scene/JsonDocument.h"

namespace platform {

const std::string& BuildList::pathAt(int index) const {
    // A static string, so the reference returned for a bad index stays valid; a reference to a
    // real entry lasts only until the next parse().
    static const std::string none;
    return index >= 0 && index < count() ? paths_[std::size_t(index)] : none;
}

std::string BuildList::nameAt(int index) const { return sceneNameOf(pathAt(index)); }

int BuildList::indexOf(std::string_view nameOrPath) const {
    for (int i = 0; i < count(); ++i)
        if (paths_[std::size_t(i)] == nameOrPath || sceneNameOf(paths_[std::size_t(i)]) == nameOrPath) return i;
    return -1;
}

// "scenes/MainMenu.json" gives "MainMenu" and "a.b.json" gives "a.b"; a file name whose only dot
// comes first is kept whole.
std::string BuildList::sceneNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

// A bad entry is reported and skipped, so the result can be false while the list holds the valid
// entries. Later entries close the gap: if the second of three is refused, the third gets index 1.
// Invalid JSON or a missing 'scenes' array leaves the list empty.
bool BuildList::parse(std::string_view text, const std::string& file, std::vector<SceneIssue>& issues,
                      const std::string& contentRoot) {
    paths_.clear();
    IssueSink sink(file, issues);
    JsonDocument doc;
    if (!doc.parse(text)) {
        sink.error(doc.errorLine(), "", "invalid JSON: " + doc.error());
        return false;
    }
    const Json& root = doc.root();
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
        sink.error(1, "scenes", "the build list must be an object with an array 'scenes' of scene paths");
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "scenes") sink.error(doc.lineOf(it.value()), it.key(), "unknown key (the build list holds 'scenes')");
    const Json& scenes = root["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        const std::string field = "scenes[" + std::to_string(i) + "]";
        if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
            sink.error(doc.lineOf(s), field, "each entry must be a scene path inside the content folder");
            continue;
        }
        const std::string& path = s.get_ref<const std::string&>();
        // Compares only with entries already accepted, so a refused path does not block a later
        // one of the same name.
        if (indexOf(sceneNameOf(path)) >= 0) {
            sink.error(doc.lineOf(s), field,
                       "a scene named '" + sceneNameOf(path) + "' is already in the build; names must be unique");
            continue;
        }
        // Without a content root the disk is not consulted and paths are taken as written.
        if (!contentRoot.empty()) {
            std::string problem;
            const std::optional<ResolvedPath> at = ContentRoots(contentRoot).resolve(path, problem);
            if (!at) {
                sink.error(doc.lineOf(s), field, problem + "; the scene is left out of the build");
                continue;
            }
            if (!at->exists) {
                sink.error(doc.lineOf(s), field, "scene file '" + path + "' does not exist");
                continue;
            }
        }
        paths_.push_back(path);
    }
    return !sink.hasErrors();
}

}  // namespace platform
