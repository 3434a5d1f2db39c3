// Where a waypoint marker lands on the screen through a camera, and the marker as scene data.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/packages/hud/HudMarker.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;

class HudMarkerTest : public ::testing::Test {
protected:
    World world;
    Camera* camera = nullptr;
    HudMarker* marker = nullptr;
    const glm::vec2 screen{1600.f, 800.f};

    void SetUp() override {
        camera = world.createObject("Camera")->addComponent<Camera>();
        camera->fieldOfView = 90.f;  // tan(45°) = 1: one metre up at one metre away is the top edge
        marker = world.createObject("Marker")->addComponent<HudMarker>();
    }
    void place(const glm::vec3& p) { marker->transform()->setPosition(p); }
};

TEST_F(HudMarkerTest, ProjectsThroughTheCamera) {
    const struct {
        glm::vec3 position;
        glm::vec2 pixels;
    } cases[] = {
        {{0, 0, 5}, {800, 400}},      // straight ahead: the centre
        {{0, 5, 5}, {800, 800}},      // top edge
        {{-10, -5, 5}, {0, 0}},       // lower-left corner (the screen is twice as wide as high)
        {{2.5f, 0, 5}, {1000, 400}},  // right of centre
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position.x);
        place(c.position);
        const auto p = marker->screenPosition(*camera, screen);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, c.pixels.x, 1e-2f);
        EXPECT_NEAR(p->y, c.pixels.y, 1e-2f);
    }
}

TEST_F(HudMarkerTest, FollowsTheTargetAndTheCameraTurn) {
    auto* target = world.createObject("Door")->transform();
    target->setPosition({5, -1, 0});
    marker->target = target;
    marker->offset = {0, 1, 0};
    EXPECT_EQ(marker->worldPosition(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(marker->screenPosition(*camera, screen).has_value()) << "off to the side, on the camera plane";

    // Turned to face +x, the camera sees the door dead ahead.
    camera->transform()->setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    const auto p = marker->screenPosition(*camera, screen);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 800.f, 1e-2f);
    EXPECT_NEAR(p->y, 400.f, 1e-2f);
}

TEST_F(HudMarkerTest, NothingBehindOrOnTheNearPlane) {
    camera->nearClipPlane = 0.3f;
    for (const float z : {-5.f, 0.f, 0.29f}) {
        SCOPED_TRACE(z);
        place({0, 0, z});
        EXPECT_FALSE(marker->screenPosition(*camera, screen).has_value());
    }
    place({0, 0, 0.3f});
    EXPECT_TRUE(marker->screenPosition(*camera, screen).has_value());
}

TEST_F(HudMarkerTest, SceneDataSetsTheMarker) {
    const TypeInfo* type = TypeRegistry::instance().find("HudMarker");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"target", "offset", "icon", "text", "color", "iAmActivated"})
        EXPECT_NE(type->findField(field), nullptr) << field;
    EXPECT_EQ(marker->color, Color::white());
    EXPECT_FALSE(marker->iAmActivated);
}

}  // namespace
