/*
 * Stores checked key tracks per joint and samples them into a pose. addChannels refuses bad
 * tracks, and the sampling code relies on that: it divides by key spacing and searches sorted
 * times without checking again. sample starts from the rest pose, maps the time into the clip with
 * wrapTime, then lets each track overwrite its part of one joint.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

template <typename T>
bool checkTrack(const KeyTrack<T>& track, const char* what, const std::string& clip, int joint, std::string* error) {
    const char* reason = nullptr;
    if (track.times.size() != track.values.size()) reason = "has a different number of times and values";
    for (std::size_t i = 1; !reason && i < track.times.size(); ++i) {
        // Negated so that a NaN time fails too; equal times fail as well, since sampleTrack
        // divides by their difference.
        if (!(track.times[i] > track.times[i - 1])) reason = "has key times that do not increase";
    }
    for (std::size_t i = 0; !reason && i < track.times.size(); ++i) {
        if (!std::isfinite(track.times[i])) reason = "has a key time that is not finite";
    }
    if (reason && error) {
        *error = "clip '" + clip + "', joint " + std::to_string(joint) + ": the " + what + " track " + reason +
                 "; its channels are not added";
    }
    return reason == nullptr;
}

glm::vec3 mixKeys(const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); }
glm::quat mixKeys(const glm::quat& a, const glm::quat& b, float t) { return nearSlerp(a, b, t); }

// The index of the first key after `time`. Keys are mostly evenly spaced (clips are baked at a
// frame rate), so the guess from the spacing is checked and walked a step or two; a search
// settles any other spacing.
std::size_t nextKey(const std::vector<float>& times, float time) {
    const std::size_t n = times.size();
    // The track must have a key. Returns 0 before the first key, and also for a NaN time.
    if (!(time >= times.front())) return 0;
    if (time >= times.back()) return n;
    const float span = times.back() - times.front();
    // Keys 0, 0.5, 1, 1.5 and time 0.7: 3 * 0.7 / 1.5 = 1.4, cut to 1, plus 1 gives key 2 (time
    // 1).
    auto i = std::size_t(float(n - 1) * ((time - times.front()) / span)) + 1;
    // Rounding near the last key could push the guess to n, one past the end.
    i = std::min(i, n - 1);
    for (int step = 0; step < 2; ++step) {
        if (times[i - 1] > time) --i;
        else if (times[i] <= time) ++i;
        else return i;
        if (i == 0 || i >= n) break;
    }
    return std::size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
}

template <typename T>
T sampleTrack(const KeyTrack<T>& track, float time) {
    const std::size_t i = nextKey(track.times, time);
    if (i == 0) return track.values.front();
    if (i == track.times.size()) return track.values.back();
    if (track.interpolation == Interpolation::Step) return track.values[i - 1];
    const float t0 = track.times[i - 1], t1 = track.times[i];
    // Time 0.7 between keys 0.5 and 1 mixes at 0.4.
    return mixKeys(track.values[i - 1], track.values[i], (time - t0) / (t1 - t0));
}

}  // namespace

bool AnimationClip::addChannels(Channels channels, std::string* error) {
    // All checks come before the first change, so a refused call leaves the clip as it was.
    if (!checkTrack(channels.translation, "translation", name_, channels.joint, error) ||
        !checkTrack(channels.rotation, "rotation", name_, channels.joint, error) ||
        !checkTrack(channels.scale, "scale", name_, channels.joint, error)) {
        return false;
    }
    if (channels.joint < 0) {
        if (error) *error = "clip '" + name_ + "': channels for joint " + std::to_string(channels.joint) + " are not added";
        return false;
    }
    for (const auto* times : {&channels.translation.times, &channels.rotation.times, &channels.scale.times}) {
        // Times increase, so the last is the greatest. The length grows but never shrinks here: a
        // longer one set by setLength stays.
        if (!times->empty()) length_ = std::max(length_, times->back());
    }
    // Unit keys once here, so that a step track's samples are rotations as they are.
    for (glm::quat& q : channels.rotation.values) q = glm::normalize(q);
    channels_.push_back(std::move(channels));
    return true;
}

float AnimationClip::wrapTime(float time, bool loop) const {
    if (!(length_ > 0.0f) || !std::isfinite(time)) return 0.0f;
    if (!loop) return std::clamp(time, 0.0f, length_);
    // With length 2, time 5 gives 1, and -0.5 stays -0.5 until the length is added, giving 1.5.
    // Time 2 gives 0, the start.
    const float t = std::fmod(time, length_);
    return t < 0.0f ? t + length_ : t;
}

void AnimationClip::sample(const Skeleton& skeleton, float time, bool loop, Pose& out) const {
    out.setRest(skeleton);
    const float t = wrapTime(time, loop);
    for (const Channels& c : channels_) {
        // A clip may name joints the skeleton does not have; those are passed over.
        if (std::size_t(c.joint) >= out.size()) continue;
        JointTransform& local = out.local(std::size_t(c.joint));
        if (!c.translation.empty()) local.translation = sampleTrack(c.translation, t);
        if (!c.rotation.empty()) local.rotation = sampleTrack(c.rotation, t);
        if (!c.scale.empty()) local.scale = sampleTrack(c.scale, t);
    }
}

}  // namespace platform
