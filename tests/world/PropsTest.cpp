// The level's props: the lift switch, the falling prop, the dissolving barricade, the flickering
// lamp, the colour of the health bar, the orbit and the flashlight between head and hand.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/ShooterMeleeInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "world/EmisiveColor.h"
#include "world/FlashLightScript.h"
#include "world/HealhColorChange.h"
#include "world/KinematicFalse.h"
#include "world/Lift.h"
#include "world/WoodDisolve.h"
#include "world/rotate.h"

namespace {

using namespace platform;

// Fifty frames make a second, so a frame count in these tests times 0.02 is the play time: 125
// frames are 2.5 s.
constexpr float kFrame = 0.02f;

class PropsTest : public ::testing::Test {
protected:
    void frames(int n, float dt = kFrame) { world.runFrames(n, dt); }
    GameObject* make(const char* name) { return world.createObject(name); }

    World world;
    LogCapture log;
};

// Each press runs the list for the present IsUp and then flips it. Three presses from true give U,
// D, U and leave it false; an odd count is what makes the final value the opposite of the first.
TEST_F(PropsTest, LiftButtonAlternatesStartingFromTheEditorValue) {
    for (const bool startsUp : {true, false}) {
        auto* lift = make("Lift")->addComponent<gloam::Lift>();
        lift->IsUp = startsUp;
        std::vector<char> ran;
        lift->LiftUp.addListener([&](const Arg&) { ran.push_back('U'); });
        lift->LiftDown.addListener([&](const Arg&) { ran.push_back('D'); });
        lift->LiftButton();
        lift->LiftButton();
        lift->LiftButton();
        const std::vector<char> expected = startsUp ? std::vector<char>{'U', 'D', 'U'} : std::vector<char>{'D', 'U', 'D'};
        EXPECT_EQ(ran, expected) << "starting up: " << startsUp;
        EXPECT_EQ(lift->IsUp, !startsUp);
    }
}

TEST_F(PropsTest, FallingPropIsHandedToThePhysicsOnlyWhenTold) {
    GameObject* g = make("Vase");
    auto* body = g->addComponent<Rigidbody>();
    body->isKinematic = true;
    auto* prop = g->addComponent<gloam::KinematicFalse>();
    frames(1);
    // The test never assigns rb, so the component has to have found the body on its own object by
    // the end of the first frame.
    EXPECT_EQ(prop->rb.get(), body);
    EXPECT_TRUE(body->isKinematic);
    prop->KIFalse();
    EXPECT_FALSE(body->isKinematic);
}

class BarricadeTest : public PropsTest {
protected:
    // Each plank is an object of its own, not a child of the barricade, so its material can still
    // be read after the barricade is gone.
    void build(int renderers, float startAmount) {
        barricade = make("Barricade");
        wood = barricade->addComponent<gloam::WoodDisolve>();
        for (int i = 0; i < renderers; ++i) {
            auto* r = make("Plank")->addComponent<MeshRenderer>();
            r->material.setFloat("_DissolveAmount", startAmount);
            planks.push_back(r);
            wood->mesh.push_back(r);
        }
    }
    GameObject* barricade = nullptr;
    gloam::WoodDisolve* wood = nullptr;
    std::vector<MeshRenderer*> planks;
};

// The amount falls from 1 to 0 at a fifth per second, so 2.5 s leave 0.5 on both planks.
TEST_F(BarricadeTest, DissolvesEveryPlankOverFiveSecondsAndIsThenRemoved) {
    build(2, 1.f);
    frames(10);
    EXPECT_FLOAT_EQ(planks[1]->material.getFloat("_DissolveAmount"), 1.f) << "nothing happens before it is told";
    wood->DissolveTrue();
    frames(125);  // 2.5 s
    EXPECT_NEAR(planks[0]->material.getFloat("_DissolveAmount"), 0.5f, 0.01f);
    EXPECT_NEAR(planks[1]->material.getFloat("_DissolveAmount"), 0.5f, 0.01f);
    // The Ref turns false once the object is destroyed; the raw barricade pointer could not tell.
    const Ref<GameObject> alive(barricade);
    // 125 and 120 frames make 4.9 s, just short of the end; the next ten pass it at 5.1 s.
    frames(120);
    EXPECT_TRUE(alive) << "still visible just before five seconds";
    frames(10);
    EXPECT_FALSE(alive);
    EXPECT_FLOAT_EQ(planks[1]->material.getFloat("_DissolveAmount"), 0.f);
}

// Nearly zero already counts as dissolved: at a fifth per second one frame takes only 0.004 off
// the 0.005, and the barricade still has to go.
TEST_F(BarricadeTest, StartingAlreadyDissolvedIsRemovedInTheFirstFrame) {
    build(1, 0.005f);
    frames(1);
    wood->DissolveTrue();
    const Ref<GameObject> alive(barricade);
    frames(1);
    EXPECT_FALSE(alive);
}

// A null entry must be skipped, and a list with no usable renderer must not count as finished. The
// 300 frames are 6 s, longer than a full dissolve, and the list is then emptied while the dissolve
// is still switched on.
TEST_F(BarricadeTest, WithoutRenderersNothingHappens) {
    build(0, 1.f);
    wood->mesh.push_back(nullptr);
    wood->DissolveTrue();
    const Ref<GameObject> alive(barricade);
    frames(300);
    EXPECT_TRUE(alive);
    wood->mesh.clear();
    frames(10);
    EXPECT_TRUE(alive);
}

TEST_F(PropsTest, LampGlowStaysFiniteAtGameStartAndFadesWithPlayTime) {
    auto* renderer = make("Lamp")->addComponent<MeshRenderer>();
    auto* lamp = renderer->gameObject()->addComponent<gloam::EmisiveColor>();
    // Called by hand, before the world has run a frame, so that the play time is still zero.
    lamp->start();
    lamp->update();  // no game time has passed yet
    const Color first = renderer->material.getColor("_EmissionColor");
    for (const float c : {first.r, first.g, first.b, first.a}) EXPECT_TRUE(std::isfinite(c));
    // The fade fits one over the play time, 0.1 after 10 s. At time zero that quotient is not
    // finite, so the first colour has to be held at 1.
    EXPECT_FLOAT_EQ(first.a, 1.f);
    frames(500);  // 10 s
    const Color later = renderer->material.getColor("_EmissionColor");
    EXPECT_NEAR(later.a, 0.1f, 0.001f);
    // The brightest channel before the fade lies between 0.5 and 1; times 0.1 that gives 0.05 to
    // 0.1, with a little slack for rounding.
    EXPECT_LE(std::max({later.r, later.g, later.b}), 0.1001f);
    EXPECT_GE(std::max({later.r, later.g, later.b}), 0.0499f) << "value at least 0.5 before the fade";
}

TEST_F(PropsTest, HealthBarColourFollowsItsFillAndKeepsItOnTheBoundaries) {
    const Color previous{0.1f, 0.2f, 0.3f, 1.f};
    struct Case {
        float fill;
        int r, g, b;  // -1: the previous colour kept
    };
    // Green holds from 0.75 upwards, the next colour between 0.5 and 0.75, the third between 0.25
    // and 0.5, and red below 0.25. Exactly 0.5 and exactly 0.25 belong to no band, so there the
    // previous colour is handed back.
    const Case cases[] = {{1.f, 87, 214, 0},   {0.75f, 87, 214, 0}, {0.7499f, 242, 225, 2}, {0.5f, -1, -1, -1},
                          {0.4f, 214, 128, 0}, {0.25f, -1, -1, -1}, {0.2499f, 219, 0, 0},   {0.f, 219, 0, 0}};
    for (const Case& c : cases) {
        const Color got = gloam::HealhColorChange::colourFor(c.fill, previous);
        if (c.r < 0) {
            EXPECT_EQ(got, previous) << "fill " << c.fill;
            continue;
        }
        EXPECT_NEAR(got.r * 255.f, float(c.r), 0.01f) << "fill " << c.fill;
        EXPECT_NEAR(got.g * 255.f, float(c.g), 0.01f) << "fill " << c.fill;
        EXPECT_NEAR(got.b * 255.f, float(c.b), 0.01f) << "fill " << c.fill;
        EXPECT_FLOAT_EQ(got.a, 1.f);
    }
}

TEST_F(PropsTest, HealthBarRecoloursItsImageEveryFrame) {
    GameObject* bar = make("Bar");
    auto* image = bar->addComponent<Image>();
    bar->addComponent<gloam::HealhColorChange>();
    image->setFillAmount(0.2f);
    frames(1);
    EXPECT_NEAR(image->color.r * 255.f, 219.f, 0.01f);
    // A half has no colour of its own, so the image keeps the red that the 0.2 fill gave it a
    // frame earlier.
    image->setFillAmount(0.5f);
    frames(1);
    EXPECT_NEAR(image->color.r * 255.f, 219.f, 0.01f) << "at exactly a half the red stays";
    image->setFillAmount(0.9f);
    frames(1);
    EXPECT_NEAR(image->color.g * 255.f, 214.f, 0.01f);
}

// The speed is degrees per frame, not per second: two frames of 90 make a half turn about the
// vertical through the centre, taking x from 3 to 1 and leaving the height at 1. After a half turn
// the direction of rotation no longer shows.
TEST_F(PropsTest, OrbitTurnsAFixedAngleEveryFrameWhateverTheFrameTime) {
    GameObject* centre = make("Centre");
    centre->transform()->setPosition({2.f, 0.f, 0.f});
    GameObject* hazard = make("Hazard");
    hazard->transform()->setPosition({3.f, 1.f, 0.f});
    auto* orbit = hazard->addComponent<gloam::rotate>();
    orbit->rotationPoint = centre->transform();
    orbit->rotSpeed = 90.f;
    // The frame times differ on purpose. A turn scaled by time would come to 0.9 and 4.5 degrees,
    // nowhere near the far side.
    frames(1, 0.01f);
    frames(1, 0.05f);
    const glm::vec3 p = hazard->transform()->position();
    EXPECT_NEAR(p.x, 1.f, 1e-4f);
    EXPECT_NEAR(p.y, 1.f, 1e-4f);
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
}

// The local offset is what survives the change of parent, not the place in the world: the light
// jumps from (0, 1.8, 0.2) at the head to (0.4, 1.3, 0.5) at the hand.
TEST_F(PropsTest, FlashlightMovesToTheHandWhileAimingAndKeepsItsLocalPlace) {
    GameObject* player = make("Player");
    auto* character = player->addComponent<PlayerCharacter>();
    auto* input = player->addComponent<ShooterMeleeInput>();
    input->character = character;
    GameObject* head = make("Head");
    head->transform()->setPosition({0.f, 1.7f, 0.f});
    GameObject* hand = make("Hand");
    hand->transform()->setPosition({0.4f, 1.2f, 0.3f});
    GameObject* light = make("Flashlight");
    light->transform()->setParent(head->transform(), false);
    light->transform()->setLocalPosition({0.f, 0.1f, 0.2f});
    auto* script = player->addComponent<gloam::FlashLightScript>();
    script->flashLight = light;
    script->headBonePosition = head->transform();
    script->HandBonePosition = hand->transform();
    frames(1);
    EXPECT_EQ(light->transform()->parent(), head->transform());
    character->isAiming = true;
    frames(1);
    EXPECT_EQ(light->transform()->parent(), hand->transform());
    EXPECT_NEAR(glm::distance(light->transform()->localPosition(), glm::vec3(0.f, 0.1f, 0.2f)), 0.f, 1e-5f);
    // The aim is looked at again while playing, so one frame after it ends the light is back on
    // the head.
    character->isAiming = false;
    frames(1);
    EXPECT_EQ(light->transform()->parent(), head->transform());
}

}  // namespace
