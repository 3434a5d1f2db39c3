#pragma once
// Level buttons outside the level controller: unlock the next level by hand, or go back to the
// main menu through the loading routine (no bar, no loading screen).

#include <memory>

#include "platform/core/Component.h"
#include "platform/scene/AsyncSceneLoad.h"

namespace gloam {

class openlevel : public platform::Component {
public:
    // Unlocks and marks played the level after the active one (n = build index + 1).
    void openLevelSet();
    void goToMenu();

private:
    std::shared_ptr<platform::AsyncSceneLoad> ao_;
};

}  // namespace gloam
