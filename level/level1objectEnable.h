#pragma once
// A level button that opens a level by build index through the loading routine, filling its
// own progress bar; it shows no loading screen of its own.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/AsyncSceneLoad.h"
#include "platform/ui/Slider.h"

namespace gloam {

class level1objectEnable : public platform::Component {
public:
    platform::Ref<platform::Slider> ProgressBar;

    void showLevel(int index);

private:
    std::shared_ptr<platform::AsyncSceneLoad> ao_;
};

}  // namespace gloam
