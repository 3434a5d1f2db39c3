#include "platform/ui/Selectable.h"

#include "platform/core/Registration.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

GLOAM_COMPONENT(Selectable, Component) {
    t.field("interactable", &Selectable::interactable);
    t.method("setInteractable", &Selectable::setInteractable);
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableOf(*gameObject());
}

}  // namespace platform
