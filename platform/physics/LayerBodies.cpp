#include "platform/physics/LayerBodies.h"

#include "platform/core/Log.h"

namespace platform {

void LayerBodies::add(BodyRecord& record) {
    std::vector<const btBroadphaseProxy*>& proxies = layers_[static_cast<std::size_t>(record.layer)];
    record.layerSlot = proxies.size();
    proxies.push_back(record.body->getBroadphaseHandle());
}

void LayerBodies::remove(BodyRecord& record) {
    std::vector<const btBroadphaseProxy*>& proxies = layers_[static_cast<std::size_t>(record.layer)];
    const std::size_t slot = record.layerSlot;
    if (slot >= proxies.size() || proxies[slot] != record.body->getBroadphaseHandle()) {
        logError("PhysicsWorld: body of user id ", record.userId, " is missing from the list of layer ", record.layer,
                 "; queries of that layer may still see it");
        return;
    }
    const btBroadphaseProxy* last = proxies.back();
    proxies[slot] = last;
    BodyRecord::of(static_cast<const btCollisionObject*>(last->m_clientObject))->layerSlot = slot;
    proxies.pop_back();
    record.layerSlot = kNoLayerSlot;
}

std::size_t LayerBodies::count(std::uint32_t mask) const {
    std::size_t total = 0;
    for (; mask != 0; mask &= mask - 1) total += layers_[static_cast<std::size_t>(std::countr_zero(mask))].size();
    return total;
}

}  // namespace platform
