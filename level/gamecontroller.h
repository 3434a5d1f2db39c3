#pragma once
// The controller of a playable level. It brings the level up (its content scene beside it, the
// HUD canvases, the stored settings, the player) and owns every transition of play: pause and
// resume, game over after the player's death, level clear with the stored unlock of the next
// level, restart, next level, the main menu and the editor of the on-screen control layout.
// Buttons and scene events call its operations by name; nothing polls it.

#include <memory>
#include <string>
#include <vector>

#include "frontend/GameSettings.h"
#include "frontend/Low.h"
#include "frontend/Potato.h"
#include "level/LevelPanels.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/scene/AsyncSceneLoad.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gloam {

class DraggableControl;

class gamecontroller : public GameSettings, public LevelPanels {
public:
    gamecontroller();

    bool isLevel3 = false;  // clearing this level also asks for the review prompt
    std::string LevelName;  // the level's content scene, loaded beside this one
    std::vector<platform::Ref<platform::GameObject>> dragUiButtons;
    platform::Ref<platform::GameObject> Player;
    std::vector<platform::Ref<platform::ReflectionProbe>> reflectionProbe;
    std::vector<platform::Ref<platform::GameObject>> ObjectsToOff;  // the gameplay HUD
    platform::Ref<platform::GameObject> pauseMenuPanel;
    platform::Ref<platform::GameObject> SettingsPanel;
    platform::Ref<platform::GameObject> gameoverPanel;
    platform::Ref<platform::GameObject> LevelClearPanel;
    platform::Ref<platform::GameObject> noAdsPanel;
    platform::Ref<platform::GameObject> LoadingScreen;
    platform::Ref<platform::Slider> ProgressBar;
    platform::Ref<platform::Text> text;  // the HUD timer
    platform::Ref<platform::AudioSource> myAudioBack;  // the click of every button
    platform::Ref<platform::GameObject> controllsPanel;
    platform::Ref<platform::GameObject> Door;
    std::vector<platform::Ref<platform::GameObject>> controllMenuButtonsOff;
    platform::Ref<platform::GameObject> weaponInventory;
    platform::Ref<platform::GameObject> touchButton;
    platform::Ref<platform::GameObject> LanguagePanel;
    platform::Ref<platform::Text> errorLine;
    platform::Ref<platform::GameObject> errorLinee;
    platform::Ref<platform::Camera> FpsCam;
    platform::Ref<platform::GameObject> aimCanvas;
    platform::Ref<platform::GameObject> Canvas;
    // Uses left of the two boosts, as stored.
    int BulletCheatCounter = 0;
    int HealthCheatCounter = 0;
    // Settings panel of the level.
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::GameObject> PPCamera;
    std::vector<platform::Ref<::gloam::Low>> ObjectsToDisableAtLowSettings;
    std::vector<platform::Ref<::gloam::Potato>> ObjectsToDisableAtPotatoSettings;
    platform::Ref<platform::GameObject> PotatoMobile;

    void pause();
    void PauseMenuButton(int code);
    void GameOverOnDeath();
    void GameOver();
    void GameOverbutton(int code);
    void LevelClear();
    void LevelClearButton(int code);
    void ControllsButton(int code);
    void MissionComplete();
    void UpdateLevelTimer(float seconds);
    void time();
    void OpenDoor();
    void Interact();
    void ChangeWeapon();
    void camChange();
    void CamFarChange();
    void testButton();

    void Low();
    void Medium();
    void High();
    void CamFarClipCheck();
    void PostProcesson();
    void SliderButton();

    // Called by name after a delay.
    void delay();
    void getAllLowSettingsObjects();
    void CheckSettings();
    void UpdateRefelectionProbe();

    // Shows a one-line message for two seconds of game time.
    void showErrorLine(const std::string& message);

    void awake() override;
    void start() override;

    platform::GameObject* gameOverPanel() const override { return gameoverPanel.get(); }
    platform::GameObject* levelClearPanel() const override { return LevelClearPanel.get(); }
    std::string levelClock() const override;

protected:
    void buttonClick() override;
    platform::GameObject* lowestMarker() const override { return PotatoMobile.get(); }
    void presetChosen(int preset) override;

private:
    // The weapon inventory on the player; the level starts with the rocket launcher owned.
    void takePlayersWeapons();
    void loadWithProgress(int buildIndex);
    void setFarPlane(float distance);
    void setAudioPaused(bool paused);
    void resumeAudioUnlessMuted();
    static void setAllActive(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active);
    static DraggableControl* dragHandleOf(platform::GameObject* control);
    static void setDraggable(platform::GameObject* control, bool draggable);
    platform::Routine fadeErrorLine();

    std::shared_ptr<platform::AsyncSceneLoad> ao_;
    bool PostProcess_ = false;
};

}  // namespace gloam
