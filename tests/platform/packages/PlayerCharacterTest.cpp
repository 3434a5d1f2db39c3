// The player's health: blows, the single death announcement, recovery and the damage record as
// scene data.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Registration.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace player_character_test {

// Applies blows to a player and follows health, the hurt and death events and recovery over time,
// then inspects the damage record that carries a blow. DeathCounter is the receiving end of the
// events: it is registered as a component so that calls stored in onDead and onHurt can find its
// methods by name, as in a level. Other tests listen in code or read the fields directly. The
// record's defaults matter throughout, because most blows here are sent unchanged with their
// damage of 15.
class DeathCounter : public platform::Component {
public:
    int deaths = 0;
    std::vector<float> hurts;
    void GameOverOnDeath() { ++deaths; }
    void Hurt(float damage) { hurts.push_back(damage); }
};

GLOAM_COMPONENT(DeathCounter, platform::Component) {
    t.method("GameOverOnDeath", &DeathCounter::GameOverOnDeath);
    t.method("Hurt", &DeathCounter::Hurt);
}

}  // namespace player_character_test

namespace {

using namespace platform;
using player_character_test::DeathCounter;

// Every blow the player survives is a hurt with its damage; the fatal one is only the death.
TEST(PlayerCharacterTest, BlowsLowerHealthHurtAndDeathIsAnnouncedOnce) {
    World w;
    auto* counter = w.createObject("controller")->addComponent<DeathCounter>();
    auto* player = w.createObject("Player")->addComponent<PlayerCharacter>();
    // The death call passes no argument, while the hurt call uses Passed to forward the event's
    // own value, the damage, to Hurt(float).
    player->onDead.calls.push_back({Ref<GameObject>(counter->gameObject()), "DeathCounter", "GameOverOnDeath",
                                    EventArgMode::None, {}, {}, nullptr, nullptr});
    player->onHurt.calls.push_back({Ref<GameObject>(counter->gameObject()), "DeathCounter", "Hurt",
                                    EventArgMode::Passed, {}, {}, nullptr, nullptr});
    ASSERT_TRUE(player->onHurt.bind("player"));
    DamageInfo blow;
    EXPECT_EQ(blow.damageValue, 15);
    // Six blows of 15 take 90 of the 100 health. The seventh exceeds the remaining 10 and kills;
    // the eighth finds the player dead and neither announces death again nor counts as a hit,
    // hence seven hits and six hurts.
    for (int i = 0; i < 6; ++i) player->TakeDamage(blow, false);
    EXPECT_FLOAT_EQ(player->currentHealth, 10.f);
    EXPECT_FALSE(player->isDead());
    player->TakeDamage(blow, false);
    EXPECT_TRUE(player->isDead());
    player->TakeDamage(blow, false);
    EXPECT_EQ(counter->deaths, 1);
    EXPECT_EQ(player->hitsTaken(), 7);
    EXPECT_EQ(counter->hurts, std::vector<float>(6, 15.f));
}

TEST(PlayerCharacterTest, IgnoringDamageAndRecovery) {
    World w;
    auto* player = w.createObject("Player")->addComponent<PlayerCharacter>();
    int hurts = 0;
    player->onHurt.addListener([&](const Arg&) { ++hurts; });
    player->ignoreDamage = true;
    player->TakeDamage(DamageInfo{}, false);
    EXPECT_FLOAT_EQ(player->currentHealth, 100.f);
    EXPECT_EQ(hurts, 0);
    player->ignoreDamage = false;
    // Recovery is set to 10 health a second after a 1 s delay, which is 50 frames. One blow leaves
    // 85, still unchanged when the delay ends.
    player->healthRecovery = 10.f;
    player->healthRecoveryDelay = 1.f;
    player->TakeDamage(DamageInfo{}, false);
    w.runFrames(50, 0.02f);  // the delay
    EXPECT_FLOAT_EQ(player->currentHealth, 85.f);
    w.runFrames(50, 0.02f);
    // Another second brings about 10 more. A single frame restores 0.2, so the tolerance of 0.25
    // allows for recovery starting one frame earlier or later.
    EXPECT_NEAR(player->currentHealth, 95.f, 0.25f);
    // Two more seconds would add 20, but health stops at its full 100.
    w.runFrames(100, 0.02f);
    EXPECT_FLOAT_EQ(player->currentHealth, 100.f);
}

// A level sets only the fields it changes (the house's hunter gives just damageValue), so the
// others are what every blow carries.
TEST(PlayerCharacterTest, DamageRecordDefaults) {
    const DamageInfo blow;
    EXPECT_EQ(blow.damageValue, 15);
    EXPECT_EQ(blow.staminaBlockCost, 5);
    EXPECT_EQ(blow.staminaRecoveryDelay, 1.f);
    EXPECT_FALSE(blow.ignoreDefense);
    EXPECT_EQ(blow.sender.get(), nullptr);
    EXPECT_EQ(blow.hitPosition, glm::vec3(0.f));
}

// Reads the field names through the type description that scene loading relies on. The whole list
// is compared, so a renamed, missing, added or reordered field fails the test.
TEST(PlayerCharacterTest, DamageRecordIsSceneData) {
    const ValueType& t = valueTypeOf<DamageInfo>();
    ASSERT_EQ(t.kind, ValueKind::Record);
    std::vector<std::string> names;
    for (const FieldInfo& f : t.fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"damageValue", "staminaBlockCost", "staminaRecoveryDelay",
                                               "ignoreDefense", "sender", "hitPosition"}));
}

}  // namespace
