#pragma once
// What the rest of the game may read of how a level ends without knowing which controller runs
// it: the controller's game-over and level-clear panels and the level's clock as its HUD shows it.

#include <string>

namespace platform {
class GameObject;
}

namespace gloam {

class LevelPanels {
public:
    // nullptr where the level has no such panel.
    virtual platform::GameObject* gameOverPanel() const = 0;
    virtual platform::GameObject* levelClearPanel() const = 0;
    // Empty where the level shows no clock.
    virtual std::string levelClock() const = 0;

protected:
    virtual ~LevelPanels() = default;
};

}  // namespace gloam
