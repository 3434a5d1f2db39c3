#pragma once
// Named clocks with a local time scale ("enemy", "sound"): objects bound to one through a
// Timeline run slower or faster without touching the engine's time scale.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

struct Clock {
    std::string name;
    float localTimeScale = 1.f;
};

class Clocks {
public:
    // The clock of that name, created at scale 1 on first use.
    Clock& get(std::string_view name);
    const Clock* find(std::string_view name) const;

private:
    std::unordered_map<std::string, std::unique_ptr<Clock>> clocks_;
};

}  // namespace platform
