#pragma once
// An engine service (physics, navigation, animation, audio, scene loading...) that the World
// calls at its fixed places in the frame. A service overrides only the phases it works in.

namespace platform {

class World;

class WorldService {
public:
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

}  // namespace platform
