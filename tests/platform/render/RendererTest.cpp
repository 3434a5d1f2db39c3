// The 3D image: shadows, the flashlight's cone, fog, the dissolve, quality levels and batching,
// each checked on pixels of small scenes built for the purpose.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/CameraView.h"
#include "tests/platform/render/GlFixture.h"
#include "tests/platform/render/RenderTestScene.h"

namespace render_test {
namespace {

using namespace platform;

// A floor and a camera above it looking down at the origin, with no light but what a test adds.
struct Stage {
    World world;
    Camera* camera = nullptr;
    MeshRenderer* floor = nullptr;
    RenderSettings* settings = nullptr;

    Stage() {
        settings = world.createObject("settings")->addComponent<RenderSettings>();
        settings->ambientLight = {0.1f, 0.1f, 0.1f, 1};
        GameObject* c = world.createObject("camera");
        // From (0, 6, -6) the view slants down at 45 degrees, so a test can look at the floor
        // beneath a raised object from in front of it.
        c->transform()->setPosition({0, 6, -6});
        c->transform()->lookAt({0, 0, 0});
        camera = c->addComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        floor = mesh(PrimitiveMesh::Plane, {0, 0, 0}, glm::vec3(1.f), {0.8f, 0.8f, 0.8f, 1});
    }
    MeshRenderer* mesh(PrimitiveMesh shape, glm::vec3 at, glm::vec3 scale, Color color) {
        GameObject* g = world.createObject("mesh");
        g->transform()->setPosition(at);
        g->transform()->setLocalScale(scale);
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = shape;
        r->material.color = color;
        return r;
    }
    // The light's direction comes from lookAt, so for a directional light only the line from at to
    // pointsAt counts: {0, 10, 0} to the origin shines straight down. Range, cone angle and
    // shadows keep their defaults until the caller sets them through the returned pointer.
    Light* light(LightType type, glm::vec3 at, glm::vec3 pointsAt, float intensity) {
        GameObject* g = world.createObject("light");
        g->transform()->setPosition(at);
        g->transform()->lookAt(pointsAt);
        auto* l = g->addComponent<Light>();
        l->lightType = type;
        l->intensity = intensity;
        return l;
    }
    // The colour at a world point as the camera sees it on a 1280x720 target.
    glm::vec3 seen(const RgbaImage& image, glm::vec3 p) const {
        const CameraView v = CameraView::of(*camera, 1280.f / 720.f);
        const glm::vec4 c = v.viewProjection * glm::vec4(p, 1.f);
        // Dividing by w gives coordinates from -1 to 1, which are moved to 0 to 1 and then to
        // pixels: a point in the middle of the view, at (0, 0), lands on pixel (640, 360). Nothing
        // tests whether the point is on screen or hidden, so the caller has to choose points the
        // camera can see.
        return colorAt(image, int((c.x / c.w * 0.5f + 0.5f) * 1280), int((c.y / c.w * 0.5f + 0.5f) * 720));
    }
};

float luma(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class RendererTest : public GlFixture {};

TEST_F(RendererTest, ShadowsDarkenWhatTheSunCannotReach) {
    struct Row {
        const char* what;
        LightShadows shadows;
        int quality;
        bool receive;
        bool shadowed;
    };
    const Row rows[] = {
        {"soft shadows at medium quality", LightShadows::Soft, 1, true, true},
        {"hard shadows at low quality", LightShadows::Hard, 0, true, true},
        {"a light without shadows", LightShadows::None, 2, true, false},
        {"the lowest quality draws none", LightShadows::Soft, 3, true, false},
        {"a floor that receives none", LightShadows::Soft, 1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Stage s;
        s.mesh(PrimitiveMesh::Box, {0, 1.5f, 0}, glm::vec3(1.f), Color::white());
        Light* sun = s.light(LightType::Directional, {0, 10, 0}, {0, 0, 0}, 1.f);
        sun->shadows = row.shadows;
        s.floor->receiveShadows = row.receive;
        s.world.service<QualitySettings>().setQualityLevel(row.quality);
        const RgbaImage image = frame(s.world);
        // The box spans y 1 to 2 and, with the sun overhead, shades x and z from -0.5 to 0.5. The
        // view ray to (0, 0, 0.2) is at z -0.83 when it passes y 1, in front of the box, so the
        // shaded floor itself is sampled; x 2.5 lies clear of the shadow.
        const float under = luma(s.seen(image, {0, 0, 0.2f})), beside = luma(s.seen(image, {2.5f, 0, 0.2f}));
        // Without this a black frame would satisfy the rows that expect no shadow, since both
        // samples would be equal.
        EXPECT_GT(beside, 150.f) << "the floor is lit";
        if (row.shadowed) EXPECT_LT(under, beside * 0.6f);
        else EXPECT_NEAR(under, beside, 6.f);
    }
}

TEST_F(RendererTest, TheFlashlightLightsItsConeAndCastsShadows) {
    Stage s;
    s.settings->ambientLight = Color::black();
    // Held off to the side, so the camera sees the shadow the sphere casts.
    Light* flashlight = s.light(LightType::Spot, {5, 6, -3}, {0, 0, 0}, 2.f);
    flashlight->spotAngle = 20.f;
    flashlight->range = 20.f;
    flashlight->shadows = LightShadows::Hard;
    s.mesh(PrimitiveMesh::Sphere, {0, 0.5f, 0.5f}, glm::vec3(0.6f), Color::white());
    // The line from the light through the sphere's centre (0, 0.5, 0.5) meets the floor at about
    // (-0.45, 0, 0.82), the shadow sample. Seen from the light, that point and lit are within 5
    // degrees of the axis, while outside is about 28 degrees off it.
    const glm::vec3 lit{0.6f, 0, -0.3f}, shadow{-0.45f, 0, 0.82f}, outside{4.f, 0, 0};
    RgbaImage image = frame(s.world);
    EXPECT_GT(luma(s.seen(image, lit)), 100.f) << "inside the cone";
    EXPECT_LT(luma(s.seen(image, outside)), 3.f) << "outside the cone it stays dark";
    EXPECT_LT(luma(s.seen(image, shadow)), luma(s.seen(image, lit)) * 0.3f) << "the sphere's shadow";
    flashlight->setEnabled(false);
    image = frame(s.world);
    EXPECT_LT(luma(s.seen(image, lit)), 3.f) << "switched off";
}

TEST_F(RendererTest, FogFadesDistanceIntoItsColour) {
    struct Row {
        FogMode mode;
        float density;
        bool nearClear;
    };
    // The near face is 4.5 units away and the far one 43. Linear fog runs from 10 to 30, so it
    // misses the first and swallows the second. By the usual formulas exponential fog leaves
    // exp(-0.54), about 0.58, of the near box's colour and the squared form exp(-0.05), about
    // 0.95, while both leave under 0.01 of the far one's.
    const Row rows[] = {{FogMode::Linear, 0.f, true}, {FogMode::Exponential, 0.12f, false},
                        {FogMode::ExponentialSquared, 0.05f, true}};
    const glm::vec3 fog{0.6f, 0.1f, 0.1f};
    // Worked out apart from the renderer: linear 0.6 encodes to about 0.798, which times 255 is
    // 203, and 0.1 encodes to about 0.349, which gives 89.
    const glm::vec3 fogOnScreen{203, 89, 89};  // the fog colour in sRGB
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mode));
        Stage s;
        s.settings->ambientLight = Color::white();
        s.settings->fog = true;
        s.settings->fogMode = row.mode;
        s.settings->fogColor = {fog.r, fog.g, fog.b, 1};
        s.settings->fogDensity = row.density;
        s.settings->fogStartDistance = 10.f;
        s.settings->fogEndDistance = 30.f;
        s.camera->transform()->setPosition({0, 1, -5});
        s.camera->transform()->lookAt({0, 1, 0});
        s.floor->setEnabled(false);
        s.mesh(PrimitiveMesh::Box, {-1, 1, 0}, glm::vec3(1.f), Color::white());   // 5 m away
        s.mesh(PrimitiveMesh::Box, {6, 1, 40}, glm::vec3(4.f), Color::white());   // 45 m away
        const RgbaImage image = frame(s.world);
        const glm::vec3 nearBox = s.seen(image, {-1, 1, -0.5f}), farBox = s.seen(image, {6, 1, 38});
        EXPECT_NEAR(farBox.r, fogOnScreen.r, 6.f) << "far away only the fog is seen";
        EXPECT_NEAR(farBox.g, fogOnScreen.g, 6.f);
        if (row.nearClear) EXPECT_GT(nearBox.g, 240.f) << "near objects keep their colour";
        else EXPECT_LT(nearBox.g, 230.f) << "exponential fog starts at the camera";
    }
}

TEST_F(RendererTest, DissolveCutsAwayByNoiseObjectByObject) {
    Stage s;
    s.settings->ambientLight = Color::white();
    s.floor->setEnabled(false);
    s.camera->clearFlags = CameraClearFlags::SolidColor;
    s.camera->clearColor = Color::black();
    MeshRenderer* left = s.mesh(PrimitiveMesh::Box, {-1.6f, 0, 0}, glm::vec3(3.f), Color::white());
    MeshRenderer* right = s.mesh(PrimitiveMesh::Box, {1.6f, 0, 0}, glm::vec3(3.f), Color::white());
    // Samples a grid on the top face, 1.5 above the centre of a box 3 wide, and returns the share
    // still white. Reaching only 1.2 from the centre keeps the samples off the edges, and the
    // black background makes removed spots fail the limit of 200.
    const auto covered = [&](const RgbaImage& image, glm::vec3 centre) {
        int white = 0, all = 0;
        for (float x = -1.2f; x <= 1.2f; x += 0.1f)
            for (float z = -1.2f; z <= 1.2f; z += 0.1f, ++all)
                white += s.seen(image, centre + glm::vec3(x, 1.5f, z)).r > 200 ? 1 : 0;
        return float(white) / float(all);
    };
    EXPECT_GT(covered(frame(s.world), {-1.6f, 0, 0}), 0.99f);
    // The value acts as the share that remains: below, 0 leaves nothing and 0.8 leaves more than
    // 0.5 does. A material on which it was not set is drawn whole.
    left->material.setFloat("_DissolveAmount", 0.5f);
    RgbaImage image = frame(s.world);
    const float half = covered(image, {-1.6f, 0, 0});
    EXPECT_GT(half, 0.15f);
    EXPECT_LT(half, 0.85f);
    EXPECT_GT(covered(image, {1.6f, 0, 0}), 0.99f) << "the other box keeps its own material";
    left->material.setFloat("_DissolveAmount", 0.f);
    right->material.setFloat("_DissolveAmount", 0.8f);
    image = frame(s.world);
    EXPECT_LT(covered(image, {-1.6f, 0, 0}), 0.01f);
    EXPECT_GT(covered(image, {1.6f, 0, 0}), half) << "less dissolved, more left";
}

TEST_F(RendererTest, QualityLevelsChangeScaleShadowsAndLights) {
    // One world serves all the levels, so each step switches a renderer already in use, and the
    // counts also show that the level before leaves nothing behind.
    World world;
    RenderTestScene scene(world);
    GameObject* hand = world.createObject("Flashlight", scene.camera->transform());
    auto* flashlight = hand->addComponent<Light>();
    flashlight->lightType = LightType::Spot;
    flashlight->shadows = LightShadows::Hard;
    flashlight->range = 15.f;
    auto& quality = world.service<QualitySettings>();
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        SCOPED_TRACE(quality.level(level)->name);
        quality.setQualityLevel(level);
        frame(world);
        const RenderStats& stats = renderer->stats();
        const QualityLevel& q = quality.current();
        EXPECT_EQ(stats.sceneWidth, int(std::lround(1280 * q.renderScale)));
        EXPECT_EQ(stats.sceneHeight, int(std::lround(720 * q.renderScale)));
        // Two cascades for the moon and one map for the flashlight, unless the level has no shadows.
        EXPECT_EQ(stats.shadowMaps, q.shadows == ShadowQuality::Disabled ? 0u : 3u);
        // The sun is a full light at each level, and the flashlight and lamp share the
        // pixelLightCount places: a count of 1 gives 2 full lights and 1 simple one, a count of 4
        // gives 3 and 0.
        EXPECT_EQ(stats.pixelLights, 1u + std::min<std::size_t>(std::size_t(q.pixelLightCount), 2u));
        EXPECT_EQ(stats.pixelLights + stats.simpleLights, 3u) << "moon, flashlight, lamp";
    }
}

// A lamp just before a doorway's lintel, as at the house's front door: at the level with one
// full light the flashlight takes it and the lamp is a simple light, which must still light the
// lintel and the wall beside it alike, with no seam between the two boxes.
TEST_F(RendererTest, ASimpleLightIsContinuousAcrossTheSeamOfTwoBoxes) {
    Stage s;
    s.floor->gameObject()->setActive(false);
    s.camera->transform()->setPosition({0, 3.5f, -6});
    s.camera->transform()->lookAt({0, 3.5f, 0});
    // The lintel spans x -0.7 to 0.7 and the wall x -8.15 to -0.7, so they meet at x -0.7 with
    // their front faces both at z -0.15.
    s.mesh(PrimitiveMesh::Box, {0, 4.1f, 0}, {1.4f, 3.6f, 0.3f}, {0.5f, 0.5f, 0.5f, 1});    // the lintel
    s.mesh(PrimitiveMesh::Box, {-4.425f, 2.95f, 0}, {7.45f, 5.9f, 0.3f}, {0.5f, 0.5f, 0.5f, 1});  // the wall
    // This light stands at the camera but points sideways, so at level 0 it claims the one full
    // light without brightening the places sampled below.
    s.light(LightType::Spot, {0, 3.5f, -6}, {6, 0, -6}, 2.f)->range = 18.f;
    Light* lamp = s.light(LightType::Point, {0, 2.5f, -0.7f}, {0, 2.5f, 0}, 0.7f);
    lamp->range = 6.f;
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        s.world.service<QualitySettings>().setQualityLevel(level);
        const RgbaImage image = frame(s.world);
        EXPECT_EQ(renderer->stats().simpleLights, level == 0 ? 1u : 0u);
        for (float y : {3.f, 4.5f}) {
            const float lintel = luma(s.seen(image, {-0.6f, y, -0.16f}));
            const float wall = luma(s.seen(image, {-0.8f, y, -0.16f}));
            EXPECT_GT(lintel, 0.1f) << "the lamp lights the lintel at " << y;
            EXPECT_NEAR(wall, lintel, 0.1f * lintel) << "a seam at height " << y;
        }
    }
}

TEST_F(RendererTest, ObjectsOfOneMeshAndMaterialShareOneDraw) {
    Stage s;
    s.light(LightType::Directional, {0, 10, 0}, {0, 0, 0}, 1.f)->shadows = LightShadows::Hard;
    // Calls add to the same Stage, so the second one brings the crates to 200 and, with the floor,
    // the meshes to 201. Its grid starts over and repeats the places of the first five, which
    // makes no difference to the counts. Crate 23 sits in column 3 and row 2, at x -1 and z -1.
    const auto drawsWith = [&](int crates) {
        for (int i = 0; i < crates; ++i)
            s.mesh(PrimitiveMesh::Box, {float(i % 10) * 0.5f - 2.5f, 0.2f, float(i / 10) * 0.5f - 2.f},
                   glm::vec3(0.3f), {0.5f, 0.4f, 0.3f, 1});
        frame(s.world);
        // The lambda returns a copy, so few keeps its numbers when the second frame is drawn.
        return renderer->stats();
    };
    const RenderStats few = drawsWith(5);
    const RenderStats many = drawsWith(195);
    EXPECT_EQ(many.meshesDrawn, 201u);
    EXPECT_EQ(many.meshBatches, 2u) << "the floor and all the crates";
    EXPECT_EQ(many.drawCalls, few.drawCalls) << "two hundred crates cost what five do";
}

}  // namespace
}  // namespace render_test
