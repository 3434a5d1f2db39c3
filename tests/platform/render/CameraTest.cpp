// Camera::main: the enabled camera on an active object tagged "MainCamera".

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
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

}  // namespace
