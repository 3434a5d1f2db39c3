/*
 * Passes trigger entries on as OnPlayerEnter, but just those whose collider isPlayer accepts.
 */
#include "level/test.h"

#include "level/PlayerTag.h"
#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(test, platform::Component) { t.field("OnPlayerEnter", &test::OnPlayerEnter); }

void test::onTriggerEnter(platform::Collider* other) {
    if (isPlayer(other)) OnPlayerEnter.raise();
}

}  // namespace gloam
