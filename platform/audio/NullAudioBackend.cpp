/*
 * Applies commands directly on the calling thread and turns seconds into output frames: a dt of
 * 0.5 advances the voices by 24000 frames, before pitch.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioFormat.h"

namespace platform {

NullAudioBackend::NullAudioBackend(std::uint32_t voices) : voices_(voices) {}

void NullAudioBackend::submit(const AudioCommand& command) { voices_.apply(command); }

void NullAudioBackend::update(double dt) { voices_.advance(dt * kAudioSampleRate); }

VoiceReport NullAudioBackend::report(std::uint32_t slot) const { return voices_.report(slot); }

}  // namespace platform
