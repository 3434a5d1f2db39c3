// The warehouse's armed hunters as levels place them, from their templates, on a baked floor with a
// player tagged "Player": the squad hunter's states in melee and shooting mode, its chase memory, its
// trigger hits, first sighting, death and the alert it passes to a squad mate; the hunter that goes
// limp and gets up again; hits through the body; and the faults they used to trip over. Frames are
// 0.02 s; a hunter finds the player 0.2 s after its start.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ai/antagonists/NewEnemyAi.h"
#include "ai/antagonists/OrvelNewAi.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/EnemyProjectile.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace {

using namespace platform;
using gloam::NewEnemyAi;
using gloam::OrvelNewAi;
using State = OrvelNewAi::EnemyState;

constexpr float kFrame = 0.02f;
constexpr int kPlayerLayer = 8;

// Builds a world with a baked floor and a player whose position and visibility the tests set by
// hand. Hunters come from the real templates, so the checked numbers depend on those files as well
// as on the brains' code.
class ArmedHuntersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's cache
        // directory; TearDown deletes it after each test.
        cache = std::filesystem::temp_directory_path() / ("gloam-armed-" + std::to_string(::getpid()));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        world.service<SceneManager>().setContentRoot(std::string(source ? source : ".") + "/content");
        NavInputGeometry floor;
        floor.addBox({0.f, -0.25f, 0.f}, {30.f, 0.25f, 30.f});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a floor that
        // failed to bake.
        ASSERT_TRUE(world.service<NavService>().bake(floor));

        playerObject = world.createObject("Player");
        playerObject->setTag("Player");
        playerObject->setLayer(kPlayerLayer);
        playerObject->transform()->setPosition({0.f, 0.f, 20.f});
        playerBody = playerObject->addComponent<CapsuleCollider>();
        playerBody->radius = 0.3f;
        playerBody->height = 1.8f;
        // The centre lies at half the height, which puts the lower end of the capsule at the
        // object's origin: 0.9 - 1.8 / 2 = 0. Placing the player at y 0 therefore stands it on the
        // floor.
        playerBody->center = {0.f, 0.9f, 0.f};
        playerBody->rebuild();
        character = playerObject->addComponent<PlayerCharacter>();
        // Large enough to outlast the shots, which take 1000 each, and still exact in a float
        // after each of them, so health can be compared with EXPECT_EQ.
        character->maxHealth = character->currentHealth = 1e6f;
    }
    void TearDown() override { std::filesystem::remove_all(cache); }

    // A copy of the template at `position`, facing +z turned by `yaw` degrees.
    GameObject* spawn(const char* path, const glm::vec3& position, float yaw = 0.f) {
        GameObject* original = Templates::load(world, path);
        // EXPECT with an early return, because gtest allows ASSERT only in functions that return
        // void. Callers have to assert on the null they get back.
        EXPECT_NE(original, nullptr) << path;
        if (!original) return nullptr;
        return world.instantiate(*original, position, glm::angleAxis(yaw * kDegToRad, glm::vec3(0, 1, 0)));
    }
    OrvelNewAi* squad(const char* path, const glm::vec3& position = {}, float yaw = 0.f) {
        GameObject* g = spawn(path, position, yaw);
        return g ? g->getComponent<OrvelNewAi>() : nullptr;
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    // The player held at `offset` from the hunter for n frames, however the hunter moves.
    void keepAt(const Component* hunter, const glm::vec3& offset, int n) {
        // The player is placed again before every frame, measured from where the hunter ended the
        // last one. The hunter's own step within the frame still shifts the distance a little: at
        // 4.5 m/s that is up to 0.09 m.
        for (int i = 0; i < n; ++i) {
            placePlayer(hunter->transform()->position() + offset);
            frames(1);
        }
    }
    // Up to the first decision: start in the first frame, the player found 0.2 s later.
    void wake() { frames(12); }
    void placePlayer(const glm::vec3& p) { playerObject->transform()->setPosition(p); }
    // Only the collider goes off. The player object keeps its tag and its position, so a hunter
    // can lose sight of it and still chase it.
    void hidePlayer(bool hidden) { playerBody->setEnabled(!hidden); }
    static NavMeshAgent* agentOf(const Component* c) { return c->gameObject()->getComponent<NavMeshAgent>(); }
    static Animator* animOf(const Component* c) { return c->gameObject()->getComponent<Animator>(); }
    static glm::vec3 ahead(const Component* c) {
        glm::vec3 f = c->transform()->forward();
        // Flattened and brought back to length one, so that multiplying it by a number gives an
        // offset of that many metres along the floor.
        f.y = 0.f;
        return glm::normalize(f);
    }

    std::filesystem::path cache;
    World world;
    GameObject* playerObject = nullptr;
    CapsuleCollider* playerBody = nullptr;
    PlayerCharacter* character = nullptr;
};

TEST_F(ArmedHuntersTest, MeleeHunterChasesWhatItSeesPunchesAtArmsLengthAndChasesAgainWhenThePlayerStepsBack) {
    OrvelNewAi* hunter = squad("templates/HunterMelee.json");
    ASSERT_NE(hunter, nullptr);
    // Unturned, the hunter faces +z, so this is 5 m straight ahead of it.
    placePlayer({0.f, 0.f, 5.f});
    wake();
    ASSERT_TRUE(hunter->isInFov);
    EXPECT_EQ(hunter->enemyState, State::Chasing);
    EXPECT_FLOAT_EQ(hunter->chaseTime(), 3.f);
    // The chase is given one more frame to act on the agent and the animator before their values
    // are checked.
    frames(1);
    EXPECT_EQ(agentOf(hunter)->speed, 4.5f);
    EXPECT_TRUE(animOf(hunter)->getBool("isRun"));

    keepAt(hunter, ahead(hunter) * 0.9f, 1);
    EXPECT_EQ(hunter->enemyState, State::Attacing);
    EXPECT_EQ(agentOf(hunter)->speed, 0.f);
    // The attack type and the animator's flags are checked a frame after the state, when the
    // attack has had a frame of its own to run.
    keepAt(hunter, ahead(hunter) * 0.9f, 1);
    EXPECT_EQ(hunter->attackType(), 5);
    EXPECT_EQ(animOf(hunter)->getInteger("AttackType"), 5);
    EXPECT_TRUE(animOf(hunter)->getBool("isAttack"));
    EXPECT_FALSE(animOf(hunter)->getBool("isRun"));
    EXPECT_FALSE(agentOf(hunter)->enabled()) << "stands until the clip calls NAVMeshEnable";

    // The two sides of the 1.5 m limit: 1.4 m for three frames must not end the attack, while 1.6
    // m must end it within one frame.
    keepAt(hunter, ahead(hunter) * 1.4f, 3);
    EXPECT_EQ(hunter->enemyState, State::Attacing) << "within 1.5 m it keeps punching";
    keepAt(hunter, ahead(hunter) * 1.6f, 1);
    EXPECT_EQ(hunter->enemyState, State::Chasing);
}

TEST_F(ArmedHuntersTest, AlwaysAlertShooterRunsAtThePlayerAndItsShotsHurtWithinSevenMetres) {
    // Turned by 180 degrees the hunter faces -z with the player at +z, so sight cannot be what
    // starts this chase; AlwaysAlert has to do it.
    OrvelNewAi* hunter = squad("templates/HunterGun.json", {}, 180.f);
    ASSERT_NE(hunter, nullptr);
    hunter->AlwaysAlert = true;
    placePlayer({0.f, 0.f, 14.f});
    wake();
    EXPECT_FALSE(hunter->isInFov) << "the player is behind it";
    EXPECT_EQ(hunter->enemyState, State::Chasing) << "left the patrol on its first frame";
    frames(1);
    EXPECT_EQ(agentOf(hunter)->speed, 4.5f);

    float t = 0.f;
    // The time limit turns a hunter that never attacks into a failed assertion instead of an
    // endless loop. Closing from 14 m to 7 m at 4.5 m/s takes about 1.6 s, which leaves ample room
    // within the 6 s.
    while (hunter->enemyState != State::Attacing && t < 6.f) {
        frames(1);
        t += kFrame;
    }
    ASSERT_EQ(hunter->enemyState, State::Attacing);
    EXPECT_TRUE(hunter->isInFov);
    // Together with the next check this is a band: the hunter has to stop below its 7 m range, yet
    // soon enough to be more than 5 m away.
    EXPECT_LT(hunter->distance(), 7.f);
    EXPECT_GT(hunter->distance(), 5.f) << "stopped short instead of running up to the player";
    frames(1);
    EXPECT_TRUE(animOf(hunter)->getBool("isShooting"));
    EXPECT_FALSE(agentOf(hunter)->enabled());

    t = 0.f;
    while (character->hitsTaken() == 0 && t < 3.f) {
        frames(1);
        t += kFrame;
    }
    // The clip may land more than one shot before the loop sees it, so the count is only bounded
    // from below and the health is checked against the actual count: two hits would leave 998000.
    EXPECT_GE(character->hitsTaken(), 1) << "the shooting clip's shots reach the player";
    EXPECT_EQ(character->currentHealth, 1e6f - 1000.f * float(character->hitsTaken()));
}

// Out of sight and nearer than maxDistanceToIgnore the memory runs out in 3 s; farther away the
// hunter chases on. A shooter never stops to shoot a player it cannot see.
TEST_F(ArmedHuntersTest, AChaseOnAnUnseenPlayerEndsOnlyWhenThePlayerIsNear) {
    struct Case {
        const char* what;
        const char* hunter;
        float distance;
        bool givesUp;
    };
    const Case cases[] = {
        {"melee, 5 m", "templates/HunterMelee.json", 5.f, true},
        {"melee, 15 m", "templates/HunterMelee.json", 15.f, false},
        {"shooter, 5 m", "templates/HunterGun.json", 5.f, true},
    };
    // Hidden before the first hunter is spawned, so that none of them gets a sighting that would
    // start or refresh a chase.
    hidePlayer(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at z -10 leaves more floor ahead. A hunter that runs for the whole case, 162
        // frames at 4.5 m/s, covers about 14.6 m and ends near z 4.6, with the player up to 15 m
        // farther on.
        OrvelNewAi* hunter = squad(c.hunter, {0.f, 0.f, -10.f});
        ASSERT_NE(hunter, nullptr);
        wake();
        // With the player unseen, the alert flag is what sets the chase off.
        hunter->alertByOthers = true;
        const glm::vec3 offset(0.f, 0.f, c.distance);
        keepAt(hunter, offset, 2);
        ASSERT_EQ(hunter->enemyState, State::Chasing);
        // With the two frames above this makes 2.84 s, still inside the 3 s memory. The 20 frames
        // that follow bring it to 3.24 s, past its end.
        keepAt(hunter, offset, 140);
        EXPECT_EQ(hunter->enemyState, State::Chasing) << "2.8 s without sight";
        EXPECT_EQ(agentOf(hunter)->speed, 4.5f);
        keepAt(hunter, offset, 20);
        EXPECT_EQ(hunter->enemyState, c.givesUp ? State::Patrol : State::Chasing);
        // Giving up also clears the alert; if it stayed set, it could send the hunter straight
        // back into a chase.
        EXPECT_EQ(hunter->alertByOthers, !c.givesUp);
        if (!c.givesUp) {
            // At 15 m the memory is still full after more than three seconds without sight, so
            // distance alone keeps the chase going.
            EXPECT_FLOAT_EQ(hunter->chaseTime(), 3.f);
        }
        // The hunter is removed before the next one is spawned at the same place, because squad
        // hunters that touch can pass an alert on. The extra frame lets the destruction finish.
        world.destroy(hunter->gameObject());
        frames(1);
    }
}

TEST_F(ArmedHuntersTest, TriggerHitsCountOnlyEnemyHitCollidersOncePerCooldownAndAlertTheHunter) {
    OrvelNewAi* hunter = squad("templates/HunterMelee.json");
    ASSERT_NE(hunter, nullptr);
    // Fixed values replace the template's, so the sums below hold whatever the template says: 100,
    // then 80, then 60.
    hunter->CurrentHealth = 100;
    hunter->reduceHealth = 20;
    wake();
    GameObject* fist = world.createObject("Fist");
    fist->setTag("EnemyHit");
    auto* fistBox = fist->addComponent<SphereCollider>();
    GameObject* stray = world.createObject("Crate");
    auto* strayBox = stray->addComponent<SphereCollider>();

    // The callback is called by hand, which fixes the exact frame of each touch.
    hunter->onTriggerEnter(strayBox);
    EXPECT_EQ(hunter->CurrentHealth, 100) << "not tagged EnemyHit";
    EXPECT_FALSE(hunter->alertByOthers);

    hunter->onTriggerEnter(fistBox);
    frames(5);
    hunter->onTriggerEnter(fistBox);
    EXPECT_EQ(hunter->CurrentHealth, 80) << "the second touch falls in the 0.3 s cooldown";
    EXPECT_TRUE(hunter->alertByOthers);
    EXPECT_TRUE(hunter->isHit());
    // Sixteen frames after the first hit, 0.32 s, the cooldown of 0.3 s is over. The refused touch
    // at 0.1 s must not have restarted it, or it would last until 0.4 s and this hit would be
    // lost.
    frames(11);
    hunter->onTriggerEnter(fistBox);
    EXPECT_EQ(hunter->CurrentHealth, 60);
    // The hit only marks the hunter as alerted; the state follows when the hunter next updates.
    frames(1);
    EXPECT_EQ(hunter->enemyState, State::Chasing) << "a hit starts a chase";
}

TEST_F(ArmedHuntersTest, TheFirstSightingLaughsAndIsAnnouncedOnceUntilAPatrolStop) {
    OrvelNewAi* hunter = squad("templates/HunterMelee.json");
    ASSERT_NE(hunter, nullptr);
    int detections = 0;
    hunter->OnDetection.addListener([&](const Arg&) { ++detections; });
    wake();
    const glm::vec3 offset(0.f, 0.f, 5.f);
    // The player stays in view for ten frames, so a hunter that announced each frame of sight
    // would count far more than one.
    keepAt(hunter, offset, 10);
    EXPECT_EQ(detections, 1);
    EXPECT_TRUE(hunter->FirstSite);
    EXPECT_TRUE(hunter->laugh->isPlaying());

    hidePlayer(true);
    // 160 frames are 3.2 s, enough for the 3 s memory to run out with the player 5 m away.
    // FirstSite is expected to outlast the change to Patrol and to clear only at the stop.
    keepAt(hunter, offset, 160);
    ASSERT_EQ(hunter->enemyState, State::Patrol);
    float t = 0.f;
    while (hunter->FirstSite && t < 6.f) {
        // The player moves along with the hunter and stays hidden, so the flag has to clear
        // through the patrol itself and not through a new sighting.
        keepAt(hunter, offset, 1);
        t += kFrame;
    }
    EXPECT_FALSE(hunter->FirstSite) << "back at where the chase ended, it stands as at a patrol point";
    EXPECT_EQ(detections, 1);
    hidePlayer(false);
    // With the flag cleared, the same player counts as a first sighting again and is announced a
    // second time.
    keepAt(hunter, offset, 2);
    EXPECT_EQ(detections, 2);
}

TEST_F(ArmedHuntersTest, ADyingHunterPosesDeadRaisesDeathStopsLookingAndIsGoneFiveSecondsLater) {
    OrvelNewAi* hunter = squad("templates/HunterMelee.json");
    ASSERT_NE(hunter, nullptr);
    int deaths = 0;
    hunter->Death.addListener([&](const Arg&) { ++deaths; });
    placePlayer({0.f, 0.f, 5.f});
    wake();
    ASSERT_TRUE(hunter->isInFov);
    // This reference turns false once the object is destroyed. The plain hunter pointer dangles
    // from then on, so the last checks use only the reference.
    Ref<GameObject> body = hunter->gameObject();
    // Damage equal to the remaining health brings it to exactly 0. The checks that follow run
    // without a frame in between, so the death has to take effect inside the call.
    hunter->Damage(hunter->CurrentHealth);
    EXPECT_EQ(hunter->enemyState, State::Death);
    EXPECT_TRUE(animOf(hunter)->getBool("isDeath"));
    EXPECT_FALSE(animOf(hunter)->getBool("isIdle"));
    EXPECT_FALSE(hunter->VisionOn);
    EXPECT_FALSE(hunter->isInFov) << "a dead hunter passes no alert on";
    EXPECT_FALSE(agentOf(hunter)->enabled());
    EXPECT_EQ(deaths, 1);
    hunter->Damage(10);
    EXPECT_EQ(deaths, 2) << "a hit on the dead body runs the death again";
    // 240 frames are 4.8 s, when the body must still be there; 15 more make 5.1 s, when it must be
    // gone.
    frames(240);
    ASSERT_TRUE(body);
    frames(15);
    EXPECT_FALSE(body);
}

TEST_F(ArmedHuntersTest, AHunterThatSeesThePlayerPassesTheAlertToASquadMateItTouches) {
    OrvelNewAi* seer = squad("templates/HunterMelee.json");
    // Turned by -90 degrees the mate faces -x, away from both the player and the seer, so it can
    // learn of the player only through an alert.
    OrvelNewAi* mate = squad("templates/HunterMelee.json", {-8.f, 0.f, 0.f}, -90.f);
    ASSERT_TRUE(seer && mate);
    placePlayer({0.f, 0.f, 8.f});
    wake();
    ASSERT_TRUE(seer->isInFov);
    EXPECT_FALSE(mate->isInFov);
    // Five frames at a distance of 8 m show that the alert does not travel without contact.
    frames(5);
    EXPECT_EQ(mate->enemyState, State::Patrol);
    EXPECT_FALSE(mate->alertByOthers);

    // Moved to 1.5 m beside the seer with its facing unchanged, the mate still has its back to the
    // player.
    agentOf(mate)->warp(seer->transform()->position() + glm::vec3(-1.5f, 0.f, 0.f));
    frames(3);
    EXPECT_TRUE(mate->alertByOthers);
    EXPECT_EQ(mate->enemyState, State::Chasing);
}

TEST_F(ArmedHuntersTest, HitsOnTheBodyReachEitherBrain) {
    OrvelNewAi* squadHunter = squad("templates/HunterMelee.json", {-3.f, 0.f, 0.f});
    GameObject* limp = spawn("templates/NewEnemy.json", {3.f, 0.f, 0.f});
    ASSERT_TRUE(squadHunter && limp);
    auto* newEnemy = limp->getComponent<NewEnemyAi>();
    wake();
    for (GameObject* root : {squadHunter->gameObject(), limp}) {
        const Collider* body = nullptr;
        // The callback overwrites its result, so the capsule visited last is the one that is hit.
        // The template has to offer at least one, which the next assertion checks.
        root->forEachComponentInChildren<CapsuleCollider>(false, [&](CapsuleCollider* c) { body = c; });
        ASSERT_NE(body, nullptr);
        // The hit enters at the object that carries the capsule and has to find its way to the
        // brain from there, without the test naming either brain's class.
        Hittable* brain = Hittable::above(*body->gameObject());
        ASSERT_NE(brain, nullptr);
        brain->takeHit(Hittable::of(HitKind::Shot, 30));
    }
    // Both brains start from the template's health, so 70 also requires 100 in each template.
    EXPECT_EQ(squadHunter->CurrentHealth, 70);
    EXPECT_EQ(newEnemy->Health, 70);
    EXPECT_GT(squadHunter->relayRank(), gloam::HitRelayRank::maskMan);
    // Only the order of the ranks is fixed here: the limp hunter's above the squad hunter's, and
    // that above maskMan.
    EXPECT_GT(newEnemy->relayRank(), squadHunter->relayRank());
}

TEST_F(ArmedHuntersTest, TheLimpHunterAttacksAtArmsLengthAndRestsUntilTheClipEnds) {
    GameObject* g = spawn("templates/NewEnemy.json", {});
    ASSERT_NE(g, nullptr);
    auto* hunter = g->getComponent<NewEnemyAi>();
    placePlayer({0.f, 0.f, 8.f});
    wake();
    ASSERT_TRUE(hunter->isInFov());
    EXPECT_EQ(agentOf(hunter)->speed, 3.5f);
    EXPECT_FLOAT_EQ(hunter->chaseTime(), 5.f);

    placePlayer(hunter->transform()->position() + ahead(hunter) * 0.9f);
    frames(1);
    EXPECT_FALSE(agentOf(hunter)->enabled());
    EXPECT_EQ(agentOf(hunter)->speed, 0.f);
    EXPECT_TRUE(animOf(hunter)->getBool("isAttack"));
    EXPECT_FLOAT_EQ(hunter->chaseTime(), 5.f);

    // At 6 m the player is far out of reach, yet the attack must go on. The squad hunter differs:
    // it changes back to chasing as soon as the player is beyond 1.5 m.
    placePlayer(hunter->transform()->position() + ahead(hunter) * 6.f);
    frames(5);
    EXPECT_FALSE(agentOf(hunter)->enabled()) << "rests until NAVMeshEnable";
    EXPECT_TRUE(animOf(hunter)->getBool("isAttack"));
    // Stands in for the call that ends the attack, so the release falls between two known frames.
    hunter->NAVMeshEnable();
    frames(1);
    EXPECT_TRUE(animOf(hunter)->getBool("isRun"));
    EXPECT_EQ(agentOf(hunter)->speed, 3.5f);
}

TEST_F(ArmedHuntersTest, TheLimpHunterFallsAtZeroAndGetsUpThroughItsRagdollBlender) {
    GameObject* g = spawn("templates/NewEnemy.json", {});
    ASSERT_NE(g, nullptr);
    auto* hunter = g->getComponent<NewEnemyAi>();
    int deaths = 0, getups = 0;
    hunter->OnDeath.addListener([&](const Arg&) { ++deaths; });
    hunter->OnGetup.addListener([&](const Arg&) { ++getups; });
    wake();
    // More than the full 100, to show that damage past 0 still raises a single death.
    hunter->Damage(150);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(agentOf(hunter)->enabled());
    EXPECT_FALSE(animOf(hunter)->enabled());
    // The ragdoll is checked two frames after the animator was switched off, which gives it time
    // to notice and take over.
    frames(2);
    EXPECT_TRUE(g->getComponent<Ragdoll>()->ragdollEnabled()) << "the stopped animator lets the body fall";
    // A living hunter could chase a player 5 m away; this one must leave its agent off for the 0.6
    // s that follow.
    placePlayer(hunter->transform()->position() + glm::vec3(0.f, 0.f, 5.f));
    frames(30);
    EXPECT_FALSE(agentOf(hunter)->enabled()) << "a dead hunter rests";

    hunter->getup();
    // getup restores health, agent and animator within the call, while gotUp stays false until the
    // get-up has played. Code that waits for the hunter to act again has to look at gotUp, not at
    // the agent.
    EXPECT_EQ(hunter->Health, 100);
    EXPECT_EQ(getups, 1);
    EXPECT_TRUE(agentOf(hunter)->enabled());
    EXPECT_TRUE(animOf(hunter)->enabled());
    EXPECT_FALSE(hunter->gotUp()) << "rests while the get-up plays";
    float t = 0.f;
    // Waits for the blend back from the ragdoll, for at most 6 s, so that a get-up that never
    // finishes fails the check below.
    while (!hunter->gotUp() && t < 6.f) {
        frames(1);
        t += kFrame;
    }
    EXPECT_TRUE(hunter->gotUp());
    EXPECT_FALSE(g->getComponent<Ragdoll>()->ragdollEnabled());
}

// Faults that once crashed or failed silently: each does nothing and says so once.
TEST_F(ArmedHuntersTest, ABlowWithoutAPlayerAndAShotWithoutATemplateDoNothingAndWarnOnce) {
    // The tag goes before the hunter is spawned, so its search for the player finds nobody.
    playerObject->setTag("Untagged");
    OrvelNewAi* hunter = squad("templates/HunterGun.json");
    ASSERT_NE(hunter, nullptr);
    hunter->bullet = PrefabRef{};
    wake();
    // Counted after the start, so objects made while the hunter wakes up do not blur the
    // comparison at the end.
    const std::size_t objects = world.objects().size();
    LogCapture log;
    // Both calls are made twice, so the two warnings expected below mean one for each fault;
    // warning on every call would give four.
    for (int i = 0; i < 2; ++i) {
        hunter->EndAttack();
        hunter->instBullet();
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.contains("EndAttack", LogLevel::Warning));
    EXPECT_TRUE(log.contains("bullet template", LogLevel::Warning));
    EXPECT_EQ(world.objects().size(), objects);
}

TEST_F(ArmedHuntersTest, PatrolsSkipMissingPointsAndStandWithoutAny) {
    OrvelNewAi* hunter = squad("templates/HunterMelee.json");
    ASSERT_NE(hunter, nullptr);
    GameObject* point = world.createObject("Point");
    point->transform()->setPosition({0.f, 0.f, 6.f});
    wake();
    // No points: it stands and waits its 5 s over again.
    frames(260);
    // About 5.4 s have passed since the start. A wait that began again at 5 s has some 4.6 s left,
    // whereas one that stopped at its end would show 0.
    EXPECT_GT(hunter->Timeleft, 4.f);
    EXPECT_EQ(hunter->nextWalkPoint(), 0);

    LogCapture log;
    // The first entry is empty and the second is real, so the patrol has to step over index 0
    // without following the empty reference.
    hunter->WalkPoints = {Ref<Transform>{}, point->transform()};
    hunter->GoToNextWalkingPoint();
    EXPECT_TRUE(log.contains("WalkPoints[0] is missing", LogLevel::Warning));
    hunter->GoToNextWalkingPoint();
    // After both calls the index has wrapped round to 0, while the destination checked below is
    // the one point that exists.
    EXPECT_EQ(hunter->nextWalkPoint(), 0);
    frames(2);
    EXPECT_TRUE(animOf(hunter)->getBool("isWalk"));
    EXPECT_LT(glm::distance(*agentOf(hunter)->destination(), glm::vec3(0.f, 0.f, 6.f)), 0.3f);
}

TEST_F(ArmedHuntersTest, APlayerRightOnTopOfAnAttackingHunterLeavesItsFacing) {
    // Turned by 90 degrees the hunter faces +x, with the player half a metre ahead, close enough
    // to attack.
    OrvelNewAi* hunter = squad("templates/HunterMelee.json", {}, 90.f);
    ASSERT_NE(hunter, nullptr);
    placePlayer({0.5f, 0.f, 0.f});
    wake();
    frames(2);
    ASSERT_EQ(hunter->enemyState, State::Attacing);
    // The direction to the player now has length zero. Normalising it would give NaN and spoil the
    // rotation for good, so the hunter has to keep its old one.
    placePlayer(hunter->transform()->position());
    const glm::quat before = hunter->transform()->rotation();
    frames(1);
    const glm::quat after = hunter->transform()->rotation();
    EXPECT_FALSE(std::isnan(after.w));
    // A quaternion and its negative describe the same rotation, hence the absolute value: 1 means
    // the hunter has not turned.
    EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.f, 1e-5f);
}

}  // namespace
