// An armed hunter touching another that sees the player takes up the alert.

#include <gtest/gtest.h>

#include "ai/antagonists/OrvelNewAi.h"
#include "ai/antagonists/TellOthers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;

// Each case calls the trigger handler directly on a fresh world. No frame runs and no physics
// contact is made, so the result rests only on the other object's tag, its brain and that brain's
// isInFov.
TEST(TellOthersTest, OnlyAnEnemyHunterThatSeesThePlayerAlertsTheOneItTouches) {
    const struct {
        const char* name;
        const char* tag;
        bool hasBrain;
        bool seesPlayer;
        bool alerted;
    } cases[] = {
        {"a hunter that sees the player", "Enemy", true, true, true},
        {"a hunter that sees nothing", "Enemy", true, false, false},
        {"an enemy without a hunter's brain", "Enemy", false, false, false},
        {"a seeing hunter not tagged Enemy", "Untagged", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* self = world.createObject("Hunter");
        auto* brain = self->addComponent<gloam::OrvelNewAi>();
        auto* tell = self->addComponent<gloam::TellOthers>();
        tell->orvelNew = brain;
        GameObject* other = world.createObject("Other Hunter");
        other->setTag(c.tag);
        auto* collider = other->addComponent<SphereCollider>();
        // The flag is set by hand and no frame follows to recompute it. The third row has no
        // brain, so its seesPlayer value is never used.
        if (c.hasBrain) other->addComponent<gloam::OrvelNewAi>()->isInFov = c.seesPlayer;
        LogCapture log;
        tell->onTriggerEnter(collider);
        EXPECT_EQ(brain->alertByOthers, c.alerted);
        // The text is matched letter for letter as the component logs it, and it must be absent
        // whenever no alert is taken up.
        EXPECT_EQ(log.contains("COLISSSIISSOOONNNNNN"), c.alerted);
    }
}

}  // namespace
