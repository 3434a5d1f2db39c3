#pragma once
// Loads a scene beside the ones already loaded (a level's content, the menu's backdrop). Such
// scenes need not be in the build order, which holds only the screens the player moves between:
// a name outside it is looked up as scenes/<name>.json in the content folder. The file is read
// and checked at once, so the caller knows before its own scene starts whether it will come.

#include <string>

namespace platform {
class World;
}

namespace gloam {

class AdditiveScene {
public:
    enum class Result {
        Loading,  // checked; its objects come at the next frame start
        NoName,   // nothing asked for (logged as a warning)
        Failed,   // no such scene, or its data has errors (logged, naming `owner`)
    };

    static Result load(platform::World& world, const std::string& name, const std::string& owner);
};

}  // namespace gloam
