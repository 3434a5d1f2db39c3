/*
 * Asks SceneManager for the active scene's build index and loads that same index, so no level
 * number is kept here.
 */
#include "level/restart.h"

#include "platform/core/Registration.h"
#include "platform/scene/SceneManager.h"

namespace gloam {

GLOAM_COMPONENT(restart, platform::Component) { t.method("Restart", &restart::Restart); }

void restart::Restart() {
    auto& scenes = world().service<platform::SceneManager>();
    scenes.loadScene(scenes.activeSceneBuildIndex());
}

}  // namespace gloam
