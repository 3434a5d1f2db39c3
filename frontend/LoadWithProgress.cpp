#include "frontend/LoadWithProgress.h"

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
    if (ao->failed()) {
        logError("loading build index ", buildIndex, " for '", owner.gameObject()->name(),
                 "' failed (see above); the loading screen stays up");
        co_return;
    }
    while (!ao->isDone()) {
        const float progress = ao->progress();
        if (Slider* bar = options.bar.get()) bar->setValue(progress);
        if (progress == AsyncSceneLoad::kParsed) ao->allowSceneActivation = true;
        if (options.logProgress) logInfo(progress);
        co_await NextFrame{};
    }
}

}  // namespace gloam
