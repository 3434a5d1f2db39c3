// Camera::main: the enabled camera on an active object tagged "MainCamera"; screen points to rays.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;

Camera* addCamera(World& world, const char* name, const char* tag) {
    GameObject* g = world.createObject(name);
    g->setTag(tag);
    return g->addComponent<Camera>();
}

TEST(CameraTest, MainIsTheEnabledTaggedCameraOnAnActiveObject) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr) << "no camera at all";

    addCamera(world, "ui", "Untagged");
    EXPECT_EQ(Camera::main(world), nullptr) << "an enabled camera without the tag is not the main one";

    Camera* disabled = addCamera(world, "switched off", "MainCamera");
    disabled->setEnabled(false);
    Camera* hidden = addCamera(world, "on an inactive object", "MainCamera");
    hidden->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);

    Camera* player = addCamera(world, "player", "MainCamera");
    EXPECT_EQ(Camera::main(world), player);

    hidden->gameObject()->setActive(true);
    EXPECT_EQ(Camera::main(world), player) << "the first one enabled stays the main camera";
    player->setEnabled(false);
    EXPECT_EQ(Camera::main(world), hidden);
    hidden->gameObject()->setTag("Untagged");
    EXPECT_EQ(Camera::main(world), nullptr) << "the tag is read when asked";

    player->setEnabled(true);
    world.destroy(player->gameObject());
    EXPECT_EQ(Camera::main(world), player) << "a destroyed object stays until the end of the frame";
    world.tick(0.02f);
    EXPECT_EQ(Camera::main(world), nullptr);
}


// A 90-degree camera on a 200 x 100 screen: the edges lie at tan 45 = 1 vertically and 2
// horizontally, which makes the expected directions easy to write down.
TEST(CameraTest, ScreenPointToRayGoesThroughThePointInTheCameraFrame) {
    World world;
    Camera* camera = addCamera(world, "eye", "MainCamera");
    camera->fieldOfView = 90.f;
    camera->nearClipPlane = 0.5f;
    camera->transform()->setPosition({0.f, 1.f, 0.f});
    const glm::vec2 screen(200.f, 100.f);

    struct Case {
        glm::vec2 point;
        glm::vec3 through;
    };
    const Case cases[] = {
        {{100.f, 50.f}, {0.f, 0.f, 1.f}},   // centre: straight ahead
        {{200.f, 50.f}, {2.f, 0.f, 1.f}},   // right edge
        {{0.f, 50.f}, {-2.f, 0.f, 1.f}},    // left edge
        {{100.f, 100.f}, {0.f, 1.f, 1.f}},  // top edge (y up)
        {{100.f, 0.f}, {0.f, -1.f, 1.f}},   // bottom edge
    };
    for (const Case& c : cases) {
        const CameraRay ray = camera->screenPointToRay(c.point, screen);
        const glm::vec3 want = glm::normalize(c.through);
        EXPECT_NEAR(ray.direction.x, want.x, 1e-5f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(ray.direction.y, want.y, 1e-5f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(ray.direction.z, want.z, 1e-5f) << c.point.x << "," << c.point.y;
        // The ray starts on the near plane, half a metre ahead in view depth.
        EXPECT_NEAR(ray.origin.z, 0.5f, 1e-5f);
        // Ten metres deep is ten metres along the view, wherever the point is on the screen.
        const glm::vec3 deep = camera->screenToWorldPoint(c.point, 10.f, screen);
        const glm::vec3 wantDeep = glm::vec3(0.f, 1.f, 0.f) + c.through * 10.f;
        EXPECT_NEAR(glm::distance(deep, wantDeep), 0.f, 1e-4f) << c.point.x << "," << c.point.y;
    }

    // Turned a quarter right, straight ahead is +x.
    camera->transform()->setEulerAngles({0.f, 90.f, 0.f});
    const CameraRay turned = camera->screenPointToRay({100.f, 50.f}, screen);
    EXPECT_NEAR(turned.direction.x, 1.f, 1e-5f);
    EXPECT_NEAR(turned.direction.z, 0.f, 1e-5f);
    EXPECT_NEAR(turned.origin.x, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.origin.y, 1.f, 1e-5f);

    const CameraRay empty = camera->screenPointToRay({10.f, 10.f}, {0.f, 0.f});
    EXPECT_NEAR(empty.direction.x, 1.f, 1e-5f) << "no screen: along the view";
}

}  // namespace
