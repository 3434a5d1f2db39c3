/*
 * Orbits the current position of rotationPoint, so a moving point is followed; with no point set
 * the object stays put.
 */
#include "world/rotate.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(rotate, platform::Component) {
    t.field("rotationPoint", &rotate::rotationPoint);
    t.field("rotSpeed", &rotate::rotSpeed);
}

void rotate::update() {
    if (rotationPoint) transform()->rotateAround(rotationPoint->position(), {0.f, 1.f, 0.f}, rotSpeed);
}

}  // namespace gloam
