#pragma once
// The one way every screen changes scene. After a second of game time, through which the bar
// fills to almost half, it loads the scene at a build index in place of every loaded scene, with
// activation held back; each frame it shows the load's progress on the bar (never less than it
// already shows) and lets the scene in once the engine holds it at exactly 0.9. The
// new scene then replaces the caller (and this routine with it) at the next frame start. Callers
// set the time scale to 1 first: at 0 the first wait never ends. A load that fails goes to
// `onFailure`, or else back to the main menu, which shows what failed (LoadFailure).

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/AsyncSceneLoad.h"
#include "platform/ui/Slider.h"

namespace platform {
class Component;
}

namespace gloam {

class LoadWithProgress {
public:
    struct Options {
        platform::Ref<platform::Slider> bar;  // may be empty: only the activation rule applies
        bool announce = false;                // writes "async" when the load starts (the menu's copy)
        bool logProgress = true;              // writes the progress to the log each frame
        // Called with the player's message when the load fails; empty: LoadFailure::returnToMenu.
        std::function<void(const std::string&)> onFailure = nullptr;
    };

    // Start it on the component that owns the load; `ao` (a member of the owner) receives the
    // load in progress.
    static platform::Routine run(platform::Component& owner, int buildIndex, Options options,
                                 std::shared_ptr<platform::AsyncSceneLoad>& ao);
};

}  // namespace gloam
