#include "frontend/LoadWithProgress.h"

#include "frontend/LoadFailure.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace gloam {

using namespace platform;

Routine LoadWithProgress::run(Component& owner, int buildIndex, Options options, std::shared_ptr<AsyncSceneLoad>& ao) {
    co_await WaitForSeconds{1.f};
    ao = owner.world().service<SceneManager>().loadSceneAsync(buildIndex);
    ao->allowSceneActivation = false;
    if (options.announce) logInfo("async");
    while (!ao->isDone()) {
        const float progress = ao->progress();
        if (Slider* bar = options.bar.get()) bar->setValue(progress);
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
