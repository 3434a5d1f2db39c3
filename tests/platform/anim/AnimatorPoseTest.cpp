// The Animator posing a rigged model in a world: clips at their key times, cross-fades, blend
// trees, masked layers, events on clip lengths, IK goals in world space, the pose handed to a
// ragdoll and back, bones that follow joints and objects held by them.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/SceneWriter.h"
#include "tests/platform/anim/RigTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace anim_pose_test {

// Plays the part of a game script: counts Step events and copies its public fields into the IK
// goals at each IK call, since weights last a single pass. It needs an Animator on its own object.
class Reacher : public platform::Component {
public:
    int steps = 0;
    glm::vec3 hand{0.f};
    float handWeight = 0.f;
    glm::vec3 look{0.f};
    float lookWeight = 0.f;
    float lookClamp = 0.f;
    void Step() { ++steps; }
    void onAnimatorIK(int) override {
        platform::AnimatorIK& ik = gameObject()->getComponent<platform::Animator>()->ik();
        ik.setGoalPosition(platform::IKGoal::LeftHand, hand);
        ik.setGoalPositionWeight(platform::IKGoal::LeftHand, handWeight);
        ik.setLookAtPosition(look);
        ik.setLookAtWeight(lookWeight, 0.f, 1.f, 0.f, lookClamp);
    }
};

// The event in kController calls the method by this string, so the two names have to stay equal.
GLOAM_COMPONENT(Reacher, platform::Component) { t.method("Step", &Reacher::Step); }

}  // namespace anim_pose_test

namespace {

using namespace platform;
using anim_pose_test::Reacher;
using rigtest::turn;

const glm::vec3 X{1, 0, 0}, Z{0, 0, 1};

// Builds a skeleton with one arm and one leg. A joint is a name, a parent index and an offset from
// the parent; the index is a position in this list, so inserting a joint shifts the indices after
// it. The arm bones of 0.3 and 0.25 give the 0.55 m reach used below.
rigtest::Rig rig() {
    rigtest::Rig r;
    r.joints = {{"Hips", -1, {0, 1, 0}},          {"Spine", 0, {0, 0.2f, 0}},        {"Chest", 1, {0, 0.2f, 0}},
                {"Head", 2, {0, 0.3f, 0}},         {"LeftUpperArm", 2, {0.2f, 0.1f, 0}}, {"LeftLowerArm", 4, {0.3f, 0, 0}},
                {"LeftHand", 5, {0.25f, 0, 0}},    {"Weapon", 6, {0.1f, 0, 0}},       {"LeftUpperLeg", 0, {0.1f, 0, 0}},
                {"LeftLowerLeg", 8, {0, -0.45f, 0}}, {"LeftFoot", 9, {0, -0.45f, 0}}};
    // Idle and Walk both turn the spine by 40 degrees per second, so tests tell them apart by the
    // arm, which Walk moves, and the hips, which Idle lifts. Wave holds the spine at -50, where a
    // leak through the Arms mask would show.
    r.clips = {
        {"Idle", {{"Spine", "rotation", {0, 1}, {turn(0, X), turn(40, X)}},
                  {"Hips", "translation", {0, 1}, {{0, 1, 0, 0}, {0, 1.2f, 0, 0}}}}},
        {"Walk", {{"Spine", "rotation", {0, 2}, {turn(0, X), turn(80, X)}},
                  {"LeftUpperArm", "rotation", {0, 2}, {turn(0, Z), turn(60, Z)}}}},
        {"Wave", {{"LeftUpperArm", "rotation", {0, 1}, {turn(30, Z), turn(90, Z)}},
                  {"Spine", "rotation", {0, 1}, {turn(-50, X), turn(-50, X)}}}},
    };
    return r;
}

const char* kController = R"({
  "model": "MODEL",
  "parameters": [ { "name": "Speed", "type": "float" } ],
  "layers": [
    { "name": "Base", "defaultState": "Idle", "states": [
        { "name": "Idle", "clip": "Idle", "loop": true },
        { "name": "Walk", "clip": "Walk", "loop": true },
        { "name": "Move", "loop": true, "blendTree": { "parameter": "Speed", "children": [
            { "clip": "Idle", "threshold": 0 }, { "clip": "Walk", "threshold": 1 } ] } },
        { "name": "Swing", "clip": "Walk", "events": [ { "time": 0.5, "method": "Step" } ] },
        { "name": "Still", "length": 1 } ] },
    { "name": "Arms", "weight": 0, "mask": [ "LeftUpperArm" ], "states": [
        { "name": "Wave", "clip": "Wave", "loop": true } ] } ] })";

struct Rigged {
    rigtest::Folder folder;
    World world;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    Reacher* reacher = nullptr;

    explicit Rigged(const std::string& modelText = rigtest::glb(rig())) {
        const std::string model = folder.write("rig.glb", modelText);
        std::string text = kController;
        // The search is case-sensitive, so it passes over the "model" key and finds the value; 5
        // is the length of MODEL.
        text.replace(text.find("MODEL"), 5, model);
        // Tests tick up to 3 s in one step; a lower limit would shorten those steps and spoil the
        // expected poses and event counts.
        world.time().setMaximumDeltaTime(5.f);
        object = world.createObject("Granny");
        // Stays inactive until the controller is set and the Reacher added, so the object goes
        // active with everything in place.
        object->setActive(false);
        animator = object->addComponent<Animator>();
        animator->controller = AssetRef{folder.write("rig.json", text)};
        reacher = object->addComponent<Reacher>();
        object->setActive(true);
    }
    ~Rigged() { ModelAssets::clear(); }

    int joint(const char* name) const { return animator->skeleton()->findJoint(name); }
    const JointTransform& local(const char* name) const { return animator->pose().local(std::size_t(joint(name))); }
    glm::vec3 at(const char* name) const {
        return glm::vec3(object->transform()->localToWorld() * animator->pose().model(std::size_t(joint(name)))[3]);
    }
    // Signed angle about a unit axis. A turn by a is stored as sin(a/2) along the axis and
    // cos(a/2) in w, so twice their atan2 gives a back: 40 degrees is 0.342 and 0.940. This holds
    // for joints turned about that axis alone, as the clips do.
    float angle(const char* name, glm::vec3 axis) const {
        const glm::quat q = local(name).rotation;
        return glm::degrees(2.f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
    }
};

// Idle at 1.25 s has looped and stands at 0.25, so 10 degrees and 1.05. Walk at 2 s is exactly at
// its length and wraps to its first key. Still has no clip and leaves the joints at rest.
TEST(AnimatorPose, ClipsGiveTheirKeyedPosesAtTheirTimes) {
    struct Case {
        const char* state;
        float seconds;
        float spine;  // degrees about X
        float arm;    // degrees about Z
        float hipsY;
    };
    for (const Case c : {Case{"Idle", 0.5f, 20, 0, 1.1f}, Case{"Idle", 1.25f, 10, 0, 1.05f}, Case{"Walk", 0.5f, 20, 15, 1},
                         Case{"Walk", 2.f, 0, 0, 1}, Case{"Still", 0.3f, 0, 0, 1}}) {
        Rigged s;
        s.animator->play(c.state, 0, 0.f);
        s.world.tick(c.seconds);
        EXPECT_NEAR(s.angle("Spine", X), c.spine, 1e-3f) << c.state << " at " << c.seconds;
        EXPECT_NEAR(s.angle("LeftUpperArm", Z), c.arm, 1e-3f) << c.state << " at " << c.seconds;
        EXPECT_NEAR(s.local("Hips").translation.y, c.hipsY, 1e-5f) << c.state << " at " << c.seconds;
        // The model matrices follow: the armature node carries the rig half a metre forward.
        EXPECT_NEAR(s.at("Hips").z, 0.5f, 1e-5f);
    }
}

TEST(AnimatorPose, CrossFadeHalfWayBlendsBothStates) {
    Rigged s;
    s.animator->play("Idle", 0, 0.f);
    s.animator->crossFade("Walk", 1.f, 0, 0.f);
    s.world.tick(0.5f);
    ASSERT_TRUE(s.animator->isInTransition(0));
    // Idle at 0.5 s: spine 20, arm at rest, hips up 0.1; Walk at 0.5 s: spine 20, arm 15, hips at rest.
    EXPECT_NEAR(s.angle("Spine", X), 20.f, 1e-3f);
    EXPECT_NEAR(s.angle("LeftUpperArm", Z), 7.5f, 1e-3f);
    EXPECT_NEAR(s.local("Hips").translation.y, 1.05f, 1e-5f);
    s.world.tick(0.6f);
    EXPECT_FALSE(s.animator->isInTransition(0));
    // Walk's clock started with the fade: 1.1 s at 30 degrees per second is 33. Started at the
    // fade's end, it would be near 3.
    EXPECT_NEAR(s.angle("LeftUpperArm", Z), 33.f, 1e-3f) << "Walk alone at 1.1 s";
}

TEST(AnimatorPose, BlendTreeGivesEachClipAtItsThresholdAndSyncsThemBetween) {
    struct Case {
        // Speeds -1 and 3 lie outside the thresholds and give the poses of 0 and 1. At 0.5 the
        // spine is midway between 13.3 and 26.7, the arm has half of Walk's 20, and the hips half
        // of Idle's 0.2 / 3.
        float speed;
        float spine, arm, hipsY;
    };
    // The tree lasts 1 s at Idle, 2 s at Walk and 1.5 s half way: 0.5 s is normalised 0.5,
    // 0.25 and 1/3, each clip sampled at that fraction of its own length.
    for (const Case c : {Case{0, 20, 0, 1.1f}, Case{1, 20, 15, 1}, Case{0.5f, (40.f / 3 + 80.f / 3) / 2, 10, 1 + 0.2f / 6},
                         Case{-1, 20, 0, 1.1f}, Case{3, 20, 15, 1}}) {
        Rigged s;
        s.animator->setFloat("Speed", c.speed);
        s.animator->play("Move", 0, 0.f);
        s.world.tick(0.5f);
        EXPECT_NEAR(s.angle("Spine", X), c.spine, 1e-2f) << "speed " << c.speed;
        EXPECT_NEAR(s.angle("LeftUpperArm", Z), c.arm, 1e-2f) << "speed " << c.speed;
        EXPECT_NEAR(s.local("Hips").translation.y, c.hipsY, 1e-4f) << "speed " << c.speed;
    }
}

// At 0.5 s Wave has the arm at 60 degrees and Idle doesn't move it, so the result is 60 times the
// weight. The spine keeps Idle's 20 instead of going toward Wave's -50.
TEST(AnimatorPose, MaskedLayerMovesOnlyItsBonesByItsWeight) {
    for (const float weight : {1.f, 0.5f, 0.f}) {
        Rigged s;
        s.animator->setLayerWeight(1, weight);
        s.world.tick(0.5f);
        EXPECT_NEAR(s.angle("LeftUpperArm", Z), 60.f * weight, 1e-3f) << weight;
        EXPECT_NEAR(s.angle("Spine", X), 20.f, 1e-3f) << "the spine is not in the mask; weight " << weight;
        const glm::vec3 handFromArm = s.at("LeftHand") - s.at("LeftUpperArm");
        EXPECT_NEAR(glm::length(handFromArm), 0.55f, 1e-4f) << "the arm's children follow it";
    }
}

// A single 2.5 s frame jumps over both the event and the clip's end and still has to fire the
// event. The two frames after it find the clip finished and add nothing, since Swing doesn't loop.
TEST(AnimatorPose, ClipLengthTimesEventsOncePerPlaybackWhateverTheFrame) {
    struct Case {
        std::vector<float> frames;
        int steps;
    };
    // Swing plays the 2 s Walk clip once, its event at 1 s.
    for (const Case& c : {Case{{0.9f}, 0}, Case{{0.9f, 0.2f}, 1}, Case{{2.5f}, 1}, Case{{2.5f, 3.f, 3.f}, 1}}) {
        Rigged s;
        s.animator->play("Swing", 0, 0.f);
        for (float dt : c.frames) s.world.tick(dt);
        EXPECT_EQ(s.reacher->steps, c.steps) << c.frames.size() << " frames, first " << c.frames.front();
    }
}

// The object is moved and turned so that world and model space differ; a goal read in the wrong
// space would miss.
TEST(AnimatorPose, HandReachesWorldGoalsAndStretchesTowardOnesOutOfReach) {
    Rigged s;
    s.object->transform()->setPosition({3, 0, 1});
    s.object->transform()->setEulerAngles({0, 90, 0});
    s.animator->play("Still", 0, 0.f);
    s.world.tick(0.1f);
    const glm::vec3 shoulder = s.at("LeftUpperArm");
    const glm::vec3 reachable = shoulder + glm::vec3(0.1f, -0.3f, 0.2f);
    s.reacher->hand = reachable;
    s.reacher->handWeight = 1.f;
    s.world.tick(0.1f);
    EXPECT_LT(glm::length(s.at("LeftHand") - reachable), 1e-3f);

    const glm::vec3 far = shoulder + glm::vec3(0, 5, 0);
    s.reacher->hand = far;
    s.world.tick(0.1f);
    const glm::vec3 hand = s.at("LeftHand");
    ASSERT_TRUE(std::isfinite(hand.x + hand.y + hand.z));
    EXPECT_NEAR(glm::length(hand - shoulder), 0.55f, 1e-3f) << "the arm straight";
    EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), glm::vec3(0, 1, 0)), 0.999f);

    // IK results must not carry over: each tick starts from the animated pose, so dropping the
    // weight brings the arm back within one tick.
    s.reacher->handWeight = 0.f;
    s.world.tick(0.1f);
    EXPECT_NEAR(s.angle("LeftUpperArm", Z), 0.f, 1e-3f) << "without weight the clip's pose is back";
}

// The expected turns fit a limit of (1 - clamp) * 180 degrees: 0 leaves room for the whole 45 and
// 1 allows none. The object is turned by 180 degrees, so the head faces -Z and the target lies
// between -Z and +X.
TEST(AnimatorPose, LookAtTurnsTheHeadToTheTargetAsFarAsTheClampLets) {
    struct Case {
        float clamp;
        float turned;  // degrees from where the head faced
    };
    // The target is 45 degrees to the side; clamp 0.875 leaves 22.5 degrees of turn.
    for (const Case c : {Case{0.f, 45.f}, Case{0.875f, 22.5f}, Case{1.f, 0.f}}) {
        Rigged s;
        s.object->transform()->setEulerAngles({0, 180, 0});
        s.animator->play("Still", 0, 0.f);
        s.world.tick(0.1f);
        s.reacher->look = s.at("Head") + glm::vec3(2, 0, -2);
        s.reacher->lookWeight = 1.f;
        s.reacher->lookClamp = c.clamp;
        s.world.tick(0.1f);
        const glm::mat4 m = s.object->transform()->localToWorld() * s.animator->pose().model(std::size_t(s.joint("Head")));
        const glm::vec3 facing = glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0)));
        EXPECT_NEAR(glm::degrees(std::acos(std::min(1.f, glm::dot(facing, glm::vec3(0, 0, -1))))), c.turned, 0.05f) << c.clamp;
        // acos gives no sign, so this checks the side: a turn from -Z toward +X makes the cross
        // product point down. The small negative margin lets the case without a turn pass.
        EXPECT_GT(glm::dot(glm::cross(glm::vec3(0, 0, -1), facing), glm::vec3(0, -1, 0)), -1e-4f) << "toward the target";
    }
}

TEST(AnimatorPose, EditedPoseHoldsWhileDisabledAndFadesBackOnBlendFromCurrentPose) {
    Rigged s;
    s.animator->play("Still", 0, 0.f);
    Transform* spineBone = s.animator->boneTransform(HumanBone::Spine);
    s.world.tick(0.1f);
    s.animator->setEnabled(false);
    s.animator->editPose().local(std::size_t(s.joint("Spine"))).rotation = glm::angleAxis(glm::radians(90.f), X);
    // Comes after the edit and before the checks, which read the model matrices and the bone
    // object, not the local rotation that was written.
    s.animator->poseEdited();
    const glm::vec3 head = s.at("Head");
    // The 0.2 m to the chest and 0.3 m to the head now point along +Z; the other 0.5 is the
    // armature's offset.
    EXPECT_NEAR(head.z, 0.5f + 0.5f, 1e-4f) << "the chest and head fell forward with the spine";
    EXPECT_LT(std::abs(std::abs(glm::dot(spineBone->localRotation(), glm::angleAxis(glm::radians(90.f), X))) - 1.f), 1e-5f)
        << "the bone object follows the edit";
    s.world.tick(0.5f);
    EXPECT_NEAR(s.angle("Spine", X), 90.f, 1e-3f) << "a disabled animator keeps the pose";

    s.animator->setEnabled(true);
    // Half way through the fade the spine is at (90 + 20) / 2 = 55. At 1.1 s Idle is 0.1 s into
    // its second loop, hence 4 degrees.
    s.animator->blendFromCurrentPose(1.f);
    s.world.tick(0.5f);
    // Enabled again, the controller starts afresh in Idle: 20 degrees at 0.5 s.
    EXPECT_NEAR(s.angle("Spine", X), 55.f, 1e-2f) << "half way from the edited pose to Idle";
    s.world.tick(0.6f);
    EXPECT_NEAR(s.angle("Spine", X), 4.f, 1e-2f) << "Idle alone (its second loop) once the fade is over";
}

TEST(AnimatorPose, BoneObjectsFollowJointsAndAreNotSavedWithTheScene) {
    Rigged s;
    // The animated object was made before this scene. Holder is made once Level is active and
    // takes the object as its child, and the saved text is then expected to contain it.
    s.world.setActiveScene(s.world.createScene("Level"));
    GameObject* holder = s.world.createObject("Holder");
    s.object->transform()->setParent(holder->transform(), false);
    s.object->transform()->setPosition({1, 0, 2});
    s.animator->setLayerWeight(1, 1.f);
    Transform* hand = s.animator->boneTransform(HumanBone::LeftHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->gameObject()->name(), "LeftHand");
    EXPECT_EQ(hand->parent(), s.object->transform());
    EXPECT_EQ(s.animator->boneTransform(HumanBone::LeftHand), hand) << "made once";
    EXPECT_EQ(s.animator->boneTransform(HumanBone::RightHand), nullptr) << "the rig has no right hand";
    for (float dt : {0.3f, 0.4f}) {
        s.world.tick(dt);
        EXPECT_LT(glm::length(hand->position() - s.at("LeftHand")), 1e-5f) << "after " << dt;
    }
    const std::string saved = SceneWriter::write(s.world, *s.world.activeScene());
    // Finding the animated object shows that it was written, so the missing LeftHand means that
    // the bone object was left out.
    EXPECT_NE(saved.find("Granny"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("LeftHand"), std::string::npos) << saved;
}

TEST(AnimatorPose, BoneFollowerHoldsItsObjectOnTheBoneWithItsOffset) {
    Rigged s;
    s.object->transform()->setPosition({-2, 0, 4});
    s.object->transform()->setEulerAngles({0, 30, 0});
    s.animator->setLayerWeight(1, 1.f);
    GameObject* cleaver = s.world.createObject("Cleaver");
    auto* follower = cleaver->addComponent<BoneFollower>();
    follower->animator = s.animator;
    follower->bone = "Weapon";
    follower->position = {0, 0.1f, 0};
    // The offsets are in the bone's space: a quarter turn about X takes the object's +Y to the
    // bone's +Z, which blade is compared with below.
    follower->rotation = glm::angleAxis(glm::radians(90.f), X);
    for (float dt : {0.25f, 0.5f}) {
        s.world.tick(dt);
        const glm::mat4 bone = s.object->transform()->localToWorld() * s.animator->pose().model(std::size_t(s.joint("Weapon")));
        EXPECT_LT(glm::length(cleaver->transform()->position() - glm::vec3(bone * glm::vec4(0, 0.1f, 0, 1))), 1e-5f);
        const glm::vec3 blade = cleaver->transform()->rotation() * glm::vec3(0, 1, 0);
        EXPECT_LT(glm::length(blade - glm::normalize(glm::vec3(bone * glm::vec4(0, 0, 1, 0)))), 1e-4f);
    }

    // Moving to another existing bone must log nothing: the single line expected below is Lamp's,
    // and it comes once although three frames run.
    follower->bone = "LeftHand";
    GameObject* lamp = s.world.createObject("Lamp");
    auto* bad = lamp->addComponent<BoneFollower>();
    bad->animator = s.animator;
    bad->bone = "Tail";
    LogCapture log;
    s.world.runFrames(3, 0.1f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("'Lamp'"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("'Tail'"), std::string::npos) << log.lines()[0].text;
}

TEST(AnimatorPose, SteadyPlayAllocatesNothing) {
    if (!test_support::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    Rigged s;
    s.animator->setLayerWeight(1, 0.5f);
    s.reacher->hand = {0.3f, 1.2f, 0.8f};
    s.reacher->handWeight = 1.f;
    s.reacher->lookWeight = 1.f;
    s.animator->boneTransform(HumanBone::LeftHand);
    auto* follower = s.world.createObject("Cleaver")->addComponent<BoneFollower>();
    follower->animator = s.animator;
    follower->bone = "Weapon";
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Switches between a clip and a blend tree every 40 frames. A 0.3 s fade takes 18
            // frames, so it ends before the next one starts.
            if (i % 40 == 0) s.animator->crossFade(i % 80 == 0 ? "Walk" : "Move", 0.3f, 0);
            s.animator->setFloat("Speed", float(i % 50) / 50.f);
            s.world.tick(1.f / 60.f);
        }
    };
    // A warm-up with fades to both Walk and Move, so that memory taken on first use isn't counted.
    // The 240 frames after it may not allocate at all.
    play(120);
    const std::size_t before = test_support::allocationCount();
    play(240);
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
}

TEST(AnimatorPose, ModelThatDoesNotLoadIsReportedOnceAndTimeStillRuns) {
    LogCapture log;
    Rigged s("not a model");
    s.world.runFrames(3, 0.4f);
    EXPECT_EQ(s.animator->model(), nullptr);
    EXPECT_EQ(s.animator->pose().size(), 0u);
    // Idle's clip never loaded and the controller gives it no length, so 1.2 after three frames of
    // 0.4 s means that it plays as one second long. The value keeps whole loops and isn't wrapped
    // to 0..1.
    EXPECT_NEAR(s.animator->normalizedTime(0), 1.2f, 1e-4f);
    int errors = 0;
    for (const LogLine& l : log.lines()) {
        if (l.level < LogLevel::Error) continue;
        ++errors;
        for (const char* part : {"'Granny'", "rig.json", "rig.glb"}) EXPECT_NE(l.text.find(part), std::string::npos) << l.text;
    }
    EXPECT_EQ(errors, 1);
}

}  // namespace
