#include "world/RotateWithSwipe.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(RotateWithSwipe, platform::Component) { t.field("speed", &RotateWithSwipe::speed); }

namespace {
constexpr float kStartYaw = 45.f;
}

void RotateWithSwipe::onEnable() {
    transform()->setRotation(glm::angleAxis(glm::radians(kStartYaw), glm::vec3(0.f, 1.f, 0.f)));
}

// Turning by minus the swipe makes a swipe to the right turn the object anticlockwise seen
// from above; scaling by the frame time keeps the rate the same at any frame rate.
void RotateWithSwipe::update() {
    const float degrees = -(world().time().deltaTime() * world().service<Input>().getAxis("Mouse X2") * speed);
    transform()->rotate({0.f, degrees, 0.f}, Space::World);
}

}  // namespace gloam
