#pragma once
// Puts its object at one of several placements picked at random at start, and at another one
// (never the same twice running) each time the button asks.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class ChangePositionOnStart : public platform::Component {
public:
    // Each placement's position and rotation.
    std::vector<platform::Ref<platform::Transform>> Positions;
    int posNum = 0;

    // With fewer than two placements there is no other one to go to: it stays where it is.
    void ChangePosOnButtonPress();

    void start() override;

private:
    void moveTo(int index);

    int previous_ = 0;
};

}  // namespace gloam
