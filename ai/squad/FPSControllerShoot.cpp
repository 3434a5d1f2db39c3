/*
 * Each frame the first touch is checked, and one that has just begun is turned into a world point
 * through the main camera. A cube is then built at the camera, turned to that point and given a
 * single push. Without input or a camera nothing is created.
 */
#include "ai/squad/FPSControllerShoot.h"

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiService.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(FPSControllerShoot, platform::Component) { t.field("velocity", &FPSControllerShoot::velocity); }

void FPSControllerShoot::update() {
    const Input* input = world().findService<Input>();
    if (!input || input->touchCount() == 0) return;
    const Touch& primary = input->getTouch(0);
    // A held or dragging touch is in another phase, so one press throws one cube.
    if (primary.phase != TouchPhase::Began) return;
    const Camera* camera = Camera::main(world());
    if (!camera) {
        if (!warnedNoCamera_)
            logWarning("FPSControllerShoot on '", gameObject()->name(),
                       "': no enabled camera tagged \"MainCamera\"; presses throw nothing");
        warnedNoCamera_ = true;
        return;
    }
    const glm::vec3 aimPoint =
        camera->screenToWorldPoint(primary.position, kAimDepth, world().service<UiService>().screenSize());

    GameObject* cube = world().createObject("Cube");
    // Kept inactive until mesh, collider and body are all in place, so it never runs half built.
    cube->setActive(false);
    cube->transform()->setPosition(camera->transform()->position());
    cube->transform()->lookAt(aimPoint);
    cube->addComponent<MeshRenderer>()->mesh = PrimitiveMesh::Box;
    cube->addComponent<BoxCollider>();
    auto* body = cube->addComponent<Rigidbody>();
    cube->setActive(true);

    const glm::vec3 line = aimPoint - transform()->position();
    const float length = glm::length(line);
    // Dividing by the length leaves velocity alone to set the force's size; the check avoids a
    // division by zero.
    if (length > 0.f) body->addRelativeForce(line / length * velocity);
}

}  // namespace gloam
