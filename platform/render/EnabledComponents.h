#pragma once
// The enabled components of one type in a world, in the order they were enabled, so that the
// renderer and lookups such as the main camera need no scan of every object each frame.
// Components add themselves in onEnable and leave in onDisable.

#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"

namespace platform {

template <class T>
class EnabledComponents : public WorldService {
public:
    explicit EnabledComponents(World&) {}

    void add(const T& component) {
        if (std::find(items_.begin(), items_.end(), &component) == items_.end()) items_.emplace_back(&component);
    }
    void remove(const T& component) {
        auto it = std::find(items_.begin(), items_.end(), &component);
        if (it != items_.end()) items_.erase(it);
    }
    // Held as refs, so an entry can never dangle.
    const std::vector<Ref<T>>& items() const { return items_; }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace platform
