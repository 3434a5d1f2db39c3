// Models on screen: a static model where its node puts it, tinted by its renderer; a skinned
// figure bent by a pose, joint by joint through the joints' names, casting its shadow as posed,
// dissolving; and a hundred figures in a hundred poses in the draws of one.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "platform/anim/Pose.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/CameraView.h"
#include "tests/platform/render/GlFixture.h"
#include "tests/support/TestModels.h"

namespace render_test {
namespace {

using namespace platform;

// Red far outweighs green here, as Stage::red requires of a pixel.
const glm::vec4 kRed{1.f, 0.15f, 0.1f, 1.f};

// The process id in the folder name keeps test processes running side by side from overwriting
// each other's files. Within one process the same name is written again on each call.
std::string modelFile(const std::string& name, const std::string& bytes) {
    const auto dir = std::filesystem::temp_directory_path() / ("gloam-model-draw-" + std::to_string(getpid()));
    const std::string path = (dir / name).string();
    EXPECT_TRUE(test_models::writeFile(path, bytes)) << path;
    return path;
}

// A skeleton of the figure's joint names in another order and with one joint above them, as an
// animator's rig of other models would have; `withHead` false leaves the head joint out.
struct HandPose {
    Skeleton skeleton;
    Pose pose;
    int hips = -1;

    explicit HandPose(bool withHead = true) {
        const int root = skeleton.addJoint("Root", -1, {});
        hips = skeleton.addJoint("Hips", root, {});
        if (withHead) {
            JointTransform head;
            head.translation = {0, 1.2f, 0};
            skeleton.addJoint("Head", hips, head);
        }
        // The rest pose is taken from the skeleton, so this must follow the last addJoint.
        pose.setRest(skeleton);
        pose.computeModel(skeleton);
    }
    // Only the local transform of the hips is set. The model transforms are stale until
    // computeModel runs again, which also carries the head along as a child of the hips.
    void moveHips(glm::vec3 to) {
        pose.local(std::size_t(hips)).translation = to;
        pose.computeModel(skeleton);
    }
};

// A small scene seen from above, lit by white ambient light alone until a test adds a sun. Tests
// place models in it, draw a frame, and ask for the colour at a world position.
struct Stage {
    World world;
    Camera* camera = nullptr;
    MeshRenderer* floor = nullptr;
    RenderSettings* settings = nullptr;
    // Renderers are given plain pointers into these poses. Holding each one by unique_ptr keeps
    // its address fixed while the vector grows.
    std::vector<std::unique_ptr<HandPose>> poses;

    Stage() {
        settings = world.createObject("settings")->addComponent<RenderSettings>();
        settings->ambientLight = Color::white();
        GameObject* c = world.createObject("camera");
        // The view goes almost straight down, one unit along z for ten in height, so the tests
        // look for colours on the tops of models.
        c->transform()->setPosition({0, 10, -0.5f});
        c->transform()->lookAt({0, 0, 0.5f});
        camera = c->addComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->clearColor = Color::black();
        GameObject* f = world.createObject("floor");
        f->transform()->setLocalScale({2, 1, 2});
        floor = f->addComponent<MeshRenderer>();
        floor->mesh = PrimitiveMesh::Plane;
        // A grey floor has equal red and green, so it can never pass for red.
        floor->material.color = {0.8f, 0.8f, 0.8f, 1};
    }
    MeshRenderer* prop(const std::string& path, glm::vec3 at) {
        GameObject* g = world.createObject("prop");
        g->transform()->setPosition(at);
        auto* r = g->addComponent<MeshRenderer>();
        r->model.path = path;
        return r;
    }
    // Without a pose no source is set and the figure draws at rest. With one, the pose is placed
    // from the object's transform: hips moved by 3 on an object at x=-1 are expected at x=2.
    SkinnedMeshRenderer* figure(const std::string& path, glm::vec3 at, HandPose* pose = nullptr) {
        GameObject* g = world.createObject("figure");
        g->transform()->setPosition(at);
        auto* r = g->addComponent<SkinnedMeshRenderer>();
        r->model.path = path;
        if (pose) r->setPoseSource(&pose->skeleton, &pose->pose, g->transform());
        return r;
    }
    HandPose* pose(bool withHead = true) { return poses.emplace_back(std::make_unique<HandPose>(withHead)).get(); }
    // Projects the point as the camera does and maps -1..1 to pixels of a 1280 by 720 image, so
    // the centre of the view is pixel 640, 360. The result is whatever was drawn there, so a
    // nearer surface hides the point. The point must lie within the view.
    glm::vec3 seen(const RgbaImage& image, glm::vec3 p) const {
        const CameraView v = CameraView::of(*camera, 1280.f / 720.f);
        const glm::vec4 c = v.viewProjection * glm::vec4(p, 1.f);
        return colorAt(image, int((c.x / c.w * 0.5f + 0.5f) * 1280), int((c.y / c.w * 0.5f + 0.5f) * 720));
    }
    // A pixel of red 200 and green 100 passes, since 100 is below 120. Grey fails on the ratio and
    // a dark red of 140 fails on brightness. Blue is not looked at.
    bool red(const RgbaImage& image, glm::vec3 p) const {
        const glm::vec3 c = seen(image, p);
        return c.r > 150 && c.g < 0.6f * c.r;
    }
};

// The weights add up to 1, so a grey keeps its own value.
float luma(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class ModelDrawTest : public GlFixture {};

TEST_F(ModelDrawTest, AStaticModelDrawsAtItsNodeInItsColoursTintedByTheRenderer) {
    Stage s;
    // glTF's +x is the engine's -x: the node at x=2 in the file stands at x=-2.
    const std::string crate = modelFile("crate.glb", test_models::crateGlb({2, 0.5f, 0}, glm::vec3(1.f), {kRed}));
    MeshRenderer* r = s.prop(crate, {0, 0, 1});
    RgbaImage image = frame(s.world);
    EXPECT_TRUE(s.red(image, {-2, 1, 1})) << "on top of the crate";
    EXPECT_FALSE(s.red(image, {2, 1, 1})) << "not mirrored";
    EXPECT_FALSE(s.red(image, {0, 1, 1})) << "not at the object's origin";
    const float full = s.seen(image, {-2, 1, 1}).r;

    r->material.color = {0.4f, 0.4f, 0.4f, 1};
    image = frame(s.world);
    EXPECT_LT(s.seen(image, {-2, 1, 1}).r, full * 0.8f) << "the renderer's colour multiplies the model's";

    // The stage has no lamp of its own, so with the ambient light gone only emission can brighten
    // a pixel.
    s.settings->ambientLight = Color::black();
    const std::string lamp =
        modelFile("lamp.glb", test_models::crateGlb({0, 0.5f, 0}, glm::vec3(1.f), {glm::vec4(0.1f), {3.f, 3.f, 0.5f}}));
    s.prop(lamp, {1, 0, 1});
    image = frame(s.world);
    EXPECT_GT(luma(s.seen(image, {1, 1, 1})), 120.f) << "an emissive model glows in the dark";
    EXPECT_LT(luma(s.seen(image, {-2, 1, 1})), 10.f) << "an unlit one does not";
}

TEST_F(ModelDrawTest, ASkinnedFigureDrawsAsPosedJointByJointName) {
    const std::string path = modelFile("figure.glb", test_models::figureGlb({kRed}));
    struct Row {
        const char* what;
        bool posed, withHead;
        glm::vec3 body, head;  // where they should be seen from above, on their tops
        // Gives the renderer a Pose that setRest never sized for the skeleton.
        bool unfitPose = false;
    };
    const Row rows[] = {
        {"no animator: the rest pose at its object", false, true, {-1, 1.2f, 0}, {-1, 2, 0}},
        {"the hips moved, the head with them", true, true, {2, 1.2f, 0}, {2, 2, 0}},
        {"a head the skeleton lacks stays in the bind pose", true, false, {2, 1.2f, 0}, {-1, 2, 0}},
        {"a pose not sized for the skeleton: the rest pose", false, true, {-1, 1.2f, 0}, {-1, 2, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Stage s;
        // The unfit row needs a HandPose too, for its skeleton. Its hips are moved as well, so
        // drawing from it by mistake would show at x=2.
        HandPose* pose = row.posed || row.unfitPose ? s.pose(row.withHead) : nullptr;
        if (pose) pose->moveHips({3, 0, 0});
        SkinnedMeshRenderer* figure = s.figure(path, {-1, 0, 0}, pose);
        const Pose unsized;
        if (row.unfitPose) figure->setPoseSource(&pose->skeleton, &unsized, figure->transform());
        const RgbaImage image = frame(s.world);
        // The body is sampled a quarter to the side, because from above the head covers its
        // middle.
        EXPECT_TRUE(s.red(image, row.body + glm::vec3(0.25f, 0, 0))) << "the body";
        EXPECT_TRUE(s.red(image, row.head)) << "the head";
        // In the row without a head joint the head stays behind, so only a whole figure leaves its
        // resting place empty.
        if (row.withHead && row.posed) {
            EXPECT_FALSE(s.red(image, {-1.25f, 1.2f, 0})) << "nothing left at rest";
        }
        // The warning must appear for the missing head and in no other row. Clearing the log stops
        // one row's warning from counting in the next.
        EXPECT_EQ(log.contains("no joint Head", LogLevel::Warning), !row.withHead);
        log.clear();
    }
}

TEST_F(ModelDrawTest, APosedFigureIsDrawnFarFromItsRestBoxAndCulledOutOfView) {
    const std::string path = modelFile("figure.glb", test_models::figureGlb({kRed}));
    Stage s;
    HandPose* pose = s.pose();
    // A body a ragdoll flung from its object, which stands out of view.
    pose->moveHips({18, 0, 0});
    // The body ends up at -16 + 18 = 2, inside the view, while its object stays outside it.
    s.figure(path, {-16, 0, 0}, pose);
    s.figure(path, {0, 0, 60});  // out of view
    const RgbaImage image = frame(s.world);
    EXPECT_TRUE(s.red(image, {2.25f, 1.2f, 0}));
    // Only the figure at z=60 may be culled. Culling by the rest box at the object would drop the
    // posed figure too and give 2.
    EXPECT_EQ(renderer->stats().meshesCulled, 1u);
}

TEST_F(ModelDrawTest, APosedFigureCastsItsShadowWhereItStands) {
    const std::string path = modelFile("figure.glb", test_models::figureGlb({kRed}));
    Stage s;
    s.settings->ambientLight = {0.1f, 0.1f, 0.1f, 1};
    GameObject* g = s.world.createObject("sun");
    // A directional light uses only its direction, here equal parts down and along +z.
    g->transform()->setPosition({0, 10, -10});
    g->transform()->lookAt({0, 0, 0});
    Light* sun = g->addComponent<Light>();
    sun->lightType = LightType::Directional;
    sun->shadows = LightShadows::Hard;
    HandPose* pose = s.pose();
    pose->moveHips({3, 0, 0});
    s.figure(path, {-1, 0, 0}, pose);
    const RgbaImage image = frame(s.world);
    // The sun falls 45 degrees towards +z: the body's shadow reaches about 1.2 m behind it.
    const float posed = luma(s.seen(image, {2, 0, 0.9f})), rest = luma(s.seen(image, {-1, 0, 0.9f}));
    // Both points lie 0.9 behind a possible body, within the shadow's reach. A shadow drawn from
    // the rest pose would darken the wrong one.
    EXPECT_GT(rest, 150.f) << "no shadow where the figure would stand at rest";
    EXPECT_LT(posed, rest * 0.6f) << "the shadow of the posed figure";
}

TEST_F(ModelDrawTest, DissolveHidesAFigureAndItsShadow) {
    const std::string path = modelFile("figure.glb", test_models::figureGlb({kRed}));
    // The amount runs opposite to its name: 1 is a whole figure and 0 one fully dissolved.
    for (const float amount : {0.f, 1.f}) {
        SCOPED_TRACE(amount);
        Stage s;
        s.settings->ambientLight = {0.1f, 0.1f, 0.1f, 1};
        GameObject* g = s.world.createObject("sun");
        g->transform()->setPosition({0, 10, -10});
        g->transform()->lookAt({0, 0, 0});
        Light* sun = g->addComponent<Light>();
        sun->lightType = LightType::Directional;
        sun->shadows = LightShadows::Hard;
        s.figure(path, {0, 0, 0})->setDissolveAmount(amount);
        const RgbaImage image = frame(s.world);
        EXPECT_EQ(s.red(image, {0.25f, 1.2f, 0}), amount > 0.f);
        // The point beside lies on open floor at the same z, so it serves as the lit reference.
        const float behind = luma(s.seen(image, {0, 0, 0.9f})), beside = luma(s.seen(image, {-2, 0, 0.9f}));
        if (amount > 0.f) {
            EXPECT_LT(behind, beside * 0.6f);
        } else {
            EXPECT_NEAR(behind, beside, 6.f);
        }
    }
}

TEST_F(ModelDrawTest, AHundredFiguresInAHundredPosesCostTheDrawsOfOne) {
    const std::string figure = modelFile("figure.glb", test_models::figureGlb({kRed}));
    const std::string crate = modelFile("crate.glb", test_models::crateGlb({0, 0.2f, 0}, glm::vec3(0.4f), {kRed}));
    Stage s;
    GameObject* g = s.world.createObject("sun");
    g->transform()->lookAt({0.3f, -1, 0.4f});
    Light* sun = g->addComponent<Light>();
    sun->lightType = LightType::Directional;
    sun->shadows = LightShadows::Hard;
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            HandPose* pose = s.pose();
            // The offsets repeat after seven figures, yet each figure has its own skeleton and
            // pose object, so nothing is shared between them by pointer.
            pose->moveHips({0.05f * float(i % 7), 0, 0});
            // Rows of ten: figure 23 stands at x = 3 * 0.8 - 4 = -1.6 and z = 2 * 0.7 - 3 = -1.6.
            const glm::vec3 at{float(i % 10) * 0.8f - 4.f, 0, float(i / 10) * 0.7f - 3.f};
            s.figure(figure, at, pose);
            s.prop(crate, at + glm::vec3(0.3f, 0, 0.3f));
        }
        frame(s.world);
        return renderer->stats();
    };
    // The second call adds to the same world, so 1 + 99 makes a hundred.
    const RenderStats one = add(1);
    const RenderStats hundred = add(99);
    // One floor, a hundred figures and a hundred crates, with none culled.
    EXPECT_EQ(hundred.meshesDrawn, 201u);
    EXPECT_EQ(hundred.meshBatches, 3u) << "the floor, the figures, the crates";
    EXPECT_EQ(hundred.drawCalls, one.drawCalls);
}

}  // namespace
}  // namespace render_test
