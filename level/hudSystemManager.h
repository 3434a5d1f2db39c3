#pragma once
// Marks the waypoint marker of the current objective red and every other one white. Objective
// events call it by name with the marker's index in blHuds (objective order, 0 first).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/hud/HudMarker.h"

namespace gloam {

class hudSystemManager : public platform::Component {
public:
    std::vector<platform::Ref<platform::HudMarker>> blHuds;

    // An index outside the list leaves every marker white.
    void updateHudsPriority(int index);
    // Moves the red marker back to the nearest activated marker below index. When none is
    // activated down to marker 0, every marker ends white.
    void degrageHudsPriority(int index);

private:
    void colourAll(const platform::Color& colour);
    bool activated(int index) const;
};

}  // namespace gloam
