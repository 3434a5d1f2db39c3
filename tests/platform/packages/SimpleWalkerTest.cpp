// The walker: axes move the player relative to the view's yaw, gravity brings it down, and the
// camera follows behind and above, pulled in front of a wall between them.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/character/SimpleWalker.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;

constexpr float kDt = 0.02f;

// A floor whose top is at y = 0, a player with a controller standing on it and a camera the walker
// moves. Tests steer through the input axes and read back where the player and the camera end up.
class SimpleWalkerTest : public ::testing::Test {
protected:
    SimpleWalkerTest() {
        box("floor", {0, -0.5f, 0}, {40, 1, 40});
        camera = world.createObject("Main Camera");
        GameObject* player = world.createObject("Player");
        // This is about the height at which the controller rests on the floor, so the walking
        // tests begin without a fall.
        player->transform()->setPosition({0, 0.95f, 0});
        player->addComponent<CharacterController>();
        walker = player->addComponent<SimpleWalker>();
        walker->cameraTarget = Ref<GameObject>(camera);
        world.tick(kDt);
    }
    // Adds a collider without a rigidbody, so the box stays where it is put. The shape is rebuilt
    // because its size is set after the collider was added.
    void box(const char* name, glm::vec3 at, glm::vec3 size) {
        GameObject* g = world.createObject(name);
        g->transform()->setPosition(at);
        auto* c = g->addComponent<BoxCollider>();
        c->size = size;
        c->rebuild();
    }
    glm::vec3 playerAt() const { return walker->transform()->position(); }
    // The camera is placed, aimed and pulled in relative to this point, not to the player's
    // origin.
    glm::vec3 head() const { return playerAt() + glm::vec3(0, walker->headHeight, 0); }

    World world;
    GameObject* camera = nullptr;
    SimpleWalker* walker = nullptr;
};

TEST_F(SimpleWalkerTest, AxesWalkRelativeToTheViewYaw) {
    struct Case {
        const char* name;
        float horizontal, vertical, mouseX;
        glm::vec3 direction;
    };
    // For the quarter turn, the mouse delta of 45 has to become a yaw of 90 degrees, which takes a
    // turnSpeed of 2. On the diagonal, 3 m of travel is about 2.12 m along each axis; without the
    // speed limit it would be 3 m on both.
    const Case cases[] = {
        {"forward", 0, 1, 0, {0, 0, 1}},
        {"strafe right", 1, 0, 0, {1, 0, 0}},
        {"back", 0, -1, 0, {0, 0, -1}},
        {"forward after a right quarter turn", 0, 1, 45, {1, 0, 0}},
        {"diagonal is not faster", 1, 1, 0, glm::normalize(glm::vec3(1, 0, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walker->transform()->setPosition({0, 0.95f, 0});
        walker->transform()->setRotation(glm::quat(1, 0, 0, 0));
        // Starting the walker again makes it take up the reset rotation. Otherwise the yaw from
        // the quarter turn would carry over into the diagonal case.
        walker->start();
        Input& input = world.service<Input>();
        if (c.mouseX != 0) input.addAxisDelta("Mouse X2", c.mouseX);
        world.tick(kDt);
        EXPECT_NEAR(walker->yaw(), c.mouseX * walker->turnSpeed, 1e-3f);
        // The position is taken after the turn has been applied, so the second of walking that
        // follows is measured with a settled yaw.
        const glm::vec3 before = playerAt();
        input.setAxis("Horizontal", c.horizontal);
        input.setAxis("Vertical", c.vertical);
        world.runFrames(50, kDt);  // one second
        input.setAxis("Horizontal", 0);
        input.setAxis("Vertical", 0);
        world.tick(kDt);
        const glm::vec3 moved = playerAt() - before;
        EXPECT_NEAR(moved.x, c.direction.x * 3.f, 0.2f);
        EXPECT_NEAR(moved.z, c.direction.z * 3.f, 0.2f);
        EXPECT_NEAR(moved.y, 0.f, 0.05f);
    }
}

TEST_F(SimpleWalkerTest, GravityBringsThePlayerDownOntoTheFloor) {
    walker->transform()->setPosition({0, 3.f, 0});
    world.tick(kDt);
    EXPECT_GT(playerAt().y, 2.9f) << "a fall starts slowly";
    // The drop to the resting height is about 2 m, roughly 0.65 s at 9.81 m/s², so one second is
    // enough to land.
    world.runFrames(50, kDt);
    EXPECT_NEAR(playerAt().y, 0.95f, 0.1f);
    EXPECT_TRUE(walker->gameObject()->getComponent<CharacterController>()->isGrounded());
}

TEST_F(SimpleWalkerTest, CameraFollowsBehindAndAboveLookingAtThePlayer) {
    Input& input = world.service<Input>();
    input.setAxis("Vertical", 1);
    // The player walks for half a second first, so a camera left at its starting place would fail.
    // The yaw is still 0, which makes 'behind' the -z direction.
    world.runFrames(25, kDt);
    const glm::vec3 expected = head() + glm::vec3(0, walker->cameraHeight, -walker->cameraDistance);
    const glm::vec3 at = camera->transform()->position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    const glm::vec3 toHead = glm::normalize(head() - at);
    // A dot product above 0.999 means the camera looks within about 2.6 degrees of the head.
    EXPECT_GT(glm::dot(camera->transform()->forward(), toHead), 0.999f);
}

TEST_F(SimpleWalkerTest, CameraIsPulledInFrontOfAWallBehindThePlayer) {
    world.tick(kDt);
    // The distance with nothing in the way is measured before the wall exists, as the length the
    // pulled-in camera must stay under.
    const float free = glm::length(camera->transform()->position() - head());
    box("wall", {0, 1.5f, -2.5f}, {10, 3, 1});  // its near face at z = -2
    world.tick(kDt);
    const glm::vec3 at = camera->transform()->position();
    EXPECT_GT(at.z, -2.f) << "the camera stays on the player's side of the wall";
    EXPECT_LT(glm::length(at - head()), free);
    EXPECT_GT(glm::length(at - head()), 1.f) << "pulled in only as far as the wall";
}

TEST_F(SimpleWalkerTest, WithoutAControllerItWarnsOnceAndStays) {
    GameObject* lone = world.createObject("Lone");
    lone->transform()->setPosition({5, 1, 5});
    auto* w = lone->addComponent<SimpleWalker>();
    // The capture begins before the walker's first tick, so a warning given at start-up is counted
    // too.
    LogCapture capture;
    world.service<Input>().setAxis("Vertical", 1);
    world.runFrames(10, kDt);
    // The position must match exactly: without a controller neither the held axis nor gravity
    // moves the object. Ten frames still give a single warning.
    EXPECT_EQ(w->transform()->position(), glm::vec3(5, 1, 5));
    EXPECT_TRUE(capture.contains("no CharacterController", LogLevel::Warning));
    EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
}

}  // namespace
