// Layer names, masks and the collision matrix as bodies feel it.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;
using test::stepFor;

// Checks layers first as plain data and then by their effect on bodies. The table turns names into
// indices and indices into bit masks, and keeps a symmetric matrix of which layers collide. The
// world tests change names, layers or matrix entries through PhysicsWorld and look for the result
// in resting heights, trigger events and ray hits. Several make the change while bodies are
// already touching or overlapping, since it has to reach existing pairs as well as new ones.
TEST(LayerTable, NamesResolveAndMasksCombineThem) {
    LayerTable layers;
    EXPECT_EQ(layers.find("Default"), 0);
    ASSERT_TRUE(layers.setName(8, "world"));
    ASSERT_TRUE(layers.setName(9, "player"));
    ASSERT_TRUE(layers.setName(2, "Ignore Raycast"));
    EXPECT_EQ(layers.find("player"), 9);
    EXPECT_EQ(layers.find("nobody"), -1);
    EXPECT_EQ(layers.mask({"world", "player"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(layers.defaultQueryMask(), LayerTable::kAllLayers & ~(1u << 2));

    LogCapture log;
    // An unknown name adds no bit and the known ones still count: the result is 256, for layer 8
    // alone.
    EXPECT_EQ(layers.mask({"world", "zombie"}), 1u << 8);
    EXPECT_TRUE(log.contains("no layer is named 'zombie'", LogLevel::Warning));
    // A name belongs to one layer, and indices must fit a 32-bit mask, so 31 is the highest. Both
    // calls fail with an error, and the lookup below shows that "world" kept its first layer.
    EXPECT_FALSE(layers.setName(10, "world"));
    EXPECT_FALSE(layers.setName(32, "far"));
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
    EXPECT_EQ(layers.find("world"), 8);
}

TEST(LayerTable, MatrixIsSymmetric) {
    LayerTable layers;
    layers.setCollide(3, 7, false);
    EXPECT_FALSE(layers.collide(3, 7));
    EXPECT_FALSE(layers.collide(7, 3));
    EXPECT_TRUE(layers.collide(3, 3));
    // One call cleared both directions, so layer 7's mask lacks bit 3. The reversed arguments
    // below undo it just as well.
    EXPECT_EQ(layers.collisionMask(7), LayerTable::kAllLayers & ~(1u << 3));
    layers.setCollide(7, 3, true);
    EXPECT_TRUE(layers.collide(3, 7));
}

TEST(PhysicsWorldLayers, VariadicMaskHelperUsesWorldNames) {
    PhysicsWorld world;
    world.setLayerName(8, "world");
    world.setLayerName(11, "zombie");
    EXPECT_EQ(world.layerMask("world", "zombie"), (1u << 8) | (1u << 11));
    // No names give an empty mask, which matches nothing, rather than one that matches every
    // layer.
    EXPECT_EQ(world.layerMask(), 0u);
}

// A ball resting on a floor falls through once their layers stop colliding, and rests again on a
// floor of a layer that does collide.
TEST(PhysicsWorldLayers, TurningCollisionOffDropsTouchingPairs) {
    PhysicsWorld world;
    // Two floors on different layers, with tops at 0 and -10. A ball of radius 0.5 therefore rests
    // at 0.5 on the first and at -9.5 on the second, so its height tells which one holds it.
    addBody(world, ShapeDesc::box(glm::vec3(10.0f, 0.5f, 10.0f)), glm::vec3(0.0f, -0.5f, 0.0f), BodyKind::Static, 2);
    addBody(world, ShapeDesc::box(glm::vec3(10.0f, 0.5f, 10.0f)), glm::vec3(0.0f, -10.5f, 0.0f), BodyKind::Static, 3);
    const BodyId ball = addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(0.0f, 0.6f, 0.0f), BodyKind::Dynamic, 1);
    stepFor(world, 50);
    EXPECT_NEAR(world.transform(ball).position.y, 0.5f, 0.02f);

    // The ball is lying on the floor at this point. The contact has to be dropped and the ball set
    // moving again, or it would stay where it is.
    world.setLayersCollide(1, 2, false);
    stepFor(world, 100);
    EXPECT_NEAR(world.transform(ball).position.y, -9.5f, 0.05f);

    world.setLayersCollide(1, 3, false);
    stepFor(world, 100);
    EXPECT_LT(world.transform(ball).position.y, -20.0f);
}

// Pairs whose bounds already overlap start touching as soon as their layers collide, even when
// both bodies have long been at rest.
TEST(PhysicsWorldLayers, TurningCollisionOnFindsOverlappingPairs) {
    PhysicsWorld world;
    // Switched off before either body exists, so the overlapping pair has no earlier touch to
    // resume.
    world.setLayersCollide(1, 2, false);
    const BodyId trigger = addBody(world, ShapeDesc::box(glm::vec3(2.0f)), glm::vec3(0.0f), BodyKind::Static, 2, true);
    BodyDesc desc;
    desc.shape = ShapeDesc::sphere(0.5f);
    desc.kind = BodyKind::Dynamic;
    // Without gravity the ball stays inside the trigger for all 150 steps.
    desc.useGravity = false;
    desc.layer = 1;
    world.createBody(desc);
    for (int i = 0; i < 150; ++i) {
        world.step(test::kStep);
        ASSERT_TRUE(world.events().triggers.empty());
    }

    // The layers are named in the opposite order to the call above, which works because the matrix
    // is symmetric.
    world.setLayersCollide(2, 1, true);
    world.step(test::kStep);
    ASSERT_EQ(world.events().triggers.size(), 1u);
    EXPECT_EQ(world.events().triggers[0].phase, ContactPhase::Enter);
    EXPECT_EQ(world.events().triggers[0].trigger, trigger);
}

TEST(PhysicsWorldLayers, SetLayerMovesBodyBetweenMasks) {
    PhysicsWorld world;
    const BodyId wall = addBody(world, ShapeDesc::box(glm::vec3(0.5f, 5.0f, 5.0f)), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(world.raycast(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 100.0f, 1u << 0).has_value());
    world.setLayer(wall, 4);
    EXPECT_EQ(world.layer(wall), 4);
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 100.0f, 1u << 0).has_value());
    // The miss on layer 0 alone could also mean that the wall was lost; the hit on layer 4 shows
    // that it moved between masks.
    EXPECT_TRUE(world.raycast(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 100.0f, 1u << 4).has_value());
}

}  // namespace
}  // namespace platform
