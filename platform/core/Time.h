#pragma once
// Frame timing as game code reads it. Game time is scaled and clamped per frame so a hitch
// does not teleport anything; real time follows the unscaled frame times. Inside a fixed step,
// deltaTime() is the fixed step.

#include <cstdint>

namespace platform {

class Time {
public:
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    double fixedTime() const { return fixedTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt > 0 ? dt : maximumDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 0.1f;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

// Time comparisons allow for the rounding of summed frame times: a wait of 0.2 s ends at the
// frame whose clock reads 0.2 even if the sum of frame times is 0.19999999. Frame times arrive
// as floats, whose error over a minute of frames is about a microsecond, so the margin is 0.1 ms.
constexpr double kTimeEpsilon = 1e-4;

}  // namespace platform
