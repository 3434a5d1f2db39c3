#pragma once
// The broadphase proxies of the bodies in the world, per layer (internal to platform/physics).
// Bullet's broadphase cannot skip a layer, so a query for a sparse layer (the player, the level's
// walls) among hundreds of agents would walk every agent's leaf; such queries scan these lists
// instead. Proxies are kept rather than records: a scan reads their bounds and nothing else. The
// triggers are listed once more on their own: a teleported body's sweep looks only for them.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/LayerTable.h"

namespace platform {

class LayerBodies {
public:
    // Queries over at most this many bodies scan them rather than walk the broadphase.
    static constexpr std::size_t kScanLimit = 64;

    // The record's body must be in the Bullet world (it has a proxy).
    void add(BodyRecord& record);
    void remove(BodyRecord& record);
    std::size_t count(std::uint32_t mask) const;
    const std::vector<const btBroadphaseProxy*>& triggers() const { return triggers_; }

    template <class Fn> void forEach(std::uint32_t mask, Fn&& fn) const {
        for (; mask != 0; mask &= mask - 1) {
            for (const btBroadphaseProxy* proxy : layers_[static_cast<std::size_t>(std::countr_zero(mask))]) fn(*proxy);
        }
    }

private:
    using Proxies = std::vector<const btBroadphaseProxy*>;
    static void insert(Proxies& proxies, BodyRecord& record, std::size_t BodyRecord::*slot);
    static void erase(Proxies& proxies, BodyRecord& record, std::size_t BodyRecord::*slot, bool triggers);

    std::array<Proxies, LayerTable::kCount> layers_;
    Proxies triggers_;
};

}  // namespace platform
