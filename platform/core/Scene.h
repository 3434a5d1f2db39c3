#pragma once
// A loaded scene: the objects made from one scene file (or built in code) belong to it and go
// with it when it is unloaded.

#include <cstdint>
#include <string>

namespace platform {

class Scene {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    std::uint32_t id = 0;
    bool isLoaded = true;
};

}  // namespace platform
