#pragma once
// Loads a scene beside the ones already loaded (a level's content, the menu's backdrop). Such
// scenes need not be in the build order, which holds only the screens the player moves between:
// a name outside it is looked up as scenes/<name>.json in the content folder.

#include <string>

namespace platform {
class World;
}

namespace gloam {

class AdditiveScene {
public:
    // False (logged, naming `owner`) when there is no such scene; the caller carries on without it.
    static bool load(platform::World& world, const std::string& name, const std::string& owner);
};

}  // namespace gloam
