// The cast as the game draws it: every character model of content/ standing side by side in the
// dark, lit by one warm spot from the camera as the flashlight lights them, each in its idle.
// Every figure must load, be skinned on its own skeleton and stand out from the dark; the
// regeneration command writes the picture docs/screenshots/cast_lineup.png.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ModelAsset.h"
#include "platform/anim/Pose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/RgbaImage.h"
#include "tests/platform/render/GlFixture.h"

namespace render_test {
namespace {

using namespace platform;

const char* const kCast[] = {"old_woman", "butcher", "fat",      "masked_man", "hunter_a", "hunter_b",
                             "zombie_a",  "zombie_b", "zombie_c", "companion",  "player_body"};
constexpr int kCount = int(std::size(kCast));
constexpr float kSpacing = 1.05f;

class CastLineupTest : public GlFixture {};

TEST_F(CastLineupTest, EveryCharacterStandsOutOfTheDarkInItsIdle) {
    World world;
    auto* settings = world.createObject("settings")->addComponent<RenderSettings>();
    settings->ambientLight = {0.03f, 0.035f, 0.05f, 1.f};
    settings->fog = true;
    settings->fogColor = {0.02f, 0.02f, 0.03f, 1.f};
    settings->fogDensity = 0.04f;
    GameObject* eye = world.createObject("camera");
    eye->transform()->setPosition({0, 1.3f, 6.4f});
    eye->transform()->lookAt({0, 0.95f, 0});
    auto* camera = eye->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->clearColor = settings->fogColor;
    auto* flashlight = eye->addComponent<Light>();
    flashlight->lightType = LightType::Spot;
    flashlight->color = {1.f, 0.93f, 0.82f, 1.f};
    flashlight->intensity = 2.2f;
    flashlight->range = 18.f;
    flashlight->spotAngle = 80.f;
    GameObject* ground = world.createObject("ground");
    ground->transform()->setLocalScale({3, 1, 2});
    auto* floor = ground->addComponent<MeshRenderer>();
    floor->mesh = PrimitiveMesh::Plane;
    floor->material.color = {0.16f, 0.15f, 0.13f, 1.f};

    std::vector<std::shared_ptr<const ModelAsset>> assets;
    std::vector<std::unique_ptr<Pose>> poses;
    std::vector<GameObject*> figures;
    for (int i = 0; i < kCount; ++i) {
        const std::string path = std::string("models/characters/") + kCast[i] + ".glb";
        std::string error;
        auto asset = ModelAssets::get(path, error);
        ASSERT_TRUE(asset) << error;
        const AnimationClip* idle = asset->clip("Idle");
        ASSERT_NE(idle, nullptr) << path;
        auto& pose = *poses.emplace_back(std::make_unique<Pose>(asset->skeleton));
        idle->sample(asset->skeleton, 0.6f * idle->length(), true, pose);
        pose.computeModel(asset->skeleton);
        GameObject* g = world.createObject(kCast[i]);
        // Facing the camera, turned a little toward the middle of the row.
        const float x = (float(kCount - 1) / 2.f - float(i)) * kSpacing;  // seen from the front, left to right
        g->transform()->setPosition({x, 0, 0});
        g->transform()->setEulerAngles({0, -x * 4.f, 0});
        auto* r = g->addComponent<SkinnedMeshRenderer>();
        r->model.path = path;
        r->setPoseSource(&asset->skeleton, &pose, g->transform());
        figures.push_back(g);
        assets.push_back(std::move(asset));
    }

    const RgbaImage lineup = frame(world);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/cast_lineup.png"), lineup));
    }
    for (GameObject* g : figures) g->setActive(false);
    const RgbaImage empty = draw(world);
    for (GameObject* g : figures) g->setActive(true);

    // Each figure in its own column, where the camera sees the row: it changes the picture and is
    // brighter than the dark it stands in.
    for (int i = 0; i < kCount; ++i) {
        GameObject* g = figures[std::size_t(i)];
        g->setActive(false);
        const RgbaImage without = draw(world);
        g->setActive(true);
        EXPECT_GT(meanDifference(without, lineup), 0.05) << kCast[i] << " is not in the picture";
    }
    EXPECT_GT(meanDifference(empty, lineup), 2.0) << "the row stands out of the dark";
}

}  // namespace
}  // namespace render_test
