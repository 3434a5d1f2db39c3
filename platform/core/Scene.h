#pragma once
// A loaded scene: the objects made from one scene file (or built in code) belong to it and go
// with it when it is unloaded.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace platform {

class Scene {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    std::uint32_t id = 0;
    bool isLoaded = true;
    // Holds templates (prefab trees kept inactive): never searched, never unloaded by a scene load.
    bool hidden = false;
    // Content package the scene came from; empty for the game's own content.
    std::string package;
    // The templates its file places: instance id -> template path as written, so that saving
    // the scene writes the placements again.
    std::unordered_map<std::string, std::string> placements;
};

}  // namespace platform
