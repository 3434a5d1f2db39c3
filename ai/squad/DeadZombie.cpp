/*
 * A delayed DeadTrue starts the fade, and update then advances one timer and writes the same
 * amount to the listed renderers. The first renderer's material is the gauge for the whole corpse:
 * its value decides both whether to go on fading and when to destroy the object.
 */
#include "ai/squad/DeadZombie.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

namespace {
constexpr const char* kDissolve = "_DissolveAmount";
}  // namespace

GLOAM_COMPONENT(DeadZombie, platform::Component) {
    t.field("mesh", &DeadZombie::mesh);
    t.field("isDead", &DeadZombie::isDead);
    t.field("timer", &DeadZombie::timer);
    t.method("DeadTrue", &DeadZombie::DeadTrue);
}

// Each renderer already holds its own material copy, made when the corpse was copied from its template.
void DeadZombie::start() { invoke("DeadTrue", kWholeSeconds); }

void DeadZombie::setAmount(float amount) {
    for (const Ref<SkinnedMeshRenderer>& r : mesh)
        if (r) r->material.setFloat(kDissolve, amount);
}

void DeadZombie::update() {
    if (!isDead) return;
    const SkinnedMeshRenderer* first = mesh.empty() ? nullptr : mesh.front().get();
    if (!first) {
        if (!saidNoMesh_)
            logWarning("DeadZombie on '", gameObject()->name(), "': mesh has no first renderer; the corpse stays");
        saidNoMesh_ = true;
        return;
    }
    if (first->material.getFloat(kDissolve) > kGone) {
        // The timer counts shares of the fade, not seconds: 2.5 s in, it reads 0.5 and the amount
        // is 0.5.
        timer += world().time().deltaTime() / kFadeSeconds;
        setAmount(1.f - std::clamp(timer, 0.f, 1.f));
    }
    // Read again after the write above, so the frame that crosses the limit also removes the
    // corpse.
    if (first->material.getFloat(kDissolve) < kGone) {
        world().destroy(gameObject());
        isDead = false;
        setAmount(0.f);
    }
}

}  // namespace gloam
