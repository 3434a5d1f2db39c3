// Which lights a frame shades in full, as simple lights or not at all, and which get shadow maps.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/gl/FrameLights.h"

namespace {

using namespace platform;

// Each light gets a range of 5, so its distance from the eye and its intensity are what set it
// apart from others of its type. The spot angle and the direction keep their defaults.
Light* addLight(World& world, const char* name, LightType type, glm::vec3 position, float intensity = 1.f,
                LightShadows shadows = LightShadows::None) {
    GameObject* g = world.createObject(name);
    g->transform()->setPosition(position);
    auto* l = g->addComponent<Light>();
    l->lightType = type;
    l->intensity = intensity;
    l->range = 5.f;
    l->shadows = shadows;
    return l;
}

// Keeps the order and drops the rest of each entry, so one comparison checks both which lights
// were chosen and how they were sorted.
std::vector<const Light*> lightsOf(const std::vector<FrameLight>& frame) {
    std::vector<const Light*> out;
    for (const FrameLight& f : frame) out.push_back(f.light);
    return out;
}

QualityLevel level(int pixelLights, ShadowQuality shadows = ShadowQuality::All) {
    QualityLevel q;
    q.pixelLightCount = pixelLights;
    q.shadows = shadows;
    return q;
}

TEST(FrameLightsTest, TheSunAndTheNearestLightsAreInFullTheNextAsSimpleLights) {
    World world;
    const glm::vec3 eye{0, 1.7f, 0};
    // The lights are created out of distance order, so an expected list in order of distance
    // cannot come from the order of creation. At 60 with a range of 5, this one's reach starts at
    // about 55, past the view distance of 50.
    Light* far = addLight(world, "far", LightType::Point, {0, 0, 60});
    Light* p3 = addLight(world, "p3", LightType::Point, {0, 0, 14});
    Light* p1 = addLight(world, "p1", LightType::Point, {0, 0, 8});
    Light* moon = addLight(world, "moon", LightType::Directional, {}, 0.3f);
    Light* sun = addLight(world, "sun", LightType::Directional, {}, 0.8f);
    Light* flashlight = addLight(world, "flashlight", LightType::Spot, eye, 2.f);
    Light* p2 = addLight(world, "p2", LightType::Point, {0, 0, 11});
    Light* p4 = addLight(world, "p4", LightType::Point, {0, 0, 17});
    Light* p5 = addLight(world, "p5", LightType::Point, {0, 0, 20});
    // This light and the next stand nearer than the other point lights, so they would lead the
    // point lights in the lists below if zero intensity or a disabled component did not rule them
    // out.
    addLight(world, "dark", LightType::Point, {0, 0, 2}, 0.f);
    addLight(world, "off", LightType::Point, {0, 0, 2})->setEnabled(false);

    FrameLights frame;
    // The sun comes on top of the pixel light count: 2 gives the sun plus flashlight and moon. The
    // next four become simple lights, which leaves p5 out altogether.
    frame.select(world, eye, 50.f, level(2));
    // Inside their reach the flashlight and the second directional light tie at 0 m: the
    // brighter one goes first.
    EXPECT_EQ(lightsOf(frame.pixel()), (std::vector<const Light*>{sun, flashlight, moon}));
    EXPECT_EQ(lightsOf(frame.simple()), (std::vector<const Light*>{p1, p2, p3, p4}));

    // With one place fewer, the moon moves to the head of the simple lights and pushes p4 off the
    // end, since that list still holds four.
    frame.select(world, eye, 50.f, level(1));
    EXPECT_EQ(lightsOf(frame.pixel()), (std::vector<const Light*>{sun, flashlight})) << "the lowest level";
    EXPECT_EQ(lightsOf(frame.simple()), (std::vector<const Light*>{moon, p1, p2, p3}));

    // A count of 20 is more than a frame takes. The sun, moon, flashlight and p1 to p5 make eight
    // lights, which fill the frame exactly and leave none to be simple.
    frame.select(world, eye, 50.f, level(20));
    EXPECT_EQ(frame.pixel().size(), std::size_t(FrameLights::kMaxPixelLights));
    EXPECT_EQ(lightsOf(frame.simple()), (std::vector<const Light*>{})) << "p5 is the eighth; 'far' is out of view";
    EXPECT_EQ(frame.pixel().back().light, p5);
    for (const FrameLight& f : frame.pixel()) EXPECT_NE(f.light, far);
}

TEST(FrameLightsTest, ShadowMapsGoToTheSunAndOneSpotLightAsTheLevelAllows) {
    World world;
    const glm::vec3 eye{0, 1.7f, 0};
    addLight(world, "sun", LightType::Directional, {}, 1.f, LightShadows::Soft);
    addLight(world, "flashlight", LightType::Spot, eye, 1.f, LightShadows::Hard);
    addLight(world, "lamp spot", LightType::Spot, {0, 0, 3}, 1.f, LightShadows::Soft);
    // This torch and the lamp spot above also ask for shadows, so when they get no map it is the
    // selection that refuses them.
    addLight(world, "torch", LightType::Point, {0, 0, 1}, 1.f, LightShadows::Hard);

    struct Row {
        ShadowQuality quality;
        float distance;
        ShadowSlot sun, flashlight;
        bool sunSoft;
    };
    const Row rows[] = {
        {ShadowQuality::All, 40.f, ShadowSlot::Directional, ShadowSlot::Spot, true},
        {ShadowQuality::HardOnly, 40.f, ShadowSlot::Directional, ShadowSlot::Spot, false},
        {ShadowQuality::Disabled, 40.f, ShadowSlot::None, ShadowSlot::None, false},
        {ShadowQuality::All, 0.f, ShadowSlot::None, ShadowSlot::None, false},
    };
    for (const Row& row : rows) {
        // Four places are enough for all the lights here, so a missing shadow is never due to a
        // light having been dropped from the list.
        QualityLevel q = level(4, row.quality);
        // The last row has full shadow quality but a distance of zero, which alone is enough to
        // take away both maps.
        q.shadowDistance = row.distance;
        FrameLights frame;
        frame.select(world, eye, 50.f, q);
        // The checks below index into this list, so a wrong size has to end the test here.
        ASSERT_EQ(frame.pixel().size(), 4u);
        EXPECT_EQ(frame.pixel()[0].shadow, row.sun);
        // The sun asks for soft shadows. Under HardOnly it keeps its map and loses only the
        // softness.
        EXPECT_EQ(frame.pixel()[0].softShadows, row.sunSoft);
        EXPECT_EQ(frame.pixel()[1].light->gameObject()->name(), "flashlight");
        EXPECT_EQ(frame.pixel()[1].shadow, row.flashlight);
        EXPECT_FALSE(frame.pixel()[1].softShadows) << "the flashlight asks for hard shadows";
        for (std::size_t i = 2; i < frame.pixel().size(); ++i)
            EXPECT_EQ(frame.pixel()[i].shadow, ShadowSlot::None) << "one spot map; no maps for point lights";
    }
}

TEST(FrameLightsTest, TheShippedLowestLevelStillLightsTheFlashlightPerPixel) {
    World world;
    const glm::vec3 eye{0, 1.7f, 0};
    addLight(world, "sun", LightType::Directional, {}, 0.5f, LightShadows::Soft);
    // The lamp is about 1.8 from the eye, within its range of 5, so it ties with the flashlight at
    // distance 0. The flashlight wins the single place by its intensity of 2 against 1.
    addLight(world, "lamp", LightType::Point, {0, 0, 0.5f});
    Light* flashlight = addLight(world, "flashlight", LightType::Spot, eye, 2.f, LightShadows::Hard);
    QualitySettings quality(world);
    quality.setQualityLevel(3);
    FrameLights frame;
    frame.select(world, eye, 35.f, quality.current());
    ASSERT_EQ(frame.pixel().size(), 2u);
    EXPECT_EQ(frame.pixel()[1].light, flashlight);
    // The flashlight does ask for hard shadows, so the empty slot is the level's doing.
    EXPECT_EQ(frame.shadowed(ShadowSlot::Spot), nullptr) << "the lowest level draws no shadows";
}

}  // namespace
