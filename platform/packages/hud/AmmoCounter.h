#pragma once
// The HUD's ammunition counter: the text label it sits on reads "magazine / reserve" for the
// firearm in the player's hand, and nothing while the hand holds no firearm (empty hands, the
// axe, or a gun still hidden by its equip animation). The label is rewritten only on a change.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Shooter;

class AmmoCounter : public Component {
public:
    Ref<Shooter> shooter;

    void update() override;

private:
    int shownRounds_ = -1;
    int shownReserve_ = -1;
    bool shown_ = false;
    bool warnedNoText_ = false;
};

}  // namespace platform
