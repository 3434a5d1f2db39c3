/*
 * Alternates an enemy between a timed roaming phase and a single strike, with isMoviing telling
 * the two apart. The repeating MoveRandomely tick draws a roaming point or opens the strike, while
 * update glides the object toward whatever goal() returns for the current phase. Damage just
 * lowers hitPoints, and the next update that finds none left runs dieNow. After a strike,
 * MoveAgain has to be called to clear once_ and start another roaming phase.
 */
#include "ai/antagonists/MaskMan.h"

#include "ai/antagonists/HealthBarFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

namespace {

// Seconds before the first MoveRandomely tick; until then he glides toward points[index] with the
// index set in the scene.
constexpr float kFirstTick = 1.f;

}  // namespace

GLOAM_COMPONENT(MaskMan, platform::Component) {
    t.field("speed", &MaskMan::speed);
    t.field("isMoviing", &MaskMan::isMoviing);
    t.field("points", &MaskMan::points);
    t.field("index", &MaskMan::index);
    t.field("delayPerPoint", &MaskMan::delayPerPoint);
    t.field("target", &MaskMan::target);
    t.field("MoveDeley", &MaskMan::MoveDeley);
    t.field("attackTime", &MaskMan::attackTime);
    t.field("health", &MaskMan::hitPoints);
    t.field("HealthSlider", &MaskMan::HealthSlider);
    t.field("ellie", &MaskMan::ellie);
    t.field("localTarget", &MaskMan::localTarget);
    t.field("MaskRagdoll", &MaskMan::MaskRagdoll);
    t.field("blowDamage", &MaskMan::blowDamage);
    t.field("thirdPersonController", &MaskMan::thirdPersonController);
    t.field("audioSource", &MaskMan::audioSource);
    t.field("shok", &MaskMan::shok);
    t.field("OnDeath", &MaskMan::OnDeath);
    t.field("attackDamageDistance", &MaskMan::attackDamageDistance);
    t.field("healthBarHeight", &MaskMan::healthBarHeight);

    t.method("MoveRandomely", &MaskMan::MoveRandomely);
    t.method("GetHitMask", &MaskMan::GetHitMask);
    t.method("EndAttack", &MaskMan::EndAttack);
    t.method("MoveAgain", &MaskMan::MoveAgain);
}

void MaskMan::start() {
    GameObject* self = gameObject();
    animator_ = self->getComponent<Animator>();
    if (!animator_) logError("MaskMan on '", self->name(), "': no Animator on the object; his attack and death are not shown");
    // Both the draw of points and the strike hang on this tick. Without it he still glides to
    // points[index], then to target when the roaming phase ends.
    if (delayPerPoint > 0.f)
        invokeRepeating("MoveRandomely", kFirstTick, delayPerPoint);
    else
        logError("MaskMan on '", self->name(), "': delayPerPoint is ", delayPerPoint,
                 ", not above 0; he neither roams nor attacks");
    startRoutine(roamingPhase());
    if (ellie) {
        thirdPersonController = ellie->gameObject()->getComponent<PlayerCharacter>();
        if (!thirdPersonController)
            logError("MaskMan on '", self->name(), "': ellie '", ellie->gameObject()->name(),
                     "' has no PlayerCharacter; his blow hurts nobody");
    } else {
        logError("MaskMan on '", self->name(), "': no ellie; his blow hurts nobody");
    }
    if (HealthSlider) {
        HealthSlider->gameObject()->setActive(true);
        HealthSlider->maxValue = float(hitPoints);
    }
}

// Clearing isMoviing does not strike by itself; the next tick does. At normal game speed with
// attackTime 4 and delayPerPoint 2, ticks fall at about 1, 3 and 5 s, so the phase ends at 4 and
// the strike opens at 5.
Routine MaskMan::roamingPhase() {
    isMoviing = true;
    co_await WaitForSecondsRealtime{attackTime};
    isMoviing = false;
}

void MaskMan::update() {
    // Keeps a further update after death from raising OnDeath and leaving a second body.
    if (die_) return;
    if (HealthSlider) HealthSlider->setValue(float(hitPoints));
    if (hitPoints <= 0) {
        dieNow();
        return;
    }
    if (const Transform* g = goal())
        transform()->setPosition(moveTowards(transform()->position(), g->position(), speed * world().time().deltaTime()));
}

void MaskMan::lateUpdate() {
    if (die_ || !HealthSlider) return;
    HealthBarFollow::follow(world(), *HealthSlider, transform()->position() + glm::vec3(0.f, healthBarHeight, 0.f));
}

// The index can come from the scene as well as from the tick, hence the range check. Null means no
// goal, and update then leaves him where he is.
const Transform* MaskMan::goal() const {
    if (!isMoviing) return target.get();
    if (index < 0 || std::size_t(index) >= points.size()) return nullptr;
    return points[std::size_t(index)].get();
}

// The order matters: the ragdoll copies his position and rotation before he is destroyed.
void MaskMan::dieNow() {
    OnDeath.raise();
    if (animator_) animator_->setBool("Die", true);
    if (MaskRagdoll.root)
        world().instantiate(*MaskRagdoll.root, transform()->position(), transform()->rotation());
    else
        logWarning("MaskMan on '", gameObject()->name(), "': no MaskRagdoll; he leaves no body");
    if (HealthSlider) HealthSlider->gameObject()->setActive(false);
    world().destroy(gameObject());
    die_ = true;
}

void MaskMan::MoveRandomely() {
    if (isMoviing) {
        if (!points.empty()) {
            // The draw must exclude its upper bound, since index subscripts points just below:
            // four points allow 0 to 3.
            index = world().random().range(0, int(points.size()));
            if (!points[std::size_t(index)] && !missingPointReported_) {
                missingPointReported_ = true;
                logWarning("MaskMan on '", gameObject()->name(), "': points[", index,
                           "] is missing; he waits while it is drawn (reported once)");
            }
        } else if (!noPointsReported_) {
            noPointsReported_ = true;
            logWarning("MaskMan on '", gameObject()->name(), "': points is empty; he roams nowhere (reported once)");
        }
        playShock();
        return;
    }
    // Ticks keep coming during the attack; this latch stops them from repeating the trigger and
    // the sound until MoveAgain clears it.
    if (once_) return;
    if (animator_) animator_->SetTrigger("Attack");
    if (target && localTarget) {
        // The position is copied at the start of the strike, so he heads for where localTarget was
        // then, not where it goes afterwards.
        target->setPosition(localTarget->position());
    } else if (!noMarkerReported_) {
        noMarkerReported_ = true;
        logWarning("MaskMan on '", gameObject()->name(), "': no ", target ? "localTarget" : "target",
                   "; his attack goal is not moved (reported once)");
    }
    playShock();
    once_ = true;
}

void MaskMan::playShock() {
    if (audioSource) audioSource->playOneShot(shok, 1.f);
}

// Does not clamp or test for death, so several hits in one frame simply add up before update looks
// at the total.
void MaskMan::GetHitMask(int val) { hitPoints -= val; }

void MaskMan::takeHit(const Hit& hit) { GetHitMask(hit.damage()); }

// Reach is measured when this is called, not when the attack began, so the player can still step
// away. With a reach of 2, a distance of 1.9 hurts and exactly 2 does not.
void MaskMan::EndAttack() {
    if (!ellie || !thirdPersonController) return;
    if (glm::distance(ellie->position(), transform()->position()) < attackDamageDistance)
        thirdPersonController->TakeDamage(blowDamage, false);
}

void MaskMan::MoveAgain() {
    once_ = false;
    startRoutine(roamingPhase());
}

}  // namespace gloam
