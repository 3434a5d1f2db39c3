#include "frontend/LoadWithProgress.h"

#include <algorithm>

#include "frontend/LoadFailure.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace gloam {

using namespace platform;

namespace {
// What the bar fills during the first second; the load's own progress takes it on to 0.9.
constexpr float kWaitShare = 0.45f;
constexpr double kWait = 1.0;
}  // namespace

Routine LoadWithProgress::run(Component& owner, int buildIndex, Options options, std::shared_ptr<AsyncSceneLoad>& ao) {
    // A second of game time, as a wait for it would take; the bar fills meanwhile, since a
    // load of the game's own scenes runs to 0.9 within a frame or two and would show it empty.
    const Time& time = owner.world().time();
    const double start = time.time();
    float shown = 0.f;
    while (time.time() + kTimeEpsilon < start + kWait) {
        shown = kWaitShare * float(std::clamp((time.time() - start) / kWait, 0.0, 1.0));
        if (Slider* bar = options.bar.get()) bar->setValue(shown);
        co_await NextFrame{};
    }
    ao = owner.world().service<SceneManager>().loadSceneAsync(buildIndex);
    ao->allowSceneActivation = false;
    if (options.announce) logInfo("async");
    while (!ao->isDone()) {
        const float progress = ao->progress();
        if (Slider* bar = options.bar.get()) bar->setValue(std::max(shown, progress));
        if (progress == AsyncSceneLoad::kParsed) ao->allowSceneActivation = true;
        if (options.logProgress) logInfo(progress);
        co_await NextFrame{};
    }
    if (!ao->failed()) co_return;
    const std::string message = LoadFailure::messageFor(ao->sceneName());
    if (options.onFailure) {
        logError("loading build index ", buildIndex, " for '", owner.gameObject()->name(),
                 "' failed (see above); the loading screen shows the error and the way back to the menu");
        options.onFailure(message);
    } else {
        logError("loading build index ", buildIndex, " for '", owner.gameObject()->name(),
                 "' failed (see above); going back to the main menu, which shows the error");
        LoadFailure::returnToMenu(owner.world(), message);
    }
}

}  // namespace gloam
