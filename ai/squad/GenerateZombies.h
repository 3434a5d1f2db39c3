#pragma once
// Keeps a level topped up with zombies: after `startInvoke` seconds and then every
// `generateInvoke` seconds it adds one zombie of a random kind at a random point, under
// `zombieParent`, while fewer than `maxZombies` live there. A dead zombie leaves that parent (its
// corpse lies elsewhere), so the dead free their place.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"

namespace gloam {

class GenerateZombies : public platform::Component {
public:
    std::vector<platform::PrefabRef> prefebs;
    std::vector<platform::Ref<platform::Transform>> points;
    int maxZombies = 0;
    platform::Ref<platform::Transform> zombieParent;
    float startInvoke = 0.f;
    float generateInvoke = 0.f;

    void start() override;
    void instantiateZombies();

private:
    // Logs `what` the first time only: the attempts repeat for the whole level.
    void complainOnce(bool& said, const char* what);

    bool saidNoParent_ = false;
    bool saidNoPoints_ = false;
    bool saidNoTemplates_ = false;
    bool saidBadPick_ = false;
    bool saidNoBrain_ = false;
};

}  // namespace gloam
