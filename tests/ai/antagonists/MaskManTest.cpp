// The masked man: his roaming ticks and the one strike of each attack phase, the glide and its
// real-time phases, the blow's reach, death into the ragdoll, and the references a level may
// leave out. The template as levels place it: the attack clip deals the blow and sends him
// roaming again, and a follower's shot reaches him through his target marker. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ai/antagonists/MaskMan.h"
#include "ai/squad/IAmZombie.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace {

using namespace platform;
using gloam::MaskMan;

// This is the step handed to every runFrames call below. kPerSecond is its inverse (50 x 0.02 s =
// 1 s), so change the two together or every timing in the tests shifts.
constexpr float kFrame = 0.02f;
constexpr int kPerSecond = 50;

// The hunter stays inactive until wake(), so a test can still alter the brain's fields after
// SetUp. The roaming points lie on the x axis, while the marker (z = -10) and the spot near the
// player (z = 18) lie on the z axis, so gliding to a point and gliding to the marker are easy to
// tell apart.
class MaskManTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from overwriting each other's
        // controller. The unnamed stream below closes at the end of its statement, so the whole
        // text is on disk before the animator is given the path. No transition leads out of
        // Attack, so once triggered that state holds for the rest of a test.
        controllerPath = std::filesystem::temp_directory_path() / ("gloam-maskman-" + std::to_string(::getpid()) + ".json");
        // The attack state has no events: the tests call EndAttack and MoveAgain themselves.
        std::ofstream(controllerPath) << R"({
          "parameters": [ { "name": "Attack", "type": "trigger" }, { "name": "Die", "type": "bool" } ],
          "layers": [ { "name": "Base Layer", "defaultState": "Glide",
            "states": [ { "name": "Glide", "length": 1.0, "loop": true },
                        { "name": "Attack", "length": 5.0, "loop": true } ],
            "transitions": [ { "from": "Glide", "to": "Attack", "duration": 0,
                               "conditions": [ { "parameter": "Attack", "mode": "if" } ] } ] } ] })";
        ellie = world.createObject("Ellie");
        ellie->setTag("Player");
        ellie->transform()->setPosition({0.f, 0.f, 20.f});
        character = ellie->addComponent<PlayerCharacter>();
        // With blowDamage at 30, one blow leaves 70, the figure the reach test expects.
        character->maxHealth = character->currentHealth = 100.f;

        pointA = world.createObject("Point A")->transform();
        pointB = world.createObject("Point B")->transform();
        pointA->setPosition({10.f, 0.f, 0.f});
        pointB->setPosition({-10.f, 0.f, 0.f});
        marker = world.createObject("Attack Goal")->transform();
        marker->setPosition({0.f, 0.f, -10.f});
        nearPlayer = world.createObject("Near Player")->transform();
        nearPlayer->setPosition({0.f, 0.f, 18.f});
        // Under an inactive holder: the template itself is active, and so are its copies.
        GameObject* holder = world.createObject("Ragdoll Holder");
        holder->setActive(false);
        ragdoll = world.createObject("Mask Ragdoll", holder->transform());

        GameObject* canvas = world.createObject("HUD");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        GameObject* bar = world.createObject("Mask Health", canvas->transform());
        bar->addComponent<RectTransform>()->sizeDelta = {200.f, 20.f};
        bar->setActive(false);
        slider = bar->addComponent<Slider>();

        hunter = world.createObject("Masked Man");
        hunter->setActive(false);
        animator = hunter->addComponent<Animator>();
        animator->controller = AssetRef{controllerPath.string()};
        audio = hunter->addComponent<AudioSource>();
        brain = hunter->addComponent<MaskMan>();
        brain->speed = 2.f;
        brain->points = {pointA, pointB};
        brain->delayPerPoint = 1.f;
        // 4.5 s falls halfway between the ticks at 4 s and 5 s, so a frame of rounding cannot move
        // a tick into the other phase.
        brain->attackTime = 4.5f;
        brain->target = marker;
        brain->localTarget = nearPlayer;
        brain->ellie = ellie->transform();
        brain->hitPoints = 100;
        brain->HealthSlider = slider;
        brain->MaskRagdoll.root = ragdoll;
        brain->audioSource = audio;
        brain->shok = AssetRef{"audio/click.wav"};
        brain->blowDamage.damageValue = 30;
    }
    void TearDown() override { std::filesystem::remove(controllerPath); }

    void wake() { hunter->setActive(true); }
    // Runs n frames and counts the shock sounds that began in them (the clip lasts two frames).
    int framesCountingShocks(int n) {
        // Counts the change from silent to playing, so a clip heard in two frames in a row counts
        // once. Two sounds with no silent frame between them would also count as one.
        int shocks = 0;
        for (int i = 0; i < n; ++i) {
            // One frame at a time, because a longer run could step right over a clip of two
            // frames.
            world.runFrames(1, kFrame);
            const bool now = shockPlaying();
            if (now && !shockWas_) ++shocks;
            shockWas_ = now;
        }
        return shocks;
    }
    bool shockPlaying() {
        // Looks for part of the name, so the folder and extension the mixer reports do not matter.
        for (const std::string& clip : world.service<AudioService>().mixer().playingClipNames())
            if (clip.find("click") != std::string::npos) return true;
        return false;
    }
    glm::vec3 at() const { return hunter->transform()->position(); }

    std::filesystem::path controllerPath;
    World world;
    GameObject* ellie = nullptr;
    PlayerCharacter* character = nullptr;
    Transform* pointA = nullptr;
    Transform* pointB = nullptr;
    Transform* marker = nullptr;
    Transform* nearPlayer = nullptr;
    GameObject* ragdoll = nullptr;
    Slider* slider = nullptr;
    GameObject* hunter = nullptr;
    Animator* animator = nullptr;
    AudioSource* audio = nullptr;
    MaskMan* brain = nullptr;
    // Kept between calls, so a sound that is still playing when one count ends is not counted
    // again by the next.
    bool shockWas_ = false;
};

TEST_F(MaskManTest, TicksRoamWithAShockThenTheFirstTickAfterThePhaseStrikesOnce) {
    wake();
    // Stopping 0.1 s short of the first tick puts each later boundary 0.1 s before a tick too: the
    // counts end at 0.9, 4.9, 5.9 and 8.9 s, never on a tick.
    EXPECT_EQ(framesCountingShocks(kPerSecond - 5), 0) << "the first tick comes after 1 s";
    EXPECT_TRUE(brain->isMoviing);
    EXPECT_EQ(framesCountingShocks(4 * kPerSecond), 4) << "ticks at 1, 2, 3 and 4 s roam";
    EXPECT_FALSE(brain->isMoviing) << "the phase ended at 4.5 s";
    EXPECT_FALSE(brain->attackStarted());
    // The end of the phase alone leaves the marker where it was; it moves only with the strike at
    // 5 s.
    EXPECT_EQ(glm::distance(marker->position(), glm::vec3(0.f, 0.f, -10.f)), 0.f);

    EXPECT_EQ(framesCountingShocks(kPerSecond), 1) << "the tick at 5 s strikes";
    EXPECT_TRUE(brain->attackStarted());
    EXPECT_TRUE(animator->isInState(0, "Attack"));
    EXPECT_EQ(marker->position(), nearPlayer->position());
    // Covers the ticks at 6, 7 and 8 s. MoveAgain is not called until after them, so the strike
    // must not repeat by itself.
    EXPECT_EQ(framesCountingShocks(3 * kPerSecond), 0) << "later ticks of the phase are silent";

    brain->MoveAgain();
    EXPECT_TRUE(brain->isMoviing);
    EXPECT_FALSE(brain->attackStarted());
    EXPECT_EQ(framesCountingShocks(kPerSecond), 1);
}

TEST_F(MaskManTest, GlidesStraightAtItsSpeedAndItsPhasesRunOnRealTime) {
    // With a single point, each roaming choice leads to x = 10 and the path can be predicted.
    brain->points = {pointA};
    brain->speed = 4.f;
    const glm::quat facing = glm::angleAxis(0.7f, glm::vec3(0.f, 1.f, 0.f));
    hunter->transform()->setRotation(facing);
    wake();
    world.runFrames(kPerSecond, kFrame);
    // One second at 4 m/s is 4 m. A frame covers 0.08 m, so the tolerance of 0.1 allows for one
    // frame's difference at the start.
    EXPECT_NEAR(at().x, 4.f, 0.1f);
    EXPECT_NEAR(at().z, 0.f, 1e-4f);
    // He keeps the facing he was given, although it does not match his direction of travel.
    EXPECT_LT(glm::length(glm::vec3(glm::eulerAngles(hunter->transform()->rotation()) - glm::eulerAngles(facing))), 1e-4f);
    // Three seconds at 4 m/s would be 12 m, so resting at 10 shows that he does not overshoot the
    // point.
    world.runFrames(2 * kPerSecond, kFrame);
    EXPECT_NEAR(at().x, 10.f, 1e-4f) << "stops on the point";

    // 3 s have passed so far. Two more seconds of real time make 5 s, past the 4.5 s phase, while
    // game time stays at 3 s; a phase measured in game time would still be roaming.
    world.time().setTimeScale(0.f);
    const glm::vec3 frozen = at();
    world.runFrames(2 * kPerSecond, kFrame);
    EXPECT_FALSE(brain->isMoviing) << "4.5 s of real time ended the phase in the paused game";
    EXPECT_EQ(at(), frozen) << "no glide while frame time is 0";

    world.time().setTimeScale(1.f);
    world.runFrames(kPerSecond, kFrame);
    // Both distances are measured to where the marker stands after the run, so a strike that moves
    // it meanwhile does not spoil the comparison. The margin of 1.5 m is less than half the 4 m he
    // can cover in that second.
    EXPECT_LT(glm::distance(at(), marker->position()), glm::distance(frozen, marker->position()) - 1.5f)
        << "in the attack phase he glides toward the marker";
}

TEST_F(MaskManTest, TheBlowHurtsThePlayerOnlyWithinReach) {
    wake();
    // Lets the brain start before EndAttack is called on it. No further frames run, so he stands
    // still through all the cases and is still in his roaming phase: the blow depends on distance
    // alone.
    world.runFrames(1, kFrame);
    const struct {
        float metres;
        bool hurt;
    } cases[] = {{1.9f, true}, {2.0f, false}, {0.f, true}, {5.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        character->currentHealth = 100.f;
        ellie->transform()->setPosition(at() + glm::vec3(c.metres, 0.f, 0.f));
        brain->EndAttack();
        EXPECT_EQ(character->currentHealth, c.hurt ? 70.f : 100.f);
    }
}

TEST_F(MaskManTest, TwoHitsOfFiftyEmptyTheBarAndLeaveTheRagdollInHisPlace) {
    int deaths = 0;
    brain->OnDeath.addListener([&](const Arg&) { ++deaths; });
    wake();
    world.runFrames(10, kFrame);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    EXPECT_EQ(slider->maxValue, 100.f);
    // The reference turns false once the object is destroyed, which the plain pointer cannot show.
    // After that point hunter, brain and at() must not be used.
    const Ref<GameObject> self(hunter);
    brain->GetHitMask(50);
    // The bar follows the hit points in the next frame, so a frame has to run between a hit and
    // reading the slider.
    world.runFrames(1, kFrame);
    EXPECT_EQ(slider->value(), 50.f);
    brain->GetHitMask(50);
    // Taken between the fatal hit and the next frame. One frame of gliding at 2 m/s is 0.04 m, far
    // more than the 1e-4 allowed below, so a place read earlier or later could fail.
    const glm::vec3 place = at();
    world.runFrames(1, kFrame);
    EXPECT_EQ(slider->value(), 0.f);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    world.runFrames(3, kFrame);
    EXPECT_FALSE(self);
    EXPECT_EQ(deaths, 1);
    int bodies = 0;
    // Matches the start of the name, so a copy with a suffix still counts. The template has the
    // same name but is skipped, because its holder is inactive.
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy() && o->name().rfind("Mask Ragdoll", 0) == 0) {
            ++bodies;
            EXPECT_LT(glm::distance(o->transform()->position(), place), 1e-4f);
        }
    EXPECT_EQ(bodies, 1);
}

TEST_F(MaskManTest, MissingReferencesAreSaidOnceAndLeaveHimStill) {
    // Each case removes one reference from an otherwise complete hunter. The said text must be a
    // part of the brain's own message, so rewording that message means changing it here as well.
    const struct {
        const char* what;
        void (*leaveOut)(MaskMan&);
        const char* said;
        bool roamsNowhere;
    } cases[] = {
        {"no points", [](MaskMan& m) { m.points.clear(); }, "points is empty", true},
        {"a missing point", [](MaskMan& m) { m.points = {nullptr}; }, "points[0] is missing", true},
        {"no target", [](MaskMan& m) { m.target = nullptr; }, "no target", false},
        {"no localTarget", [](MaskMan& m) { m.localTarget = nullptr; }, "no localTarget", false},
        {"no ellie", [](MaskMan& m) { m.ellie = nullptr; }, "no ellie", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world and brain for each case, so a complaint already made in one case cannot
        // silence the next. The fixture's own hunter is never woken here and adds nothing to the
        // log.
        World w;
        GameObject* object = w.createObject("Masked Man");
        object->setActive(false);
        auto* m = object->addComponent<MaskMan>();
        Transform* point = w.createObject("Point")->transform();
        point->setPosition({5.f, 0.f, 0.f});
        Transform* goal = w.createObject("Goal")->transform();
        goal->setPosition({0.f, 0.f, 5.f});
        GameObject* player = w.createObject("Ellie");
        player->addComponent<PlayerCharacter>();
        m->speed = 1.f;
        m->points = {point};
        m->delayPerPoint = 0.5f;
        m->attackTime = 2.f;
        m->target = goal;
        m->localTarget = point;
        m->ellie = player->transform();
        m->hitPoints = 10;
        c.leaveOut(*m);
        // Opened just before he wakes, so only what is logged from his activation onward is
        // counted.
        LogCapture log;
        object->setActive(true);
        // 1.5 s is still inside the 2 s roaming phase, so the position check is not disturbed by
        // his glide toward the goal afterwards.
        w.runFrames(kPerSecond + kPerSecond / 2, kFrame);
        if (c.roamsNowhere) {
            EXPECT_EQ(object->transform()->position(), glm::vec3(0.f)) << "with nowhere to roam he waits where he is";
        }
        // Carries him to 6.5 s, well into the attack phase, where target and localTarget come into
        // use. EndAttack then needs ellie. With a tick each 0.5 s there are many chances to repeat
        // a complaint, yet exactly one is expected.
        w.runFrames(5 * kPerSecond, kFrame);
        m->EndAttack();
        std::size_t said = 0;
        for (const LogLine& l : log.lines())
            if (l.level >= LogLevel::Warning && l.text.find(c.said) != std::string::npos) ++said;
        EXPECT_EQ(said, 1u);
    }
}

// The masked man as levels place him, from templates/MaskMan.json: his attack clip deals the blow
// and sends him roaming again, and hits on his marker and his body reach his brain, all without a
// complaint in the log.
class MaskManTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the variable, content is looked up from the working directory, so the tests then
        // have to run from the source root.
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        world.service<SceneManager>().setContentRoot(std::string(source ? source : ".") + "/content");
        ellie = world.createObject("Player");
        ellie->setTag("Player");
        ellie->transform()->setPosition({0.f, 0.f, 4.f});
        character = ellie->addComponent<PlayerCharacter>();
        // The test only asks whether health fell below 5000, so it does not depend on the damage
        // set in the template.
        character->maxHealth = character->currentHealth = 5000.f;
        Transform* point = world.createObject("Roaming Point")->transform();
        point->setPosition({0.f, 0.f, 3.f});
        marker = world.createObject("Attack Goal")->transform();
        // A child of the player, so it moves with him; its world position here is z = 3.5. Both
        // this spot and the roaming point at z = 3 are within 2 m of the player at z = 4.
        Transform* near = world.createObject("Near Player", ellie->transform())->transform();
        near->setLocalPosition({0.f, 0.f, -0.5f});

        GameObject* original = Templates::load(world, "templates/MaskMan.json");
        // A fatal failure here makes the test body be skipped, so the tests may use hunter and
        // brain unchecked.
        ASSERT_NE(original, nullptr);
        hunter = world.instantiate(*original, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        brain = hunter->getComponent<MaskMan>();
        ASSERT_NE(brain, nullptr);
        // The copy gets its links to this world's objects before any frame has run, so the brain
        // finds them when it starts.
        brain->points = {point};
        brain->target = marker;
        brain->localTarget = near;
        brain->ellie = ellie->transform();
        brain->attackTime = 2.f;
        brain->delayPerPoint = 0.5f;
    }
    void TearDown() override {
        // Any warning or error fails the test, whichever object logged it.
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the masked man played: " << l.text;
    }

    // Declared before world, so it is already capturing while the world is built and outlives it.
    LogCapture log;
    World world;
    GameObject* ellie = nullptr;
    PlayerCharacter* character = nullptr;
    Transform* marker = nullptr;
    GameObject* hunter = nullptr;
    MaskMan* brain = nullptr;
};

TEST_F(MaskManTemplateTest, HisAttackClipLandsTheBlowAndSendsHimRoamingAgain) {
    float t = 0.f;
    // Stops in the frame the blow lands, or after 8 s without one, in which case the health check
    // below fails instead of the loop hanging.
    while (character->currentHealth >= 5000.f && t < 8.f) {
        world.runFrames(1, kFrame);
        t += kFrame;
    }
    EXPECT_LT(character->currentHealth, 5000.f) << "the clip's event dealt the blow";
    EXPECT_GT(t, 2.f) << "not before the roaming phase ended";
    EXPECT_TRUE(brain->attackStarted());
    // One second is enough for the clip to end, yet shorter than the new 2 s roaming phase, so he
    // is still roaming when checked.
    world.runFrames(kPerSecond, kFrame);
    EXPECT_TRUE(brain->isMoviing) << "the clip's end called MoveAgain";
    EXPECT_FALSE(brain->attackStarted());
}

TEST_F(MaskManTemplateTest, HitsOnHisMarkerAndBodyReachHimAndDeathLeavesTheRagdoll) {
    world.runFrames(2, kFrame);
    // Read from the template rather than written here, so the test follows a change to his health,
    // provided it stays above the 50 of the first hit.
    const int full = brain->hitPoints;
    hunter->getComponent<gloam::IAmZombie>()->HitZombie();
    EXPECT_EQ(brain->hitPoints, full - 50) << "the follower's shot, with the marker's damage";
    auto* body = hunter->getComponentInChildren<DamageReceiver>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gameObject()->tag(), "MaskedMan");
    const Ref<GameObject> self(hunter);
    // He has full - 50 points left, so this hit is fatal whatever the template's value.
    body->TakeDamage(full);
    world.runFrames(2, kFrame);
    EXPECT_FALSE(self);
    int bodies = 0;
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy() && o->getComponent<Ragdoll>()) ++bodies;
    EXPECT_EQ(bodies, 1);
}

}  // namespace
