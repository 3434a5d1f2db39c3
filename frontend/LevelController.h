#pragma once
// The level select of the main menu: hides the lock of every unlocked level (the first one is
// always unlocked) and opens the chosen level through the menu's loading screen.

#include <vector>

#include "frontend/LevelDetail.h"
#include "frontend/MainMenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace gloam {

class LevelController : public platform::Component {
public:
    std::vector<LevelDetail> levelDetail;  // in the order of the level buttons
    platform::Ref<MainMenuScript> mainMenuScript;
    bool isDeleteAll = false;
    platform::Ref<platform::AudioSource> ButtonClickSound;
    // Unlocked levels found by the last pass.
    static int levelCounter;

    // Bound to each level button with that level's build index; it does not check the lock.
    void LoadLevel(int index);

    void awake() override;
};

}  // namespace gloam
