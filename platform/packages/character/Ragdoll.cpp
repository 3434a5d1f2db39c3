#include "platform/packages/character/Ragdoll.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"

namespace platform {

GLOAM_COMPONENT(Ragdoll, Component) {
    t.field("bones", &Ragdoll::bones);
    t.field("animator", &Ragdoll::animator);
    t.field("isAlive", &Ragdoll::isAlive);
    t.method("EnableRagdoll", &Ragdoll::EnableRagdoll);
    t.method("DisableRagdoll", &Ragdoll::DisableRagdoll);
    t.method("Die", &Ragdoll::Die);
}

void Ragdoll::start() {
    if (bones.empty()) logWarning("ragdoll on '", gameObject()->name(), "': no bones listed; it never goes limp");
    setSimulated(!isAlive);
}

void Ragdoll::EnableRagdoll() { setSimulated(true); }
void Ragdoll::DisableRagdoll() { setSimulated(false); }

void Ragdoll::Die() {
    isAlive = false;
    setSimulated(true);
}

void Ragdoll::setSimulated(bool simulated) {
    ragdollEnabled_ = simulated;
    for (const Ref<Rigidbody>& bone : bones)
        if (Rigidbody* body = bone.get()) body->setKinematic(!simulated);
    if (Animator* a = animator.get()) a->setEnabled(!simulated);
}

Rigidbody* Ragdoll::ApplyDamage(const glm::vec3& force, const glm::vec3& point) {
    Rigidbody* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<Rigidbody>& bone : bones) {
        Rigidbody* body = bone.get();
        if (!body) continue;
        const glm::vec3 d = body->transform()->position() - point;
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            nearest = body;
        }
    }
    if (nearest && ragdollEnabled_) {
        // A push off the bone's centre turns it as well.
        const glm::vec3 arm = point - nearest->transform()->position();
        nearest->addForce(force, ForceMode::Impulse);
        nearest->addTorque(glm::cross(arm, force), ForceMode::Impulse);
    }
    return nearest;
}

}  // namespace platform
