/*
 * Once disolve is set, update() lowers the dissolve amount on all the renderers together and
 * destroys the object when the amount is almost 0.
 */
#include "world/WoodDisolve.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(WoodDisolve, platform::Component) {
    t.field("mesh", &WoodDisolve::mesh);
    t.field("disolve", &WoodDisolve::disolve);
    t.field("timer", &WoodDisolve::timer);
    t.method("DissolveTrue", &WoodDisolve::DissolveTrue);
}

namespace {
constexpr const char* kAmount = "_DissolveAmount";
constexpr float kGone = 0.01f;
constexpr float kSeconds = 5.f;
}  // namespace

void WoodDisolve::update() {
    // The first renderer leads the dissolve; without it there is nothing to watch.
    if (!disolve || mesh.empty() || !mesh.front()) return;
    if (mesh.front()->material.getFloat(kAmount) > kGone) {
        // timer holds the elapsed fraction of kSeconds, not seconds: after 2.5 seconds it is 0.5,
        // and the amount written is 0.5.
        timer += world().time().deltaTime() / kSeconds;
        const float amount = 1.f - std::clamp(timer, 0.f, 1.f);
        for (auto& r : mesh)
            if (r) r->material.setFloat(kAmount, amount);
    }
    // The value is read again after the write, so the object goes in the same frame that the
    // amount drops below 0.01, after about 4.95 seconds.
    if (mesh.front()->material.getFloat(kAmount) < kGone) {
        disolve = false;
        for (auto& r : mesh)
            if (r) r->material.setFloat(kAmount, 0.f);
        world().destroy(gameObject());
    }
}

}  // namespace gloam
