#pragma once
// Writes the objects of a loaded scene back in the scene file format, so that what the loader
// reads, the writer writes again. References to objects outside the scene cannot be written
// and are saved as null (logged); layer numbers with a name are written by name.

#include <string>

namespace platform {

class ProjectSettings;
class Scene;
class World;

class SceneWriter {
public:
    static std::string write(const World& world, const Scene& scene, const ProjectSettings* settings = nullptr);
};

}  // namespace platform
