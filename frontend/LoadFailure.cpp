/*
 * Carries one message across a scene change in a function-local static, because the objects of the
 * failing scene do not survive it. returnToMenu fills it and take empties it.
 */
#include "frontend/LoadFailure.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace gloam {

using namespace platform;

namespace {
// Only the message crosses the scene change; it lives as long as the process.
std::string& pending() {
    static std::string message;
    return message;
}
}  // namespace

std::string LoadFailure::messageFor(const std::string& sceneName) {
    std::string name = sceneName;
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name + " COULD NOT BE LOADED: ITS FILES HAVE ERRORS (THE LOG NAMES THEM)";
}

void LoadFailure::returnToMenu(World& world, const std::string& message) {
    // Set before the load is asked for, so the menu can find it as soon as it starts. The time
    // scale goes back to 1 because LoadWithProgress waits in game time.
    pending() = message;
    world.time().setTimeScale(1.f);
    if (!world.service<SceneManager>().loadScene(0))
        logError("the main menu cannot be loaded either; the game stays where it is");
}

std::string LoadFailure::take() {
    std::string message;
    // The swap leaves the pending text empty, so a later menu start does not show the same failure
    // again.
    message.swap(pending());
    return message;
}

}  // namespace gloam
