/*
 * SdlAudioBackend::open returns null and fills error when it has no device to give; the null
 * backend then takes its place, so the result is never null.
 */
#include "platform/audio/AudioBackend.h"

#include <string>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<AudioBackend> AudioBackend::openDefault() {
    std::string error;
    if (auto device = SdlAudioBackend::open(error)) return device;
    logWarning("AudioBackend: ", error, "; the game runs silent on the null backend");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace platform
