#pragma once
// The one sample format the mixer works in: every clip is converted to it once, at load, so
// mixing never resamples between formats (pitch is the only resampling at play time).

namespace platform {

inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;  // interleaved left, right

}  // namespace platform
