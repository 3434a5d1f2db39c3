#pragma once
// An autoplay route as read from content/routes/<Name>.json: where the run starts (the main
// menu, or a scene by name) and the steps the driver plays. Reading checks everything up
// front, so a bad file fails before the game runs, with the file, the step and what is wrong.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/RouteStep.h"

namespace gloam {

class Route {
public:
    enum class Start { Menu, Scene };

    std::string name;
    Start start = Start::Menu;
    std::string scene;  // with Start::Scene
    // Build indices of levels the player has already unlocked when the run starts (a level is
    // unlocked by its key in the store, as clearing the level before it leaves it).
    std::vector<int> unlocked;
    std::vector<RouteStep> steps;

    // `file` only names the source in messages. On a problem, logs it and returns nothing.
    static std::optional<Route> parse(std::string_view json, const std::string& file);
    static std::optional<Route> load(const std::string& path);
};

}  // namespace gloam
