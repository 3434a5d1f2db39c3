#pragma once
// The project's tags, layer names and the layer pairs that never collide (content/project.json):
//   {"tags": ["Enemy", ...], "layers": {"0": "Default", "8": "world", ...},
//    "nonCollidingLayers": [["world", "Ignore Raycast"], ...]}
// Scene files may only use tags listed here (or built in) and name layers by these names.
// The scene manager hands the layer names and pairs to the physics world.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneIssue.h"

namespace platform {

class IssueSink;

class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;

    // The built-ins only: tags "Untagged", "Player", "MainCamera" and layer 0 "Default".
    ProjectSettings();

    // Adds the tags and layer names of project.json text; problems go to `issues` (naming
    // `file`) and leave what was read before them in place.
    bool parse(std::string_view text, const std::string& file, std::vector<SceneIssue>& issues);
    // Reads the file at `path`; a missing file just leaves the built-ins.
    static ProjectSettings load(const std::string& path, const std::string& file, std::vector<SceneIssue>& issues);

    bool hasTag(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return tags_; }
    void addTag(std::string tag);

    // The layer a name stands for, or -1.
    int layerNamed(std::string_view name) const;
    // The name of a layer; empty for a layer without one or outside 0..31.
    const std::string& layerName(int layer) const;
    void setLayerName(int layer, std::string name);

    // Every pair collides unless project.json lists it under "nonCollidingLayers".
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

private:
    void parseNonColliding(const Json& pairs, const JsonDocument& doc, IssueSink& sink);
    int layerOf(const Json& entry, int line, IssueSink& sink, const std::string& where) const;

    std::vector<std::string> tags_;
    std::array<std::string, kLayerCount> layers_;
    std::array<std::uint32_t, kLayerCount> collide_;
};

}  // namespace platform
