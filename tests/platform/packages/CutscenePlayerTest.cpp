// Cutscenes: cues fire once at their times, the end event closes the cutscene, the camera flies
// the path and is given back, and a cutscene is scene data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/cutscene/CutscenePlayer.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneReader.h"

namespace cutscene_test {

// Writes each call it gets, with the cutscene time it came at.
class Stage : public platform::Component {
public:
    std::vector<std::string> said;
    void Say(const std::string& what) {
        // The stamp is the world's clock in hundredths of a second, so 1.2 s becomes "@120".
        // Adding 0.5 before the cast rounds to nearest; without it, a summed time slightly below
        // 1.2 would print 119.
        said.push_back(what + "@" + std::to_string(int(world().time().time() * 100 + 0.5)));
    }
};

// Registers the method under the name that event calls look it up by, both those made by say() and
// those in the scene text.
GLOAM_COMPONENT(Stage, platform::Component) { t.method("Say", &Stage::Say); }

}  // namespace cutscene_test

namespace {

using namespace platform;
using cutscene_test::Stage;

constexpr float kFrame = 0.1f;

class CutscenePlayerTest : public ::testing::Test {
protected:
    CutscenePlayerTest() {
        stage = world.createObject("stage")->addComponent<Stage>();
        GameObject* rig = world.createObject("rig");
        // The rig's offset makes the camera's local and world positions differ, so the tests can
        // tell a path flown in world space from a pose restored in local space.
        rig->transform()->setPosition({0, 0, -10});
        camera = world.createObject("camera", rig->transform())->transform();
        camera->setLocalPosition({0, 1.6f, 0});
        player = world.createObject("director")->addComponent<CutscenePlayer>();
    }

    // Builds a call that names its component and method by string and carries a fixed argument. It
    // has to be bound before it can fire, which door() does.
    SceneEventCall say(const char* what) const {
        return {Ref<GameObject>(stage->gameObject()), "Stage", "Say", EventArgMode::Fixed, Arg::ofString(what), {}, nullptr, nullptr};
    }

    // "door": the camera flies from (0, 0, 0) to (10, 0, 0) over 2 s, turning a quarter round;
    // cues listed out of time order.
    Cutscene& door() {
        Cutscene c;
        c.name = "door";
        c.camera = camera;
        c.path = {{0.f, {0, 0, 0}, glm::quat(1, 0, 0, 0)},
                  {2.f, {10, 0, 0}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0))}};
        c.cues.resize(2);
        c.cues[0].time = 1.f;
        c.cues[0].action.calls.push_back(say("creak"));
        c.cues[1].time = 0.f;
        c.cues[1].action.calls.push_back(say("open"));
        // One second longer than the path, so there is a stretch in which the camera has to hold
        // the last key.
        c.length = 3.f;
        c.onEnd.calls.push_back(say("end"));
        for (CutsceneCue& cue : c.cues) EXPECT_TRUE(cue.action.bind("door"));
        EXPECT_TRUE(c.onEnd.bind("door"));
        player->cutscenes.push_back(std::move(c));
        // The reference points into the player's vector, so adding another cutscene may invalidate
        // it.
        return player->cutscenes.back();
    }

    World world;
    Stage* stage = nullptr;
    Transform* camera = nullptr;
    CutscenePlayer* player = nullptr;
};

TEST_F(CutscenePlayerTest, CuesFireOnceAtTheirTimesAndTheEndEventClosesTheCutscene) {
    door();
    world.runFrames(2, kFrame);  // the game clock reads 0.2 when it starts
    player->Play("door");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->playing(), "door");
    world.runFrames(40, kFrame);
    // Started at 0.2, the cues at 0 and 1 s and the end at 3 s fall on 0.2, 1.2 and 3.2. The order
    // follows the times, although "creak" is listed first.
    EXPECT_EQ(stage->said, (std::vector<std::string>{"open@20", "creak@120", "end@320"}));
    EXPECT_FALSE(player->isPlaying());

    stage->said.clear();
    player->Play("door");
    player->Play("door");  // a restart, not a second run beside the first
    world.runFrames(40, kFrame);
    // After 42 frames the clock reads 4.2. Each Play() fires the cue at time 0 at once, giving
    // "open" twice, while the later cue and the end come once because the first run was dropped.
    EXPECT_EQ(stage->said, (std::vector<std::string>{"open@420", "open@420", "creak@520", "end@720"}));
}

TEST_F(CutscenePlayerTest, TheCameraFliesThePathAndIsGivenBackWhereItWas) {
    door();
    world.tick(kFrame);
    player->Play("door");
    EXPECT_NEAR(glm::distance(camera->position(), glm::vec3(0, 0, 0)), 0.f, 1e-4f) << "at the first key at once";
    world.runFrames(5, kFrame);
    // Five frames are 0.5 s of a 2 s segment, a quarter of the way: x = 2.5, and a quarter of the
    // 90 degree turn is 22.5 degrees, or pi / 8.
    EXPECT_NEAR(glm::distance(camera->position(), glm::vec3(2.5f, 0, 0)), 0.f, 1e-3f);
    // A quaternion and its negation describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(camera->rotation(), glm::angleAxis(glm::pi<float>() / 8, glm::vec3(0, 1, 0)))), 1.f, 1e-4f);
    // This brings the cutscene to 2.1 s, past the last key at 2 s but before its end at 3 s.
    world.runFrames(16, kFrame);
    EXPECT_NEAR(glm::distance(camera->position(), glm::vec3(10, 0, 0)), 0.f, 1e-3f) << "held at the last key";
    world.runFrames(10, kFrame);
    EXPECT_FALSE(player->isPlaying());
    // Compared without a tolerance: the local pose from before the cutscene has to come back
    // exactly.
    EXPECT_EQ(camera->localPosition(), glm::vec3(0, 1.6f, 0));
    EXPECT_EQ(camera->localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(CutscenePlayerTest, StopGivesTheCameraBackWithoutTheEndAndAnUnknownNameChangesNothing) {
    door();
    player->Play("door");
    world.runFrames(5, kFrame);
    LogCapture log;
    // The misspelt name is played while "door" is running, to show that a failed lookup neither
    // stops nor restarts the current cutscene.
    player->Play("dor");
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("cutscene player 'director': no cutscene named 'dor'; nothing is played", LogLevel::Warning));
    EXPECT_EQ(player->playing(), "door");
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(camera->localPosition(), glm::vec3(0, 1.6f, 0));
    // Stopped at 0.5 s, before the cue at 1 s. These frames run well past the old end at 3 s, so a
    // cue or end event still pending would show up in the list.
    world.runFrames(40, kFrame);
    EXPECT_EQ(stage->said, std::vector<std::string>{"open@0"});
}

TEST_F(CutscenePlayerTest, ACutsceneIsSceneData) {
    SceneManager& scenes = world.service<SceneManager>();
    // The camera and the event targets are given by object id, so the build has to turn them into
    // references and bind the calls; the test does no binding itself.
    const char* text = R"({ "format": 1, "objects": [
      { "id": "cam", "name": "Cam" },
      { "id": "stage", "name": "Stage2", "components": [ { "type": "Stage" } ] },
      { "id": "director", "name": "Director", "components": [ { "type": "CutscenePlayer", "fields": {
        "cutscenes": [ { "name": "GameOverCutscene", "camera": "cam", "length": 0.5,
          "path": [ { "time": 0, "position": [1, 2, 3] } ],
          "cues": [ { "time": 0.2, "action": [ { "target": "stage", "component": "Stage", "method": "Say",
                                                 "argument": { "string": "boo" } } ] } ],
          "onEnd": [ { "target": "stage", "component": "Stage", "method": "Say", "argument": { "string": "done" } } ] } ] } } ] } ] })";
    const ParsedScene parsed = SceneReader(scenes.settingsShared(), ContentRoots(".")).readText(text, "cut.json");
    ASSERT_TRUE(parsed.ok());
    const BuiltScene built = SceneBuilder(world).build(parsed, world.createScene("cut"), 0, true);
    // Built objects are indexed in the order of the scene text: 0 is the camera, 1 the stage and 2
    // the director.
    auto* director = built.objects[2]->getComponent<CutscenePlayer>();
    ASSERT_NE(director, nullptr);
    director->Play("GameOverCutscene");
    // Checked before any frame runs: Play() itself puts the camera on the first key.
    EXPECT_EQ(built.objects[0]->transform()->position(), glm::vec3(1, 2, 3));
    world.runFrames(10, kFrame);
    auto* s = built.objects[1]->getComponent<Stage>();
    ASSERT_EQ(s->said.size(), 2u);
    // Just the text up to the "@" is compared, which leaves the exact frame of each call open.
    EXPECT_EQ(s->said[0].substr(0, 4), "boo@");
    EXPECT_EQ(s->said[1].substr(0, 5), "done@");
}

}  // namespace
