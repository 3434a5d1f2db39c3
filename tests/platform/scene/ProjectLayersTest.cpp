// The layer names and non-colliding pairs of project.json reach the physics world when the
// content folder is set, and a folder with other settings replaces them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/physics/PhysicsService.h"
#include "tests/platform/physics/PhysicsTestHelpers.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;
using test::addBody;
using test::addFloor;
using test::stepFor;

// Checks that layer settings from the content folder take effect in the physics world, through ray
// masks made from names, through bodies that fall past or land on floors, and through the layer
// table after the folder changes. The physics world is reached through the service of the
// fixture's own world, the same one whose scene manager receives the content root.
class ProjectLayersTest : public SceneFixture {
protected:
    PhysicsWorld& physics() { return world.service<PhysicsService>().bodies(); }
};

TEST_F(ProjectLayersTest, RaysFindBodiesByTheProjectsLayerNames) {
    PhysicsWorld& bodies = physics();
    addBody(bodies, ShapeDesc::box(glm::vec3(0.5f, 5.0f, 5.0f)), glm::vec3(5.0f, 0.0f, 0.0f), BodyKind::Static, 9);
    const glm::vec3 from(0.0f), along(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(bodies.layerMask("enemies"), 1u << 9);
    EXPECT_TRUE(bodies.raycast(from, along, 100.0f, bodies.layerMask("enemies")).has_value());
    // The same ray misses the same box once its layer is left out of the mask.
    EXPECT_FALSE(bodies.raycast(from, along, 100.0f, bodies.layerMask("player", "Default")).has_value());
}

TEST_F(ProjectLayersTest, NonCollidingPairsLetBodiesPassThrough) {
    PhysicsWorld& bodies = physics();
    EXPECT_FALSE(bodies.layers().collide(8, 9));
    EXPECT_TRUE(bodies.layers().collide(8, 0));
    addFloor(bodies, 9);
    addBody(bodies, ShapeDesc::box(glm::vec3(10.0f, 0.5f, 10.0f)), glm::vec3(0.0f, -10.5f, 0.0f), BodyKind::Static, 0);
    const BodyId player = addBody(bodies, ShapeDesc::sphere(0.5f), glm::vec3(0.0f, 0.6f, 0.0f), BodyKind::Dynamic, 8);
    stepFor(bodies, 100);
    // The lower box has a half height of 0.5 around y -10.5, so its top is at -10, and a sphere of
    // radius 0.5 rests with its centre at -9.5.
    EXPECT_NEAR(bodies.transform(player).position.y, -9.5f, 0.05f) << "through the enemies' floor onto the default one";
}

TEST_F(ProjectLayersTest, AnotherContentFolderReplacesNamesAndPairs) {
    const auto root = std::filesystem::temp_directory_path() / ("gloam-layers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "project.json") << R"({ "layers": { "5": "enemies" } })";
    scenes.setContentRoot(root.string());
    // The folder is gone before the checks, so the settings must have been read during
    // setContentRoot.
    std::filesystem::remove_all(root);

    const LayerTable& layers = physics().layers();
    EXPECT_EQ(layers.find("enemies"), 5) << "a name may move to another layer";
    EXPECT_EQ(layers.find("player"), -1);
    EXPECT_EQ(layers.name(9), "");
    // Default stays on layer 0 although the new settings do not list it.
    EXPECT_EQ(layers.find("Default"), 0);
    EXPECT_TRUE(layers.collide(8, 9));
}

}  // namespace
