/*
 * Maintains one list of broadphase proxies per layer and one of triggers. Each record stores its
 * position in the lists, which makes removal a swap with the last entry instead of a search. A
 * record's layer, trigger flag and proxy must therefore be the same at remove as they were at add.
 */
#include "platform/physics/LayerBodies.h"

#include "platform/core/Log.h"

namespace platform {

void LayerBodies::insert(Proxies& proxies, BodyRecord& record, std::size_t BodyRecord::*slot) {
    record.*slot = proxies.size();
    proxies.push_back(record.body->getBroadphaseHandle());
}

void LayerBodies::erase(Proxies& proxies, BodyRecord& record, std::size_t BodyRecord::*slot, bool triggers) {
    const std::size_t at = record.*slot;
    if (at >= proxies.size() || proxies[at] != record.body->getBroadphaseHandle()) {
        if (triggers)
            logError("PhysicsWorld: trigger of user id ", record.userId,
                     " is missing from the list of triggers; teleported bodies may still meet it");
        else
            logError("PhysicsWorld: body of user id ", record.userId, " is missing from the list of layer ",
                     record.layer, "; queries of that layer may still see it");
        return;
    }
    const btBroadphaseProxy* last = proxies.back();
    proxies[at] = last;
    // The last entry fills the hole, so its record must learn the new position: removing 1 of 0..4
    // moves 4 to 1. If the removed entry is itself the last, the reset below overwrites this.
    BodyRecord::of(static_cast<const btCollisionObject*>(last->m_clientObject))->*slot = at;
    proxies.pop_back();
    record.*slot = kNoLayerSlot;
}

void LayerBodies::add(BodyRecord& record) {
    insert(layers_[static_cast<std::size_t>(record.layer)], record, &BodyRecord::layerSlot);
    if (record.trigger) insert(triggers_, record, &BodyRecord::triggerSlot);
}

void LayerBodies::remove(BodyRecord& record) {
    erase(layers_[static_cast<std::size_t>(record.layer)], record, &BodyRecord::layerSlot, false);
    if (record.trigger) erase(triggers_, record, &BodyRecord::triggerSlot, true);
}

std::size_t LayerBodies::count(std::uint32_t mask) const {
    std::size_t total = 0;
    // Clearing the lowest set bit each round visits only the chosen layers: mask 0b1010 adds layer
    // 1, then layer 3.
    for (; mask != 0; mask &= mask - 1) total += layers_[static_cast<std::size_t>(std::countr_zero(mask))].size();
    return total;
}

}  // namespace platform
