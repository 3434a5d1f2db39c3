// The enemy's hit marker relaying to every brain in order, the limb hit volumes, the hurt sound,
// the tutorial's health step and the alert passed between armed hunters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/squad/AttackEnable.h"
#include "ai/squad/HealthDecrease.h"
#include "ai/squad/IAmZombie.h"
#include "ai/squad/SoundOnDamage.h"
#include "ai/squad/ZombieAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/cutscene/CutscenePlayer.h"
#include "platform/packages/hud/HudMarker.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using gloam::IAmZombie;
using gloam::ZombieAI;

// Each test builds its own World, adds the components by hand and runs a frame so they can find
// their neighbours. It then calls their public methods directly and reads the outcome from public
// fields, active flags, a journal or captured log lines. Time passes only through runFrames in
// steps of kFrame, so each delay here is a count of frames. A log capture has to exist before the
// call whose message it is meant to hold.
constexpr float kFrame = 0.02f;

// Adding a half rounds to the nearest frame, so a quotient just under a whole number does not lose
// one: 1 s gives int(50.5), which is 50.
int seconds(float s) { return int(s / kFrame + 0.5f); }

// Counts lines, not occurrences, and takes a line of whatever level.
std::size_t linesWith(const LogCapture& log, const std::string& text) {
    std::size_t n = 0;
    for (const LogLine& line : log.lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// A brain of a later kind, recording the hits it takes in a journal shared with its kin.
class JournalBrain : public Component, public Hittable {
public:
    // The journal is borrowed. In the test the vector is destroyed before the World, so a brain
    // may touch it only while it takes a hit.
    JournalBrain(std::vector<std::string>* journal, std::string name, int rank)
        : journal_(journal), name_(std::move(name)), rank_(rank) {}
    // All brains append to the same vector, so the order of entries is the order of the relay, and
    // each entry carries the damage, as in "fat 30".
    void takeHit(const Hit& hit) override { journal_->push_back(name_ + " " + std::to_string(hit.damage())); }
    int relayRank() const override { return rank_; }

private:
    std::vector<std::string>* journal_;
    std::string name_;
    int rank_;
};

TEST(HitZombieTest, EveryBrainTakesTheSameDamageZombieFirstThenTheOthersInOrderThenBloodShows) {
    World world;
    std::vector<std::string> journal;
    GameObject* enemy = world.createObject("Enemy");
    // The brains go on in an order unlike the expected one (maskMan, fat, zombie, butcher), so the
    // journal comes out right only if the relay sorts by relayRank instead of following component
    // order.
    enemy->addComponent<JournalBrain>(&journal, "maskMan", gloam::HitRelayRank::maskMan);
    enemy->addComponent<JournalBrain>(&journal, "fat", gloam::HitRelayRank::fat);
    ZombieAI* zombie = enemy->addComponent<ZombieAI>();
    zombie->CurrentHealth = 100;
    enemy->addComponent<JournalBrain>(&journal, "butcher", gloam::HitRelayRank::butcher);
    auto* marker = enemy->addComponent<IAmZombie>();
    marker->damage = 30;
    GameObject* blood = world.createObject("Blood", enemy->transform());
    blood->setActive(false);
    marker->Blood = blood;
    // The marker looks up its ZombieAI during this frame, which the next line confirms.
    world.runFrames(1, kFrame);
    EXPECT_EQ(marker->zombieAI.get(), zombie);

    marker->HitZombie();
    // The zombie writes no journal, so its share of the hit is read from its health: 100 - 30 =
    // 70.
    EXPECT_EQ(zombie->CurrentHealth, 70);
    EXPECT_EQ(journal, (std::vector<std::string>{"fat 30", "butcher 30", "maskMan 30"}));
    EXPECT_TRUE(blood->activeSelf());
    EXPECT_TRUE(zombie->RunOnShot) << "the zombie's own Damage ran: it is alerted";

    GameObject* bare = world.createObject("Target");
    auto* onlyBlood = bare->addComponent<IAmZombie>();
    GameObject* bareBlood = world.createObject("Blood", bare->transform());
    bareBlood->setActive(false);
    onlyBlood->Blood = bareBlood;
    world.runFrames(1, kFrame);
    onlyBlood->HitZombie();
    EXPECT_TRUE(bareBlood->activeSelf()) << "no brain: only the blood";

    // A lying zombie's marker is off until it rises; a hit before then still reaches the brain.
    GameObject* lying = world.createObject("Lying Zombie");
    ZombieAI* lyingBrain = lying->addComponent<ZombieAI>();
    lyingBrain->CurrentHealth = 100;
    auto* off = lying->addComponent<IAmZombie>();
    // Switched off before a frame has run, so the relay has to work for a marker that was never
    // enabled during one.
    off->setEnabled(false);
    world.runFrames(1, kFrame);
    off->HitZombie();
    // No damage was set on this marker, so the drop from 100 to 50 comes from its default.
    EXPECT_EQ(lyingBrain->CurrentHealth, 50);
}

TEST(AttackEnableTest, ShowAndHideSwitchTheirLimbUnlessStopped) {
    World world;
    auto* attack = world.createObject("Butcher")->addComponent<gloam::AttackEnable>();
    using gloam::AttackEnable;
    const struct {
        // Pairs each limb field with its own show and hide through a pointer to member, so a
        // method that switches the wrong limb fails in its row.
        Ref<GameObject> AttackEnable::*limb;
        void (*show)(AttackEnable&);
        void (*hide)(AttackEnable&);
    } limbs[] = {
        {&AttackEnable::rightHand, [](AttackEnable& a) { a.showRighHand(); }, [](AttackEnable& a) { a.HidRighHand(); }},
        {&AttackEnable::leftHand, [](AttackEnable& a) { a.showLeftHand(); }, [](AttackEnable& a) { a.HidLeftHand(); }},
        {&AttackEnable::rightLeg, [](AttackEnable& a) { a.showRightLeg(); }, [](AttackEnable& a) { a.HidRightLeg(); }},
        {&AttackEnable::leftLeg, [](AttackEnable& a) { a.showLeftLeg(); }, [](AttackEnable& a) { a.HidLeftLeg(); }},
    };
    std::vector<GameObject*> volumes;
    for (const auto& l : limbs) {
        GameObject* v = world.createObject("Hit Volume");
        v->setActive(false);
        attack->*l.limb = v;
        volumes.push_back(v);
    }
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        SCOPED_TRACE(i);
        limbs[i].show(*attack);
        // Checks all four volumes, not just the shown one. This relies on each pass ending with
        // its own volume off, or the next pass would find two active.
        for (std::size_t j = 0; j < volumes.size(); ++j) EXPECT_EQ(volumes[j]->activeSelf(), i == j);
        attack->stop = true;
        limbs[i].hide(*attack);
        EXPECT_TRUE(volumes[i]->activeSelf()) << "stopped: the hide is ignored";
        attack->stop = false;
        limbs[i].hide(*attack);
        EXPECT_FALSE(volumes[i]->activeSelf());
        // The volume is off by now, so a show that ignored stop would be visible. The flag is
        // cleared again below because the next limb shares this component.
        attack->stop = true;
        limbs[i].show(*attack);
        EXPECT_FALSE(volumes[i]->activeSelf()) << "stopped: the show is ignored";
        attack->stop = false;
    }
}

TEST(SoundOnDamageTest, WithoutClipsAHurtIsSilentAndSaysSoOnce) {
    World world;
    GameObject* player = world.createObject("Player");
    player->addComponent<AudioSource>();
    auto* sound = player->addComponent<gloam::SoundOnDamage>();
    world.runFrames(1, kFrame);
    EXPECT_NE(sound->aud.get(), nullptr) << "found at start";
    // Capturing starts after the start-up frame, so the count covers only the two ProduceSound
    // calls: two calls, one line.
    LogCapture log;
    sound->ProduceSound();
    sound->ProduceSound();
    EXPECT_EQ(linesWith(log, "HurtSound is empty"), 1u);
}

// Wires the step to a player, a hidden exit with a disabled marker, and a cutscene player holding
// one entry, so each thing the step switches on begins switched off.
class HealthDecreaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* p = world.createObject("Player");
        // The player stays inactive until the exit and the cutscene player are assigned, so the
        // step never wakes with those references empty.
        p->setActive(false);
        character = p->addComponent<PlayerCharacter>();
        step = p->addComponent<gloam::HealthDecrease>();
        exit = world.createObject("Level Clear Trigger");
        exit->setActive(false);
        marker = exit->addComponent<HudMarker>();
        marker->setEnabled(false);
        cutscenes = world.createObject("Door Cutscene")->addComponent<CutscenePlayer>();
        Cutscene door;
        door.name = "door";
        door.length = 3.f;
        cutscenes->cutscenes.push_back(door);
        step->levelClearTrigger = exit;
        step->doorScene = cutscenes;
        p->setActive(true);
    }
    void frames(int n) { world.runFrames(n, kFrame); }

    World world;
    PlayerCharacter* character = nullptr;
    gloam::HealthDecrease* step = nullptr;
    GameObject* exit = nullptr;
    HudMarker* marker = nullptr;
    CutscenePlayer* cutscenes = nullptr;
};

TEST_F(HealthDecreaseTest, HealthDropsTo75AfterASecondAndTheWayOpensOnlyAbove80) {
    frames(1);  // its start
    // One frame for the start and 49 more make 50, and the health is still 100. The drop comes on
    // the 51st, a full second after the start.
    frames(seconds(1.f) - 1);
    EXPECT_EQ(character->currentHealth, 100.f);
    EXPECT_FALSE(step->canDonow);
    frames(1);
    EXPECT_EQ(character->currentHealth, 75.f);
    EXPECT_TRUE(step->canDonow);

    // The way is still shut although health began at 100, above the limit: it is canDonow, raised
    // together with the drop, that lets the check count.
    character->currentHealth = 80.f;
    frames(2);
    EXPECT_FALSE(exit->activeSelf()) << "80 is not above 80";
    EXPECT_FALSE(cutscenes->isPlaying());

    character->currentHealth = 81.f;
    frames(1);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_TRUE(marker->enabled());
    EXPECT_EQ(cutscenes->playing(), "door");
    EXPECT_FALSE(step->canDonow) << "it opens once";
}

TEST_F(HealthDecreaseTest, WithoutACutsceneTheWayStillOpens) {
    // The cutscene player itself stays assigned and only its list is emptied, so this covers an
    // empty list and not a null doorScene.
    cutscenes->cutscenes.clear();
    // The start frame plus 50 brings the step just past the drop. Health set earlier would be
    // overwritten by the 75.
    frames(seconds(1.f) + 1);
    character->currentHealth = 90.f;
    LogCapture log;
    frames(1);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_TRUE(log.contains("doorScene has no cutscene", LogLevel::Warning));
}

}  // namespace
