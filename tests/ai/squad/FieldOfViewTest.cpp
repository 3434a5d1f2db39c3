// The view sensor at the origin looking along +z, with a 90° cone and a 10 m radius: what it
// lists (cone edge, radius, walls, layers, markers), its own body and a crowd larger than its
// overlap buffer, and the 0.2 s rhythm of its refreshes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/squad/FieldOfView.h"
#include "ai/squad/IAmZombie.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using gloam::FieldOfView;
using gloam::IAmZombie;

constexpr int kTargetLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kOtherLayer = 10;

// Angles are measured from +z towards +x: 44.9 degrees at 5 m gives roughly x 3.53, z 3.54.
glm::vec3 atDegrees(float degrees, float distance) {
    const float r = glm::radians(degrees);
    return {distance * std::sin(r), 0.f, distance * std::cos(r)};
}

// A world holding the sensor, and the targets and walls a case puts before it.
struct SensorScene {
    SensorScene() {
        eye = world.createObject("Eye");
        sensor = eye->addComponent<FieldOfView>();
        sensor->viewRadius = 10.f;
        // The angle is the full width of the cone, so a target may be up to 45 degrees off to
        // either side.
        sensor->viewAngle = 90.f;
        sensor->targetMask = 1u << kTargetLayer;
        sensor->obstacleMask = 1u << kWallLayer;
    }

    GameObject* target(const glm::vec3& at, bool marked = true, int layer = kTargetLayer) {
        GameObject* o = world.createObject("Target");
        o->setLayer(layer);
        o->transform()->setPosition(at);
        // The radius check meets the collider and not the centre. With 0.25 m of radius, a target
        // at 10.1 m reaches in to 9.85 m and counts, while one at 11 m reaches only 10.75 m.
        o->addComponent<SphereCollider>()->radius = 0.25f;
        if (marked) o->addComponent<IAmZombie>();
        return o;
    }
    void wall(const glm::vec3& at, int layer) {
        GameObject* w = world.createObject("Wall");
        w->setLayer(layer);
        w->transform()->setPosition(at);
        w->addComponent<BoxCollider>()->size = {4.f, 4.f, 0.2f};
    }
    std::size_t seen() {
        // Refreshes the list on the spot, so these tests need not wait for the sensor's own 0.2 s
        // rhythm.
        sensor->FindVisibleTargets();
        return sensor->visibleTargets.size();
    }

    World world;
    GameObject* eye = nullptr;
    FieldOfView* sensor = nullptr;
};

// The scene is a base of its own so that the table test can build a fresh one for each row, free
// of the targets and walls of earlier rows.
class FieldOfViewTest : public ::testing::Test, public SensorScene {};

TEST(FieldOfView, SeesInsideTheConeAndRadiusWithNothingInTheWay) {
    struct Case {
        const char* name;
        float viewAngle;
        glm::vec3 at;
        int layer;
        int wallLayer;  // -1: no wall, else a wall 2.5 m ahead on this layer
        std::size_t expected;
    };
    // The edge itself is outside: (5, 0, 5) is exactly 45 degrees off and is not listed, while
    // 44.9 is. The rows at 180 degrees check the same rule where the half angle is 90.
    const Case cases[] = {
        {"straight ahead", 90.f, {0.f, 0.f, 5.f}, kTargetLayer, -1, 1},
        {"44.9 degrees off", 90.f, atDegrees(44.9f, 5.f), kTargetLayer, -1, 1},
        {"on the cone's edge", 90.f, {5.f, 0.f, 5.f}, kTargetLayer, -1, 0},
        {"on the edge of a half-space cone", 180.f, {5.f, 0.f, 0.f}, kTargetLayer, -1, 0},
        {"just inside a half-space cone", 180.f, atDegrees(89.9f, 5.f), kTargetLayer, -1, 1},
        {"behind", 90.f, {0.f, 0.f, -5.f}, kTargetLayer, -1, 0},
        {"collider outside the radius", 90.f, {0.f, 0.f, 11.f}, kTargetLayer, -1, 0},
        {"collider reaching into the radius", 90.f, {0.f, 0.f, 10.1f}, kTargetLayer, -1, 1},
        {"not on a target layer", 90.f, {0.f, 0.f, 5.f}, kOtherLayer, -1, 0},
        {"behind a wall", 90.f, {0.f, 0.f, 5.f}, kTargetLayer, kWallLayer, 0},
        {"behind a wall of a layer that does not block", 90.f, {0.f, 0.f, 5.f}, kTargetLayer, kOtherLayer, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorScene scene;
        scene.sensor->viewAngle = c.viewAngle;
        scene.target(c.at, true, c.layer);
        if (c.wallLayer >= 0) scene.wall({0.f, 0.f, 2.5f}, c.wallLayer);
        EXPECT_EQ(scene.seen(), c.expected);
    }
}

TEST_F(FieldOfViewTest, ListsEachColliderWithItsMarkerOrAnEmptyEntry) {
    IAmZombie* marked = target({-1.f, 0.f, 5.f})->getComponent<IAmZombie>();
    GameObject* unmarked = target({1.f, 0.f, 5.f}, false);
    // The second collider on this object brings the count to three: one entry for the marked
    // sphere, and two empty ones for the unmarked sphere and box.
    unmarked->addComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};

    ASSERT_EQ(seen(), 3u) << "one entry per collider on the target layers";
    int empty = 0;
    for (const Ref<IAmZombie>& entry : sensor->visibleTargets) {
        if (!entry) ++empty;
        else EXPECT_EQ(entry.get(), marked);
    }
    EXPECT_EQ(empty, 2);
}

TEST_F(FieldOfViewTest, LeavesOutItsOwnBody) {
    // On the target layer with a collider and a marker, the sensor's own object meets every
    // condition for being listed, so only the rule against itself keeps it out.
    eye->setLayer(kTargetLayer);
    eye->addComponent<CapsuleCollider>();
    eye->addComponent<IAmZombie>();
    IAmZombie* other = target({0.f, 0.f, 4.f})->getComponent<IAmZombie>();

    ASSERT_EQ(seen(), 1u);
    EXPECT_EQ(sensor->visibleTargets[0].get(), other);
}

TEST_F(FieldOfViewTest, ReportsACrowdBeyondItsBufferOnce) {
    constexpr int kCapacity = int(FieldOfView::kOverlapCapacity);
    // Sixteen to a row, 0.2 m apart, x running from -1.5 to 1.5, each further row 0.2 m higher,
    // all 6 m ahead. They fill the buffer exactly.
    for (int i = 0; i < kCapacity; ++i) target({float(i % 16) * 0.2f - 1.5f, float(i / 16) * 0.2f - 1.5f, 6.f});
    LogCapture log;
    EXPECT_EQ(seen(), std::size_t(kCapacity));
    EXPECT_EQ(log.count(LogLevel::Warning), 0u) << "an exact fit is no overflow";

    // One more than fits. The list stays at capacity, and the second of the two refreshes adds no
    // further warning.
    target({0.f, 0.f, 7.f});
    EXPECT_EQ(seen(), std::size_t(kCapacity));
    EXPECT_EQ(seen(), std::size_t(kCapacity));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("FieldOfView on 'Eye'", LogLevel::Warning));
}

TEST_F(FieldOfViewTest, RefreshesEveryFifthOfASecondAndKeepsItsListBetween) {
    constexpr float kFrame = 0.01f;
    GameObject* t = target({0.f, 0.f, 5.f});
    // This frame starts the sensor, so the wait is counted from its end: 19 frames make 0.19 s
    // with nothing listed, and the next completes 0.2 s.
    world.tick(kFrame);  // the sensor starts and its first wait begins
    world.runFrames(19, kFrame);
    EXPECT_TRUE(sensor->visibleTargets.empty()) << "0.19 s after the start";
    world.tick(kFrame);
    ASSERT_EQ(sensor->visibleTargets.size(), 1u) << "0.2 s after the start";

    world.destroy(t);
    world.runFrames(19, kFrame);
    ASSERT_EQ(sensor->visibleTargets.size(), 1u) << "a removed object stays listed until the next refresh";
    // The entry keeps its place in the list but reads as empty, so whoever walks the list between
    // refreshes has to test each entry.
    EXPECT_FALSE(sensor->visibleTargets[0]);
    world.tick(kFrame);
    EXPECT_TRUE(sensor->visibleTargets.empty());
}

}  // namespace
