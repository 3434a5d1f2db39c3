#pragma once
// Fades and gates a whole subtree of interface: its alpha multiplies into every graphic below,
// interactable switches the widgets below on or off, and blocksRaycasts decides whether the
// subtree catches the pointer or lets it through to what lies beneath. Groups above it count
// too, unless ignoreParentGroups is set. A disabled group has no effect.

#include "platform/core/Component.h"

namespace platform {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void setAlpha(float a) { alpha = a; }
    // This group's alpha times the alpha of the groups above it.
    float effectiveAlpha() const { return alphaOf(*gameObject()); }

    // What the groups on `object` and above it make of it (1 / true without any group).
    static float alphaOf(const GameObject& object);
    static bool interactableOf(const GameObject& object);
    static bool blocksRaycastsOf(const GameObject& object);
};

}  // namespace platform
