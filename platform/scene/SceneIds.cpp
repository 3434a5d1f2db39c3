/*
 * Checks how scene ids, id paths and export references are spelled, character by character, and
 * turns free names into ids, with idChar as the one rule behind all of them.
 */
#include "platform/scene/SceneIds.h"

namespace platform {
namespace {

bool idChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

}  // namespace

bool isSceneId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!idChar(c)) return false;
    return true;
}

bool isScenePath(std::string_view path) {
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // Each piece has to be an id, so '', 'a/', '/a' and 'a//b' fail on an empty piece.
        if (!isSceneId(path.substr(start, slash == std::string_view::npos ? slash : slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool isExportRef(std::string_view ref) { return ref.size() > 1 && ref[0] == '@' && isSceneId(ref.substr(1)); }

std::string idFromName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // 'a !b?' gives 'a-b-' in this loop and is trimmed to 'a-b' below.
        if (idChar(c)) out += c;
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "object" : out;
}

}  // namespace platform
