/*
 * Combines the canvas groups that apply to an object by walking from it up through its ancestors.
 * Alpha is a product over all of them, while the two switches are decided by the first group that
 * says no. Nothing is cached, so a changed group counts at the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(CanvasGroup, Component) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    t.method("setAlpha", &CanvasGroup::setAlpha);
}

namespace {
// Visits the enabled groups that apply to `object`, nearest first, until `f` returns false.
template <class F>
void forEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* g = &object; g; g = g->parentObject()) {
        // The stop takes effect only after the whole object has been visited: a group with
        // ignoreParentGroups cuts off the ancestors, not other groups beside it.
        bool last = false;
        for (const auto& c : g->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            if (!f(*group)) return;
            last = last || group->ignoreParentGroups;
        }
        if (last) return;
    }
}
}  // namespace

float CanvasGroup::alphaOf(const GameObject& object) {
    float a = 1.f;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // Each alpha is clamped before multiplying, so groups of 0.5 and 1.5 give 0.5, not 0.75.
        a *= std::clamp(g.alpha, 0.f, 1.f);
        return true;
    });
    return a;
}

bool CanvasGroup::interactableOf(const GameObject& object) {
    bool yes = true;
    // The assigned value is also the visitor's result, so the walk ends at the first false.
    forEachGroup(object, [&](const CanvasGroup& g) { return yes = g.interactable; });
    return yes;
}

bool CanvasGroup::blocksRaycastsOf(const GameObject& object) {
    bool yes = true;
    forEachGroup(object, [&](const CanvasGroup& g) { return yes = g.blocksRaycasts; });
    return yes;
}

}  // namespace platform
