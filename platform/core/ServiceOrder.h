#pragma once
// The order in which the world calls its services inside each phase of the frame (World::tick).
//
// Why a table: services are made on first use, and first use depends on which scene a run starts
// in, whether a window is open, and what a component's awake happens to ask for. Calling them in
// the order they were made let the same level step physics before or after a watcher, or draw
// before or after the sound, depending on how it was launched. Here each phase names its kinds
// once; a service declares its kind (`static constexpr ServiceKind kKind`) and is called in the
// phases it overrides, at its kind's place. Services of one kind keep the order they were added.
// A service that overrides a phase its kind has no place in is refused when it is registered
// (World::service, World::addService), so a hook can never be silently skipped.
//
// The places below are the order every run had before the table (a level from its start scene,
// offscreen and windowed, and the autoplay routes); keep them unless a change is meant to alter
// what a frame does.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// The world's calls into its services, in the order a frame makes them; Shutdown comes once,
// when the world is about to destroy every object.
enum class ServicePhase : std::uint8_t { BeginFrame, Input, FixedStep, Navigation, Animation, Render, Shutdown };
inline constexpr std::size_t kServicePhaseCount = std::size_t(ServicePhase::Shutdown) + 1;

enum class ServiceKind : std::uint8_t {
    None,          // holds state or settings only; called at no place of the frame
    StoreUpkeep,   // the preference store retries what the disk refused
    SceneLoading,  // finished scene loads are applied
    Templates,     // loaded templates and their hidden holders
    Input,         // devices and on-screen controls
    Physics,       // the physics step and its trigger and contact callbacks
    Navigation,    // navmesh agents and obstacles
    Animation,     // animators: state machines, animation events, the IK pass
    Interface,     // canvases and their draw order
    PointerEvents, // pointers routed to the topmost widget
    Render,        // the picture
    Audio,         // sources whose pitch follows their object's clock
    RunWatcher,    // a tool that watches a run (autoplay's timeline): it reads, never changes
    RunDriver,     // a tool that plays a run (autoplay's hand on the controls)
};
inline constexpr std::size_t kServiceKindCount = std::size_t(ServiceKind::RunDriver) + 1;

namespace service_order {
using enum ServiceKind;

// Loads are applied before anyone looks at the frame's scenes; the watcher notes a scene that came
// up before the driver's first step in it.
inline constexpr ServiceKind kBeginFrame[] = {StoreUpkeep, SceneLoading, RunWatcher, RunDriver};
inline constexpr ServiceKind kInput[] = {Input};
// The watcher hears objectives from the trigger events of the step physics has just made.
inline constexpr ServiceKind kFixedStep[] = {Physics, RunWatcher};
inline constexpr ServiceKind kNavigation[] = {Navigation};
inline constexpr ServiceKind kAnimation[] = {Animation};
// The watcher reads the settled frame (after lateUpdate) before it is drawn; sound goes last, as
// it only reads the clocks its sources follow.
inline constexpr ServiceKind kRender[] = {RunWatcher, Render, Audio};
// Scene loading first: parsing threads still reading files are waited for before anything goes.
inline constexpr ServiceKind kShutdown[] = {SceneLoading, Templates,     Physics, RunWatcher, RunDriver,
                                            Interface,    PointerEvents, Input,   Navigation};
}  // namespace service_order

// The kinds called in `phase`, first to last.
constexpr std::span<const ServiceKind> serviceOrder(ServicePhase phase) {
    switch (phase) {
        case ServicePhase::BeginFrame: return service_order::kBeginFrame;
        case ServicePhase::Input: return service_order::kInput;
        case ServicePhase::FixedStep: return service_order::kFixedStep;
        case ServicePhase::Navigation: return service_order::kNavigation;
        case ServicePhase::Animation: return service_order::kAnimation;
        case ServicePhase::Render: return service_order::kRender;
        case ServicePhase::Shutdown: return service_order::kShutdown;
    }
    return {};
}

// Where `kind` comes in `phase`, or -1 when it has no place there.
constexpr int servicePlace(ServicePhase phase, ServiceKind kind) {
    const std::span<const ServiceKind> order = serviceOrder(phase);
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == kind) return int(i);
    return -1;
}

namespace service_order {
constexpr bool wellFormed() {
    bool placed[kServiceKindCount] = {};
    for (std::size_t p = 0; p < kServicePhaseCount; ++p) {
        const std::span<const ServiceKind> order = serviceOrder(ServicePhase(p));
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == None || std::size_t(order[i]) >= kServiceKindCount) return false;
            for (std::size_t j = 0; j < i; ++j)
                if (order[j] == order[i]) return false;
            placed[std::size_t(order[i])] = true;
        }
    }
    for (std::size_t k = 1; k < kServiceKindCount; ++k)
        if (!placed[k]) return false;
    return true;
}
static_assert(wellFormed(), "the service order lists each kind but None at most once a phase, and every kind somewhere");
}  // namespace service_order

}  // namespace platform
