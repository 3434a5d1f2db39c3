#pragma once
// A sound held in memory in the mixer format (float32 stereo 48 kHz, interleaved). Clips are
// immutable once made, so the audio thread can read one while the main thread holds it.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
using AudioClipHandle = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Converts interleaved float samples of any rate and channel count (mono is copied to both
    // sides). Bad parameters are logged and give a silent clip.
    static AudioClipHandle fromSamples(std::string name, std::span<const float> interleaved, int channels,
                                       int sampleRate);
    // Loads a WAV file through SDL. A missing or unreadable file is logged and gives a silent clip.
    static AudioClipHandle loadWav(const std::string& path);
    // A clip of length 0: what a failed load yields, so callers never hold a null clip.
    static AudioClipHandle silent(std::string name);

    const std::string& name() const { return name_; }
    std::size_t frameCount() const { return samples_.size() / 2; }
    double length() const;
    // Interleaved stereo, frameCount() * 2 values.
    std::span<const float> samples() const { return samples_; }

private:
    AudioClip(std::string name, std::vector<float> samples);

    std::string name_;
    std::vector<float> samples_;
};

}  // namespace platform
