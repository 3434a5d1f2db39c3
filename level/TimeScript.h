#pragma once
// Buttons and cutscenes slow or speed the enemies and their sounds through the shared clocks
// they run on (1 = normal speed).

#include "platform/core/Component.h"

namespace gloam {

class TimeScript : public platform::Component {
public:
    void TimeChangeEnemy(float scale);
    void TimeChangeSound(float scale);
};

}  // namespace gloam
