#pragma once
// An engine service (physics, navigation, animation, audio, scene loading...) that the World
// calls at its fixed places in the frame. A service overrides only the phases it works in and
// declares its kind, whose places in ServiceOrder.h fix when it runs among the others.

#include <type_traits>

#include "platform/core/ServiceOrder.h"

namespace platform {

class World;

class WorldService {
public:
    // Services that override no phase keep this.
    static constexpr ServiceKind kKind = ServiceKind::None;

    virtual ~WorldService() = default;
    virtual void beginFrame(World&) {}              // 1: finished scene loads are applied
    virtual void input(World&) {}                   // 3
    virtual void fixedStep(World&, float) {}        // 4: after fixedUpdate, once per fixed step
    virtual void navigation(World&, float) {}       // 8
    virtual void animation(World&, float) {}        // 9
    virtual void render(World&) {}                  // 11
    // The world is about to destroy every object; services drop what refers to them.
    virtual void shutdown(World&) {}
};

// Whether S (or a base of it below WorldService) overrides the hook of `phase`.
template <class S>
constexpr bool overridesPhase(ServicePhase phase) {
    switch (phase) {
        case ServicePhase::BeginFrame: return !std::is_same_v<decltype(&S::beginFrame), decltype(&WorldService::beginFrame)>;
        case ServicePhase::Input: return !std::is_same_v<decltype(&S::input), decltype(&WorldService::input)>;
        case ServicePhase::FixedStep: return !std::is_same_v<decltype(&S::fixedStep), decltype(&WorldService::fixedStep)>;
        case ServicePhase::Navigation: return !std::is_same_v<decltype(&S::navigation), decltype(&WorldService::navigation)>;
        case ServicePhase::Animation: return !std::is_same_v<decltype(&S::animation), decltype(&WorldService::animation)>;
        case ServicePhase::Render: return !std::is_same_v<decltype(&S::render), decltype(&WorldService::render)>;
        case ServicePhase::Shutdown: return !std::is_same_v<decltype(&S::shutdown), decltype(&WorldService::shutdown)>;
    }
    return false;
}

// True when every phase S overrides has a place for S's kind in the service order.
template <class S>
constexpr bool fitsServiceOrder() {
    for (std::size_t p = 0; p < kServicePhaseCount; ++p)
        if (overridesPhase<S>(ServicePhase(p)) && servicePlace(ServicePhase(p), S::kKind) < 0) return false;
    return true;
}

// One bit (1 << phase) for each phase S overrides.
template <class S>
constexpr unsigned servicePhaseMask() {
    unsigned mask = 0;
    for (std::size_t p = 0; p < kServicePhaseCount; ++p)
        if (overridesPhase<S>(ServicePhase(p))) mask |= 1u << p;
    return mask;
}

}  // namespace platform
