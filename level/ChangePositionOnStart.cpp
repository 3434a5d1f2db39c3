/*
 * Picks a random index into Positions and gives the object that placement's position and rotation.
 * Both start and the button method finish in moveTo, which records the index in posNum and
 * previous_. The button method reads previous_ to avoid picking the same placement again.
 */
#include "level/ChangePositionOnStart.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(ChangePositionOnStart, Component) {
    t.field("Positions", &ChangePositionOnStart::Positions);
    t.field("posNum", &ChangePositionOnStart::posNum);
    t.method("ChangePosOnButtonPress", &ChangePositionOnStart::ChangePosOnButtonPress);
}

void ChangePositionOnStart::start() {
    if (Positions.empty()) {
        logWarning("ChangePositionOnStart on '", gameObject()->name(), "': Positions is empty; the object stays put");
        return;
    }
    moveTo(world().random().range(0, int(Positions.size())));
}

void ChangePositionOnStart::ChangePosOnButtonPress() {
    if (Positions.size() < 2) {
        logWarning("ChangePositionOnStart on '", gameObject()->name(), "': ", Positions.size(),
                   " placements leave no other one to move to; the object stays put");
        return;
    }
    // Draws again until the index differs from the last one: with three placements and previous_
    // at 1, the result is 0 or 2. The size check above is essential, because with a single
    // placement this loop would never end.
    int index = previous_;
    while (index == previous_) index = world().random().range(0, int(Positions.size()));
    moveTo(index);
}

void ChangePositionOnStart::moveTo(int index) {
    // The index is recorded before the placement is checked, so a missing placement still counts
    // as the last pick and the next press draws a different one.
    posNum = index;
    previous_ = index;
    const Transform* placement = Positions[std::size_t(index)].get();
    if (!placement) {
        logWarning("ChangePositionOnStart on '", gameObject()->name(), "': placement ", index,
                   " of Positions is missing; the object stays put");
        return;
    }
    transform()->setPositionAndRotation(placement->position(), placement->rotation());
}

}  // namespace gloam
