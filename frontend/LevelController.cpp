/*
 * Keeps the lock state of the level buttons in the preferences, under each entry's levelIndex,
 * where a value above 0 means unlocked. The pass in awake brings the store, the lock images and
 * the static counter into agreement. Pressing a level button goes through LoadLevel to the menu,
 * which owns the loading screen and the load.
 */
#include "frontend/LevelController.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/store/StoredPreferences.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(LevelController, Component) {
    t.field("levelDetail", &LevelController::levelDetail);
    t.field("mainMenuScript", &LevelController::mainMenuScript);
    t.field("isDeleteAll", &LevelController::isDeleteAll);
    t.field("ButtonClickSound", &LevelController::ButtonClickSound);
    t.method("LoadLevel", &LevelController::LoadLevel);
}

int LevelController::levelCounter = 0;

void LevelController::awake() {
    StoredPreferences& store = StoredPreferences::shared();
    // The wipe must come before the first level is unlocked below, or it would erase that unlock.
    // It clears the whole store, settings included.
    if (isDeleteAll) store.deleteAll();
    // A static outlives the scene, so without this reset a second visit to the menu would add to
    // the old count.
    levelCounter = 0;
    if (levelDetail.empty()) {
        logWarning("LevelController on '", gameObject()->name(), "': levelDetail is empty; no level is unlocked");
    } else {
        store.setInt(levelDetail.front().levelIndex, 1);
    }
    for (const LevelDetail& level : levelDetail) {
        // Gives a level seen for the first time an explicit 0. Stored values 1, 1, 0 hide two
        // locks and leave levelCounter at 2.
        if (!store.hasKey(level.levelIndex)) store.setInt(level.levelIndex, 0);
        if (store.getInt(level.levelIndex) <= 0) continue;
        if (GameObject* lock = level.imgLock.get()) lock->setActive(false);
        ++levelCounter;
    }
    logInfo("levelCounter ", levelCounter);
}

void LevelController::LoadLevel(int index) {
    if (MainMenuScript* menu = mainMenuScript.get()) {
        menu->LevelButton(index);
    } else {
        logError("LevelController on '", gameObject()->name(), "': mainMenuScript is not set; level ", index,
                 " is not loaded");
    }
    // The click plays even when the menu is not set and no load begins.
    if (AudioSource* click = ButtonClickSound.get()) click->Play();
}

}  // namespace gloam
