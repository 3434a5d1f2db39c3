/*
 * Writes the store keys for the level after the active scene, and starts the load of scene 0 for
 * the menu.
 */
#include "level/openlevel.h"

#include <string>

#include "frontend/LoadWithProgress.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/StoredPreferences.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(openlevel, Component) {
    t.method("openLevelSet", &openlevel::openLevelSet);
    t.method("goToMenu", &openlevel::goToMenu);
}

void openlevel::openLevelSet() {
    const int n = world().service<SceneManager>().activeSceneBuildIndex() + 1;
    logInfo("openLevelSet ", n);
    // With active index 3, n is 4, so the keys "4" and "isPlayed4" are both set to 1.
    const std::string key = std::to_string(n);
    StoredPreferences& store = StoredPreferences::shared();
    store.setInt(key, 1);
    store.setInt("isPlayed" + key, 1);
}

void openlevel::goToMenu() {
    // The loading routine waits on game time: a paused game would never leave.
    world().time().setTimeScale(1.f);
    startRoutine(LoadWithProgress::run(*this, 0, {}, ao_));
}

}  // namespace gloam
