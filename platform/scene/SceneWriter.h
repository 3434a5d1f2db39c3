#pragma once
// Writes the objects of a loaded scene back in the scene file format, so that what the loader
// reads, the writer writes again. Objects keep the ids they were loaded with, so saving again
// after adding an object changes only the lines of that object; objects made at run time get an
// id from their name. A placed template whose copy still fits the template (every object of it
// there, under the same parent, its components first) is written as its placement with what
// differs as overrides (loading the template if it is not loaded); any other copy is written
// object by object, a path into it with '.' for '/'. References to objects outside the scene are
// written as "@Name" when their object is exported, else as null (logged); layer numbers with a
// name are written by name.

#include <string>

namespace platform {

class ProjectSettings;
class Scene;
class World;

class SceneWriter {
public:
    // Kept: the ids of the file (the form to save). Numbered: 1, 2, ... in tree order, which
    // compares two scenes by content alone.
    enum class Ids { Kept, Numbered };

    static std::string write(const World& world, const Scene& scene, const ProjectSettings* settings = nullptr,
                             Ids ids = Ids::Kept);
};

}  // namespace platform
