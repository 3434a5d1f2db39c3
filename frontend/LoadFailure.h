#pragma once
// A scene change that failed. No bad file strands the player: whatever screen it happened on,
// the game goes back to the main menu, whose loading screen then says what could not be loaded
// and offers the way back into the menu.

#include <string>

namespace platform {
class World;
}

namespace gloam {

class LoadFailure {
public:
    // What the loading screen tells the player about the scene `sceneName`.
    static std::string messageFor(const std::string& sceneName);
    // Leaves every loaded scene for the main menu (build index 0), which shows `message`.
    static void returnToMenu(platform::World& world, const std::string& message);
    // The message left for the main menu, handed over once; empty when there is none.
    static std::string take();
};

}  // namespace gloam
