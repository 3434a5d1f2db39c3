/*
 * Holds the project's tags, layer names and layer collision matrix, and reads them from JSON. An
 * object starts with built-in defaults; load() hands the file's text to parse(), which applies
 * entries on top of them. Problems go to the issue list and skip only the entry concerned, so the
 * settings remain usable after errors. Pairs of layers are read last because layerOf() resolves
 * their names through the layer table.
 */
#include "platform/scene/ProjectSettings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/scene/IssueSink.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/TextFile.h"

namespace platform {

ProjectSettings::ProjectSettings() : tags_{"Untagged", "Player", "MainCamera"} {
    layers_[0] = "Default";
    // Every bit set means all layers collide until a pair is switched off.
    collide_.fill(0xffffffffu);
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

void ProjectSettings::addTag(std::string tag) {
    // A file may repeat a built-in tag: duplicates and empty names are ignored without a message.
    if (!tag.empty() && !hasTag(tag)) tags_.push_back(std::move(tag));
}

int ProjectSettings::layerNamed(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers_[std::size_t(i)] == name) return i;
    return -1;
}

const std::string& ProjectSettings::layerName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? layers_[std::size_t(layer)] : none;
}

void ProjectSettings::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) layers_[std::size_t(layer)] = std::move(name);
}

// Row a holds one bit per layer b; a layer out of range collides with nothing.
bool ProjectSettings::layersCollide(int a, int b) const {
    return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && (collide_[std::size_t(a)] & (1u << b)) != 0;
}

// Writes both rows so that the order of the arguments does not matter: (3, 5, false) clears bit 5
// of row 3 and bit 3 of row 5.
void ProjectSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        collide_[std::size_t(a)] |= 1u << b;
        collide_[std::size_t(b)] |= 1u << a;
    } else {
        collide_[std::size_t(a)] &= ~(1u << b);
        collide_[std::size_t(b)] &= ~(1u << a);
    }
}

// Returns -1 once the problem is reported, so callers only need to skip. A number is accepted even
// for a layer without a name, while a string is looked up only as a name: "3" does not mean layer
// 3.
int ProjectSettings::layerOf(const Json& entry, int line, IssueSink& sink, const std::string& where) const {
    if (entry.is_number_integer()) {
        const auto n = entry.get<std::int64_t>();
        if (n >= 0 && n < kLayerCount) return int(n);
        sink.error(line, where, "layer " + entry.dump() + " is outside 0..31");
        return -1;
    }
    if (entry.is_string()) {
        const int layer = layerNamed(entry.get_ref<const std::string&>());
        if (layer < 0)
            sink.error(line, where,
                       "unknown layer '" + entry.get<std::string>() + "' (name it under 'layers' first)");
        return layer;
    }
    sink.error(line, where, "expected a layer name or number");
    return -1;
}

// Only switches pairs off; those not listed keep their state.
void ProjectSettings::parseNonColliding(const Json& pairs, const JsonDocument& doc, IssueSink& sink) {
    if (!pairs.is_array()) {
        sink.error(doc.lineOf(pairs), "nonCollidingLayers", "expected an array of layer pairs [[\"a\", \"b\"], ...]");
        return;
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string where = "nonCollidingLayers[" + std::to_string(i) + "]";
        const Json& pair = pairs[i];
        if (!pair.is_array() || pair.size() != 2) {
            sink.error(doc.lineOf(pair), where, "a pair is an array of two layers; the pair is skipped");
            continue;
        }
        // Both layers are resolved before either is checked, so a pair with two mistakes gets two
        // messages, each at the pair's line.
        const int line = doc.lineOf(pair);
        const int a = layerOf(pair[0], line, sink, where);
        const int b = layerOf(pair[1], line, sink, where);
        if (a >= 0 && b >= 0) setLayersCollide(a, b, false);
    }
}

// Returns false if anything was reported, though valid entries have been applied by then. Only
// invalid JSON or a root that is not an object leaves the settings untouched.
bool ProjectSettings::parse(std::string_view text, const std::string& file, std::vector<SceneIssue>& issues) {
    IssueSink sink(file, issues);
    JsonDocument doc;
    if (!doc.parse(text)) {
        sink.error(doc.errorLine(), "", "invalid JSON: " + doc.error());
        return false;
    }
    const Json& root = doc.root();
    if (!root.is_object()) {
        sink.error(1, "", "project settings must be a JSON object with 'tags' and 'layers'");
        return false;
    }
    const Json* nonColliding = nullptr;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const Json& v = it.value();
        if (it.key() == "nonCollidingLayers") {
            nonColliding = &v;  // read once every layer has its name
        } else if (it.key() == "tags") {
            if (!v.is_array()) {
                sink.error(doc.lineOf(v), "tags", "expected an array of tag names");
                continue;
            }
            for (const Json& t : v) {
                if (!t.is_string() || t.get_ref<const std::string&>().empty()) {
                    sink.error(doc.lineOf(t), "tags", "each tag must be a non-empty string");
                    continue;
                }
                addTag(t.get<std::string>());
            }
        } else if (it.key() == "layers") {
            if (!v.is_object()) {
                sink.error(doc.lineOf(v), "layers", "expected an object of layer number to name");
                continue;
            }
            for (auto l = v.begin(); l != v.end(); ++l) {
                const std::string& key = l.key();
                int layer = -1;
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
                const int line = doc.lineOf(l.value());
                // The whole key must be a number: from_chars reads 3 from "3x" but stops at the x,
                // so the key is refused.
                if (ec != std::errc() || end != key.data() + key.size() || layer < 0 || layer >= kLayerCount) {
                    sink.error(line, "layers." + key, "a layer number must be 0..31");
                    continue;
                }
                if (!l.value().is_string() || l.value().get_ref<const std::string&>().empty()) {
                    sink.error(line, "layers." + key, "a layer name must be a non-empty string");
                    continue;
                }
                const std::string& name = l.value().get_ref<const std::string&>();
                const int other = layerNamed(name);
                // A name belongs to one layer, since layerNamed() returns the first match; giving
                // a layer its own name again is fine. File order counts: "Default" can go to layer
                // 1 only after layer 0 has been renamed.
                if (other >= 0 && other != layer) {
                    sink.error(line, "layers." + key, "layer name '" + name + "' is already layer " + std::to_string(other));
                    continue;
                }
                setLayerName(layer, name);
            }
        } else {
            sink.error(doc.lineOf(v), it.key(),
                       "unknown key (project settings hold 'tags', 'layers' and 'nonCollidingLayers')");
        }
    }
    if (nonColliding) parseNonColliding(*nonColliding, doc, sink);
    return !sink.hasErrors();
}

// A missing file is normal and yields the defaults without an issue; one that exists but cannot be
// read also yields them, with an issue.
ProjectSettings ProjectSettings::load(const std::string& path, const std::string& file, std::vector<SceneIssue>& issues) {
    ProjectSettings s;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s;
    std::string text;
    if (!readTextFile(path, text)) {
        SceneIssue i;
        i.file = file;
        i.message = "cannot read the project settings; only the built-in tags and layers are known";
        issues.push_back(std::move(i));
        return s;
    }
    // The result is not needed: errors are already in issues, and the valid entries are kept.
    s.parse(text, file, issues);
    return s;
}

}  // namespace platform
