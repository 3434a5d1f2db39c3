#pragma once
// The main menu (build index 0): brings up its backdrop, the stored settings and, on the very
// first run, the quality chooser; answers the menu's buttons and starts levels through the
// loading screen.

#include <memory>
#include <string>
#include <vector>

#include "frontend/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/AsyncSceneLoad.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gloam {

class MainMenuScript : public GameSettings {
public:
    MainMenuScript();

    std::string LevelName;
    std::vector<platform::Ref<platform::GameObject>> LevelLocks;
    platform::Ref<platform::GameObject> LoadingScreen;
    platform::Ref<platform::Slider> ProgressBar;
    platform::Ref<platform::GameObject> patato;
    platform::Ref<platform::GameObject> AllGameObjects;
    platform::Ref<platform::GameObject> QualityPanel;
    // Shown over the loading screen when a level cannot be loaded; its MENU button closes both.
    platform::Ref<platform::GameObject> LoadErrorPanel;
    platform::Ref<platform::Text> LoadErrorText;
    bool isDeleteAll = false;
    // The store page listing the studio's other games.
    std::string moreGamesUrl;

    void LevelButton(int levelIndex);
    void PlayButton();
    void Exit();
    void MoreGamesButton();
    void facebookButton(const std::string& link);
    void updateLevels();
    void FirstTimeQualityButtons(int code);
    void Low();
    void Medium();
    void High();
    void Patato();

    void awake() override;
    void start() override;

protected:
    platform::GameObject* lowestMarker() const override { return patato.get(); }

private:
    void showLoadingScreen();
    void showLoadError(const std::string& message);

    std::shared_ptr<platform::AsyncSceneLoad> ao_;
};

}  // namespace gloam
