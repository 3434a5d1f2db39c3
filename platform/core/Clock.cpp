/*
 * Looks clocks up by name: get adds a missing one, while find returns null. Each Clock has its own
 * allocation, so references stay valid as the map grows.
 */
#include "platform/core/Clock.h"

namespace platform {

Clock& Clocks::get(std::string_view name) {
    auto it = clocks_.find(std::string(name));
    if (it != clocks_.end()) return *it->second;
    auto c = std::make_unique<Clock>();
    c->name = std::string(name);
    Clock& ref = *c;
    clocks_.emplace(c->name, std::move(c));
    return ref;
}

const Clock* Clocks::find(std::string_view name) const {
    auto it = clocks_.find(std::string(name));
    return it == clocks_.end() ? nullptr : it->second.get();
}

}  // namespace platform
