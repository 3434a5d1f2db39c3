/*
 * Builds clips whose samples are in the mixer's float format, converted once when the clip is
 * made. Both fromSamples and loadWav pass raw bytes through convertToMixFormat, which resamples,
 * remixes channels and reports failure as text. Neither hands that failure on: it is logged and
 * the caller gets a silent clip, one with no samples, under the same name.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Converts a whole buffer in one pass (clips are short) into the mixer format. On failure
// `error` says why and `out` is left empty.
bool convertToMixFormat(SDL_AudioFormat format, int channels, int rate, const std::uint8_t* data,
                        std::size_t bytes, std::vector<float>& out, std::string& error) {
    out.clear();
    // Outside these bounds a file is broken rather than unusual, and converting it could need
    // an absurd amount of memory.
    const std::size_t frameBytes = std::size_t(SDL_AUDIO_BITSIZE(format) / 8) * std::size_t(channels);
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || frameBytes == 0) {
        error = std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz are not supported";
        return false;
    }
    // The converter works on whole frames, and a truncated file may end in a partial one.
    bytes -= bytes % frameBytes;
    // Input without a whole frame is a success with no samples, not an error; loadWav gives it a
    // warning of its own.
    if (bytes == 0) return true;
    SDL_AudioCVT cvt;
    // A negative result means the conversion cannot be set up, 0 that the data is already in the
    // mixer format and is copied as it is.
    const int needed = SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_F32SYS, kAudioChannels,
                                         kAudioSampleRate);
    if (needed < 0) {
        error = SDL_GetError();
        return false;
    }
    // The converter works in place and may need several times the input size on the way.
    const std::size_t room = bytes * std::size_t(needed != 0 ? cvt.len_mult : 1);
    // SDL_AudioCVT counts bytes in an int, so a larger buffer could not be described to it.
    if (room > std::size_t(std::numeric_limits<int>::max())) {
        error = "the sound is too long to convert";
        return false;
    }
    std::vector<std::uint8_t> buffer(room);
    std::memcpy(buffer.data(), data, bytes);
    std::size_t converted = bytes;
    if (needed != 0) {
        cvt.buf = buffer.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
            return false;
        }
        converted = std::size_t(cvt.len_cvt);
    }
    // Rounds down to whole output frames: at 2 channels a frame is 8 bytes, so 20 converted bytes
    // would give 20 / 8 = 2 frames, 4 floats.
    out.resize(converted / (sizeof(float) * kAudioChannels) * kAudioChannels);
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

double AudioClip::length() const { return double(frameCount()) / kAudioSampleRate; }

AudioClipHandle AudioClip::silent(std::string name) {
    return AudioClipHandle(new AudioClip(std::move(name), {}));
}

AudioClipHandle AudioClip::fromSamples(std::string name, std::span<const float> interleaved, int channels,
                                       int sampleRate) {
    std::vector<float> samples;
    std::string error;
    if (!convertToMixFormat(AUDIO_F32SYS, channels, sampleRate,
                            reinterpret_cast<const std::uint8_t*>(interleaved.data()),
                            interleaved.size_bytes(), samples, error)) {
        // Logged before name is moved into the silent clip.
        logError("AudioClip '", name, "': cannot convert samples (", error, "); the clip is silent");
        return silent(std::move(name));
    }
    return AudioClipHandle(new AudioClip(std::move(name), std::move(samples)));
}

AudioClipHandle AudioClip::loadWav(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        logError("AudioClip: cannot open '", path, "' (", SDL_GetError(), "); it plays as silence");
        return silent(path);
    }
    SDL_AudioSpec stored;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // The 1 makes SDL close the file, on failure too, so no path here closes it.
    if (SDL_LoadWAV_RW(file, 1, &stored, &buffer, &bytes) == nullptr) {
        logError("AudioClip: '", path, "' is not a readable WAV file (", SDL_GetError(),
                 "); it plays as silence");
        return silent(path);
    }
    std::vector<float> samples;
    std::string error;
    const bool converted = convertToMixFormat(stored.format, stored.channels, stored.freq, buffer, bytes, samples, error);
    // Freed before the result is looked at, so both outcomes release SDL's buffer; samples holds
    // its own copy.
    SDL_FreeWAV(buffer);
    if (!converted) {
        logError("AudioClip: cannot convert '", path, "' (", error, "); it plays as silence");
        return silent(path);
    }
    if (samples.empty()) logWarning("AudioClip: '", path, "' holds no samples; it plays as silence");
    return AudioClipHandle(new AudioClip(path, std::move(samples)));
}

}  // namespace platform
