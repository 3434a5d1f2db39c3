#pragma once
// Keyframed translation, rotation and scale channels of the joints of one skeleton, sampled at a
// time into a pose. Rotations interpolate along the shorter arc.

#include <string>
#include <vector>

#include "platform/anim/Pose.h"

namespace platform {

enum class Interpolation { Linear, Step };

template <typename T>
struct KeyTrack {
    std::vector<float> times;
    std::vector<T> values;
    Interpolation interpolation = Interpolation::Linear;

    bool empty() const { return times.empty(); }
};

class AnimationClip {
public:
    struct Channels {
        int joint = -1;
        KeyTrack<glm::vec3> translation;
        KeyTrack<glm::quat> rotation;
        KeyTrack<glm::vec3> scale;
    };

    explicit AnimationClip(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // The clip lasts until its last key unless set longer.
    float length() const { return length_; }
    void setLength(float seconds) { length_ = seconds; }

    // False with `error` set (clip, joint, track and reason) when a track's times are not
    // increasing or do not match its values; the channels are then not added.
    bool addChannels(Channels channels, std::string* error = nullptr);
    const std::vector<Channels>& channels() const { return channels_; }

    // Joints without channels take their rest pose. A looping clip wraps the time; otherwise it
    // holds its first and last poses outside [0, length].
    void sample(const Skeleton& skeleton, float time, bool loop, Pose& out) const;
    float wrapTime(float time, bool loop) const;

private:
    std::string name_;
    float length_ = 0.0f;
    std::vector<Channels> channels_;
};

}  // namespace platform
