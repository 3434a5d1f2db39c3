/*
 * Recolours the list of markers so that at most one is red, either at a given index or at the
 * nearest activated marker before it. Empty refs in the list are skipped.
 */
#include "level/hudSystemManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(hudSystemManager, Component) {
    t.field("blHuds", &hudSystemManager::blHuds);
    t.method("updateHudsPriority", &hudSystemManager::updateHudsPriority);
    t.method("degrageHudsPriority", &hudSystemManager::degrageHudsPriority);
}

void hudSystemManager::updateHudsPriority(int index) {
    for (std::size_t i = 0; i < blHuds.size(); ++i)
        if (HudMarker* marker = blHuds[i].get()) marker->color = int(i) == index ? Color::red() : Color::white();
}

void hudSystemManager::degrageHudsPriority(int index) {
    if (index > int(blHuds.size()))
        logWarning("hudSystemManager on '", gameObject()->name(), "': degrageHudsPriority(", index, ") is past the ",
                   blHuds.size(), " markers of blHuds; the missing ones count as not activated");
    // The search starts one below index and never under 0. With index 3 and only markers 0 and 1
    // activated, 2 fails, 1 passes and turns red. An index past the end just walks down, since
    // activated answers false there.
    int q = std::max(index - 1, 0);
    while (!activated(q)) {
        logInfo("in degradeHudPriority, which priority current value of ", q);
        HudMarker::priorityValueStatic = q;
        if (q == 0) {
            // Walking down found no activated objective: no marker is current.
            logInfo("degradeHudPriority: no activated marker below ", index, ", all markers white");
            colourAll(Color::white());
            return;
        }
        --q;
    }
    logInfo("in degradeHudPriority, which priority current value of ", q);
    colourAll(Color::white());
    // The ref needs no null check: the loop ends only on a marker that activated found present.
    // White goes on first so that the old red one is cleared.
    blHuds[std::size_t(q)]->color = Color::red();
    logInfo("degradeHudPriority: marker ", q, " is red");
}

void hudSystemManager::colourAll(const Color& colour) {
    for (auto& marker : blHuds)
        if (HudMarker* m = marker.get()) m->color = colour;
}

bool hudSystemManager::activated(int index) const {
    if (index < 0 || index >= int(blHuds.size())) return false;
    const HudMarker* marker = blHuds[std::size_t(index)].get();
    return marker && marker->iAmActivated;
}

}  // namespace gloam
